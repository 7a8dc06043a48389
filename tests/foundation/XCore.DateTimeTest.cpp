// Dates: the text form, ranges, month/year references, two-digit years and days found by rule.
#include "XCore.DateTime.h"

#include <gtest/gtest.h>

using namespace XCore::DateTime;

namespace {

TDateTime D(int Year, int Month, int Day) { return EncodeDateDef(Year, Month, Day, TDateTime()); }

}  // namespace

TEST(Dates, TextFormReadsDayMonthYearAndRejectsWhatIsNoDate) {
  EXPECT_EQ(double(StrToDateDMY("7.3.2013")), double(D(2013, 3, 7)));
  EXPECT_EQ(double(StrToDateDMY("07.03.2013")), double(D(2013, 3, 7)));
  for (const char* bad : {"31.02.2013", "x.1.2013", "", "1.2", "0.0.0"})
    EXPECT_EQ(double(StrToDateDMY(bad)), 0.0) << bad;
  EXPECT_EQ(DateToStrDMY(D(2013, 3, 7)), "07.03.2013");
  EXPECT_EQ(DateToStrDMY(TDateTime()), "");
}

TEST(Dates, RangesCompareWholeDaysAndOpenRangesHaveNoBoundWhereZero) {
  const TXDateRange upTo10March{TDateTime(), D(2013, 3, 10)};
  EXPECT_TRUE(upTo10March.ContainsOpen(D(1900, 1, 1)));
  EXPECT_TRUE(upTo10March.ContainsOpen(TDateTime(double(D(2013, 3, 10)) + 23.0 / 24)));
  EXPECT_FALSE(upTo10March.ContainsOpen(D(2013, 3, 11)));
  EXPECT_TRUE(TXDateRange().ContainsOpen(D(2999, 1, 1)));
  const TXDateRange march{D(2013, 3, 1), D(2013, 3, 31)};
  EXPECT_TRUE(march.Contains(TDateTime(double(D(2013, 3, 31)) + 0.9)));
  EXPECT_FALSE(march.Contains(D(2013, 4, 1)));
  EXPECT_TRUE(SameDay(TDateTime(double(D(2013, 3, 1)) + 0.1), TDateTime(double(D(2013, 3, 1)) + 0.9)));
}

TEST(Dates, MonthYearReferencesResolveAgainstTheBaseMonth) {
  const struct {
    int16_t monthCode, yearCode, baseMonth, baseYear, month, year;
  } cases[] = {
      {101, 0, 3, 2013, 4, 2013},   {110, 0, 3, 2013, 1, 2014},  {-104, 0, 3, 2013, 11, 2012},
      {5, 101, 3, 2013, 5, 2014},   {5, 2020, 3, 2013, 5, 2020}, {0, 150, 3, 2013, 3, 2013},
      {101, 0, 12, 2013, 1, 2014},  {-101, 0, 1, 2013, 12, 2012}, {112, 0, 12, 2013, 12, 2014},
      {-99, 0, 1, 2013, 12, 2012},  {-112, 0, 5, 2013, 5, 2012},  {100, 0, 7, 2013, 7, 2013},
      {5, -101, 3, 2013, 5, 2012},  {5, 99, 3, 2013, 5, 2012},
  };
  for (const auto& test : cases) {
    int16_t month = 0, year = 0;
    ResolveMonthYear(test.monthCode, test.yearCode, test.baseMonth, test.baseYear, month, year);
    EXPECT_EQ(month, test.month) << test.monthCode << "/" << test.yearCode;
    EXPECT_EQ(year, test.year) << test.monthCode << "/" << test.yearCode;
    if (test.monthCode != 0 && (test.monthCode < 1 || test.monthCode > 12))
      EXPECT_EQ(ResolveMonth(test.monthCode, test.baseMonth), test.month);
  }
}

TEST(Dates, TwoDigitYearsFallInTheCenturyWindowBeforeTheCurrentYear) {
  const struct {
    int Year, Window, Current, Expanded;
  } cases[] = {
      {27, 50, 2026, 2027}, {76, 50, 2026, 1976}, {75, 50, 2026, 2075}, {0, 50, 2026, 2000},
      {99, 50, 2026, 1999}, {99, 50, 2050, 2099}, {0, 50, 2050, 2000},  {27, 0, 2026, 2027},
      {99, 0, 2026, 2099},  {5, 10, 2003, 2005},  {94, 10, 2003, 1994}, {2031, 50, 2026, 2031},
      {100, 50, 2026, 100}, {-1, 50, 2026, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExpandTwoDigitYear(c.Year, c.Window, c.Current), c.Expanded)
        << c.Year << " in the window " << c.Window << " in " << c.Current;
}

TEST(Dates, DaysFoundByRule) {
  EXPECT_EQ(double(DayOfMonthFrom(31, D(2013, 4, 10))), 0.0);
  EXPECT_EQ(double(DayOfMonthFrom(-1, D(2012, 2, 3))), double(D(2012, 2, 29)));
  EXPECT_EQ(double(DayOfMonthFrom(0, D(2013, 5, 20))), double(D(2013, 6, 1)));
  EXPECT_EQ(double(DayOfMonthFrom(15, TDateTime(double(D(2013, 5, 20)) + 0.25))), double(D(2013, 5, 15)) + 0.25);
  EXPECT_EQ(double(DayOfMonthFrom(-31, D(2013, 4, 1))), 0.0);
  // April 2013 begins on a Monday and ends on a Tuesday.
  EXPECT_EQ(double(NthWeekdayOfMonth(1, 1, D(2013, 4, 17))), double(D(2013, 4, 1)));
  EXPECT_EQ(double(NthWeekdayOfMonth(2, 3, D(2013, 4, 17))), double(D(2013, 4, 10)));
  EXPECT_EQ(double(NthWeekdayOfMonth(-1, 7, D(2013, 4, 17))), double(D(2013, 4, 28)));
  EXPECT_EQ(double(NthWeekdayOfMonth(-1, 2, D(2013, 4, 17))), double(D(2013, 4, 30)));
  EXPECT_EQ(double(NthWeekdayOfMonth(-2, 2, D(2013, 4, 17))), double(D(2013, 4, 23)));
  EXPECT_EQ(double(DayOfWeekInWeek(7, D(2013, 4, 17))), double(D(2013, 4, 21)));
  EXPECT_EQ(double(DayOfWeekInWeek(1, D(2013, 4, 21))), double(D(2013, 4, 15)));
}

TEST(Dates, TimeRecordsAndDefaults) {
  const TXClockTimeRec time{2013, 3, 7, 4, 10, 15, 30, 500};
  EXPECT_EQ(MinutesOfDay(time), 615);
  EXPECT_EQ(SecondsOfDay(time), 36930);
  EXPECT_DOUBLE_EQ(double(DateTimeOfRecord(time)), double(D(2013, 3, 7)) + 36930.5 / 86400);
  EXPECT_EQ(double(EncodeDateDef(2013, 2, 30, TDateTime(5))), 5.0);
  EXPECT_EQ(double(EncodeTimeDef(24, 0, 0, 0, TDateTime(0.25))), 0.25);
  EXPECT_DOUBLE_EQ(double(EncodeTimeDef(6, 0, 0, 0, TDateTime())), 0.25);
}
