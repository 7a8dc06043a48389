#include "XDlg.h"

#include "XCommandFr.h"
#include "XMorel.Ini.h"
#include "XMorel.Lg.h"
#include "XPlatform.System.h"
#include "XWinUtils.h"

#include "Rtl.StringList.h"
#include "Rtl.Tabs.h"
#include "Rtl.Text.h"

#include <algorithm>

namespace XDlg {

using XPlatform::System::ScaleByDPI;

namespace {

QString LgText(uint32_t ID) { return XMorel::Lg::CurrentLg ? XMorel::Lg::CurrentLg->GetText(ID) : QString(); }

// The warning shown when a modal run fails.
constexpr uint32_t TextDialogFailed = 0x8600E993;

template <class F>
void IgnoringErrors(F&& Action) {
  try {
    Action();
  } catch (...) {
  }
}

// The monitor that holds the point, else the primary one (else the first).
int MonitorHolding(const QList<Rtl::TMonitor>& Monitors, const Rtl::TPoint& Point) {
  for (int i = 0; i < Monitors.size(); ++i)
    if (Monitors[i].BoundsRect.contains(QPoint(Point.X, Point.Y))) return i;
  for (int i = 0; i < Monitors.size(); ++i)
    if (Monitors[i].Primary) return i;
  return 0;
}

}  // namespace

// ---- TXCustomWinDialog ---------------------------------------------------------------

void TXCustomWinDialog::Construct() {
  inherited::Construct();
  fXStyle = Rtl::New<XForms::TXFormStyle>(this);
  fXStyle->SetBorderStyle(Rtl::bsDialog);
  fXStyle->SetPosition(Rtl::poScreenCenter);
  fXStyle->SetDefaultMonitor(Rtl::dmActiveForm);
  fDynamicDlg = true;
  InitDialog();
  XMorel::Lg::AddLanguageListener(LanguageListener());
  if (!fDynamicDlg) CreateForm();
}

XCore::Types::TXAnyProcedure TXCustomWinDialog::LanguageListener() {
  return XCore::Types::TXAnyProcedure::Create<&TXCustomWinDialog::UpdateLanguage>(this);
}

void TXCustomWinDialog::BeforeDestruction() {
  XMorel::Lg::RemoveLanguageListener(LanguageListener());
  Close(2);
  FreeForm();
  inherited::BeforeDestruction();
}

void TXCustomWinDialog::Destroy() {
  Rtl::FreeAndNil(fXStyle);
  inherited::Destroy();
}

void TXCustomWinDialog::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == Rtl::opRemove && AComponent == fForm) fForm = nullptr;
}

void TXCustomWinDialog::DoIntCommand(Rtl::TObject* Sender, int32_t Monitor, XEngine::TXHitType Hit,
                                     const QString& HitName, int32_t Command, const QString& Args) {
  if (Command != CloseDialogCommand) {
    inherited::DoIntCommand(Sender, Monitor, Hit, HitName, Command, Args);
    return;
  }
  Close(Rtl::StrToIntDef(Args, 2));
}

XForms::TXForm* TXCustomWinDialog::StyledForm() const { return dynamic_cast<XForms::TXForm*>(fForm); }

void TXCustomWinDialog::SetCaption(const QString& Value) {
  fCaption = Value;
  UpdateCaption();
}

void TXCustomWinDialog::UpdateLanguage() { UpdateCaption(); }

void TXCustomWinDialog::UpdateCaption() {
  if (!fForm) return;
  fForm->SetCaption(fCaption.isEmpty() ? fDefaultCaption : fCaption);
}

void TXCustomWinDialog::CreateForm() {
  fPendingUpdate = true;
  if (!fFormClass || fForm) return;
  Rtl::TComponent* made = fFormClass->NewComponent(Rtl::Application());
  fForm = dynamic_cast<Rtl::TCustomForm*>(made);
  if (!fForm) {
    made->Free();
    return;
  }
  fForm->FreeNotification(this);
  if (auto* form = dynamic_cast<XForms::TXForm*>(fForm)) {
    form->SetDialog(this);
    form->Style()->Assign(fXStyle);
    form->OnMoved = Rtl::TNotifyEvent(this, &TXCustomWinDialog::FormMoved);
  } else if (dynamic_cast<XForms::TXWinForm*>(fForm)) {
    fXStyle->AssignTo(fForm);
  }
}

void TXCustomWinDialog::FreeForm() {
  Rtl::TCustomForm* form = std::exchange(fForm, nullptr);
  if (!form) return;
  form->RemoveFreeNotification(this);
  // The form lives on until its release is handled, and this dialog may be gone by then.
  if (auto* styled = dynamic_cast<XForms::TXForm*>(form)) styled->SetDialog(nullptr);
  IgnoringErrors([&] { form->Release(); });
}

void TXCustomWinDialog::FormMoved(Rtl::TObject* Sender) {
  if (OnMove) OnMove(Sender);
}

void TXCustomWinDialog::DoExecute() {
  if (OnExecute) OnExecute(fForm);
}

void TXCustomWinDialog::DoExecuted() {
  if (OnExecuted) OnExecuted(fForm);
}

void TXCustomWinDialog::UpdateIfChanged() {
  if (!fPendingUpdate) return;
  UpdateForm();
  fPendingUpdate = false;
}

void TXCustomWinDialog::BringToFrontQuietly(Rtl::TCustomForm* Form) {
  IgnoringErrors([&] { Form->BringToFront(); });
}

bool TXCustomWinDialog::IsModal() {
  if (!fForm || !fForm->IsModal()) return false;
  BringToFrontQuietly(fForm);
  return true;
}

void TXCustomWinDialog::SetDynamicDlg(bool Value) {
  if (fDynamicDlg == Value) return;
  fDynamicDlg = Value;
  if (Value && HasForm() && !IsVisible()) FreeForm();
  else if (!Value && !HasForm()) CreateForm();
}

int32_t TXCustomWinDialog::ExecuteModal() {
  fModalResult = 0;
  if (IsModal()) return 0;
  try {
    if (!HasForm()) CreateForm();
    fModalResult = ShowModalForm();
    if (fDynamicDlg) FreeForm();
  } catch (...) {
    fModalResult = 2;
    if (!optSilentError && XForms::MessageDlgProc)
      IgnoringErrors([] {
        XForms::MessageDlgProc(LgText(TextDialogFailed), QString(), XForms::TXMessageIcon(XForms::IconWarning), 1,
                               XCommandFr::TXCmdOK::StaticClass());
      });
  }
  return fModalResult;
}

int32_t TXCustomWinDialog::ShowModalForm() {
  fModalResult = 0;
  if (!fForm) return 0;
  UpdateIfChanged();
  UpdateCaption();
  DoExecute();
  Rearrange();
  Rtl::TCustomForm* form = fForm;
  fModalResult = form->ShowModal();
  DoExecuted();
  Close(fModalResult);
  return fModalResult;
}

bool TXCustomWinDialog::Show() {
  fModalResult = 0;
  if (!fForm) CreateForm();
  if (!fForm) return false;
  UpdateIfChanged();
  UpdateCaption();
  if (optAlwaysRearrange || !fForm->Visible()) Rearrange();
  fForm->Show();
  BringToFrontQuietly(fForm);
  return true;
}

bool TXCustomWinDialog::Close(int32_t ModalResult) {
  if (!fForm) return false;
  fModalResult = ModalResult;
  if (fForm->IsModal()) fForm->SetModalResult(ModalResult);
  else if (fForm->Visible()) fForm->Hide();
  UpdateData();
  DoHide();
  if (fDynamicDlg) FreeForm();
  return true;
}

// ---- Placement -----------------------------------------------------------------------

TXDialogPlacement PlaceDialogForm(uint8_t Flags, const Rtl::TPoint& Point, const Rtl::TRect& FormBounds,
                                  Rtl::TDefaultMonitor DefaultMonitor, const QList<Rtl::TMonitor>& Monitors,
                                  const Rtl::TRect& Desktop) {
  TXDialogPlacement place{FormBounds.Left, FormBounds.Top, true};
  const int32_t width = FormBounds.Width(), height = FormBounds.Height();
  if (Flags == 0 || (Flags & plCenter)) {
    if (Monitors.isEmpty()) return place;
    const int index = DefaultMonitor == Rtl::dmDesktop ? MonitorHolding(Monitors, Point) : 0;
    const Rtl::TMonitor& monitor = Monitors[index];
    place.Left = monitor.BoundsRect.left() + (monitor.WorkareaRect.width() - width) / 2;
    place.Top = monitor.BoundsRect.top() + (monitor.WorkareaRect.height() - height) / 2;
    if (index == 0) {
      place.Left = std::max(place.Left, 0);
      place.Top = std::max(place.Top, 0);
    }
    return place;
  }
  if (Flags & plPark) {
    place.Top = Desktop.Height() + 20;
    place.AskRealign = false;
    return place;
  }
  if (Flags & plRight) place.Left = Point.X - width;
  else if (Flags & plLeft) place.Left = Point.X;
  if (Flags & plBottom) place.Top = Point.Y - height;
  else if (Flags & plTop) place.Top = Point.Y;
  place.Left = std::max(place.Left, Desktop.Left);
  place.Top = std::max(place.Top, Desktop.Top);
  return place;
}

// ---- TXCustomDialog ------------------------------------------------------------------

void TXCustomDialog::Construct() {
  fFormClass = XForms::TXForm::StaticClass();
  inherited::Construct();
}

void TXCustomDialog::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != Rtl::opRemove) return;
  if (AComponent == fContentFrame) fContentFrame = nullptr;
  if (AComponent == fCommandFrame) fCommandFrame = nullptr;
  if (AComponent == fContainer) fContainer = nullptr;
}

void TXCustomDialog::SetDlgSize(int Index, int32_t Value) {
  (Index == 0 ? fDlgWidth : fDlgHeight) = Value;
  Resize();
}

void TXCustomDialog::SetPlacement(const Rtl::TPoint& Point, uint8_t Flags) {
  fPlacementPoint = Point;
  fPlacementFlags = Flags;
  Realign();
}

void TXCustomDialog::CmdClick(Rtl::TMessage& Msg) {
  if (OnCmdClick) OnCmdClick(Msg);
}

void TXCustomDialog::CreateForm() {
  inherited::CreateForm();
  if (!fFrameClass) return;
  if (!fContentFrame) {
    fContentFrame = dynamic_cast<Rtl::TFrame*>(fFrameClass->NewComponent(this));
    if (!fContentFrame) return;
    fContentFrame->FreeNotification(this);
    const int32_t ppi = Rtl::Screen()->PixelsPerInch();
    if (ppi != 96) fContentFrame->ScaleBy(ppi, 96);
    XMorel::Ini::SetEventProperty(fContentFrame, QStringLiteral("OnCmdClick"), Rtl::TMethod{this, QStringLiteral("CmdClick")});
  }
  if (!fCommandFrame && fCommandFrameClass) {
    fCommandFrame = XCommandFr::TXCommandFrame::CreateScaled(fCommandFrameClass, this, true);
    fCommandFrame->FreeNotification(this);
    fCommandFrame->SetTarget(fContentFrame);
    // Return answers the dialog as its first result does (OK, Next ...).
    XCommandFr::TXCommandFrame::SetDefaultButton(fCommandFrame, 1);
  }
  auto* form = dynamic_cast<XForms::TXForm*>(fForm);
  if (form && form->CaptionFrame() && !form->CaptionFrame()->CommandTarget())
    form->CaptionFrame()->SetTarget(fContentFrame);
}

void TXCustomDialog::FreeForm() {
  if (fCommandFrame) IgnoringErrors([&] { fCommandFrame->Free(); });
  fCommandFrame = nullptr;
  if (fContentFrame) IgnoringErrors([&] { fContentFrame->Free(); });
  fContentFrame = nullptr;
  inherited::FreeForm();
}

void TXCustomDialog::PlaceFrames(Rtl::TWinControl* Parent) {
  fContentFrame->SetParent(Parent);
  UpdateIfChanged();
  if (Parent == fForm) fContentFrame->SetTabOrder(0);
  fContentFrame->SetVisible(true);
  if (fCommandFrame) fCommandFrame->SetParent(Parent);
  UpdateCaption();
  DoExecute();
  Rearrange();
}

int32_t TXCustomDialog::ShowModalForm() {
  fModalResult = 0;
  if (!fFrameClass) return inherited::ShowModalForm();
  if (!fContentFrame) return 0;
  if (fContainer) {
    PlaceFrames(fContainer);
    if (auto* form = dynamic_cast<Rtl::TCustomForm*>(fContainer)) fModalResult = form->ShowModal();
  } else if (fForm) {
    PlaceFrames(fForm);
    Rtl::TCustomForm* form = fForm;
    fModalResult = form->ShowModal();
  } else {
    return fModalResult;
  }
  DoExecuted();
  Close(fModalResult);
  return fModalResult;
}

bool TXCustomDialog::Show() {
  if (!HasForm()) CreateForm();
  if (!fContentFrame) return inherited::Show();
  Rtl::TWinControl* parent = fContainer ? fContainer : fForm;
  fContentFrame->SetParent(parent);
  // A page shown in a container fills it.
  if (fContainer) fContentFrame->SetAlign(Rtl::alClient);
  UpdateIfChanged();
  UpdateCaption();
  if (fCommandFrame) fCommandFrame->SetParent(parent);
  if (optAlwaysRearrange || !IsVisible()) Rearrange();
  fContentFrame->SetVisible(true);
  if (parent) {
    parent->Show();
    if (auto* form = dynamic_cast<Rtl::TCustomForm*>(parent)) BringToFrontQuietly(form);
  }
  return true;
}

bool TXCustomDialog::Close(int32_t ModalResult) {
  if (!fContentFrame) return inherited::Close(ModalResult);
  fModalResult = ModalResult;
  if (fForm) {
    if (fForm->IsModal()) fForm->SetModalResult(ModalResult);
    else fForm->Hide();
  }
  UpdateData();
  DoHide();
  if (fContentFrame) fContentFrame->SetParent(nullptr);
  if (fCommandFrame) fCommandFrame->SetParent(nullptr);
  if (fDynamicDlg) FreeForm();
  return true;
}

bool TXCustomDialog::HasForm() { return fFrameClass ? fContentFrame != nullptr : inherited::HasForm(); }

bool TXCustomDialog::IsVisible() {
  if (!fFrameClass) return inherited::IsVisible();
  return fContentFrame && fContentFrame->Parent() && fContentFrame->Parent()->Visible();
}

bool TXCustomDialog::IsModal() {
  if (!fFrameClass) return inherited::IsModal();
  auto* form = fContentFrame ? dynamic_cast<Rtl::TCustomForm*>(fContentFrame->Parent()) : nullptr;
  if (!form || !form->IsModal()) return false;
  BringToFrontQuietly(form);
  return true;
}

void TXCustomDialog::Rearrange() {
  Resize();
  Realign();
  if (OnShow) OnShow(this);
}

void TXCustomDialog::DoHide() {
  if (OnHide) OnHide(this);
}

void TXCustomDialog::Resize() {
  if (fContainer || !fForm) return;
  int32_t width = ScaleByDPI(fDlgWidth), height = ScaleByDPI(fDlgHeight);
  if (fContentFrame) {
    if (width == 0) width = fContentFrame->Width();
    if (height == 0) height = fContentFrame->Height();
  }
  if (width == 0) width = fForm->ClientWidth();
  if (height == 0) height = fForm->ClientHeight();
  if (OnResize) OnResize(this, width, height);
  if (fCommandFrame) height += fCommandFrame->Height();
  if (auto* form = dynamic_cast<XForms::TXForm*>(fForm)) height += XForms::GetCaptionHeight(form);
  fForm->SetClientSize(width, height);
  if (fContentFrame) fContentFrame->SetAlign(Rtl::alClient);
  if (IsVisible()) XForms::FitFormToWorkArea(fForm);
}

void TXCustomDialog::Realign() {
  if (!fForm) return;
  TXDialogPlacement place = PlaceDialogForm(fPlacementFlags, fPlacementPoint, fForm->BoundsRect(),
                                            XStyle()->DefaultMonitor(), Rtl::Monitors(), Rtl::Screen()->DesktopRect());
  if (place.AskRealign && OnRealign) OnRealign(this, place.Left, place.Top);
  fForm->SetBounds(place.Left, place.Top, fForm->Width(), fForm->Height());
}

// ---- TXCustomCancelDialog ------------------------------------------------------------

void TXCustomCancelDialog::SetCanceled(bool Value) {
  if (fCanceled == Value) return;
  fCanceled = Value;
  if (!Value) return;
  Cancel();
  DoCanceled();
}

void TXCustomCancelDialog::DoCanceled() {
  if (OnCanceled) OnCanceled(this);
}

void TXCustomCancelDialog::ProcessMessages() {
  if (fForm) XWinUtils::PumpFormMessages(fForm);
}

// ---- TXCustomFileDialog -------------------------------------------------------------

void TXCustomFileDialog::Construct() {
  fFiles = Rtl::New<Rtl::TStringList>();
  inherited::Construct();
}

void TXCustomFileDialog::Destroy() {
  inherited::Destroy();
  Rtl::FreeAndNil(fFiles);
}

// ---- TXCustomProgressDialog ----------------------------------------------------------

void TXCustomProgressDialog::SetPosition(int32_t Value) {
  if (fPosition == Value) return;
  fPosition = Value;
  if (OnPositionChanged) OnPositionChanged(this);
}

void TXCustomProgressDialog::UpdateCaption() {
  inherited::UpdateCaption();
  if (OnCaptionChange) OnCaptionChange(this);
}

// ---- TXTabPageDialog -----------------------------------------------------------------

void TXTabPageDialog::Construct() {
  inherited::Construct();
  fPages = Rtl::New<TXDialogList>();
}

void TXTabPageDialog::Destroy() {
  Rtl::FreeAndNil(fPages);
  inherited::Destroy();
}

void TXTabPageDialog::CreateForm() {
  fFormClass = nullptr;
  fPendingUpdate = true;
  if (fForm) return;
  XForms::TXForm* form = XForms::CreateDialogForm(ScaleByDPI(fDlgWidth), ScaleByDPI(fDlgHeight), QString(), DefaultTag,
                                                  fCommandFrameClass);
  form->Style()->Assign(XStyle());
  form->Style()->SetSkinData(XStyle()->SkinData());
  fForm = form;
  fForm->FreeNotification(this);
}

// The tab shows what the page's own window would: its caption, else its default one.
QString TXTabPageDialog::TabCaption(TXCustomDialog* Page) {
  return Page->Caption().isEmpty() ? Page->DefaultCaption() : Page->Caption();
}

void TXTabPageDialog::UpdateForm() {
  if (fPageControl) ClosePages(2);
  fPageControl = Rtl::New<Rtl::TPageControl>(fForm);
  fPageControl->SetParent(fForm);
  fPageControl->SetAlign(Rtl::alClient);
  fPageControl->OnChange = Rtl::TNotifyEvent(this, &TXTabPageDialog::PageChanged);
  fPageControl->OnChanging = Rtl::TTabChangingEvent(this, &TXTabPageDialog::PageChanging);
  for (int i = 0; i < fPages->Count(); ++i) {
    TXCustomDialog* page = fPages->GetItem(i);
    auto* sheet = Rtl::New<Rtl::TTabSheet>(fPageControl);
    sheet->SetPageControl(fPageControl);
    sheet->SetCaption(TabCaption(page));
    page->SetContainer(sheet);
    page->Show();
  }
  fPageControl->SetActivePageIndex(PageIndex >= 0 && PageIndex < fPages->Count() ? PageIndex : 0);
  inherited::UpdateForm();
}

// The pages store their data only when the form goes after OK: a cancelled run, or a form
// freed for any other reason, leaves the pages' data as it was.
void TXTabPageDialog::ClosePages(int32_t Result) {
  if (!fPageControl) return;
  for (int i = 0; i < fPages->Count(); ++i) {
    TXCustomDialog* page = fPages->GetItem(i);
    page->Close(Result);
    page->SetContainer(nullptr);
  }
  Rtl::TPageControl* control = std::exchange(fPageControl, nullptr);
  control->SetParent(nullptr);
  control->Free();
}

void TXTabPageDialog::FreeForm() {
  ClosePages(fModalResult == 1 ? 1 : 2);
  inherited::FreeForm();
}

void TXTabPageDialog::UpdateLanguage() {
  inherited::UpdateLanguage();
  SetDefaultCaption(Rtl::Application()->Title());
  if (!fPageControl) return;
  for (int i = 0; i < fPages->Count() && i < fPageControl->PageCount(); ++i) {
    TXCustomDialog* page = fPages->GetItem(i);
    page->UpdateLanguage();
    fPageControl->Pages(i)->SetCaption(TabCaption(page));
  }
}

TXCustomDialog* TXTabPageDialog::ActivePageDialog() const {
  const int index = fPageControl ? fPageControl->ActivePageIndex() : -1;
  return index >= 0 && index < fPages->Count() ? fPages->GetItem(index) : nullptr;
}

void TXTabPageDialog::PageChanging(Rtl::TObject*, bool& AllowChange) {
  if (OnPageChange) OnPageChange(this, ActivePageDialog(), AllowChange);
}

void TXTabPageDialog::PageChanged(Rtl::TObject*) {
  if (OnPageChanged) OnPageChanged(this, ActivePageDialog());
}

void InitializeDlg() { Rtl::RegisterClasses({TXTabPageDialog::StaticClass()}); }

void FinalizeDlg() { Rtl::UnRegisterClasses({TXTabPageDialog::StaticClass()}); }

RTL_CLASS_IMPL(TXCustomWinDialog,
  .Property("XStyle", &TXCustomWinDialog::XStyle, &TXCustomWinDialog::SetXStyle)
  .Property("optSilentError", &TXCustomWinDialog::optSilentError).Default(false)
  .Property("optAlwaysRearrange", &TXCustomWinDialog::optAlwaysRearrange).Default(false)
  .Property("Caption", &TXCustomWinDialog::Caption, &TXCustomWinDialog::SetCaption)
  .Property("CustomTag", &TXCustomWinDialog::CustomTag).Default(0)
  .Property("OnExecute", &TXCustomWinDialog::OnExecute)
  .Property("OnExecuted", &TXCustomWinDialog::OnExecuted))

RTL_CLASS_IMPL(TXCustomDialog,
  .Property("OnCmdClick", &TXCustomDialog::OnCmdClick)
  .Property("OnResize", &TXCustomDialog::OnResize)
  .Property("OnRealign", &TXCustomDialog::OnRealign)
  .Property("OnShow", &TXCustomDialog::OnShow)
  .Property("OnHide", &TXCustomDialog::OnHide)
  .Property("OnMove", &TXCustomDialog::OnMove)
  .Method("CmdClick", &TXCustomDialog::CmdClick))

RTL_CLASS_IMPL(TXCustomCancelDialog,
  .Property("Canceled", &TXCustomCancelDialog::Canceled, &TXCustomCancelDialog::SetCanceled).Default(false)
  .Property("CanCancel", &TXCustomCancelDialog::CanCancel, &TXCustomCancelDialog::SetCanCancel).Default(false)
  .Property("OnCanceled", &TXCustomCancelDialog::OnCanceled))

RTL_CLASS_IMPL(TXCustomFolderDialog,
  .Property("Folder", &TXCustomFolderDialog::Folder))

RTL_CLASS_IMPL(TXCustomFileDialog,
  .Property("DefaultExt", &TXCustomFileDialog::DefaultExt, &TXCustomFileDialog::SetDefaultExt)
  .Property("FileName", &TXCustomFileDialog::FileName, &TXCustomFileDialog::SetFileName)
  .Property("Filter", &TXCustomFileDialog::Filter, &TXCustomFileDialog::SetFilter)
  .Property("FilterIndex", &TXCustomFileDialog::FilterIndex, &TXCustomFileDialog::SetFilterIndex).Default(1)
  .Property("InitialDir", &TXCustomFileDialog::InitialDir, &TXCustomFileDialog::SetInitialDir)
  .Property("Options", &TXCustomFileDialog::Options, &TXCustomFileDialog::SetOptions)
      .Default(Rtl::TOpenOptions{Rtl::ofHideReadOnly, Rtl::ofEnableSizing})
  .Property("OptionsEx", &TXCustomFileDialog::OptionsEx, &TXCustomFileDialog::SetOptionsEx)
  .Property("OnCanClose", &TXCustomFileDialog::OnCanClose)
  .Property("OnFolderChange", &TXCustomFileDialog::OnFolderChange)
  .Property("OnSelectionChange", &TXCustomFileDialog::OnSelectionChange)
  .Property("OnTypeChange", &TXCustomFileDialog::OnTypeChange)
  .Property("OnIncludeItem", &TXCustomFileDialog::OnIncludeItem))

RTL_CLASS_IMPL(TXCustomProgressDialog,
  .Property("OnStart", &TXCustomProgressDialog::OnStart)
  .Property("OnFinish", &TXCustomProgressDialog::OnFinish)
  .Property("OnPositionChanged", &TXCustomProgressDialog::OnPositionChanged)
  .Property("OnCaptionChange", &TXCustomProgressDialog::OnCaptionChange))

RTL_CLASS_IMPL(TXTabPageDialog,
  .Property("DlgWidth", &TXTabPageDialog::DlgWidth, &TXTabPageDialog::SetDlgWidth).Default(0)
  .Property("DlgHeight", &TXTabPageDialog::DlgHeight, &TXTabPageDialog::SetDlgHeight).Default(0)
  .Property("OnPageChange", &TXTabPageDialog::OnPageChange)
  .Property("OnPageChanged", &TXTabPageDialog::OnPageChanged))

}  // namespace XDlg
