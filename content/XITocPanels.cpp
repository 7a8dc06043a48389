#include "XITocPanels.h"

#include "Rtl.Graphics.h"
#include "Rtl.StringList.h"
#include "Rtl.Themes.h"
#include "XExtCtrls.h"
#include "XImageCtrls.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.Lg.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Images.h"
#include "XMorel.VCL.Labels.h"
#include "XMorel.VCL.RichEdit.h"
#include "XPlatform.System.h"
#include "XToc.Classes.h"

namespace XITocPanels {

using namespace XToc::Classes;
using XMorel::VCL::Buttons::TXCheckBox;
using XMorel::VCL::Images::TXImage;
using XPlatform::System::ScaleByDPI;

namespace {

const QString HideAction = QStringLiteral("hide");

uint32_t Language() { return XMorel::Lg::CurrentLgID(); }

// Sets a check box without running its click handler.
void SetCheckQuietly(TXCheckBox* Box, bool Checked) {
  const Rtl::TNotifyEvent handler = Box->OnClick;
  Box->OnClick = {};
  Box->SetChecked(Checked);
  Box->OnClick = handler;
}

}  // namespace

// ---- TXITocPanel ---------------------------------------------------------------------

RTL_CLASS_IMPL(TXITocPanel)

void TXITocPanel::Construct() {
  inherited::Construct();
  SetColor(Rtl::clWhite);
  SetHeight(ScaleByDPI(97));
  fTextPicture = Rtl::New<XMedia::Graphics::Containers::TXImageObject>();
  fImage = Rtl::New<TXImage>(this);
  fImage->SetParent(this);
  fImage->SetVisible(false);
  fImage->SetBgColor(Rtl::clWhite);
  fTextImage = Rtl::New<TXImage>(this);
  fTextImage->SetParent(this);
  fTextImage->SetVisible(false);
  fTextImage->SetBgColor(Rtl::clWhite);
}

void TXITocPanel::Destroy() {
  if (fTextImage) fTextImage->SetImage(nullptr);
  Rtl::FreeAndNil(fTextPicture);
  inherited::Destroy();
}

TXTocItem* TXITocPanel::Entry() const { return dynamic_cast<TXTocItem*>(Data()); }

void TXITocPanel::DataAssigned() {
  for (Rtl::TControl* control : fActionControls) control->Free();
  fActionControls.clear();
  if (!Entry()) return;
  BuildImage();
  BuildActions();
  Arrange();
}

void TXITocPanel::BuildImage() {
  TXTocItem* entry = Entry();
  const bool hasImage = !entry->Data()->IsEmpty();
  fImage->SetImage(hasImage ? entry->Data() : nullptr);
  fImage->SetVisible(hasImage);
  fImage->SetBounds(0, 0, entry->Data()->Width(), entry->Data()->Height());
  TXTocActionItem* action = entry->ImageAction().isEmpty() ? nullptr : entry->Actions()->FindItem(entry->ImageAction());
  fImage->SetCursor(action ? Rtl::crHandPoint : Rtl::crDefault);
  fImage->SetHint(action ? action->Hint()->GetText(Language(), true) : QString());
  fImage->SetShowHint(action != nullptr);
  fImage->OnClick = action ? Rtl::TNotifyEvent(this, &TXITocPanel::ImageClick) : Rtl::TNotifyEvent();
}

void TXITocPanel::BuildActions() {
  TXTocActionCollection* actions = Entry()->Actions();
  for (int i = 0; i < actions->Count(); ++i) {
    TXTocActionItem* action = actions->GetItem(i);
    const QString caption = action->Caption()->GetText(Language(), true);
    Rtl::TControl* control;
    if (action->ControlType() == 1) {
      auto* box = Rtl::New<TXCheckBox>(this);
      box->SetCaption(caption);
      box->SetChecked(action->Checked());
      control = box;
    } else {
      auto* link = Rtl::New<XMorel::VCL::Labels::TXLinkLabel>(this);
      link->SetAutoSize(false);
      link->SetCaption(caption);
      link->SetCursor(Rtl::crHandPoint);
      control = link;
    }
    control->SetParent(this);
    control->OnClick = Rtl::TNotifyEvent(this, &TXITocPanel::ControlClick);
    fActionControls.push_back(control);
  }
}

void TXITocPanel::BuildText() {
  const QString rtf = Entry() ? Entry()->Rtf()->GetText(Language(), true) : QString();
  const int32_t width = ClientWidth() - ImageColumnWidth() - ScaleByDPI(4);
  fTextImage->SetImage(nullptr);
  fTextPicture->Clear();
  if (rtf.isEmpty() || width <= 0) {
    fTextImage->SetVisible(false);
    return;
  }
  Rtl::TOwned<Rtl::TBitmap> bitmap = Rtl::MakeOwned<Rtl::TBitmap>();
  bitmap->SetPixelFormat(Rtl::pf24bit);
  XMorel::VCL::RichEdit::RenderRichTextToBitmap(this, rtf, bitmap.get(), width, 4000, 0, 0, 0, 0);
  const bool shown = bitmap->Height() > 0 && fTextPicture->LoadFromObject(bitmap.get());
  fTextImage->SetImage(shown ? fTextPicture : nullptr);
  fTextImage->SetVisible(shown);
  fTextImage->SetBounds(ImageColumnWidth(), ScaleByDPI(4), bitmap->Width(), bitmap->Height());
}

int32_t TXITocPanel::ImageColumnWidth() const {
  const int32_t imageWidth = fImage->Visible() ? fImage->Width() : 0;
  return std::max(ScaleByDPI(120), imageWidth + 2 * ScaleByDPI(4));
}

void TXITocPanel::Arrange() {
  if (fArranging || !Entry()) return;
  fArranging = true;
  const int32_t margin = ScaleByDPI(4), spacing = ScaleByDPI(2);
  BuildText();
  const bool hasText = fTextImage->Visible();
  const int32_t column = ImageColumnWidth();
  int32_t imageBottom = 0;
  if (fImage->Visible()) {
    const int32_t area = hasText ? column : ClientWidth();
    fImage->SetLeft(std::max(1, (area - fImage->Width()) / 2));
    fImage->SetTop(margin);
    imageBottom = fImage->Top() + fImage->Height();
  }
  const int32_t textBottom = hasText ? fTextImage->Top() + fTextImage->Height() : 0;
  auto* panels = dynamic_cast<TXITocPanels*>(Panels());
  const bool alignToText = panels && panels->LinkAlign() == talText;
  const int32_t left = alignToText ? column : margin;
  int32_t top = (alignToText && hasText ? textBottom : std::max(imageBottom, textBottom)) + margin;
  for (Rtl::TControl* control : fActionControls) {
    const int32_t height = dynamic_cast<TXCheckBox*>(control) ? ScaleByDPI(20) : ScaleByDPI(18);
    control->SetBounds(left, top, std::max(0, ClientWidth() - left), height);
    top += height + spacing;
  }
  const int32_t bottom = fActionControls.empty() ? std::max(imageBottom, textBottom) : top - spacing;
  SetHeight(std::max(bottom + margin, imageBottom + margin));
  fArranging = false;
}

void TXITocPanel::Resize() {
  inherited::Resize();
  Arrange();
}

TXTocActionItem* TXITocPanel::ControlAction(Rtl::TControl* Control) const {
  const auto at = std::find(fActionControls.begin(), fActionControls.end(), Control);
  if (at == fActionControls.end() || !Entry()) return nullptr;
  return Entry()->Actions()->GetItem(int(at - fActionControls.begin()));
}

void TXITocPanel::ControlClick(Rtl::TObject* Sender) {
  auto* control = dynamic_cast<Rtl::TControl*>(Sender);
  if (TXTocActionItem* action = ControlAction(control)) ActionClicked(action, control, false);
}

void TXITocPanel::ImageClick(Rtl::TObject*) {
  TXTocItem* entry = Entry();
  if (TXTocActionItem* action = entry ? entry->Actions()->FindItem(entry->ImageAction()) : nullptr)
    ActionClicked(action, fImage, true);
}

void TXITocPanel::ActionClicked(TXTocActionItem* Action, Rtl::TControl* Control, bool IsImage) {
  TXTocItem* entry = Entry();
  if (auto* box = dynamic_cast<TXCheckBox*>(Control)) Action->SetChecked(box->Checked());
  auto* panels = dynamic_cast<TXITocPanels*>(Panels());
  bool handled = false;
  if (panels) {
    panels->DoTocAction(this, entry, handled, Action);
    if (!handled && panels->OnTocAction) panels->OnTocAction(panels, this, entry, Action);
  }
  if (IsImage || Action->GetDisplayName() != HideAction) return;
  if (auto* entries = dynamic_cast<TXTocCollection*>(entry->Collection())) entries->HiddenNames()->Add(entry->GetDisplayName());
  PostRemove();
}

void UpdateTocActionChecks(TXITocPanel* Panel) {
  for (int i = 0; i < Panel->ActionControlCount(); ++i)
    if (auto* box = dynamic_cast<TXCheckBox*>(Panel->ActionControl(i)))
      SetCheckQuietly(box, Panel->ControlAction(box)->Checked());
}

// ---- TXITocPanels --------------------------------------------------------------------

RTL_CLASS_IMPL(TXITocPanels,
  .Property("LinkAlign", &TXITocPanels::LinkAlign, &TXITocPanels::SetLinkAlign).Default(talImage)
  .Property("GlyphGroup", &TXITocPanels::GlyphGroup, nullptr)
  .Property("OnTocAction", &TXITocPanels::OnTocAction))

void TXITocPanels::Construct() {
  inherited::Construct();
  fGlyphGroup = Rtl::New<XImageCtrls::TXGlyphGroup>(this);
  fGlyphGroup->SetName(QStringLiteral("TocGlyphGroup"));
  SetPanelClass(TXITocPanel::StaticClass());
}

void TXITocPanels::DoTocAction(TXITocPanel*, TXTocItem* Entry, bool& Handled, TXTocActionItem* Action) {
  Action->SetArgs(Action->Argument()->GetText(Language(), true));
  Handled = Action->Execute();
  if (!Handled || !Entry) return;
  if (auto* entries = dynamic_cast<TXTocCollection*>(Entry->Collection())) entries->LogAction(Entry, Action);
}

// ---- TXITocPanelsBox -----------------------------------------------------------------

RTL_CLASS_IMPL(TXITocPanelsBox,
  .Property("Groups", &TXITocPanelsBox::Groups, nullptr))

TXITocPanels* TXITocPanelsBox::NewGroups() { return Rtl::New<TXITocPanels>(this); }

void TXITocPanelsBox::Construct() {
  fGroups = nullptr;
  inherited::Construct();
  fGroups = NewGroups();
  fGroups->SetName(QStringLiteral("Groups"));
  fGroups->SetHostControl(this);
  TakeStyleColors();
}

void TXITocPanelsBox::Loaded() {
  inherited::Loaded();
  TakeStyleColors();
}

// The style's panel, hot-button and button-text colours; where the style sets none, the
// desktop's colours of the same parts.
void TXITocPanelsBox::TakeStyleColors() {
  const Rtl::TCustomStyleServices* style = Rtl::TStyleManager::ActiveStyle();
  const auto system = [&](Rtl::TColor Color) { return style ? style->GetSystemColor(Color) : Rtl::ColorToRGB(Color); };
  const auto either = [&](Rtl::TColor Styled, Rtl::TColor System) {
    return Styled != Rtl::clNone ? Styled : system(System);
  };
  const auto element = [&](Rtl::TStyleColor Color) { return style ? style->GetStyleColor(Color) : Rtl::clNone; };
  const auto text = [&](Rtl::TStyleFont Font) { return style ? style->GetStyleFontColor(Font) : Rtl::clNone; };
  fGroups->SetColors(XIPanels::xpcItemColor, either(element(Rtl::scPanel), Rtl::clBtnFace));
  fGroups->SetColors(XIPanels::xpcSelectedItemColor,
                     either(element(Rtl::scButtonHot), XMorel::VCL::Buttons::clHotLight));
  fGroups->SetColors(XIPanels::xpcCaptionColor, either(text(Rtl::sfButtonTextNormal), Rtl::clBtnText));
  fGroups->SetColors(XIPanels::xpcSelectedCaptionColor, either(text(Rtl::sfButtonTextHot), Rtl::clBtnText));
}

void TXITocPanelsBox::UpdateLayout() {
  if (!fGroups) return;  // laid out while being made
  fGroups->UpdateWidths();
  for (int g = 0; g < fGroups->GroupList()->Count(); ++g) {
    XIPanels::TXIPanelList* list = fGroups->GroupList()->GetItem(g);
    for (int i = 0; i < list->Count(); ++i)
      if (auto* panel = dynamic_cast<TXITocPanel*>(list->GetItem(i))) panel->Arrange();
    list->Arrange(0);
  }
}

// ---- Filling -------------------------------------------------------------------------

namespace {

// One group per distinct group name of the entries, captioned with the name.
void GroupsFromNames(TXTocCollection* Entries, TXTocGroupCollection* Groups) {
  for (int i = 0; i < Entries->Count(); ++i) {
    const QString name = Entries->GetItem(i)->GroupName();
    if (Groups->FindItem(name)) continue;
    TXTocGroupItem* group = Groups->Add();
    group->SetDisplayName(name);
    group->Caption()->SetText(Language(), name);
  }
}

}  // namespace

void FillTocPanels(TXITocPanels* Panels, TXTocCollection* Entries, TXTocGroupCollection* Groups,
                   const TXTocActionEvent& OnTocAction, const Rtl::TNotifyEvent& OnItemHide, bool Grouped) {
  Panels->BeginUpdate();
  try {
    Panels->Clear();
    Panels->SetGroupPanelClass(Grouped ? XExtCtrls::TXIGroupPanel::StaticClass()
                                       : XExtCtrls::TXISingleGroupPanel::StaticClass());
    Panels->SetPanelClass(TXITocPanel::StaticClass());
    Panels->OnItemHide = OnItemHide;
    Panels->OnTocAction = OnTocAction;
    if (Groups->Count() == 0) {
      Groups->FromItems(Entries, GroupEntryName);
      Entries->DeleteGroupItems(GroupEntryName);
      Groups->SortByDate();
    }
    Entries->SortByDate();
    if (!Grouped) {
      XIPanels::TXIPanelList* list = Panels->AddCaptionGroup(QString());
      for (int i = 0; i < Entries->Count(); ++i) list->AddItem(Entries->GetItem(i));
    } else {
      if (Groups->Count() == 0) GroupsFromNames(Entries, Groups);
      for (int g = 0; g < Groups->Count(); ++g)
        Panels->AddCaptionGroup(Groups->GetItem(g)->Caption()->GetText(Language(), true));
      for (int i = 0; i < Entries->Count(); ++i) {
        TXTocItem* entry = Entries->GetItem(i);
        if (Entries->HiddenNames()->IndexOf(entry->GetDisplayName()) >= 0) continue;
        const int group = Groups->IndexOfName(entry->GroupName());
        if (group >= 0) Panels->GroupList()->GetItem(group)->AddItem(entry);
      }
      Panels->RemoveEmptyGroups();
    }
  } catch (...) {
    Panels->EndUpdate();
    throw;
  }
  Panels->EndUpdate();
}

// ---- Unit ----------------------------------------------------------------------------

namespace {

const std::initializer_list<Rtl::TClass>& TocPanelClasses() {
  static const std::initializer_list<Rtl::TClass> classes = {TXITocPanel::StaticClass(), TXITocPanels::StaticClass(),
                                                             TXITocPanelsBox::StaticClass()};
  return classes;
}

}  // namespace

void InitializeTocPanels() { Rtl::RegisterClasses(TocPanelClasses()); }
void FinalizeTocPanels() { Rtl::UnRegisterClasses(TocPanelClasses()); }

}  // namespace XITocPanels
