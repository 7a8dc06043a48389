// Timers of the main thread: window timers that send WM_TIMER with their id to a utility
// window (periodic, or once), and the timer component with its OnTimer event.
#pragma once

#include "Rtl.Classes.h"
#include "Rtl.Messages.h"

#include <memory>

class QTimer;

namespace Rtl {

// Starts (or restarts) timer IDEvent of the window: every Elapse ms the window receives
// WM_TIMER with wParam IDEvent. Answers IDEvent; 0 when there is no such window.
uintptr_t SetTimer(HWND Wnd, uintptr_t IDEvent, UINT Elapse);
// The same, but the timer fires once and is then gone.
uintptr_t SetOneShotTimer(HWND Wnd, uintptr_t IDEvent, UINT Elapse);
// Stops the timer; false when it is not running.
bool KillTimer(HWND Wnd, uintptr_t IDEvent);

// Calls OnTimer every Interval ms while it is enabled; never before its time.
class TTimer : public TComponent {
  RTL_CLASS(TTimer, TComponent)
public:
  explicit TTimer(TComponent* AOwner);
  void Destroy() override;
  void AfterConstruction() override;

  bool Enabled() const { return fEnabled; }
  void SetEnabled(bool Value);
  uint32_t Interval() const { return fInterval; }
  void SetInterval(uint32_t Value);
  TNotifyEvent OnTimer;

protected:
  // What a tick does: calls OnTimer. A tick may free the timer.
  virtual void Timer();

private:
  void Update();
  void Fire();

  bool fEnabled = true;
  uint32_t fInterval = 1000;
  QTimer* fTimer;
  // Cleared when the timer is freed, so a tick that freed it touches it no more.
  std::shared_ptr<bool> fAlive = std::make_shared<bool>(true);
  bool fFiring = false;
};

// Unit shut-down: stops the window timers still running.
void FinalizeTimers();

}  // namespace Rtl
