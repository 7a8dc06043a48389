#include "XEngine.h"

#include "Rtl.IpcWindows.h"
#include "Rtl.System.h"
#include "Rtl.Timers.h"
#include "XPlatform.System.h"

#include <QHash>

namespace XEngine {

namespace {

// The deferred calls: one window whose one-shot timers run them by timer id.
class TStartTimers {
public:
  TStartTimers() : fWindow(Rtl::AllocateHWnd(Rtl::TWndMethod::Create<&TStartTimers::WndProc>(this))) {}
  ~TStartTimers() { Rtl::DeallocateHWnd(fWindow); }

  void Start(uint32_t Interval, std::function<void()> Handler, const Rtl::TObject* Target = nullptr) {
    const uintptr_t id = ++fLastId;
    fPending.insert(id, {std::move(Handler), Target});
    Rtl::SetOneShotTimer(fWindow, id, Interval);
  }

  // Drops the calls bound to an object that is going away.
  void Cancel(const Rtl::TObject* Target) {
    for (auto entry = fPending.begin(); entry != fPending.end();) {
      if (entry->Target != Target) {
        ++entry;
        continue;
      }
      Rtl::KillTimer(fWindow, entry.key());
      entry = fPending.erase(entry);
    }
  }

private:
  void WndProc(Rtl::TMessage& Message) {
    if (Message.Msg != Rtl::WM_TIMER) return;
    const std::function<void()> handler = fPending.take(uintptr_t(Message.WParam)).Handler;
    if (handler) handler();
  }

  struct TPending {
    std::function<void()> Handler;
    const Rtl::TObject* Target = nullptr;
  };

  Rtl::HWND fWindow;
  uintptr_t fLastId = 0;
  QHash<uintptr_t, TPending> fPending;
};

std::unique_ptr<TStartTimers> gTimers;

constexpr uint32_t HandlerDelay = 20;
constexpr uint32_t EventDelay = 50;

// Calls Method with Sender nil after Interval ms, unless Target has gone by then.
template <class Event, class CommandType>
void PostCall(uint32_t Interval, const Rtl::TObject* Target, const Event& Method, int32_t Monitor, TXHitType Hit,
              const QString& HitName, const CommandType& Command, const QString& Args) {
  gTimers->Start(
      Interval, [=] { if (Method) Method(nullptr, Monitor, Hit, HitName, Command, Args); }, Target);
}

}  // namespace

// ---- TXGear ------------------------------------------------------------------------------

RTL_CLASS_IMPL(TXGear,
  .Property("OnCommand", &TXGear::OnCommand)
  .Property("OnIntCommand", &TXGear::OnIntCommand))

void TXGear::BeforeDestruction() {
  fEnabled = false;
  if (gTimers) gTimers->Cancel(this);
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
  PostCall(HandlerDelay, this, TXCommandEvent(this, &TXGear::DoCommand), Monitor, Hit, HitName, Command, Args);
  if (OnCommand) PostCall(EventDelay, this, OnCommand, Monitor, Hit, HitName, Command, Args);
}

void TXGear::PostIntCommand(Rtl::TObject* Sender, int32_t Monitor, TXHitType Hit, const QString& HitName,
                            int32_t Command, const QString& Args) {
  PostCall(HandlerDelay, this, TXIntCommandEvent(this, &TXGear::DoIntCommand), Monitor, Hit, HitName, Command, Args);
  if (OnIntCommand) PostCall(EventDelay, this, OnIntCommand, Monitor, Hit, HitName, Command, Args);
}

// ---- TXGearBox ---------------------------------------------------------------------------

RTL_CLASS_IMPL(TXGearBox)

void TXGearBox::Destroy() {
  for (TXGear* gear : fGears) gear->Free();
  inherited::Destroy();
}

bool TXGearBox::CanClose() {
  bool result = inherited::CanClose();
  for (TXGear* gear : fGears) result = gear->CanClose() && result;
  return result;
}

void TXGearBox::AttachWindow(Rtl::HWND Handle) {
  inherited::AttachWindow(Handle);
  for (TXGear* gear : fGears) {
    if (auto* box = dynamic_cast<TXEngineBox*>(gear)) box->AttachOwnWindow();
    else gear->AttachWindow(Handle);
  }
}

void TXGearBox::DetachWindow() {
  for (TXGear* gear : fGears) gear->DetachWindow();
}

// ---- TXEngineBox -------------------------------------------------------------------------

RTL_CLASS_IMPL(TXEngineBox)

void TXEngineBox::Construct() {
  inherited::Construct();
  fOwnWindow = Rtl::AllocateHWnd(Rtl::TWndMethod::Create<&TXEngineBox::WndProc>(this));
}

void TXEngineBox::Destroy() { Rtl::DeallocateHWnd(fOwnWindow); inherited::Destroy(); }

bool TXEngineBox::CanClose() {
  const bool result = inherited::CanClose();
  AttachOwnWindow();
  return result;
}

void TXEngineBox::WndProc(Rtl::TMessage& Message) {
  bool reacted = false;
  if (Message.Msg == WM_HOTKEY)
    for (TXGear* gear : Gears())
      if (const int32_t command = gear->HotKeyCommand(int32_t(Message.WParam))) {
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
  .Property("OnWMCopyData", &TXMsgWindow::OnWMCopyData))


void TXMsgWindow::Construct() {
  inherited::Construct();
  fPublished = Rtl::PublishWindow(OwnWindow(), QStringLiteral("TXMsgWindow"), Rtl::ApplicationTitle());
}

void TXMsgWindow::WndProc(Rtl::TMessage& Message) {
  if (Message.Msg == XPlatform::System::ActivateAppMessage && Message.WParam == 2) {
    if (OnTerminate) OnTerminate(this);
    Message.Result = 1;
    return;
  }
  if (Message.Msg == Rtl::WM_COPYDATA) {
    const auto* data = reinterpret_cast<const Rtl::COPYDATASTRUCT*>(Message.LParam);
    const int32_t dataType = data ? int32_t(data->dwData) : 0;
    const QString text = data ? Rtl::CopyDataText(*data) : QString();
    if (OnWMCopyData) OnWMCopyData(this, uintptr_t(Message.WParam), dataType, text);
    Message.Result = 1;
    return;
  }
  bool handled = false;
  if (OnXMessage) OnXMessage(Message, handled);
  if (!handled) inherited::WndProc(Message);
}

// ---- Start timers ------------------------------------------------------------------------

void StartOneShotTimer(uint32_t Interval, std::function<void()> Handler) { gTimers->Start(Interval, std::move(Handler)); }

void StartCommandTimer(uint32_t Interval, int32_t Monitor, TXHitType Hit, const QString& HitName, const QString& Command,
                       const QString& Args, const TXCommandEvent& Method) {
  PostCall(Interval, nullptr, Method, Monitor, Hit, HitName, Command, Args);
}

void StartIntCommandTimer(uint32_t Interval, int32_t Monitor, TXHitType Hit, const QString& HitName, int32_t Command,
                          const QString& Args, const TXIntCommandEvent& Method) {
  PostCall(Interval, nullptr, Method, Monitor, Hit, HitName, Command, Args);
}

void InitializeEngine() { gTimers = std::make_unique<TStartTimers>(); }

void FinalizeEngine() {
  gTimers.reset();
}

}  // namespace XEngine
