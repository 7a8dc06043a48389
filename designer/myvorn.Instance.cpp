#include "myvorn.Instance.h"

#include "Rtl.Forms.h"
#include "Rtl.Messages.h"
#include "Rtl.Mutex.h"
#include "Rtl.Screen.h"

namespace myvorn::Instance {

namespace {

QString FirstOtherWindow(const QString& ClassName, const QString& Title) {
  for (const QString& address : Rtl::FindIpcWindows(ClassName, Title))
    if (!Rtl::IsOwnIpcWindow(address)) return address;
  return {};
}

int64_t Send(const QString& Address, uint32_t Msg, int64_t WParam = 0, int64_t LParam = 0) {
  Rtl::TIpcMessage message;
  message.Msg = Msg;
  message.WParam = WParam;
  message.LParam = LParam;
  return Rtl::SendIpcMessage(Address, message).value_or(0);
}

// The modal window over the main form, when one is open, visible and enabled.
Rtl::TCustomForm* OtherPopup() {
  Rtl::TCustomForm* main = Rtl::Application()->MainForm();
  for (int i = 0; i < Rtl::Screen()->FormCount(); ++i) {
    Rtl::TCustomForm* form = Rtl::Screen()->Forms(i);
    if (form != main && form->IsModal() && form->Visible() && form->Enabled()) return form;
  }
  return nullptr;
}

Rtl::TCustomForm* Popup() {
  Rtl::TCustomForm* popup = OtherPopup();
  return popup ? popup : Rtl::Application()->MainForm();
}

// What a second start asks of this program's windows.
int64_t AnswerApplicationMessage(const Rtl::TIpcMessage& Message) {
  if (!Message.Name.isEmpty()) {
    Rtl::PostMessage(Rtl::Application()->Handle(), Rtl::RegisterWindowMessage(Message.Name),
                     Rtl::WPARAM(Message.WParam), Rtl::LPARAM(Message.LParam));
    return 0;
  }
  Rtl::TCustomForm* popup = Popup();
  switch (Message.Msg) {
    case WM_SYSCOMMAND:
      if (Message.WParam == SC_RESTORE) Rtl::Application()->Restore();
      return 0;
    case AskIsMinimized: return Rtl::ApplicationMinimized() ? 1 : 0;
    case AskHasOtherPopup: return OtherPopup() ? 1 : 0;
    case ShowNoActivate:
      if (Rtl::TCustomForm* main = Rtl::Application()->MainForm()) main->RaiseWindow();
      return 0;
    case ForegroundPopup:
      if (popup) popup->BringToFront();
      return 0;
    case ShowAndForeground:
      if (popup) {
        popup->Show();
        popup->BringToFront();
      }
      return 0;
    default: return 0;
  }
}

}  // namespace

bool ActivateRunningInstance(const QString& Title) {
  const QString application = FirstOtherWindow(QStringLiteral("TApplication"), Title);
  if (application.isEmpty()) return false;
  if (Send(application, AskIsMinimized) == 1) {
    Send(application, WM_SYSCOMMAND, SC_RESTORE);
    return true;
  }
  Send(application, ShowNoActivate);
  if (Send(application, AskHasOtherPopup) == 1) {
    Send(application, ForegroundPopup);
    return true;
  }
  const QString utility = FirstOtherWindow(QStringLiteral("TPUtilWindow"), Title);
  if (!utility.isEmpty()) Send(utility, WM_USER + 1, 0, WM_LBUTTONDBLCLK);
  else Send(application, ShowAndForeground);
  return true;
}

bool CheckSingleInstanceActivate(const QString& Title, const QString& ActivationTitle) {
  // Held for the life of the process.
  static Rtl::TNamedMutex mutex;
  bool heldElsewhere = false;
  mutex = Rtl::TNamedMutex::Create(Title, heldElsewhere);
  if (!heldElsewhere) return true;
  ActivateRunningInstance(ActivationTitle.isEmpty() ? Title : ActivationTitle);
  return false;
}

std::unique_ptr<Rtl::TIpcWindow> PublishApplicationWindow() {
  return std::make_unique<Rtl::TIpcWindow>(QStringLiteral("TApplication"), Rtl::Application()->Title(),
                                           AnswerApplicationMessage);
}

}  // namespace myvorn::Instance
