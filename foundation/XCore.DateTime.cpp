#include "XCore.DateTime.h"

#include "Rtl.SystemTime.h"
#include "XCore.App.h"

#include <QStringList>
#include <cmath>
#include <cstdlib>

namespace XCore::DateTime {

namespace {

constexpr double LastMomentOfDay = (86400000.0 - 1) / 86400000.0;

double Whole(TDateTime Value) { return std::trunc(double(Value)); }

int FloorDiv(int A, int B) { return A / B - (A % B != 0 && (A < 0) != (B < 0)); }

// Moves the base month by Months (negative: back), carrying into the year.
void MoveMonths(int Months, int16_t BaseMonth, int16_t BaseYear, int16_t& Month, int16_t& Year) {
  int index = BaseMonth - 1 + Months;
  Month = int16_t(index - FloorDiv(index, 12) * 12 + 1);
  Year = int16_t(BaseYear + FloorDiv(index, 12));
}

// The months a relative month code moves (codes 0 and 1..12 are not relative).
int RelativeMonths(int16_t Code) {
  if (Code >= 100) return Code - 100;
  if (Code < 0) return -std::abs(Code + 100);
  return -(100 - Code);  // 13..99: that many months before 100
}

TDateTime FirstOfMonth(TDateTime Date) {
  uint16_t year, month, day;
  Rtl::DecodeDate(Date, year, month, day);
  return EncodeDateDef(year, month, 1, TDateTime());
}

int DaysOfMonth(TDateTime Date) {
  uint16_t year, month, day;
  Rtl::DecodeDate(Date, year, month, day);
  return Rtl::DaysInMonth(year, month);
}

}  // namespace

bool TXDateRange::Contains(TDateTime Date) const {
  return Whole(Start) <= Whole(Date) && Whole(Date) <= Whole(End);
}

bool TXDateRange::ContainsOpen(TDateTime Date) const {
  return (double(Start) == 0 || Whole(Start) <= Whole(Date)) && (double(End) == 0 || Whole(Date) <= Whole(End));
}

TDateTime StrToDateDMY(const QString& Text) {
  const QStringList fields = Text.split(u'.');
  if (fields.size() < 3) return {};
  return EncodeDateDef(fields[2].toInt(), fields[1].toInt(), fields[0].toInt(), TDateTime());
}

QString DateToStrDMY(TDateTime Date) {
  if (double(Date) == 0) return {};
  uint16_t year, month, day;
  Rtl::DecodeDate(Date, year, month, day);
  return QStringLiteral("%1.%2.%3").arg(day, 2, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0')).arg(year);
}

TDateTime TruncDate(TDateTime Value) { return TDateTime(Whole(Value)); }

bool SameDay(TDateTime A, TDateTime B) { return Whole(A) == Whole(B); }

TDateTime DateTimeOfRecord(const TXClockTimeRec& Time) {
  TDateTime date, time;
  if (!Rtl::TryEncodeDate(Time.Year, Time.Month, Time.Day, date) ||
      !Rtl::TryEncodeTime(Time.Hour, Time.Minute, Time.Second, Time.Millisecond, time))
    return {};
  return TDateTime(double(date) + double(time));
}

int MinutesOfDay(const TXClockTimeRec& Time) { return Time.Hour * 60 + Time.Minute; }

int SecondsOfDay(const TXClockTimeRec& Time) { return Time.Hour * 3600 + Time.Minute * 60 + Time.Second; }

int16_t ResolveMonth(int16_t Code, int16_t BaseMonth) {
  if (Code == 0) return BaseMonth;
  if (Code >= 1 && Code <= 12) return Code;
  int16_t month, year;
  MoveMonths(RelativeMonths(Code), BaseMonth, 0, month, year);
  return month;
}

int16_t ResolveYear(int16_t Code, int16_t BaseYear) {
  if (Code == 0) return BaseYear;
  if (Code > 200) return Code;
  if (Code > 0) return int16_t(BaseYear + Code - 100);
  return int16_t(BaseYear + Code + 100);
}

void ResolveMonthYear(int16_t MonthCode, int16_t YearCode, int16_t BaseMonth, int16_t BaseYear, int16_t& Month,
                      int16_t& Year) {
  Month = BaseMonth;
  Year = BaseYear;
  if (MonthCode == 0) return;
  if (MonthCode >= 1 && MonthCode <= 12) {
    Month = MonthCode;
    Year = ResolveYear(YearCode, BaseYear);
    return;
  }
  MoveMonths(RelativeMonths(MonthCode), BaseMonth, BaseYear, Month, Year);
}

int ExpandTwoDigitYear(int Year, int CenturyWindow, int CurrentYear) {
  if (Year < 0 || Year > 99) return Year;
  const int windowStart = CurrentYear - CenturyWindow;
  const int expanded = windowStart / 100 * 100 + Year;
  return CenturyWindow > 0 && expanded < windowStart ? expanded + 100 : expanded;
}

TDateTime EncodeDateDef(int Year, int Month, int Day, TDateTime Default) {
  TDateTime result;
  return Rtl::TryEncodeDate(Year, Month, Day, result) ? result : Default;
}

TDateTime EncodeDateOrToday(int Year, int Month, int Day) {
  return EncodeDateDef(Year, Month, Day, App::BVCoreApp()->Date());
}

TDateTime EncodeTimeDef(int Hour, int Minute, int Second, int Millisecond, TDateTime Default) {
  TDateTime result;
  return Rtl::TryEncodeTime(Hour, Minute, Second, Millisecond, result) ? result : Default;
}

TDateTime DayOfWeekInWeek(int N, TDateTime Date) {
  return TDateTime(Whole(Date) - (Rtl::DayOfTheWeek(Date) - 1) + N - 1);
}

TDateTime DayOfMonthFrom(int N, TDateTime Date) {
  const int days = DaysOfMonth(Date);
  const double first = FirstOfMonth(Date);
  if (N >= 1) return N <= days ? TDateTime(double(Date) + (first + N - 1 - Whole(Date))) : TDateTime();
  return days + N > 0 ? TDateTime(first + days - 1 + N + 1) : TDateTime();
}

TDateTime NthWeekdayOfMonth(int N, int W, TDateTime Date) {
  if (N >= 0) {
    const double first = FirstOfMonth(Date);
    const int h = Rtl::DayOfTheWeek(TDateTime(first));
    const double e = first + W - h;
    return TDateTime(std::trunc(W < h ? e + 7.0 * N : e + 7.0 * (N - 1)));
  }
  const double last = double(FirstOfMonth(Date)) + DaysOfMonth(Date) - 1 + LastMomentOfDay;
  const int h = Rtl::DayOfTheWeek(TDateTime(last));
  return TDateTime(std::trunc(h < W ? last + 7.0 * N + W - h : last + (W - h) + 7.0 * (N + 1)));
}

}  // namespace XCore::DateTime
