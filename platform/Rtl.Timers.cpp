#include "Rtl.Timers.h"

#include <QTimer>
#include <map>

namespace Rtl {

namespace {

using TTimerKey = std::pair<HWND, uintptr_t>;

// The running window timers; touched on the main thread only.
std::map<TTimerKey, QTimer*>& WindowTimers() {
  static std::map<TTimerKey, QTimer*> timers;
  return timers;
}

void Deliver(HWND Wnd, uintptr_t IDEvent) {
  try {
    SendMessage(Wnd, WM_TIMER, IDEvent, 0);
  } catch (...) {
    HandleException(std::current_exception());
  }
}

uintptr_t StartTimer(HWND Wnd, uintptr_t IDEvent, UINT Elapse, bool SingleShot) {
  if (!IsWindow(Wnd)) return 0;
  KillTimer(Wnd, IDEvent);
  auto* timer = new QTimer;
  timer->setSingleShot(SingleShot);
  // A coarse timer may fire up to 5 % early; a window timer never fires before its time.
  timer->setTimerType(Qt::PreciseTimer);
  timer->setInterval(int(Elapse));
  QObject::connect(timer, &QTimer::timeout, [Wnd, IDEvent, SingleShot] {
    if (SingleShot) KillTimer(Wnd, IDEvent);
    if (IsWindow(Wnd)) Deliver(Wnd, IDEvent);
    else KillTimer(Wnd, IDEvent);
  });
  WindowTimers()[{Wnd, IDEvent}] = timer;
  timer->start();
  return IDEvent;
}

}  // namespace

uintptr_t SetTimer(HWND Wnd, uintptr_t IDEvent, UINT Elapse) { return StartTimer(Wnd, IDEvent, Elapse, false); }

uintptr_t SetOneShotTimer(HWND Wnd, uintptr_t IDEvent, UINT Elapse) { return StartTimer(Wnd, IDEvent, Elapse, true); }

bool KillTimer(HWND Wnd, uintptr_t IDEvent) {
  auto found = WindowTimers().find({Wnd, IDEvent});
  if (found == WindowTimers().end()) return false;
  QTimer* timer = found->second;
  WindowTimers().erase(found);
  timer->stop();
  timer->deleteLater();  // it may be the timer whose timeout is running
  return true;
}

void FinalizeTimers() {
  for (auto& [key, timer] : std::exchange(WindowTimers(), {})) delete timer;
}

// ---- TTimer --------------------------------------------------------------------------

RTL_CLASS_IMPL(TTimer,
  .Property("Enabled", &TTimer::Enabled, &TTimer::SetEnabled).Default(true)
  .Property("Interval", &TTimer::Interval, &TTimer::SetInterval).Default(1000)
  .Property("OnTimer", &TTimer::OnTimer))

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), fTimer(new QTimer) {
  fTimer->setTimerType(Qt::PreciseTimer);
  QObject::connect(fTimer, &QTimer::timeout, [this] { Fire(); });
}

void TTimer::Destroy() {
  *fAlive = false;
  if (fFiring) {
    // Freed by its own tick: the QTimer is still delivering its signal.
    fTimer->stop();
    QObject::disconnect(fTimer, nullptr, nullptr, nullptr);
    fTimer->deleteLater();
  } else {
    delete fTimer;
  }
  inherited::Destroy();
}

void TTimer::AfterConstruction() {
  inherited::AfterConstruction();
  Update();
}

void TTimer::SetEnabled(bool Value) {
  fEnabled = Value;
  Update();
}

void TTimer::SetInterval(uint32_t Value) {
  fInterval = Value;
  Update();
}

void TTimer::Update() {
  fTimer->stop();
  if (fEnabled && fInterval > 0) fTimer->start(int(fInterval));
}

void TTimer::Timer() {
  if (OnTimer) OnTimer(this);
}

void TTimer::Fire() {
  const std::shared_ptr<bool> alive = fAlive;
  fFiring = true;
  try {
    Timer();
  } catch (...) {
    HandleException(std::current_exception());
  }
  if (*alive) fFiring = false;
}

}  // namespace Rtl
