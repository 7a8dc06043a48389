// The clock: a one-second timer turned into tick, time-changed, exact-minute, minute, hour
// and day notifications of local time, and the component that passes them on as events.
#pragma once

#include "Rtl.SystemTime.h"
#include "Rtl.Timers.h"
#include "XCore.Collections.h"
#include "XCore.DateTime.h"
#include "XCore.Engine.h"

namespace XMorel::Clock {

using Rtl::TDateTime;
using XCore::DateTime::TXClockTimeRec;

class TXBVClock : public XCore::Classes::TXInitializableObject {
  RTL_CLASS(TXBVClock, XCore::Classes::TXInitializableObject)
public:
  void Destroy() override;
  void CreateMembers() override;

  // Re-reads the time-zone rules, then the time.
  virtual void UpdateTimeZone();
  // Reads the time; answers LocalNow.
  virtual TDateTime ReadTime();
  // One tick: reads the time and announces what changed since the last new minute.
  void DoTick();

  XCore::Engine::TXObservable* Observable() const { return fObservable; }
  TDateTime StartTime() const { return fStartTime; }
  TDateTime LastTime() const { return fLastTime; }
  TDateTime LocalNow() const { return fLocalNow; }
  TDateTime UtcNow() const { return fUtcNow; }
  // UtcNow - LocalNow, in days.
  double UtcOffset() const { return fUtcOffset; }
  const TXClockTimeRec& Local() const { return fLocal; }
  uint16_t LastMinute() const { return fLastMinute; }
  bool Tick() const { return fTick; }

private:
  void TimerTick(Rtl::TObject* Sender);
  void TimeChanged(XCore::Engine::IXNotification<>* Notification);
  XCore::Engine::TXNotificationMethod TimeChangedMethod();
  void AnnounceNewMinute(uint16_t Minute);
  void AnnounceExactMinute(TDateTime DateTime, uint16_t MinOfDay);

  Rtl::TTimeZoneInformation fTimeZone;
  Rtl::TTimer* fTimer = nullptr;
  XCore::Engine::TXObservable* fObservable = nullptr;
  TDateTime fStartTime;
  TDateTime fLastTime;
  TDateTime fLocalNow;
  TDateTime fUtcNow;
  double fUtcOffset = 0;
  TXClockTimeRec fLocal;
  uint16_t fLastMinute = 0;
  bool fTick = false;
};

// A singleton holding an empty component list.
class TXBVTimers : public XCore::Classes::TXInitializableObject {
  RTL_CLASS(TXBVTimers, XCore::Classes::TXInitializableObject)
public:
  void Destroy() override;
  void CreateMembers() override;
  Rtl::TComponentList* Components() const { return fComponents; }

private:
  Rtl::TComponentList* fComponents = nullptr;
};

using TXDateTimeEvent = Rtl::TEvent<void(Rtl::TObject* Sender, TDateTime DateTime, uint16_t MinOfDay)>;
using TXTickEvent = Rtl::TEvent<void(Rtl::TObject* Sender, bool Tick)>;

// Passes the clock's notifications on as events, once FireAll has made it active.
class TXClockGear : public Rtl::TComponent {
  RTL_CLASS(TXClockGear, Rtl::TComponent)
public:
  explicit TXClockGear(Rtl::TComponent* AOwner);
  void Destroy() override;
  void Construct() override;

  bool Active() const { return fActive; }
  // Makes the gear active and calls OnDay, OnExactMinute, OnMinute, OnChanged and OnTick
  // at once with the clock's present time.
  void FireAll();

  TXDateTimeEvent OnExactMinute;
  Rtl::TNotifyEvent OnChanged;
  Rtl::TNotifyEvent OnMinute;
  Rtl::TNotifyEvent OnHour;
  Rtl::TNotifyEvent OnDay;
  TXTickEvent OnTick;

private:
  void ExactMinuteReceived(XCore::Engine::IXNotification<>* Notification);
  void TickReceived(XCore::Engine::IXNotification<>* Notification);
  template <Rtl::TNotifyEvent TXClockGear::*Event>
  void EventReceived(XCore::Engine::IXNotification<>* Notification);

  bool fActive = false;
  TXBVClock* fClock = nullptr;
};

// The singletons, from the unit's start to its end.
TXBVClock* BVClock();
TXBVTimers* BVTimers();

// Unit start-up and shut-down.
void InitializeClock();
void FinalizeClock();

}  // namespace XMorel::Clock
