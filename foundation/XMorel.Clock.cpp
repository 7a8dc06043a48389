#include "XMorel.Clock.h"

#include "XCore.App.h"
#include "XCore.Engine.Aspects.h"
#include "XCore.Engine.Notifications.h"

#include <cmath>

namespace XMorel::Clock {

using namespace XCore::Engine::Aspects;
using XCore::Engine::IXNotification;
using XCore::Engine::TXNotificationMethod;
using XCore::Engine::Notifications::TXNotification;

namespace {

constexpr uint16_t MinutesPerDay = 1440;

TXBVClock* gClock = nullptr;
TXBVTimers* gTimers = nullptr;

// One minute after Start, Minutes times, as a date-time.
TDateTime MinutesAfter(TDateTime Start, int Minutes) {
  return TDateTime(double((long double)(Start) + (long double)(Minutes) / MinutesPerDay));
}

XCore::Engine::TXObservable* AppEngine() { return XCore::App::BVCoreApp()->Engine(); }

// Dispatches a new aspect A at once.
template <class A, class... Args>
void Announce(XCore::Engine::TXObservable* Observable, Args&&... args) {
  Observable->Notify(Rtl::New<TXNotification<A>>(XCore::Classes::cmPlain, nullptr, Rtl::New<A>(std::forward<Args>(args)...)));
}

}  // namespace

// ---- TXBVClock -----------------------------------------------------------------------

RTL_CLASS_IMPL(TXBVClock)

void TXBVClock::CreateMembers() {
  inherited::CreateMembers();
  fObservable = Rtl::New<XCore::Engine::TXObservable>(
      Rtl::TIntf<XCore::Engine::IXEngine>(XCore::App::BVCoreApp()->Engine()));
  UpdateTimeZone();
  fStartTime = fLastTime = fLocalNow;
  fLastMinute = uint16_t(XCore::DateTime::MinutesOfDay(fLocal));
  fTimer = Rtl::New<Rtl::TTimer>(nullptr);
  fTimer->SetInterval(1000);
  fTimer->OnTimer = Rtl::TNotifyEvent(this, &TXBVClock::TimerTick);
  fTimer->SetEnabled(true);
  AppEngine()->Subscribe(TXSystemTimeChangedAspect::StaticClass(), TimeChangedMethod());
}

void TXBVClock::Destroy() {
  AppEngine()->Unsubscribe(TXSystemTimeChangedAspect::StaticClass(), TimeChangedMethod());
  Rtl::FreeAndNil(fTimer);
  Rtl::FreeAndNil(fObservable);
  inherited::Destroy();
}

void TXBVClock::UpdateTimeZone() {
  fTimeZone = Rtl::GetTimeZoneInformation();
  ReadTime();
}

TDateTime TXBVClock::ReadTime() {
  const Rtl::TSystemTime utc = Rtl::GetSystemTime();
  const Rtl::TSystemTime local = Rtl::SystemTimeToTzSpecificLocalTime(fTimeZone, utc);
  fUtcNow = Rtl::SystemTimeToDateTime(utc);
  fLocalNow = Rtl::SystemTimeToDateTime(local);
  fUtcOffset = double(fUtcNow) - double(fLocalNow);
  fLocal = {local.Year,   local.Month,  local.Day,    Rtl::DayOfTheWeek(fLocalNow),
            local.Hour,   local.Minute, local.Second, local.Milliseconds};
  return fLocalNow;
}

void TXBVClock::DoTick() {
  // A change of time zone alone comes with no time-change message: each tick looks for one.
  if (Rtl::TTimeZoneInformation zone = Rtl::GetTimeZoneInformation(); zone.Zone != fTimeZone.Zone) fTimeZone = zone;
  ReadTime();
  fTick = !fTick;
  const uint16_t minute = uint16_t(XCore::DateTime::MinutesOfDay(fLocal));
  if (minute != fLastMinute) AnnounceNewMinute(minute);
  Announce<TXTimeTickAspect>(fObservable, fTick);
}

// Changed; every minute since the last new one (the rest of the old day, the day, the new
// day's minutes when the date changed either way); the hour at minute 0; the minute.
void TXBVClock::AnnounceNewMinute(uint16_t Minute) {
  Announce<TXTimeChangedAspect>(fObservable);
  if (!XCore::DateTime::SameDay(fLocalNow, fLastTime)) {
    for (int i = fLastMinute + 1; i < MinutesPerDay; ++i)
      AnnounceExactMinute(MinutesAfter(fLastTime, i - fLastMinute), uint16_t(i));
    Announce<TXTimeDayAspect>(fObservable);
    const TDateTime today = XCore::DateTime::TruncDate(fLocalNow);
    for (int i = 0; i <= Minute; ++i) AnnounceExactMinute(MinutesAfter(today, i), uint16_t(i));
  } else {
    for (int k = 1; k <= Minute - fLastMinute; ++k)
      AnnounceExactMinute(MinutesAfter(fLastTime, k), uint16_t(fLastMinute + k));
  }
  fLastMinute = Minute;
  fLastTime = fLocalNow;
  if (fLocal.Minute == 0) Announce<TXTimeHourAspect>(fObservable);
  Announce<TXTimeMinuteAspect>(fObservable);
}

void TXBVClock::AnnounceExactMinute(TDateTime DateTime, uint16_t MinOfDay) {
  Announce<TXTimeExactMinuteAspect>(fObservable, DateTime, MinOfDay);
}

void TXBVClock::TimerTick(Rtl::TObject* Sender) { DoTick(); }

void TXBVClock::TimeChanged(IXNotification<>* Notification) {
  UpdateTimeZone();
  DoTick();
}

TXNotificationMethod TXBVClock::TimeChangedMethod() {
  return TXNotificationMethod::Create<&TXBVClock::TimeChanged>(this);
}

// ---- TXBVTimers ----------------------------------------------------------------------

RTL_CLASS_IMPL(TXBVTimers)

void TXBVTimers::Destroy() { Rtl::FreeAndNil(fComponents); inherited::Destroy(); }

void TXBVTimers::CreateMembers() {
  inherited::CreateMembers();
  fComponents = Rtl::New<Rtl::TComponentList>(true);
}

// ---- TXClockGear ---------------------------------------------------------------------

RTL_CLASS_IMPL(TXClockGear,
  .Property("OnExactMinute", &TXClockGear::OnExactMinute)
  .Property("OnChanged", &TXClockGear::OnChanged)
  .Property("OnMinute", &TXClockGear::OnMinute)
  .Property("OnHour", &TXClockGear::OnHour)
  .Property("OnDay", &TXClockGear::OnDay)
  .Property("OnTick", &TXClockGear::OnTick))

TXClockGear::TXClockGear(Rtl::TComponent* AOwner) : Rtl::TComponent(AOwner), fClock(gClock) {}

// Every receiver is subscribed for the gear's life; each calls its event only when the gear
// is active and the event assigned.
void TXClockGear::Construct() {
  inherited::Construct();
  if (!fClock) return;
  XCore::Engine::TXObservable* clock = fClock->Observable();
  clock->Subscribe(TXTimeExactMinuteAspect::StaticClass(),
                   TXNotificationMethod::Create<&TXClockGear::ExactMinuteReceived>(this));
  clock->Subscribe(TXTimeMinuteAspect::StaticClass(),
                   TXNotificationMethod::Create<&TXClockGear::EventReceived<&TXClockGear::OnMinute>>(this));
  clock->Subscribe(TXTimeHourAspect::StaticClass(),
                   TXNotificationMethod::Create<&TXClockGear::EventReceived<&TXClockGear::OnHour>>(this));
  clock->Subscribe(TXTimeDayAspect::StaticClass(),
                   TXNotificationMethod::Create<&TXClockGear::EventReceived<&TXClockGear::OnDay>>(this));
  clock->Subscribe(TXTimeChangedAspect::StaticClass(),
                   TXNotificationMethod::Create<&TXClockGear::EventReceived<&TXClockGear::OnChanged>>(this));
  clock->Subscribe(TXTimeTickAspect::StaticClass(), TXNotificationMethod::Create<&TXClockGear::TickReceived>(this));
}

void TXClockGear::Destroy() {
  if (fClock) fClock->Observable()->UnsubscribeObject(this);
  inherited::Destroy();
}

void TXClockGear::FireAll() {
  fActive = true;
  if (!fClock) return;
  if (OnDay) OnDay(this);
  if (OnExactMinute)
    OnExactMinute(this, fClock->LocalNow(), uint16_t(XCore::DateTime::MinutesOfDay(fClock->Local())));
  if (OnMinute) OnMinute(this);
  if (OnChanged) OnChanged(this);
  if (OnTick) OnTick(this, fClock->Tick());
}

void TXClockGear::ExactMinuteReceived(IXNotification<>* Notification) {
  auto* aspect = static_cast<TXTimeExactMinuteAspect*>(Notification->GetAspect());
  if (fActive && OnExactMinute) OnExactMinute(this, aspect->DateTime, aspect->MinOfDay);
}

void TXClockGear::TickReceived(IXNotification<>* Notification) {
  auto* aspect = static_cast<TXTimeTickAspect*>(Notification->GetAspect());
  if (fActive && OnTick) OnTick(this, aspect->Tick);
}

template <Rtl::TNotifyEvent TXClockGear::*Event>
void TXClockGear::EventReceived(IXNotification<>* Notification) {
  if (fActive && this->*Event) (this->*Event)(this);
}

// ---- Unit ----------------------------------------------------------------------------

TXBVClock* BVClock() { return gClock; }

TXBVTimers* BVTimers() { return gTimers; }

void InitializeClock() {
  gTimers = Rtl::New<TXBVTimers>();
  gClock = Rtl::New<TXBVClock>();
}

void FinalizeClock() {
  Rtl::FreeAndNil(gClock);
  Rtl::FreeAndNil(gTimers);
}

}  // namespace XMorel::Clock
