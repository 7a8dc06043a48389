#include "Rtl.SystemTime.h"

#include <QDate>
#include <QDateTime>
#include <atomic>
#include <cmath>
#include <ctime>

namespace Rtl {

namespace {

// Julian day number of 30 December 1899, day 0 of the date-time values.
constexpr int64_t DateTimeEpochJulianDay = 2415019;
constexpr double MillisecondsPerDay = 86400000.0;

const TSystemClock& RealClock() {
  static const TSystemClock clock;
  return clock;
}

std::atomic<const TSystemClock*> gClock{nullptr};

const TSystemClock& Clock() {
  const TSystemClock* clock = gClock.load(std::memory_order_acquire);
  return clock ? *clock : RealClock();
}

TSystemTime SystemTimeOf(const QDateTime& Value) {
  QDate date = Value.date();
  QTime time = Value.time();
  return {uint16_t(date.year()), uint16_t(date.month()), uint16_t(date.dayOfWeek() % 7), uint16_t(date.day()),
          uint16_t(time.hour()), uint16_t(time.minute()), uint16_t(time.second()), uint16_t(time.msec())};
}

QDateTime UtcDateTimeOf(const TSystemTime& Time) {
  return QDateTime(QDate(Time.Year, Time.Month, Time.Day), QTime(Time.Hour, Time.Minute, Time.Second, Time.Milliseconds),
                   QTimeZone::utc());
}

QDate QDateOf(TDateTime Value) {
  return QDate::fromJulianDay(DateTimeEpochJulianDay + int64_t(std::trunc(double(Value))));
}

}  // namespace

int64_t TSystemClock::UtcMilliseconds() const { return QDateTime::currentMSecsSinceEpoch(); }

uint64_t TSystemClock::MonotonicMilliseconds() const {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_nsec) / 1000000;
}

QTimeZone TSystemClock::TimeZone() const { return QTimeZone::systemTimeZone(); }

void SetSystemClock(const TSystemClock* Clock) { gClock.store(Clock, std::memory_order_release); }

TSystemTime GetSystemTime() {
  return SystemTimeOf(QDateTime::fromMSecsSinceEpoch(Clock().UtcMilliseconds(), QTimeZone::utc()));
}

TTimeZoneInformation GetTimeZoneInformation() { return {Clock().TimeZone()}; }

TSystemTime SystemTimeToTzSpecificLocalTime(const TTimeZoneInformation& TimeZone, const TSystemTime& Utc) {
  return SystemTimeOf(UtcDateTimeOf(Utc).toTimeZone(TimeZone.Zone));
}

uint32_t GetTickCount() { return uint32_t(Clock().MonotonicMilliseconds()); }

TDateTime SystemTimeToDateTime(const TSystemTime& Time) {
  TDateTime date, time;
  if (!TryEncodeDate(Time.Year, Time.Month, Time.Day, date) ||
      !TryEncodeTime(Time.Hour, Time.Minute, Time.Second, Time.Milliseconds, time))
    return TDateTime();
  return TDateTime(double(date) + double(time));
}

TDateTime Now() { return SystemTimeToDateTime(SystemTimeToTzSpecificLocalTime(GetTimeZoneInformation(), GetSystemTime())); }

TDateTime Date() { return TDateTime(std::trunc(double(Now()))); }

TDateTime Time() {
  double now = Now();
  return TDateTime(now - std::trunc(now));
}

bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Result) {
  if (Year < 1 || Year > 9999 || !QDate::isValid(Year, Month, Day)) return false;
  Result = TDateTime(double(QDate(Year, Month, Day).toJulianDay() - DateTimeEpochJulianDay));
  return true;
}

bool TryEncodeTime(int Hour, int Minute, int Second, int Millisecond, TDateTime& Result) {
  if (Hour < 0 || Hour > 23 || Minute < 0 || Minute > 59 || Second < 0 || Second > 59 || Millisecond < 0 ||
      Millisecond > 999)
    return false;
  Result = TDateTime((((Hour * 60.0 + Minute) * 60.0 + Second) * 1000.0 + Millisecond) / MillisecondsPerDay);
  return true;
}

void DecodeDate(TDateTime Value, uint16_t& Year, uint16_t& Month, uint16_t& Day) {
  QDate date = QDateOf(Value);
  Year = uint16_t(date.year());
  Month = uint16_t(date.month());
  Day = uint16_t(date.day());
}

uint16_t DayOfTheWeek(TDateTime Value) { return uint16_t(QDateOf(Value).dayOfWeek()); }

int DaysInMonth(int Year, int Month) { return QDate(Year, Month, 1).daysInMonth(); }

}  // namespace Rtl
