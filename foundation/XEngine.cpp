#include "XEngine.h"

#include "Rtl.Actions.h"
#include "Rtl.Exceptions.h"
#include "Rtl.Forms.h"
#include "Rtl.IpcWindows.h"
#include "Rtl.Screen.h"
#include "Rtl.System.h"
#include "XMorel.App.h"
#include "XPlatform.System.h"

namespace XEngine {

namespace {

// The owner of the start timers that have not fired yet.
Rtl::TComponent* gTimerOwner = nullptr;

constexpr uint32_t HandlerDelay = 20;
constexpr uint32_t EventDelay = 50;

// Starts a command timer that calls Method after Interval ms; a component Method is bound
// to drops the call when it goes first.
template <class Timer, class Event, class CommandType>
void StartTimerOf(uint32_t Interval, int32_t Monitor, TXHitType Hit, const QString& HitName, const CommandType& Command,
                  const QString& Args, const Event& Method) {
  auto* timer = Rtl::New<Timer>(gTimerOwner);
  timer->SetEnabled(false);
  timer->Monitor = Monitor;
  timer->Hit = Hit;
  timer->HitName = HitName;
  timer->Command = Command;
  timer->Args = Args;
  timer->Method = Method;
  if (auto* target = dynamic_cast<Rtl::TComponent*>(Method.Data())) target->FreeNotification(timer);
  timer->SetInterval(Interval);
  timer->SetEnabled(true);
}

}  // namespace

// ---- TXGear ------------------------------------------------------------------------------

RTL_CLASS_IMPL(TXGear,
  .Property("OnCommand", &TXGear::OnCommand)
  .Property("OnIntCommand", &TXGear::OnIntCommand))

void TXGear::BeforeDestruction() {
  fEnabled = false;
  if (fWindow) DetachWindow();
  inherited::BeforeDestruction();
}

void TXGear::Command(Rtl::TObject* Sender, int32_t Monitor, TXHitType Hit, const QString& HitName,
                     const QString& Command, const QString& Args) {
  DoCommand(Sender, Monitor, Hit, HitName, Command, Args);
  if (OnCommand) OnCommand(Sender, Monitor, Hit, HitName, Command, Args);
}

void TXGear::IntCommand(Rtl::TObject* Sender, int32_t Monitor, TXHitType Hit, const QString& HitName, int32_t Command,
                        const QString& Args) {
  DoIntCommand(Sender, Monitor, Hit, HitName, Command, Args);
  if (OnIntCommand) OnIntCommand(Sender, Monitor, Hit, HitName, Command, Args);
}

void TXGear::PostCommand(Rtl::TObject* Sender, int32_t Monitor, TXHitType Hit, const QString& HitName,
                         const QString& Command, const QString& Args) {
  StartCommandTimer(HandlerDelay, Monitor, Hit, HitName, Command, Args, TXCommandEvent(this, &TXGear::DoCommand));
  if (OnCommand) StartCommandTimer(EventDelay, Monitor, Hit, HitName, Command, Args, OnCommand);
}

void TXGear::PostIntCommand(Rtl::TObject* Sender, int32_t Monitor, TXHitType Hit, const QString& HitName,
                            int32_t Command, const QString& Args) {
  StartIntCommandTimer(HandlerDelay, Monitor, Hit, HitName, Command, Args, TXIntCommandEvent(this, &TXGear::DoIntCommand));
  if (OnIntCommand) StartIntCommandTimer(EventDelay, Monitor, Hit, HitName, Command, Args, OnIntCommand);
}

// ---- TXMessageGear -----------------------------------------------------------------------

RTL_CLASS_IMPL(TXMessageGear)

void TXMessageGear::Construct() {
  inherited::Construct();
  fOwnWindow = Rtl::AllocateHWnd(Rtl::TWndMethod::Create<&TXMessageGear::WndProc>(this));
}

void TXMessageGear::Destroy() {
  Rtl::DeallocateHWnd(fOwnWindow);
  inherited::Destroy();
}

void TXMessageGear::WndProc(Rtl::TMessage& Message) {
  Message.Result = Rtl::DefWindowProc(fOwnWindow, Message.Msg, Message.WParam, Message.LParam);
}

// ---- TXGearBox ---------------------------------------------------------------------------

RTL_CLASS_IMPL(TXGearBox)

void TXGearBox::Construct() {
  inherited::Construct();
  fGears = Rtl::New<TXGearList>(true);
}

void TXGearBox::Destroy() {
  Rtl::FreeAndNil(fGears);
  inherited::Destroy();
}

void TXGearBox::BeginUpdate() {
  if (++fUpdateCount == 1) UpdateStarted();
}

void TXGearBox::EndUpdate() {
  if (fUpdateCount == 0) return;
  if (--fUpdateCount == 0) UpdateEnded();
}

bool TXGearBox::CanClose() {
  bool result = inherited::CanClose();
  for (int i = 0; i < fGears->Count(); ++i) result = fGears->GetItem(i)->CanClose() && result;
  return result;
}

void TXGearBox::AttachWindow(Rtl::HWND Handle) {
  inherited::AttachWindow(Handle);
  for (int i = 0; i < fGears->Count(); ++i) {
    TXGear* gear = fGears->GetItem(i);
    if (auto* box = dynamic_cast<TXEngineBox*>(gear)) box->AttachOwnWindow();
    else if (auto* messageGear = dynamic_cast<TXMessageGear*>(gear)) messageGear->AttachOwnWindow();
    else gear->AttachWindow(Handle);
  }
}

void TXGearBox::DetachWindow() {
  if (!fGears) return;
  for (int i = 0; i < fGears->Count(); ++i) fGears->GetItem(i)->DetachWindow();
}

// ---- TXEngineBox -------------------------------------------------------------------------

RTL_CLASS_IMPL(TXEngineBox)
RTL_CLASS_IMPL(TXEngine)

void TXEngineBox::Construct() {
  inherited::Construct();
  fOwnWindow = Rtl::AllocateHWnd(Rtl::TWndMethod::Create<&TXEngineBox::WndProc>(this));
}

// The gears go first: they may still use the box's window while they detach.
void TXEngineBox::Destroy() {
  inherited::Destroy();
  Rtl::DeallocateHWnd(fOwnWindow);
}

bool TXEngineBox::CanClose() {
  const bool result = inherited::CanClose();
  AttachOwnWindow();
  return result;
}

void TXEngineBox::WndProc(Rtl::TMessage& Message) {
  bool reacted = false;
  if (Message.Msg == WM_HOTKEY)
    for (int i = 0; i < Gears()->Count(); ++i)
      if (TXGear* gear = Gears()->GetItem(i); const int32_t command = gear->HotKeyCommand(int32_t(Message.WParam))) {
        IntCommand(nullptr, 0, xhtCustom, gear->Name(), command, {});
        reacted = true;
      }
  if (!reacted) Message.Result = Rtl::DefWindowProc(fOwnWindow, Message.Msg, Message.WParam, Message.LParam);
}

// ---- TXMsgWindow ------------------------------------------------------------------------

RTL_CLASS_IMPL(TXMsgWindow,
  .Property("OnXMessage", &TXMsgWindow::OnXMessage)
  .Property("OnOpen", &TXMsgWindow::OnOpen)
  .Property("OnTerminate", &TXMsgWindow::OnTerminate)
  .Property("OnWMCopyData", &TXMsgWindow::OnWMCopyData)
  .Property("OnActionExecute", &TXMsgWindow::OnActionExecute)
  .Property("OnActionUpdate", &TXMsgWindow::OnActionUpdate)
  .Property("OnException", &TXMsgWindow::OnException)
  .Property("OnMessage", &TXMsgWindow::OnMessage)
  .Property("OnHelp", &TXMsgWindow::OnHelp)
  .Property("OnHint", &TXMsgWindow::OnHint)
  .Property("OnDeactivate", &TXMsgWindow::OnDeactivate)
  .Property("OnActivate", &TXMsgWindow::OnActivate)
  .Property("OnMinimize", &TXMsgWindow::OnMinimize)
  .Property("OnRestore", &TXMsgWindow::OnRestore)
  .Property("OnIdle", &TXMsgWindow::OnIdle)
  .Property("OnShortCut", &TXMsgWindow::OnShortCut)
  .Property("OnShowHint", &TXMsgWindow::OnShowHint)
  .Property("OnSettingChange", &TXMsgWindow::OnSettingChange)
  .Property("OnModalBegin", &TXMsgWindow::OnModalBegin)
  .Property("OnModalEnd", &TXMsgWindow::OnModalEnd))

void TXMsgWindow::Construct() {
  inherited::Construct();
  fPublished = Rtl::PublishWindow(OwnWindow(), QStringLiteral("TPUtilWindow"), Rtl::ApplicationTitle());
  fOwnerForm = dynamic_cast<Rtl::TCustomForm*>(Owner());
  if (Rtl::TApplication* app = Rtl::Application()) HookApplication(app);
  Rtl::SetExceptionHandler([this](std::exception_ptr Error) { ApplicationException(Error); });
  if (auto* app = XMorel::App::BVApp())
    app->OnMessage = TXHandledMessageEvent(this, &TXMsgWindow::ApplicationMessage);
}

void TXMsgWindow::BeforeDestruction() {
  if (Rtl::TApplication* app = Rtl::Application()) UnhookApplication(app);
  Rtl::SetExceptionHandler(nullptr);
  if (auto* app = XMorel::App::BVApp()) app->OnMessage.Clear();
  fPublished.reset();
  inherited::BeforeDestruction();
}

void TXMsgWindow::HookApplication(Rtl::TApplication* App) {
  using Self = TXMsgWindow;
  App->OnActionExecute = Rtl::TActionEvent(this, &Self::Forward<&Self::OnActionExecute, Rtl::TBasicAction*, bool&>);
  App->OnActionUpdate = Rtl::TActionEvent(this, &Self::Forward<&Self::OnActionUpdate, Rtl::TBasicAction*, bool&>);
  App->OnActivate = Rtl::TNotifyEvent(this, &Self::Forward<&Self::OnActivate, Rtl::TObject*>);
  App->OnDeactivate = Rtl::TNotifyEvent(this, &Self::Forward<&Self::OnDeactivate, Rtl::TObject*>);
  App->OnHelp = Rtl::THelpEvent(this, &Self::ApplicationHelp);
  App->OnHint = Rtl::TNotifyEvent(this, &Self::ApplicationHint);
  App->OnIdle = Rtl::TIdleEvent(this, &Self::Forward<&Self::OnIdle, Rtl::TObject*, bool&>);
  App->OnMinimize = Rtl::TNotifyEvent(this, &Self::Forward<&Self::OnMinimize, Rtl::TObject*>);
  App->OnRestore = Rtl::TNotifyEvent(this, &Self::Forward<&Self::OnRestore, Rtl::TObject*>);
  App->OnShowHint = Rtl::TShowHintEvent(this, &Self::Forward<&Self::OnShowHint, QString&, bool&, Rtl::THintInfo&>);
  App->OnShortCut = Rtl::TShortCutEvent(this, &Self::Forward<&Self::OnShortCut, Rtl::TWMKey&, bool&>);
  App->OnSettingChange = Rtl::TSettingChangeEvent(
      this, &Self::Forward<&Self::OnSettingChange, Rtl::TObject*, int32_t, const QString&, int32_t&>);
  App->OnModalBegin = Rtl::TNotifyEvent(this, &Self::Forward<&Self::OnModalBegin, Rtl::TObject*>);
  App->OnModalEnd = Rtl::TNotifyEvent(this, &Self::Forward<&Self::OnModalEnd, Rtl::TObject*>);
}

// Whichever message window hooked them last, the application's events end with this one.
void TXMsgWindow::UnhookApplication(Rtl::TApplication* App) {
  App->OnActionExecute.Clear();
  App->OnActionUpdate.Clear();
  App->OnActivate.Clear();
  App->OnDeactivate.Clear();
  App->OnHelp.Clear();
  App->OnHint.Clear();
  App->OnIdle.Clear();
  App->OnMinimize.Clear();
  App->OnRestore.Clear();
  App->OnShowHint.Clear();
  App->OnShortCut.Clear();
  App->OnSettingChange.Clear();
  App->OnModalBegin.Clear();
  App->OnModalEnd.Clear();
}

bool TXMsgWindow::ApplicationHelp(uint16_t Command, intptr_t Data, bool& CallHelp) {
  return OnHelp ? OnHelp(Command, Data, CallHelp) : false;
}

// The application shows no hint itself while it is hooked: an unhandled one goes to the
// controls that show hints.
void TXMsgWindow::ApplicationHint(Rtl::TObject* Sender) {
  if (OnHint) OnHint(Sender);
  else Rtl::ExecuteHintAction(Rtl::Application()->Hint());
}

void TXMsgWindow::Minimize() { Rtl::MinimizeApplication(); }

void TXMsgWindow::Restore() { Rtl::RestoreApplication(); }

void TXMsgWindow::ShowOwnerForm() {
  if (fOwnerForm) fOwnerForm->Show();
}

void TXMsgWindow::ApplicationMessage(Rtl::TMessage& Msg, bool& Handled) {
  if (!Handled && OnMessage) OnMessage(Msg, Handled);
}

// The silent abort is ignored; other exceptions go to OnException or are dropped.
void TXMsgWindow::ApplicationException(std::exception_ptr Error) {
  try {
    std::rethrow_exception(Error);
  } catch (const Rtl::EAbort&) {
  } catch (const std::exception& E) {
    if (OnException) OnException(this, E);
  } catch (...) {
  }
}

void TXMsgWindow::WndProc(Rtl::TMessage& Message) {
  if (Message.Msg == XPlatform::System::ActivateAppMessage && Message.WParam == 2) {
    if (OnTerminate) OnTerminate(this);
    Message.Result = 1;
    return;
  }
  if (Message.Msg == Rtl::WM_COPYDATA) {
    CopyData(Message);
    return;
  }
  bool handled = false;
  if (OnXMessage) OnXMessage(Message, handled);
  if (!handled) inherited::WndProc(Message);
}

// Data kind 1 asks the program to come to the front before the data is handed on.
void TXMsgWindow::CopyData(Rtl::TMessage& Message) {
  const auto* data = reinterpret_cast<const Rtl::COPYDATASTRUCT*>(Message.LParam);
  const int32_t dataType = data ? int32_t(data->dwData) : 0;
  const QString text = data ? Rtl::CopyDataText(*data) : QString();
  if (dataType == 1) {
    if (Rtl::ApplicationMinimized()) Restore();
    else XMorel::App::AppBringToFront();
  }
  if (OnWMCopyData) OnWMCopyData(this, uintptr_t(Message.WParam), dataType, text);
  Message.Result = 1;
}

// ---- Start timers ------------------------------------------------------------------------

RTL_CLASS_IMPL(TXStartTimer)

void TXStartTimer::Timer() {
  SetEnabled(false);
  try {
    inherited::Timer();
  } catch (...) {
    Free();
    throw;
  }
  Free();
}

RTL_CLASS_IMPL(TXStartComponentTimer)

void TXStartComponentTimer::Construct() {
  inherited::Construct();
  OnTimer = Rtl::TNotifyEvent(this, &TXStartComponentTimer::Tick);
}

RTL_CLASS_IMPL(TXCommandTimer)
RTL_CLASS_IMPL(TXIntCommandTimer)

void StartOneShotTimer(uint32_t Interval, const Rtl::TNotifyEvent& Handler) {
  auto* timer = Rtl::New<TXStartTimer>(gTimerOwner);
  timer->SetEnabled(false);
  timer->OnTimer = Handler;
  timer->SetInterval(Interval);
  timer->SetEnabled(true);
}

void StartCommandTimer(uint32_t Interval, int32_t Monitor, TXHitType Hit, const QString& HitName, const QString& Command,
                       const QString& Args, const TXCommandEvent& Method) {
  StartTimerOf<TXCommandTimer>(Interval, Monitor, Hit, HitName, Command, Args, Method);
}

void StartIntCommandTimer(uint32_t Interval, int32_t Monitor, TXHitType Hit, const QString& HitName, int32_t Command,
                          const QString& Args, const TXIntCommandEvent& Method) {
  StartTimerOf<TXIntCommandTimer>(Interval, Monitor, Hit, HitName, Command, Args, Method);
}

// ---- TXEventNotifier ---------------------------------------------------------------------

RTL_CLASS_IMPL(TXEventNotifier)

void TXEventNotifier::Construct() {
  inherited::Construct();
  fEvents = Rtl::New<XClasses::TXObjectList>(true);
}

void TXEventNotifier::Destroy() {
  Rtl::FreeAndNil(fEvents);
  inherited::Destroy();
}

XClasses::TXEventObject* TXEventNotifier::AddEvent(int32_t Kind, const Rtl::TNotifyEvent& Method) {
  auto* entry = Rtl::New<XClasses::TXEventObject>(Kind, Method);
  fEvents->Add(entry);
  return entry;
}

void TXEventNotifier::RemoveEvent(const Rtl::TNotifyEvent& Method) {
  for (int i = 0; i < fEvents->Count(); ++i)
    if (static_cast<XClasses::TXEventObject*>(fEvents->GetItem(i))->Event == Method) {
      fEvents->Delete(i);
      return;
    }
}

void TXEventNotifier::NotifyEvent(Rtl::TObject* Sender, int32_t Kind) {
  for (int i = 0; i < fEvents->Count(); ++i) {
    auto* entry = static_cast<XClasses::TXEventObject*>(fEvents->GetItem(i));
    if (entry->Kind == Kind && entry->Event) entry->Event(Sender);
  }
}

void InitializeEngine() { gTimerOwner = Rtl::New<Rtl::TComponent>(nullptr); }

void FinalizeEngine() { Rtl::FreeAndNil(gTimerOwner); }

}  // namespace XEngine
