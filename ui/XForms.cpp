#include "XForms.h"

#include "Rtl.Classes.h"
#include "Rtl.Screen.h"
#include "XCore.Classes.h"
#include "XEngine.h"
#include "XMorel.VCL.Buttons.h"
#include "XCore.Strings.h"
#include "XMorel.Lg.h"
#include "XShellUtils.h"
#include "XWinUtils.h"

#include <QRegularExpression>
#include <QUrl>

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

// The mail link of Text: "mailto:" put in front unless Text holds it anywhere; empty
// unless the link then begins with it.
QString MailAddress(const QString& Text) {
  const QString prefix = QStringLiteral("mailto:");
  const QString text = Text.contains(prefix) ? Text : prefix + Text;
  if (!text.startsWith(prefix)) return {};
  const QUrl url(text, QUrl::TolerantMode);
  return url.isValid() && url.path().size() > 0 ? EncodedLink(url) : QString();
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
  if (!MessageDlgProc) return;
  const XMorel::Lg::TXLg* language = XMorel::Lg::CurrentLg;
  const QString text = language ? language->GetText(TextID) : QString();
  const QString title = language ? language->GetText(CannotOpenTitleText) : QString();
  // The button row of one OK button, once the command frames are registered.
  MessageDlgProc(XCore::Strings::xStr::SafeFormat(text, {Link}), title, IconWarning, 1,
                 Rtl::GetClass(QStringLiteral("TXCmdOK")));
}

bool OpenOrWarn(const QString& Link, const QString& Original, const QString& Program, const QString& Parameters,
                const QString& Type, bool Warn, uint32_t TextID) {
  const bool opened = OpenLink(Link, Program, Parameters, Type);
  if (!opened && Warn) WarnCannotOpen(TextID, Original);
  return opened;
}

}  // namespace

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

void TXWinForm::DoCreate() {
  InitForm();
  XMorel::Lg::AddLanguageListener(XCore::Types::TXAnyProcedure::Create<&TXWinForm::UpdateLanguage>(this));
  inherited::DoCreate();
}

void TXWinForm::DoDestroy() {
  XMorel::Lg::RemoveLanguageListener(XCore::Types::TXAnyProcedure::Create<&TXWinForm::UpdateLanguage>(this));
  DoneForm();
  inherited::DoDestroy();
}

void TXWinForm::DoShow() {
  ShowForm();
  inherited::DoShow();
}

void TXWinForm::DoHide() {
  HideForm();
  inherited::DoHide();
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
