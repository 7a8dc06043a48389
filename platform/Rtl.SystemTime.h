// The system clock: UTC time, the local time zone, the millisecond tick counter and the
// local date-time values read from them. Tests put a clock of their own in place.
#pragma once

#include "Rtl.DateTime.h"

#include <QTimeZone>
#include <cstdint>

namespace Rtl {

// A point in time split into fields (day of week: 0 Sunday ... 6 Saturday).
struct TSystemTime {
  uint16_t Year = 0;
  uint16_t Month = 0;
  uint16_t DayOfWeek = 0;
  uint16_t Day = 0;
  uint16_t Hour = 0;
  uint16_t Minute = 0;
  uint16_t Second = 0;
  uint16_t Milliseconds = 0;
  bool operator==(const TSystemTime&) const = default;
};

// The time-zone rules that turn UTC into local time.
struct TTimeZoneInformation {
  QTimeZone Zone;
};

// Where the routines below read the time from.
class TSystemClock {
public:
  virtual ~TSystemClock() = default;
  // Milliseconds since 1 January 1970, UTC.
  virtual int64_t UtcMilliseconds() const;
  // Milliseconds since an arbitrary start; only differences mean anything.
  virtual uint64_t MonotonicMilliseconds() const;
  virtual QTimeZone TimeZone() const;
};

// Makes Clock the source of time (nil: the real clock again). The caller keeps it alive.
void SetSystemClock(const TSystemClock* Clock);

TSystemTime GetSystemTime();
TTimeZoneInformation GetTimeZoneInformation();
TSystemTime SystemTimeToTzSpecificLocalTime(const TTimeZoneInformation& TimeZone, const TSystemTime& Utc);
// Milliseconds since the system started, wrapping at 2^32.
uint32_t GetTickCount();

TDateTime SystemTimeToDateTime(const TSystemTime& Time);
// The local date and time, today's date, the time of day.
TDateTime Now();
TDateTime Date();
TDateTime Time();

// Date-time values of calendar fields; false (and Result unchanged) when they are invalid.
bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Result);
bool TryEncodeTime(int Hour, int Minute, int Second, int Millisecond, TDateTime& Result);
// Splits a date-time value into calendar fields (day of week: 1 Monday ... 7 Sunday).
void DecodeDate(TDateTime Value, uint16_t& Year, uint16_t& Month, uint16_t& Day);
uint16_t DayOfTheWeek(TDateTime Value);
int DaysInMonth(int Year, int Month);

}  // namespace Rtl
