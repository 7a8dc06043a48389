// Dates: the "dd.mm.yyyy" text form, whole days and date ranges, the clock's local-time
// record, month/year references relative to a base month, and days found by rule (the N-th
// day or weekday of a month). The zero date stands for no date.
#pragma once

#include "Rtl.DateTime.h"

#include <QString>
#include <cstdint>

namespace XCore::DateTime {

using Rtl::TDateTime;

struct TXDateRange {
  TDateTime Start;
  TDateTime End;

  TDateTime GetStart() const { return Start; }
  void Clear() { Start = End = TDateTime(); }
  // Start <= Date <= End, whole days only.
  bool Contains(TDateTime Date) const;
  // As Contains, a zero start or end being open.
  bool ContainsOpen(TDateTime Date) const;
};

struct TXIntPair {
  int32_t First = 0;
  int32_t Second = 0;
  void Init(int32_t A, int32_t B) { First = A, Second = B; }
};

// Local time split into fields; day of week 1 Monday ... 7 Sunday.
struct TXClockTimeRec {
  uint16_t Year = 0;
  uint16_t Month = 0;
  uint16_t Day = 0;
  uint16_t DayOfWeek = 0;
  uint16_t Hour = 0;
  uint16_t Minute = 0;
  uint16_t Second = 0;
  uint16_t Millisecond = 0;
};

TDateTime StrToDateDMY(const QString& Text);
QString DateToStrDMY(TDateTime Date);
TDateTime TruncDate(TDateTime Value);
bool SameDay(TDateTime A, TDateTime B);

TDateTime DateTimeOfRecord(const TXClockTimeRec& Time);
int MinutesOfDay(const TXClockTimeRec& Time);
int SecondsOfDay(const TXClockTimeRec& Time);

// Month codes: 0 the base month, 1..12 that month, 100 + n n months ahead, -100 - n (or
// -100 + n) n months back. Year codes: 0 the base year, above 200 that year, 100 + n
// n years ahead (1..200), -100 - n n years back.
int16_t ResolveMonth(int16_t Code, int16_t BaseMonth);
int16_t ResolveYear(int16_t Code, int16_t BaseYear);
void ResolveMonthYear(int16_t MonthCode, int16_t YearCode, int16_t BaseMonth, int16_t BaseYear, int16_t& Month,
                      int16_t& Year);

// A year written with two digits (0 to 99) in the century window of the date settings: the
// hundred years that begin CenturyWindow years before CurrentYear (with a window of 0, the
// current century). Other years stay as they are.
int ExpandTwoDigitYear(int Year, int CenturyWindow, int CurrentYear);

TDateTime EncodeDateDef(int Year, int Month, int Day, TDateTime Default);
// Today when the fields make no date.
TDateTime EncodeDateOrToday(int Year, int Month, int Day);
TDateTime EncodeTimeDef(int Hour, int Minute, int Second, int Millisecond, TDateTime Default);

// Weekday N (1 Monday ... 7 Sunday) of the Monday-based week holding Date.
TDateTime DayOfWeekInWeek(int N, TDateTime Date);
// Day N of Date's month (time kept); N <= 0 counts from the end: -1 the last day, 0 the
// first day of the next month. The zero date when there is no such day.
TDateTime DayOfMonthFrom(int N, TDateTime Date);
// The N-th weekday W of Date's month; negative N counts from the end (-1 the last).
TDateTime NthWeekdayOfMonth(int N, int W, TDateTime Date);

}  // namespace XCore::DateTime
