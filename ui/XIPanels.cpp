#include "XIPanels.h"

#include "Rtl.Messages.h"
#include "Rtl.Themes.h"
#include "XMorel.Lg.h"

namespace XIPanels {

using XExtCtrls::TXCustomGroupPanel;

namespace {

void Fire(const Rtl::TNotifyEvent& Event, Rtl::TObject* Sender) {
  if (Event) Event(Sender);
}

}  // namespace

// ---- TXIPanel ------------------------------------------------------------------------

void TXIPanel::Construct() {
  inherited::Construct();
  SetParentBackground(false);
  SetParentColor(false);
}

TXICustomPanels* TXIPanel::Panels() const { return fList ? fList->Panels() : nullptr; }

int TXIPanel::GetIndex() const { return fList ? fList->IndexOf(const_cast<TXIPanel*>(this)) : -1; }

void TXIPanel::AssignData(TXIPanelList* AList, Rtl::TObject* AData) {
  fList = AList;
  fData = AData;
  DataAssigned();
  Resize();
  UpdateColors();
}

void TXIPanel::SetSelected(bool Value) {
  if (fSelected == Value) return;
  fSelected = Value;
  UpdateColors();
  if (!Value) {
    if (Panels()) Fire(Panels()->OnItemDeselected, this);
    return;
  }
  if (!fList) return;
  if (TXCustomGroupPanel* header = fList->GroupPanel()) header->SetSelected(true);
  Panels()->SetActiveGroup(Panels()->GroupList()->IndexOf(fList));
  fList->SetSelectedIndex(GetIndex());
}

void TXIPanel::SetChecked(bool Value) {
  if (fChecked == Value) return;
  fChecked = Value;
  CheckChanged();
  if (Panels()) Fire(Panels()->OnItemCheckChanged, this);
}

void TXIPanel::DoDataChanged() {
  if (Panels()) Fire(Panels()->OnItemDataChanged, this);
}

void TXIPanel::UpdateColors() {
  TXICustomPanels* panels = Panels();
  if (!panels) return;
  if (panels->Themed()) {
    SetColor(panels->Colors(xpcItemColor));
    Invalidate();
    return;
  }
  SetColor(panels->Colors(fSelected ? xpcSelectedItemColor : xpcItemColor));
}

void TXIPanel::Paint() {
  inherited::Paint();
  TXICustomPanels* panels = Panels();
  if (!fSelected || !panels || !panels->Themed()) return;
  if (Rtl::TCustomStyleServices* style = Rtl::TStyleManager::ActiveStyle())
    style->DrawElement(Canvas(), Rtl::tlGroupHeaderOpenHot, ClientRect());
}

void TXIPanel::PostRemove() {
  if (TXICustomPanels* panels = Panels()) Rtl::PostMessage(panels->OwnWindow(), XM_REMOVEPANEL, Rtl::WPARAM(this), 0);
}

void TXIPanel::DblClick() {
  inherited::DblClick();
  SetSelected(true);
  if (Panels()) Fire(Panels()->OnItemDblClick, this);
}

void TXIPanel::MouseMove(Rtl::TShiftState Shift, int32_t X, int32_t Y) {
  inherited::MouseMove(Shift, X, Y);
  int32_t hit = HotHitTest(X, Y);
  if (hit != 0 && Panels() && Panels()->OnItemMouseHot) Panels()->OnItemMouseHot(this, hit, X, Y);
}

void TXIPanel::MouseUp(Rtl::TMouseButton Button, Rtl::TShiftState Shift, int32_t X, int32_t Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  TXICustomPanels* panels = Panels();
  if (Button == Rtl::mbLeft) {
    int32_t hit = LeftHitTest(X, Y);
    if (hit != 0) {
      if (panels && panels->OnItemMouseBtnLeft) panels->OnItemMouseBtnLeft(this, hit, X, Y);
      return;
    }
    SetSelected(true);
    if (panels) Fire(panels->OnItemClick, this);
  } else if (Button == Rtl::mbRight) {
    int32_t hit = RightHitTest(X, Y);
    if (hit != 0 && panels && panels->OnItemMouseBtnRight) panels->OnItemMouseBtnRight(this, hit, X, Y);
  }
}

// ---- TXIPanelList --------------------------------------------------------------------

void TXIPanelList::Destroy() {
  if (fGroupPanel) {
    fGroupPanel->Hide();
    Rtl::FreeAndNil(fGroupPanel);  // its panels, its controls, go with it and leave the list
  }
  inherited::Destroy();
}

TXIPanel* TXIPanelList::GetSelected() const {
  return fSelectedIndex >= 0 && fSelectedIndex < Count() ? GetItem(fSelectedIndex) : nullptr;
}

void TXIPanelList::SetSelectedIndex(int Index) {
  if (Index == fSelectedIndex) return;
  fSelectedIndex = -1;
  if (!fPanels->MultiSelect()) DeselectOthers(Index);
  if (Index == -1) return;
  fSelectedIndex = Index;
  TXIPanel* panel = GetItem(Index);
  panel->SetSelected(true);
  Fire(fPanels->OnItemSelected, panel);
}

void TXIPanelList::DeselectOthers(int Index) {
  for (int i = 0; i < Count(); ++i)
    if (i != Index) GetItem(i)->SetSelected(false);
}

// The panel belongs to the list, which frees it, and to the header as one of its controls,
// which goes with it. The header does not own it: an owner tells each of its components of
// every other one that comes and goes, so a group of n owned panels took n² steps to fill
// and as many to empty.
TXIPanel* TXIPanelList::AddItem(Rtl::TObject* Data) {
  auto* panel = static_cast<TXIPanel*>(fPanels->PanelClass()->NewComponent(nullptr));
  panel->AssignData(this, Data);
  Add(panel);
  Arrange(Count() - 1);
  panel->SetParent(fGroupPanel);
  panel->Added();
  return panel;
}

void TXIPanelList::AddItems(Rtl::TCollection* Items) {
  for (int i = 0; i < Items->Count(); ++i) AddItem(Items->GetItem(i));
}

void TXIPanelList::Delete(int Index) {
  inherited::Delete(Index);
  if (Index == fSelectedIndex) fSelectedIndex = -1;
  else if (Index < fSelectedIndex) --fSelectedIndex;
  Arrange(Index);
}

int32_t TXIPanelList::HeaderHeight() const { return fGroupPanel ? fGroupPanel->ToolPanel()->Height() : 0; }

void TXIPanelList::Arrange(int Index) {
  if (fLayoutLocked) return;
  Index = std::max(Index, 0);
  if (fPanels->ColumnsInUse() == 0) fPanels->UpdateColumns();
  const int32_t columns = std::max(fPanels->ColumnsInUse(), 1);
  if (columns == 1) {
    int32_t y = Index == 0 || Index > Count() ? HeaderHeight() : GetItem(Index - 1)->BoundsRect().Bottom;
    for (int i = Index; i < Count(); ++i) {
      TXIPanel* panel = GetItem(i);
      int32_t width = fPanels->FullWidth() && fPanels->HostControl() ? fPanels->HostControl()->ClientWidth() : panel->Width();
      panel->SetBounds(0, y, width, panel->Height());
      y += panel->Height();
    }
  } else {
    for (int i = Index; i < Count(); ++i) {
      TXIPanel* panel = GetItem(i);
      panel->SetBounds(panel->Width() * (i % columns), HeaderHeight() + panel->Height() * (i / columns), panel->Width(),
                       panel->Height());
    }
  }
  if (fGroupPanel) fGroupPanel->SetFullHeight(Count() > 0 ? GetItem(Count() - 1)->BoundsRect().Bottom : HeaderHeight());
}

void TXIPanelList::UpdateViews() {
  for (int i = 0; i < Count(); ++i) GetItem(i)->UpdateView();
}

void TXIPanelList::MoveSelected(int Delta) {
  int from = fSelectedIndex, to = fSelectedIndex + Delta;
  if (from < 0 || from >= Count() || to < 0 || to >= Count()) return;
  Exchange(from, to);
  fSelectedIndex = to;
  Arrange(std::min(from, to));
}

void TXIPanelList::CheckAll(bool) {
  for (int i = 0; i < Count(); ++i) GetItem(i)->SetChecked(true);
}

void TXIPanelList::UncheckAll(bool) {
  for (int i = 0; i < Count(); ++i) GetItem(i)->SetChecked(false);
}

void TXIPanelList::UpdateHeaderColors() {
  if (!fGroupPanel) return;
  bool selected = fGroupPanel->Selected();
  fGroupPanel->ToolPanel()->SetColors(fPanels->Colors(selected ? xpcSelectedColor : xpcColor),
                                      fPanels->Colors(selected ? xpcSelectedCaptionColor : xpcCaptionColor));
}

void TXIPanelList::GroupSelected(Rtl::TObject*) {
  UpdateHeaderColors();
  Fire(fPanels->OnSelected, this);
  fPanels->SetActiveGroup(fPanels->GroupList()->IndexOf(this));
}

void TXIPanelList::GroupDeselected(Rtl::TObject*) {
  fSelectedIndex = -1;
  if (!fPanels->MultiSelect()) DeselectOthers(-1);
  UpdateHeaderColors();
  Fire(fPanels->OnDeselected, this);
}

void TXIPanelList::GroupCheckChanged(Rtl::TObject*) { Fire(fPanels->OnCheckChanged, this); }

// ---- TXICustomPanels -----------------------------------------------------------------

void TXICustomPanels::Construct() {
  inherited::Construct();
  SetName(QStringLiteral("Groups"));
  fPanelClass = TXIPanel::StaticClass();
  fGroupPanelClass = XExtCtrls::TXIGroupPanel::StaticClass();
  fGroupList = Rtl::New<TXIPanelGroupList>(true);
}

void TXICustomPanels::Destroy() {
  Rtl::FreeAndNil(fGroupList);
  inherited::Destroy();
}

void TXICustomPanels::WndProc(Rtl::TMessage& Message) {
  if (Message.Msg != XM_REMOVEPANEL) return inherited::WndProc(Message);
  if (Message.WParam) RemovePanel(reinterpret_cast<TXIPanel*>(Message.WParam));
  Message.Result = 1;
}

void TXICustomPanels::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != Rtl::opRemove || !fGroupList) return;
  for (int g = 0; g < fGroupList->Count(); ++g)
    if (fGroupList->GetItem(g)->GroupPanel() == AComponent) fGroupList->GetItem(g)->SetGroupPanel(nullptr);
}

void TXICustomPanels::RemovePanel(TXIPanel* Panel) {
  // The panel is looked up by address only: it may have gone since the message was posted.
  for (int g = 0; g < fGroupList->Count(); ++g) {
    TXIPanelList* list = fGroupList->GetItem(g);
    for (int i = 0; i < list->Count(); ++i) {
      if (list->GetItem(i) != Panel) continue;
      if (OnItemHide) OnItemHide(Panel->Data());
      list->Delete(i);
      return;
    }
  }
}

void TXICustomPanels::Clear() {
  BeginUpdate();
  try {
    for (int i = 0; i < fGroupList->Count(); ++i) fGroupList->GetItem(i)->Clear();
    fGroupList->Clear();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TXICustomPanels::SetActiveGroup(int Index) {
  if (Index == fActiveGroupIndex || Index >= fGroupList->Count()) return;
  for (int i = 0; i < fGroupList->Count(); ++i) {
    if (i == Index) continue;
    TXIPanelList* list = fGroupList->GetItem(i);
    if (list->GroupPanel()) list->GroupPanel()->SetSelected(false);
    list->SetSelectedIndex(-1);
  }
  fActiveGroupIndex = Index;
  if (Index >= 0 && fGroupList->GetItem(Index)->GroupPanel()) fGroupList->GetItem(Index)->GroupPanel()->SetSelected(true);
}

TXIPanelList* TXICustomPanels::GetActiveGroup() const {
  if (fActiveGroupIndex >= 0 && fActiveGroupIndex < fGroupList->Count()) return fGroupList->GetItem(fActiveGroupIndex);
  return fGroupList->Count() > 0 ? fGroupList->GetItem(0) : nullptr;
}

void TXICustomPanels::SetFullWidth(bool Value) {
  if (fFullWidth == Value) return;
  fFullWidth = Value;
  UpdateWidths();
}

void TXICustomPanels::SetColumns(int32_t Value) {
  if (fColumns == Value) return;
  fColumns = Value;
  UpdateColumns();
}

void TXICustomPanels::UpdateWidths() {
  if (!fFullWidth || fColumns != 1 || !fHostControl) return;
  for (int g = 0; g < fGroupList->Count(); ++g) {
    TXIPanelList* list = fGroupList->GetItem(g);
    if (list->LayoutLocked()) continue;
    for (int i = 0; i < list->Count(); ++i) list->GetItem(i)->SetWidth(fHostControl->ClientWidth());
  }
}

void TXICustomPanels::UpdateColumns() {
  fColumnsInUse = fColumns;
  for (int g = 0; g < fGroupList->Count(); ++g) {
    TXIPanelList* list = fGroupList->GetItem(g);
    if (list->Count() == 0 || list->LayoutLocked()) continue;
    if (fColumnsInUse == 0 && list->GetItem(0)->Width() > 0 && fHostControl)
      fColumnsInUse = fHostControl->ClientWidth() / list->GetItem(0)->Width();
    if (fColumnsInUse == 0) fColumnsInUse = 1;
    list->Arrange(0);
  }
}

void TXICustomPanels::RemoveEmptyGroups() {
  for (int g = fGroupList->Count() - 1; g >= 0; --g)
    if (fGroupList->GetItem(g)->Count() == 0) fGroupList->Delete(g);
}

// ---- TXIPanels -----------------------------------------------------------------------

void TXIPanels::SetColors(TXIPanelColor Index, Rtl::TColor Value) {
  fColors[Index] = Value;
  for (int g = 0; g < GroupList()->Count(); ++g) {
    TXIPanelList* list = GroupList()->GetItem(g);
    for (int i = 0; i < list->Count(); ++i) list->GetItem(i)->UpdateColors();
  }
}

TXIPanelList* TXIPanels::AddGroup() {
  auto* list = Rtl::New<TXIPanelList>(this);
  auto* header = static_cast<TXCustomGroupPanel*>(GroupPanelClass()->NewComponent(this));
  list->SetGroupPanel(header);
  header->SetParent(HostControl());
  if (HostControl()) header->SetColor(HostControl()->Color());
  header->ToolPanel()->SetAlignment(Rtl::taLeftJustify);
  if (GroupList()->Count() > 0) {
    TXCustomGroupPanel* last = GroupList()->GetItem(GroupList()->Count() - 1)->GroupPanel();
    header->SetTop(last->Top() + last->Height());
  }
  header->SetAlign(Rtl::alTop);
  header->SetFullHeight(header->ToolPanel()->Height());
  header->SetShowCheckBox(true);
  header->OnSelect = Rtl::TNotifyEvent(list, &TXIPanelList::GroupSelected);
  header->OnDeselect = Rtl::TNotifyEvent(list, &TXIPanelList::GroupDeselected);
  header->OnCheckChanged = Rtl::TNotifyEvent(list, &TXIPanelList::GroupCheckChanged);
  GroupList()->Add(list);
  return list;
}

TXIPanelList* TXIPanels::AddCaptionGroup(const QString& Caption) {
  TXIPanelList* list = AddGroup();
  list->GroupPanel()->ToolPanel()->SetCaption(Caption);
  list->GroupPanel()->SetShowCheckBox(false);
  return list;
}

// ---- TXICustomPanelsBox --------------------------------------------------------------

void TXICustomPanelsBox::AfterConstruction() {
  inherited::AfterConstruction();
  XMorel::Lg::AddLanguageListener(XMorel::Lg::TXAnyProcedure::Create<&TXICustomPanelsBox::UpdateLayout>(this));
}

void TXICustomPanelsBox::BeforeDestruction() {
  XMorel::Lg::RemoveLanguageListener(XMorel::Lg::TXAnyProcedure::Create<&TXICustomPanelsBox::UpdateLayout>(this));
  inherited::BeforeDestruction();
}

void TXICustomPanelsBox::Loaded() {
  inherited::Loaded();
  UpdateLayout();
}

void TXICustomPanelsBox::Resize() {
  inherited::Resize();
  UpdateLayout();
}

void InitializeIPanels() { Rtl::RegisterClasses({TXIPanel::StaticClass()}); }
void FinalizeIPanels() { Rtl::UnRegisterClasses({TXIPanel::StaticClass()}); }

RTL_CLASS_IMPL(TXIPanel)
RTL_CLASS_IMPL(TXIPanelList)
RTL_CLASS_IMPL(TXIPanelGroupList)
RTL_CLASS_IMPL(TXICustomPanels,
  .Property("Columns", &TXICustomPanels::Columns, &TXICustomPanels::SetColumns)
  .Property("FullWidth", &TXICustomPanels::FullWidth, &TXICustomPanels::SetFullWidth)
  .Property("MultiSelect", &TXICustomPanels::MultiSelect, &TXICustomPanels::SetMultiSelect)
  .Property("Themed", &TXICustomPanels::Themed, &TXICustomPanels::SetThemed)
  .Property("OnItemSelected", &TXICustomPanels::OnItemSelected)
  .Property("OnItemDeselected", &TXICustomPanels::OnItemDeselected)
  .Property("OnItemCheckChanged", &TXICustomPanels::OnItemCheckChanged)
  .Property("OnItemDataChanged", &TXICustomPanels::OnItemDataChanged)
  .Property("OnItemClick", &TXICustomPanels::OnItemClick)
  .Property("OnItemDblClick", &TXICustomPanels::OnItemDblClick)
  .Property("OnItemHide", &TXICustomPanels::OnItemHide)
  .Property("OnItemMouseHot", &TXICustomPanels::OnItemMouseHot)
  .Property("OnItemMouseBtnLeft", &TXICustomPanels::OnItemMouseBtnLeft)
  .Property("OnItemMouseBtnRight", &TXICustomPanels::OnItemMouseBtnRight)
  .Property("OnSelected", &TXICustomPanels::OnSelected)
  .Property("OnDeselected", &TXICustomPanels::OnDeselected)
  .Property("OnCheckChanged", &TXICustomPanels::OnCheckChanged)
  .Property("OnClick", &TXICustomPanels::OnClick)
  .Property("OnDblClick", &TXICustomPanels::OnDblClick))
RTL_CLASS_IMPL(TXIPanels,
  .Property("ItemColor", &TXIPanels::PanelColor<xpcItemColor>, &TXIPanels::SetPanelColor<xpcItemColor>)
    .Default(Rtl::clBtnFace)
  .Property("SelectedItemColor", &TXIPanels::PanelColor<xpcSelectedItemColor>,
            &TXIPanels::SetPanelColor<xpcSelectedItemColor>).Default(0xF5EFE3)
  .Property("Color", &TXIPanels::PanelColor<xpcColor>, &TXIPanels::SetPanelColor<xpcColor>).Default(Rtl::clBtnFace)
  .Property("SelectedColor", &TXIPanels::PanelColor<xpcSelectedColor>, &TXIPanels::SetPanelColor<xpcSelectedColor>)
    .Default(0xF5EFE3)
  .Property("CaptionColor", &TXIPanels::PanelColor<xpcCaptionColor>, &TXIPanels::SetPanelColor<xpcCaptionColor>)
    .Default(Rtl::clBtnText)
  .Property("SelectedCaptionColor", &TXIPanels::PanelColor<xpcSelectedCaptionColor>,
            &TXIPanels::SetPanelColor<xpcSelectedCaptionColor>).Default(0))
RTL_CLASS_IMPL(TXICustomPanelsBox)

}  // namespace XIPanels
