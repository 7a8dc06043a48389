#include "XForms.h"

#include "Rtl.Classes.h"
#include "Rtl.Desktop.h"
#include "Rtl.Regions.h"
#include "Rtl.Screen.h"
#include "Rtl.Timers.h"
#include "XCaptionFr.h"
#include "XCommandFr.h"
#include "XControls.h"
#include "XMorel.App.h"
#include "XPlatform.System.h"
#include "XSkinData.h"
#include "XSkinPaint.h"
#include "XCore.Classes.h"
#include "XEngine.h"
#include "XMorel.VCL.Buttons.h"
#include "XCore.Strings.h"
#include "XMorel.Lg.h"
#include "XShellUtils.h"
#include "XWinUtils.h"

#include <QCursor>
#include <QWidget>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace XForms {

TXMessageDlgProc MessageDlgProc = nullptr;
TXMessageDlgCheckProc MessageDlgCheckProc = nullptr;

namespace {

constexpr uint32_t CannotOpenURLText = 0x86005749;
constexpr uint32_t CannotOpenMailText = 0x86005151;
constexpr uint32_t CannotOpenTitleText = 0x810012DE;

// A link as one argument that no quoting rule can split: encoded, without spaces or quotes.
QString EncodedLink(const QUrl& Url) { return QString::fromLatin1(Url.toEncoded()); }

// The http or https address of Text (http when it names no scheme); empty for a path, a
// "file:" link or any other scheme.
QString WebAddress(const QString& Text) {
  const QString text = Text.trimmed();
  // A scheme name followed by a digit is a host and its port ("localhost:8080").
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d)"));
  static const QRegularExpression path(QStringLiteral("^[/\\\\.~]"));
  if (text.isEmpty() || path.match(text).hasMatch()) return {};
  const QUrl url(scheme.match(text).hasMatch() ? text : QStringLiteral("http://") + text, QUrl::TolerantMode);
  const QString name = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() || (name != u"http" && name != u"https")) return {};
  return EncodedLink(url);
}

// Keeps only the fields of a mail link that fill in the message (never "attach" or any
// other field a mailer may act on).
void KeepMessageFields(QUrl& Url) {
  static const QStringList kept = {QStringLiteral("subject"), QStringLiteral("body"), QStringLiteral("cc"),
                                   QStringLiteral("bcc")};
  if (!Url.hasQuery()) return;
  QUrlQuery fields;
  for (const auto& [name, value] : QUrlQuery(Url).queryItems(QUrl::FullyEncoded))
    if (kept.contains(name, Qt::CaseInsensitive)) fields.addQueryItem(name, value);
  if (fields.isEmpty()) Url.setQuery(QString());
  else Url.setQuery(fields.query(QUrl::FullyEncoded), QUrl::StrictMode);
}

// The mail link of Text: "mailto:" put in front unless Text holds it anywhere; empty
// unless the link then begins with it.
QString MailAddress(const QString& Text) {
  const QString prefix = QStringLiteral("mailto:");
  const QString text = Text.contains(prefix) ? Text : prefix + Text;
  if (!text.startsWith(prefix)) return {};
  QUrl url(text, QUrl::TolerantMode);
  if (!url.isValid() || url.path().isEmpty()) return {};
  KeepMessageFields(url);
  return EncodedLink(url);
}

// The registered program of Type started with the link in place of "%1" in its stored
// parameters, or after them when they hold none.
bool StartRegisteredHandler(const QString& Type, const QString& Link) {
  QString program, parameters;
  if (!XWinUtils::GetFileTypeCommandLine(Type, program, parameters) || program.isEmpty()) return false;
  const QString placeholder = QStringLiteral("%1");
  parameters = parameters.contains(placeholder) ? parameters.replace(placeholder, Link) : parameters + u' ' + Link;
  return XShellUtils::ShellExecuteFile(QStringLiteral("open"), program, parameters.trimmed(), {});
}

// Opens Link with Program (given Parameters) when there is one, else with the desktop's
// opener and then the program registered for Type.
bool OpenLink(const QString& Link, const QString& Program, const QString& Parameters, const QString& Type) {
  const QString open = QStringLiteral("open");
  if (Link.isEmpty()) return false;
  if (!Program.isEmpty()) return XShellUtils::ShellExecuteFile(open, Program, Parameters, {});
  return XShellUtils::ShellExecuteFile(open, Link, {}, {}) || StartRegisteredHandler(Type, Link);
}

void WarnCannotOpen(uint32_t TextID, const QString& Link) {
  const XMorel::Lg::TXLg* language = XMorel::Lg::CurrentLg;
  const QString text = language ? language->GetText(TextID) : QString();
  const QString title = language ? language->GetText(CannotOpenTitleText) : QString();
  ShowWarning(XCore::Strings::xStr::SafeFormat(text, {Link}), title);
}

bool OpenOrWarn(const QString& Link, const QString& Original, const QString& Program, const QString& Parameters,
                const QString& Type, bool Warn, uint32_t TextID) {
  const bool opened = OpenLink(Link, Program, Parameters, Type);
  if (!opened && Warn) WarnCannotOpen(TextID, Original);
  return opened;
}

}  // namespace

void ShowWarning(const QString& Text, const QString& Caption) {
  // The button row of one OK button, once the command frames are registered.
  if (MessageDlgProc) MessageDlgProc(Text, Caption, IconWarning, 1, Rtl::GetClass(QStringLiteral("TXCmdOK")));
}

bool OpenURL(const QString& URL, const QString& Browser, bool Warn) {
  const QString link = WebAddress(URL);
  return OpenOrWarn(link, URL, Browser, link, QStringLiteral("http"), Warn, CannotOpenURLText);
}

bool OpenMailTo(const QString& Address, const QString& Mailer, bool Warn) {
  const QString link = MailAddress(Address);
  return OpenOrWarn(link, Address, Mailer, u' ' + link, QStringLiteral("mailto"), Warn, CannotOpenMailText);
}

// ---- The older forms ------------------------------------------------------------------

namespace {

// The integer command by which a dialog component closes with a result.
constexpr int32_t CloseDialogCommand = 104;
// A press of the left button outside the client area.
constexpr Rtl::UINT WM_NCLBUTTONDOWN = 0x00A1;

}  // namespace

void TXWinForm::AfterConstruction() {
  inherited::AfterConstruction();
  Font()->Assign(XMorel::VCL::Buttons::DefaultFont);
}

void TXWinForm::Loaded() {
  inherited::Loaded();
  Font()->Assign(XMorel::VCL::Buttons::DefaultFont);
}

void TXWinForm::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == Rtl::opRemove && AComponent == fDialog) fDialog = nullptr;
}

void TXWinForm::SetName(const QString& NewName) {
  QString unique = NewName;
  if (!NewName.isEmpty()) XCore::Classes::MakeUniqueComponentName(this, NewName, unique);
  inherited::SetName(unique);
}

void TXWinForm::SetDialog(XEngine::TXGear* Value) {
  if (fDialog) fDialog->RemoveFreeNotification(this);
  fDialog = Value;
  if (fDialog) fDialog->FreeNotification(this);
}

void TXWinForm::Dispatch(Rtl::TMessage& Message) {
  if (Message.Msg == WM_NCLBUTTONDOWN && Message.WParam == Rtl::WPARAM(Rtl::HTCAPTION)) {
    Perform(Rtl::WM_SYSCOMMAND, Rtl::SC_MOVE, 0);
    return;
  }
  if (Message.Msg != Rtl::WM_SYSCOMMAND) {
    inherited::Dispatch(Message);
    return;
  }
  bool handled = false;
  switch (Message.WParam & 0xFFF0) {
    case Rtl::SC_MINIMIZE:
      if (OnSysMinimize) OnSysMinimize(this, handled);
      break;
    case Rtl::SC_MAXIMIZE:
      if (OnSysMaximize) OnSysMaximize(this, handled);
      break;
    case Rtl::SC_CLOSE:
      if (OnSysClose) OnSysClose(this, handled);
      if (fDialog)
        fDialog->PostIntCommand(nullptr, XWinUtils::MonitorIndexOfWindow(this), XEngine::xhtCustom, QString(),
                                CloseDialogCommand, QStringLiteral("2"));
      break;
    default: break;
  }
  if (!handled) inherited::Dispatch(Message);
}

namespace {

// The application object keeps the list of shown forms; forms that outlive it (freed with
// the application at shut-down) have no list to leave.
void ListShownForm(Rtl::TComponent* Form, bool Shown) {
  XMorel::App::TXBVApp* app = XMorel::App::BVApp();
  if (!app) return;
  if (Shown) app->AddComponent(Form);
  else app->RemoveComponent(Form);
}

void ShownFormsChanged() {
  if (XMorel::App::TXBVApp* app = XMorel::App::BVApp()) app->Changed();
}

}  // namespace

void TXWinForm::SetShowInTaskBar(bool Value) {
  fShowInTaskBar = Value;
  ListShownForm(this, Visible() && Value);
}

// A form shown against its anchor point is placed before it shows.
void TXWinForm::VisibleChanged() {
  if (Visible()) {
    if (Position() == Rtl::poDesigned && fAnchorPoint.X != 0 && fAnchorPoint.Y != 0) {
      int32_t left = Left(), top = Top();
      if (Anchors().Contains(Rtl::akRight)) left = fAnchorPoint.X - Width();
      if (Anchors().Contains(Rtl::akBottom)) top = fAnchorPoint.Y - Height();
      SetBounds(left, top, Width(), Height());
    }
    ShownFormsChanged();
  }
  inherited::VisibleChanged();
}

void TXWinForm::DoCreate() {
  InitForm();
  XMorel::Lg::AddLanguageListener(XCore::Types::TXAnyProcedure::Create<&TXWinForm::UpdateLanguage>(this));
  inherited::DoCreate();
}

void TXWinForm::DoDestroy() {
  XMorel::Lg::RemoveLanguageListener(XCore::Types::TXAnyProcedure::Create<&TXWinForm::UpdateLanguage>(this));
  DoneForm();
  ListShownForm(this, false);
  inherited::DoDestroy();
}

void TXWinForm::DoShow() {
  if (fShowInTaskBar) ListShownForm(this, true);
  ShowForm();
  inherited::DoShow();
}

void TXWinForm::DoHide() {
  HideForm();
  inherited::DoHide();
  ListShownForm(this, false);
}

void TXWinForm::Resize() {
  ResizeForm();
  inherited::Resize();
}

void TXWindowScreenState::SaveForm(Rtl::TControl* Control) {
  Rtl::TCustomForm* form = XWinUtils::GetParentFormOf(Control);
  if (!form) return;
  const Rtl::TRect desktop = Rtl::Screen()->DesktopRect();
  fScaling = Rtl::Screen()->PixelsPerInch();
  fDesktopWidth = desktop.Width();
  fDesktopHeight = desktop.Height();
  fWindowState = form->WindowState();
  if (fWindowState == Rtl::wsMaximized) return;
  if (RestoreSize) {
    fWidth = form->ClientWidth();
    fHeight = form->ClientHeight();
  }
  if (RestorePosition) {
    fLeft = form->Left();
    fTop = form->Top();
  }
}

bool TXWindowScreenState::RestoreForm(Rtl::TControl* Control) {
  Rtl::TCustomForm* form = XWinUtils::GetParentFormOf(Control);
  if (!form) return false;
  const Rtl::TRect desktop = Rtl::Screen()->DesktopRect();
  const bool restorable = Rtl::Screen()->PixelsPerInch() == fScaling && desktop.Width() >= fDesktopWidth &&
                          desktop.Height() >= fDesktopHeight;
  if (restorable) {
    if (RestoreSize && fWidth > 0 && fHeight > 0) form->SetClientSize(fWidth, fHeight);
    if (RestorePosition) form->SetBounds(fLeft, fTop, form->Width(), form->Height());
  } else if (CenterOnChange) {
    XWinUtils::CenterControl(form, desktop.Width(), desktop.Height());
  }
  if (fWindowState == Rtl::wsMaximized) form->SetWindowState(Rtl::wsMaximized);
  FitFormToWorkArea(form);
  return restorable;
}

void FitFormToWorkArea(Rtl::TCustomForm* Form, const Rtl::TMonitor& Monitor) {
  const QRect area = Monitor.WorkareaRect;
  const int32_t right = area.x() + area.width(), bottom = area.y() + area.height();
  int32_t left = Form->Left(), top = Form->Top();
  if (left + Form->Width() > right) left = right - Form->Width();
  if (left < area.x()) left = area.x();
  if (top + Form->Height() > bottom) top = bottom - Form->Height();
  if (top < area.y()) top = area.y();
  Form->SetBounds(left, top, Form->Width(), Form->Height());
}

void FitFormToWorkArea(Rtl::TCustomForm* Form) {
  const QList<Rtl::TMonitor> monitors = Rtl::Monitors();
  const int index = XWinUtils::MonitorIndexOfWindow(Form);
  if (index >= 0 && index < monitors.size()) FitFormToWorkArea(Form, monitors[index]);
}

// ---- Form skin data ------------------------------------------------------------------

TXCustomFormSkinData::TXCustomFormSkinData(Rtl::TComponent* AOwner)
    : TXSkinData(AOwner), fAlphaColor(Rtl::New<XSkinData::TXFormColorData>()),
      fColor(Rtl::New<XSkinData::TXFormColorData>()), fCaptionColor(Rtl::New<XSkinData::TXActiveColorData>()),
      fBorder(Rtl::New<XControls::TXBorders>()) {}

void TXCustomFormSkinData::Destroy() {
  Rtl::FreeAndNil(fBorder);
  Rtl::FreeAndNil(fCaptionColor);
  Rtl::FreeAndNil(fColor);
  Rtl::FreeAndNil(fAlphaColor);
  inherited::Destroy();
}

void TXCustomFormSkinData::Loaded() {
  inherited::Loaded();
  fBorder->ScaleToScreen();
}

void TXCustomFormSkinData::SetAlphaColor(XSkinData::TXFormColorData* Value) { fAlphaColor->Assign(Value); }
void TXCustomFormSkinData::SetColor(XSkinData::TXFormColorData* Value) { fColor->Assign(Value); }
void TXCustomFormSkinData::SetCaptionColor(XSkinData::TXActiveColorData* Value) { fCaptionColor->Assign(Value); }
void TXCustomFormSkinData::SetBorder(XControls::TXBorders* Value) { fBorder->Assign(Value); }

void TXCustomFormSkinData::NCCalcSize(Rtl::TCustomForm* Form, Rtl::TRect& Rect) {
  Rect = Rtl::Rect(Rect.Left + fBorder->Left(), Rect.Top + fBorder->Top(), Rect.Right - fBorder->Right(),
                   Rect.Bottom - fBorder->Bottom());
}

namespace {

bool FormActive(Rtl::TCustomForm* Form) {
  auto* form = dynamic_cast<TXForm*>(Form);
  return form ? form->Active() : Form->Active();
}

Rtl::TColor ActiveColor(const XSkinData::TXActiveColorData* Colors, bool Active) {
  return Active ? Colors->colOn() : Colors->colOff();
}

}  // namespace

void TXCustomFormSkinData::NCPaint(Rtl::TCustomForm* Form, Rtl::TCanvas* Canvas) {
  Canvas->Brush()->SetStyle(Rtl::bsSolid);
  Canvas->Brush()->SetColor(ActiveColor(fColor, FormActive(Form)));
  Canvas->FillRect(Rtl::Rect(0, 0, Form->Width(), Form->Height()));
}

Rtl::LRESULT TXCustomFormSkinData::NCHitTest(Rtl::TCustomForm* Form, const Rtl::TPoint& Point) {
  using namespace Rtl;
  auto* form = dynamic_cast<TXForm*>(Form);
  const TFormBorderStyle borderStyle = form ? form->Style()->BorderStyle() : Form->BorderStyle();
  if (borderStyle != bsSizeable) return HTCLIENT;
  const int32_t zoneX = SystemMetric(TSystemMetric::SizeFrameX), zoneY = SystemMetric(TSystemMetric::SizeFrameY);
  const bool top = Point.Y < zoneY, bottom = Form->Height() - Point.Y <= zoneY;
  if (Point.X < zoneX) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
  if (Form->Width() - Point.X <= zoneX) return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
  if (top) return HTTOP;
  if (bottom) return HTBOTTOM;
  return Point.Y < fBorder->Top() ? HTCAPTION : HTCLIENT;
}

// ---- TXFormStyle -----------------------------------------------------------------------

void TXFormStyle::SetDefaults() {
  inherited::SetDefaults();
  fSkinData = nullptr;
  fSkinDataName = QStringLiteral("Form");
  fSkinStyle.clear();
  fBorderStyle = Rtl::bsSizeable;
  fPosition = Rtl::poDesigned;
  fDefaultMonitor = Rtl::dmActiveForm;
  fShowTaskBar = true;
  fCaptionFrameClass = nullptr;
  fSkin = XSkin::AppSkin;
}

bool TXFormStyle::AssignFrom(Rtl::TPersistent* Source) {
  auto* source = dynamic_cast<TXFormStyle*>(Source);
  if (!source) return false;
  SetBorderStyle(source->fBorderStyle);
  SetPosition(source->fPosition);
  SetDefaultMonitor(source->fDefaultMonitor);
  SetoptShowTaskBar(source->fShowTaskBar);
  fCaptionFrameClass = source->fCaptionFrameClass;
  fSkin = source->fSkin;
  SetSkinData(source->fSkinData);
  SetSkinDataName(source->fSkinDataName);
  SetSkinStyle(source->fSkinStyle);
  return true;
}

void TXFormStyle::AssignTo(Rtl::TPersistent* Dest) {
  auto* form = dynamic_cast<TXWinForm*>(Dest);
  if (!form) return inherited::AssignTo(Dest);
  form->SetBorderStyle(fBorderStyle);
  form->SetPosition(fPosition);
  form->SetDefaultMonitor(fDefaultMonitor);
  form->SetShowInTaskBar(fShowTaskBar);
}

TXForm* TXFormStyle::TargetForm() const {
  if (auto* form = dynamic_cast<TXForm*>(fOwner)) return form;
  auto* holder = dynamic_cast<IXFormStyleHolder*>(fOwner);
  return holder ? holder->StyledForm() : nullptr;
}

TXFormStyle* TXFormStyle::ForwardStyle() const {
  if (dynamic_cast<TXForm*>(fOwner)) return nullptr;
  TXForm* form = TargetForm();
  return form ? form->Style() : nullptr;
}

void TXFormStyle::SetSkinData(TXCustomFormSkinData* Value) {
  fSkinData = Value;
  if (TXFormStyle* style = ForwardStyle()) return style->SetSkinData(Value);
  if (TXForm* form = TargetForm()) form->SkinDataChanged();
}

void TXFormStyle::ForgetSkinData() { fSkinData = nullptr; }

void TXFormStyle::SetSkinDataName(const QString& Value) {
  fSkinDataName = Value;
  if (TXFormStyle* style = ForwardStyle()) return style->SetSkinDataName(Value);
  if (TXForm* form = TargetForm()) form->UpdateSkinData();
}

void TXFormStyle::SetSkinStyle(const QString& Value) {
  fSkinStyle = Value;
  fSkin = XSkin::GetRegisteredSkin(Value);
  if (TXFormStyle* style = ForwardStyle()) return style->SetSkinStyle(Value);
  if (TXForm* form = TargetForm()) form->UpdateSkinData();
}

void TXFormStyle::SetBorderStyle(Rtl::TFormBorderStyle Value) {
  fBorderStyle = Value;
  if (TXFormStyle* style = ForwardStyle()) return style->SetBorderStyle(Value);
  if (TXForm* form = TargetForm()) form->SetBorderStyle(fSkinData ? Rtl::bsNone : Value);
}

void TXFormStyle::SetPosition(Rtl::TPosition Value) {
  fPosition = Value;
  if (TXFormStyle* style = ForwardStyle()) return style->SetPosition(Value);
  if (TXForm* form = TargetForm()) {
    form->SetPosition(Value);
    if (form->AlphaForm()) form->AlphaForm()->SetPosition(Value);
  }
}

void TXFormStyle::SetDefaultMonitor(Rtl::TDefaultMonitor Value) {
  fDefaultMonitor = Value;
  if (TXFormStyle* style = ForwardStyle()) return style->SetDefaultMonitor(Value);
  if (TXForm* form = TargetForm()) {
    form->SetDefaultMonitor(Value);
    if (form->AlphaForm()) form->AlphaForm()->SetDefaultMonitor(Value);
  }
}

void TXFormStyle::SetoptShowTaskBar(bool Value) {
  fShowTaskBar = Value;
  if (TXFormStyle* style = ForwardStyle()) return style->SetoptShowTaskBar(Value);
  if (TXForm* form = TargetForm()) form->SetShowInTaskBar(Value);
}

// ---- TXForm ----------------------------------------------------------------------------

void TXForm::Construct() {
  fStyle = Rtl::New<TXFormStyle>(this);  // the definition read below sets the style too
  inherited::Construct();
  SetAlphaBlend(true);
  SetAlphaBlendValue(255);
}

void TXForm::Destroy() {
  inherited::Destroy();
  Rtl::FreeAndNil(fStyle);
}

void TXForm::Loaded() {
  inherited::Loaded();
  fStyle->fBorderStyle = BorderStyle();
  fStyle->fPosition = Position();
  fStyle->fDefaultMonitor = DefaultMonitor();
  fStyle->Assign(fStyle);
}

void TXForm::UpdateSkinData() {
  fStyle->fSkin = XSkin::GetRegisteredSkin(fStyle->SkinStyle());
  if (fStyle->SkinDataName().isEmpty()) return;
  if (auto* data = dynamic_cast<TXCustomFormSkinData*>(
          XSkin::FindFormSkinData(this, fStyle->SkinDataName(), TXCustomFormSkinData::StaticClass())))
    fStyle->SetSkinData(data);
}

void TXForm::SkinDataChanged() {
  fStyle->fSkin = XSkin::GetRegisteredSkin(fStyle->SkinStyle());
  if (TXCustomFormSkinData* data = SkinData()) data->FreeNotification(this);
  if (ComponentState().Contains(Rtl::csDestroying)) return;
  ApplySkin();
  Invalidate();
}

void TXForm::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != Rtl::opRemove) return;
  if (AComponent == fCaptionFrame) fCaptionFrame = nullptr;
  if (AComponent == fAlphaForm) fAlphaForm = nullptr;
  if (fStyle && AComponent == fStyle->SkinData()) {
    fStyle->ForgetSkinData();
    if (!ComponentState().Contains(Rtl::csDestroying)) ApplySkin();
  }
}

void TXForm::ApplySkin() {
  const int32_t clientWidth = ClientWidth(), clientHeight = ClientHeight();
  const int32_t captionHeight = GetCaptionHeight(this);
  TXCustomFormSkinData* data = SkinData();
  if (data) {
    SetBorderStyle(Rtl::bsNone);
    CreateCaptionFrame();
  } else {
    CreateCaptionFrame();
    FreeAlphaForm();
    SetColor(Rtl::clBtnFace);
    Rtl::RemoveWindowRgn(this);
    SetBorderStyle(fStyle->BorderStyle());
  }
  FrameChanged();
  SetClientSize(clientWidth, clientHeight + GetCaptionHeight(this) - captionHeight);
  if (data) {
    SetColor(ActiveColor(data->Color(), fActive));
    UpdateAlphaForm();
    UpdateRegion();
  } else {
    SetAlphaBlendValue(255);
  }
  XSkin::UpdateFormSkins(this);
}

void TXForm::CreateCaptionFrame() {
  Rtl::FreeAndNil(fCaptionFrame);
  Rtl::TClass frameClass = fStyle->CaptionFrameClass();
  const bool ownClass = frameClass != nullptr;
  if (!frameClass && SkinData() && !SkinData()->CaptionClassName().isEmpty())
    frameClass = Rtl::GetClass(SkinData()->CaptionClassName());
  if (!frameClass || !frameClass->InheritsFrom(XCommandFr::TXCommandFrame::StaticClass())) return;
  fCaptionFrame = XCommandFr::TXCommandFrame::CreateScaled(frameClass, this, true);
  fCaptionFrame->FreeNotification(this);
  if (auto* caption = dynamic_cast<XCaptionFr::TXCaptionFrame*>(fCaptionFrame))
    caption->SetHideCaption(ownClass && !SkinData());
  fCaptionFrame->SetParent(this);
}

void TXForm::UpdateAlphaForm() {
  TXCustomFormSkinData* data = SkinData();
  if (!data || !data->AlphaStyle() || fNoActivate) return;
  if (!fAlphaForm) {
    fAlphaForm = Rtl::New<TXAlphaForm>(this);
    fAlphaForm->FreeNotification(this);
  }
  fAlphaForm->SetColor(ActiveColor(data->AlphaColor(), fActive));
  fAlphaForm->SetAlphaBlendValue(data->AlphaColor()->Alpha());
  fAlphaForm->SetPosition(Position());
  fAlphaForm->SetDefaultMonitor(DefaultMonitor());
  fAlphaForm->OnActivate = Rtl::TNotifyEvent(this, &TXForm::BringToFrontQuietly);
  ResizeForm();
  if (Visible()) ShowAlphaForm();
  SetAlphaBlend(true);
  SetAlphaBlendValue(data->Color()->Alpha());
}

void TXForm::BringToFrontQuietly(Rtl::TObject*) {
  try {
    BringToFront();
  } catch (...) {
  }
}

void TXForm::FreeAlphaForm() { Rtl::FreeAndNil(fAlphaForm); }

// The backdrop at the form's bounds, just behind it.
void TXForm::ShowAlphaForm() {
  fAlphaForm->SetBoundsRect(BoundsRect());
  fAlphaForm->Show();
  if (Visible()) RaiseWindow();
}

void TXForm::UpdateRegion() {
  TXCustomFormSkinData* data = SkinData();
  if (!data || !data->AlphaStyle()) return;
  const XControls::TXBorders* border = data->Border();
  const QRegion region = XSkinPaint::BordersRegion(border, Width(), Height()) |
                         XSkinPaint::ControlsRegion(this, true, false).translated(border->Left(), border->Top());
  Rtl::SetWindowRgn(this, region);
}

void TXForm::ResizeForm() {
  inherited::ResizeForm();
  if (fAlphaForm) fAlphaForm->SetBoundsRect(BoundsRect());
  if (Visible()) UpdateRegion();
}

void TXForm::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  const bool moved = ALeft != Left() || ATop != Top();
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (moved) Moved();
}

void TXForm::Moved() {
  if (fAlphaForm) fAlphaForm->SetBoundsRect(BoundsRect());
  if (OnMoved) OnMoved(this);
}

void TXForm::Activate() {
  ActivateForm();
  inherited::Activate();
}

void TXForm::Deactivate() {
  DeactivateForm();
  inherited::Deactivate();
}

void TXForm::DoShow() {
  UpdateRegion();
  inherited::DoShow();
  ShownFormsChanged();
  if (fAlphaForm && !fNoActivate) ShowAlphaForm();
}

void TXForm::DoHide() {
  if (fAlphaForm) fAlphaForm->Hide();
  inherited::DoHide();
}

void TXForm::TextChanged() {
  inherited::TextChanged();
  TellControls(XCaptionFr::XM_CAPTIONTEXT, 0);
}

// A new control takes the form's skin; a frame with its own skin components and those of
// the frames within it.
void TXForm::ControlInserted(Rtl::TControl* Control) {
  if (auto* frame = dynamic_cast<Rtl::TCustomFrame*>(Control)) XSkin::UpdateFormSkins(frame);
  else Control->Perform(XSkin::XM_SKINCHANGED, 0, 0);
}

void TXForm::TellControls(Rtl::UINT Msg, Rtl::WPARAM WParam) {
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->Perform(Msg, WParam, 0);
}

void TXForm::SetNoActivate(bool Value) {
  if (fNoActivate == Value) return;
  fNoActivate = Value;
  if (Value) FreeAlphaForm();
  RecreateWnd();
}

void TXForm::SetParentWindows(Rtl::HWND Window) {
  if (fParentWindow == Window) return;
  fParentWindow = Window;
  RecreateWnd();
}

QWidget* TXForm::CreateWidget(QWidget* ParentWidget) {
  QWidget* widget = inherited::CreateWidget(ParentWidget);
  if (!ParentWidget && fParentWindow == Rtl::GetDesktopWindow())
    widget->setWindowFlags(widget->windowFlags() | Qt::WindowStaysOnBottomHint);
  return widget;
}

void TXForm::Dispatch(Rtl::TMessage& Message) {
  TXCustomFormSkinData* data = SkinData();
  switch (Message.Msg) {
    case Rtl::WM_ACTIVATE: return WMActivate(Message);
    case Rtl::WM_NCACTIVATE: return WMNCActivate(Message);
    case Rtl::WM_CANCELMODE: return WMCancelMode(Message);
    case Rtl::WM_NCHITTEST:
      if (data) return XSkin::FormNCHitTest(data, this, Message);
      break;
    case Rtl::WM_NCCALCSIZE:
      inherited::Dispatch(Message);
      if (data) data->NCCalcSize(this, *reinterpret_cast<Rtl::TRect*>(Message.LParam));
      return;
    case Rtl::WM_NCPAINT:
      if (data && data->PaintType() != XSkin::ptWindows)
        return XSkin::PaintFormNonClient(data, this, reinterpret_cast<QPainter*>(Message.WParam));
      break;
    case XSkin::XM_SKINCHANGED:
      UpdateSkinData();
      return;
    case Rtl::CM_CONTROLCHANGE:
      inherited::Dispatch(Message);
      if (Message.LParam) ControlInserted(reinterpret_cast<Rtl::TControl*>(Message.WParam));
      return;
    default: break;
  }
  inherited::Dispatch(Message);
}

// An activated form brings its backdrop up just behind it, unless the activation comes from
// the backdrop itself (LParam: the window being deactivated).
void TXForm::WMActivate(Rtl::TMessage& Message) {
  if (Message.WParam && fAlphaForm && fAlphaForm->Visible() && Rtl::HWND(Message.LParam) != fAlphaForm->Handle()) {
    try {
      ShowAlphaForm();
    } catch (...) {
    }
  }
  inherited::Dispatch(Message);
}

void TXForm::WMNCActivate(Rtl::TMessage& Message) {
  fActive = Message.WParam != 0;
  if (TXCustomFormSkinData* data = SkinData()) {
    Invalidate();
    SetColor(ActiveColor(data->Color(), fActive));
    if (fAlphaForm) fAlphaForm->SetColor(ActiveColor(data->AlphaColor(), fActive));
    TellControls(XCaptionFr::XM_CAPTIONACTIVE, Message.WParam);
  }
  inherited::Dispatch(Message);
}

void TXForm::WMCancelMode(Rtl::TMessage& Message) {
  inherited::Dispatch(Message);
  if (!fAutoEnable) return;
  if (!fEnableTimer) {
    fEnableTimer = Rtl::New<Rtl::TTimer>(this);
    fEnableTimer->SetInterval(100);
    fEnableTimer->OnTimer = Rtl::TNotifyEvent(this, &TXForm::ReEnable);
  }
  fEnableTimer->SetEnabled(false);
  fEnableTimer->SetEnabled(true);
}

void TXForm::ReEnable(Rtl::TObject*) {
  fEnableTimer->SetEnabled(false);
  if (!Enabled()) SetEnabled(true);
}

int32_t GetCaptionHeight(TXForm* Form) { return Form->CaptionFrame() ? Form->CaptionFrame()->Height() : 0; }

// ---- TXAlphaForm -----------------------------------------------------------------------

void TXAlphaForm::InitForm() {
  inherited::InitForm();
  SetCaption(QString());
  SetPosition(Rtl::poDesigned);
  SetBorderStyle(Rtl::bsNone);
  SetAlphaBlend(true);
  SetAlphaBlendValue(128);
  SetColor(0);
  SetShowInTaskBar(false);
}

void TXAlphaForm::Dispatch(Rtl::TMessage& Message) {
  inherited::Dispatch(Message);
  if (Message.Msg == Rtl::CM_MOUSELEAVE && OnMouseLeft) OnMouseLeft(this);
}

// ---- TXPopForm -------------------------------------------------------------------------

void TXPopForm::Construct() {
  inherited::Construct();
  SetBorderStyle(Rtl::bsNone);
  SetPosition(Rtl::poDesigned);
  SetDefaultMonitor(Rtl::dmDesktop);
  SetShowInTaskBar(false);
  Style()->fBorderStyle = Rtl::bsNone;
  Style()->fPosition = Rtl::poDesigned;
  Style()->fDefaultMonitor = Rtl::dmDesktop;
  Style()->fShowTaskBar = false;
  Style()->SetSkinDataName(QStringLiteral("PopForm"));
}

void TXPopForm::UpdateAlphaForm() {
  inherited::UpdateAlphaForm();
  if (AlphaForm()) AlphaForm()->OnMouseLeft = Rtl::TNotifyEvent(this, &TXPopForm::HideWhenLeft);
}

void TXPopForm::MouseLeave() {
  inherited::MouseLeave();
  HideWhenLeft(this);
}

void TXPopForm::HideWhenLeft(Rtl::TObject*) {
  const QPoint cursor = QCursor::pos();
  const Rtl::TRect bounds = BoundsRect();
  const bool inside = cursor.x() >= bounds.Left && cursor.x() < bounds.Right && cursor.y() >= bounds.Top &&
                      cursor.y() < bounds.Bottom;
  if (!inside) Hide();
}

// ---- Dialog forms ----------------------------------------------------------------------

TXForm* CreateDialogForm(int32_t ClientWidth, int32_t ClientHeight, const QString& Caption, int32_t DefaultTag,
                         Rtl::TClass CommandFrameClass) {
  using XPlatform::System::ScaleByDPI;
  auto* form = Rtl::New<TXForm>(Rtl::Application());
  form->Style()->SetBorderStyle(Rtl::bsDialog);
  form->SetCaption(Caption.isEmpty() ? Rtl::Application()->Title() : Caption);
  int32_t width = ClientWidth, height = ClientHeight;
  XCommandFr::TXCommandFrame* frame = nullptr;
  if (CommandFrameClass) {
    height += ScaleByDPI(23) + 2 * ScaleByDPI(6);
    frame = XCommandFr::TXCommandFrame::CreateScaled(CommandFrameClass, form, true);
    frame->SetHeight(frame->Height() + ScaleByDPI(6));
    XCommandFr::TXCommandFrame::SetDefaultButton(frame, DefaultTag);
    const int32_t firstLeft = frame->ControlCount() > 0 ? frame->Controls(0)->Left() : 0;
    width = std::max(width, frame->Width() + ScaleByDPI(6) - firstLeft);
  }
  form->SetClientSize(width, height);
  if (frame) frame->SetParent(form);
  const Rtl::TRect screen = Rtl::Screen()->DesktopRect();
  form->SetBounds(screen.Width() / 2 - form->Width() / 2, screen.Height() / 2 - form->Height() / 2, form->Width(),
                  form->Height());
  return form;
}

void InitializeForms() {
  Rtl::RegisterClasses({TXWinForm::StaticClass(), TXForm::StaticClass(), TXFormSkinData::StaticClass(),
                        TXCustomFormSkinData::StaticClass()});
}

void FinalizeForms() {
  Rtl::UnRegisterClasses({TXWinForm::StaticClass(), TXForm::StaticClass(), TXFormSkinData::StaticClass(),
                          TXCustomFormSkinData::StaticClass()});
}

RTL_CLASS_IMPL(TXCustomFormSkinData,
  .Property("CaptionClassName", &TXCustomFormSkinData::CaptionClassName, &TXCustomFormSkinData::SetCaptionClassName)
  .Property("AlphaStyle", &TXCustomFormSkinData::AlphaStyle, &TXCustomFormSkinData::SetAlphaStyle).Default(false)
  .Property("AlphaColor", &TXCustomFormSkinData::AlphaColor, &TXCustomFormSkinData::SetAlphaColor)
  .Property("Color", &TXCustomFormSkinData::Color, &TXCustomFormSkinData::SetColor)
  .Property("CaptionColor", &TXCustomFormSkinData::CaptionColor, &TXCustomFormSkinData::SetCaptionColor)
  .Property("Border", &TXCustomFormSkinData::Border, &TXCustomFormSkinData::SetBorder))
RTL_CLASS_IMPL(TXFormSkinData)
RTL_CLASS_IMPL(TXFormStyle,
  .Property("SkinData", &TXFormStyle::SkinData, &TXFormStyle::SetSkinData)
  .Property("SkinDataName", &TXFormStyle::SkinDataName, &TXFormStyle::SetSkinDataName)
  .Property("SkinStyle", &TXFormStyle::SkinStyle, &TXFormStyle::SetSkinStyle)
  .Property("BorderStyle", &TXFormStyle::BorderStyle, &TXFormStyle::SetBorderStyle).Default(Rtl::bsSizeable)
  .Property("Position", &TXFormStyle::Position, &TXFormStyle::SetPosition).Default(Rtl::poDesigned)
  .Property("DefaultMonitor", &TXFormStyle::DefaultMonitor, &TXFormStyle::SetDefaultMonitor).Default(Rtl::dmActiveForm)
  .Property("optShowTaskBar", &TXFormStyle::optShowTaskBar, &TXFormStyle::SetoptShowTaskBar).Default(true))
RTL_CLASS_IMPL(TXForm)
RTL_CLASS_IMPL(TXAlphaForm)
RTL_CLASS_IMPL(TXPopForm)
RTL_CLASS_IMPL(TXWinForm)
RTL_CLASS_IMPL(TXWindowScreenState,
  .Property("Scaling", &TXWindowScreenState::Scaling, &TXWindowScreenState::SetScaling)
  .Property("DesktopWidth", &TXWindowScreenState::DesktopWidth, &TXWindowScreenState::SetDesktopWidth)
  .Property("DesktopHeight", &TXWindowScreenState::DesktopHeight, &TXWindowScreenState::SetDesktopHeight)
  .Property("WindowState", &TXWindowScreenState::WindowState, &TXWindowScreenState::SetWindowState)
  .Property("Width", &TXWindowScreenState::Width, &TXWindowScreenState::SetWidth)
  .Property("Height", &TXWindowScreenState::Height, &TXWindowScreenState::SetHeight)
  .Property("Left", &TXWindowScreenState::Left, &TXWindowScreenState::SetLeft)
  .Property("Top", &TXWindowScreenState::Top, &TXWindowScreenState::SetTop))

}  // namespace XForms
