#include "XVData.ActiveEvents.h"

#include "CalendarTestSupport.h"
#include "XVData.Classes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <vector>

using namespace CalendarTest;
using namespace XVData::Classes;

namespace {

struct TExpansionCase {
  const char* Name;
  std::function<void(TXVHolidayObject*)> Setup;
  int Year, Month;
  const char* Expected;
};

// Test listings name a case by its description, not by its bytes.
void PrintTo(const TExpansionCase& Case, std::ostream* Out) { *Out << Case.Name; }

void Weekday(TXVRecurrenceItem* Rule, int Value, int WeekDay) { Rule->ByWeekDay()->AddWeekDay(Value, uint16_t(WeekDay)); }

// A single-day entry at 10:00-11:00 on the day.
void OnDay(TXVHolidayObject* E, int Y, int M, int Day) { SetSpan(E, D(Y, M, Day, 10), D(Y, M, Day, 11)); }

const TExpansionCase ExpansionCases[] = {
    // The rule's own cases.
    {"weekly Mon+Thu every 2 weeks from a Wednesday takes the whole first week",
     [](auto* e) {
       OnDay(e, 2013, 4, 3);
       auto* r = AddRule(e, vfqWeekly, 2);
       Weekday(r, 0, 1);
       Weekday(r, 0, 4);
     },
     2013, 4, "1S 4S 15S 18S 29S"},
    {"monthly on the 31st has no April", [](auto* e) { OnDay(e, 2013, 1, 31), AddRule(e, vfqMonthly); }, 2013, 4, "-"},
    {"monthly ByMonthDay -1 is the last day",
     [](auto* e) { OnDay(e, 2013, 1, 31), AddRule(e, vfqMonthly)->ByMonthDay()->AddValue(-1); }, 2013, 4, "30S"},
    {"monthly ByMonthDay 0 is the day after the last",
     [](auto* e) { OnDay(e, 2013, 1, 31), AddRule(e, vfqMonthly)->ByMonthDay()->AddValue(0); }, 2013, 4, "1S"},
    {"yearly from 29 February skips 2013", [](auto* e) { OnDay(e, 2012, 2, 29), AddRule(e, vfqYearly); }, 2013, 2, "-"},
    {"yearly from 29 February occurs in 2016", [](auto* e) { OnDay(e, 2012, 2, 29), AddRule(e, vfqYearly); }, 2016, 2, "29S"},
    {"yearly from 29 February has none in 2100", [](auto* e) { OnDay(e, 2012, 2, 29), AddRule(e, vfqYearly); }, 2100, 2, "-"},
    {"yearly from 29 February does not drift to the 28th after 2100",
     [](auto* e) { OnDay(e, 2012, 2, 29), AddRule(e, vfqYearly); }, 2104, 2, "29S"},
    {"yearly ignores Interval", [](auto* e) { OnDay(e, 2012, 5, 3), AddRule(e, vfqYearly, 5); }, 2013, 5, "3S"},
    {"daily every 3 days from 1 January, asked for February",
     [](auto* e) { OnDay(e, 2013, 1, 1), AddRule(e, vfqDaily, 3); }, 2013, 2, "3S 6S 9S 12S 15S 18S 21S 24S 27S"},
    {"a span of one day repeated every 2 days",
     [](auto* e) { SetSpan(e, D(2013, 5, 5, 10), D(2013, 5, 7, 9)), AddRule(e, vfqDaily, 2); }, 2013, 5,
     "5F 6L 7F 8L 9F 10L 11F 12L 13F 14L 15F 16L 17F 18L 19F 20L 21F 22L 23F 24L 25F 26L 27F 28L 29F 30L 31F"},
    {"a span without rule runs over calendar days", [](auto* e) { SetSpan(e, D(2013, 5, 5, 10), D(2013, 5, 7, 9)); },
     2013, 5, "5F 6M 7L"},
    {"a night without rule is single on both days", [](auto* e) { SetSpan(e, D(2013, 5, 5, 22), D(2013, 5, 6, 2)); },
     2013, 5, "5S 6S"},
    {"a rule left at its defaults gives nothing", [](auto* e) { OnDay(e, 2013, 5, 5), e->RRule()->Add(); }, 2013, 5, "-"},
    {"the end date stops the marking inside a span",
     [](auto* e) {
       SetSpan(e, D(2013, 5, 1, 10), D(2013, 5, 4, 11));
       auto* r = AddRule(e, vfqDaily, 7);
       r->EndType = vreEndDate;
       r->EndDate = D(2013, 5, 10);
     },
     2013, 5, "1F 2M 3M 4L 8F 9M 10M"},
    {"the end date before the month gives nothing",
     [](auto* e) {
       OnDay(e, 2013, 4, 1);
       auto* r = AddRule(e, vfqDaily);
       r->EndType = vreEndDate;
       r->EndDate = D(2013, 4, 30);
     },
     2013, 5, "-"},
    {"a disabled entry gives nothing", [](auto* e) { OnDay(e, 2013, 5, 5), e->Enabled = false; }, 2013, 5, "-"},
    {"all-day entries are marked all day",
     [](auto* e) { SetSpan(e, D(2013, 5, 30), D(2013, 6, 2), true), AddRule(e, vfqNone); }, 2013, 6, "1A 2A"},
    {"hourly marks every day from the start", [](auto* e) { OnDay(e, 2013, 5, 28), AddRule(e, vfqHourly); }, 2013, 5,
     "28S 29S 30S 31S"},
    // N-th weekdays of the month.
    {"second Friday", [](auto* e) { OnDay(e, 2013, 1, 1), Weekday(AddRule(e, vfqMonthly), 2, 5); }, 2013, 5, "10S"},
    {"last Friday", [](auto* e) { OnDay(e, 2013, 1, 1), Weekday(AddRule(e, vfqMonthly), -1, 5); }, 2013, 5, "31S"},
    {"every Friday", [](auto* e) { OnDay(e, 2013, 1, 1), Weekday(AddRule(e, vfqMonthly), 0, 5); }, 2013, 5,
     "3S 10S 17S 24S 31S"},
    {"a fifth Friday where the month has one", [](auto* e) { OnDay(e, 2013, 1, 1), Weekday(AddRule(e, vfqMonthly), 5, 5); },
     2013, 5, "31S"},
    {"no fifth Friday in a month without one",
     [](auto* e) { OnDay(e, 2013, 1, 1), Weekday(AddRule(e, vfqMonthly), 5, 5); }, 2013, 4, "-"},
    {"ByMonthDay and ByWeekDay together are a union",
     [](auto* e) {
       OnDay(e, 2013, 1, 1);
       auto* r = AddRule(e, vfqMonthly);
       r->ByMonthDay()->AddValue(1);
       Weekday(r, -1, 5);
     },
     2013, 5, "1S 31S"},
    // Interval below 1 counts as 1.
    {"daily Interval 0", [](auto* e) { OnDay(e, 2013, 5, 29), AddRule(e, vfqDaily, 0); }, 2013, 5, "29S 30S 31S"},
    {"weekly Interval 0", [](auto* e) { OnDay(e, 2013, 5, 1), AddRule(e, vfqWeekly, 0); }, 2013, 6, "5S 12S 19S 26S"},
    {"monthly Interval 0", [](auto* e) { OnDay(e, 2013, 1, 15), AddRule(e, vfqMonthly, 0); }, 2013, 6, "15S"},
    // Instances limit the starts in date order, whatever month is asked.
    {"daily 3 instances, first month",
     [](auto* e) {
       OnDay(e, 2013, 1, 30);
       auto* r = AddRule(e, vfqDaily);
       r->EndType = vreInstances, r->Instances = 3;
     },
     2013, 1, "30S 31S"},
    {"daily 3 instances, next month",
     [](auto* e) {
       OnDay(e, 2013, 1, 30);
       auto* r = AddRule(e, vfqDaily);
       r->EndType = vreInstances, r->Instances = 3;
     },
     2013, 2, "1S"},
    {"weekly 3 instances on Mon+Fri",
     [](auto* e) {
       OnDay(e, 2013, 4, 1);
       auto* r = AddRule(e, vfqWeekly);
       Weekday(r, 0, 1), Weekday(r, 0, 5);
       r->EndType = vreInstances, r->Instances = 3;
     },
     2013, 4, "1S 5S 8S"},
    {"monthly 2 instances end before March",
     [](auto* e) {
       OnDay(e, 2013, 1, 15);
       auto* r = AddRule(e, vfqMonthly);
       r->EndType = vreInstances, r->Instances = 2;
     },
     2013, 3, "-"},
    {"yearly 2 instances from 29 February reach 2016",
     [](auto* e) {
       OnDay(e, 2012, 2, 29);
       auto* r = AddRule(e, vfqYearly);
       r->EndType = vreInstances, r->Instances = 2;
     },
     2016, 2, "29S"},
    {"yearly 2 instances from 29 February stop before 2020",
     [](auto* e) {
       OnDay(e, 2012, 2, 29);
       auto* r = AddRule(e, vfqYearly);
       r->EndType = vreInstances, r->Instances = 2;
     },
     2020, 2, "-"},
    {"Instances 0 repeats for ever",
     [](auto* e) {
       OnDay(e, 2013, 1, 15);
       auto* r = AddRule(e, vfqMonthly);
       r->EndType = vreInstances;
     },
     2020, 3, "15S"},
    // Wild values that pass a file's CRC.
    {"a start that is no number expands to nothing",
     [](auto* e) { SetSpan(e, Rtl::TDateTime(std::nan("")), D(2013, 5, 1)), AddRule(e, vfqDaily); }, 2013, 5, "-"},
    {"a start beyond the year 9999 expands to nothing",
     [](auto* e) { SetSpan(e, Rtl::TDateTime(1e12), Rtl::TDateTime(1e12)), AddRule(e, vfqDaily); }, 2013, 5, "-"},
    {"a span of thousands of days covers the month",
     [](auto* e) { SetSpan(e, D(2000, 1, 1, 10), D(2030, 1, 1, 9)), AddRule(e, vfqDaily, 1); }, 2013, 2,
     "1FM 2FM 3FM 4FM 5FM 6FM 7FM 8FM 9FM 10FM 11FM 12FM 13FM 14FM 15FM 16FM 17FM 18FM 19FM 20FM 21FM 22FM 23FM "
     "24FM 25FM 26FM 27FM 28FM"},
    {"a long span repeated yearly keeps its middle", [](auto* e) { SetSpan(e, D(2010, 1, 1, 10), D(2012, 1, 1, 9)), AddRule(e, vfqYearly); },
     2013, 2,
     "1M 2M 3M 4M 5M 6M 7M 8M 9M 10M 11M 12M 13M 14M 15M 16M 17M 18M 19M 20M 21M 22M 23M 24M 25M 26M 27M 28M"},
    {"weekday numbers outside 1..7 give nothing", [](auto* e) { OnDay(e, 2013, 1, 1), Weekday(AddRule(e, vfqWeekly), 0, 9); },
     2013, 5, "-"},
    {"the largest Interval ends", [](auto* e) { OnDay(e, 2013, 1, 1), AddRule(e, vfqMonthly, 0xFFFFFFFFu); }, 2013, 5, "-"},
    {"huge Instances with the largest Interval end",
     [](auto* e) {
       OnDay(e, 2013, 1, 1);
       auto* r = AddRule(e, vfqWeekly, 0xFFFFFFFFu);
       r->EndType = vreInstances, r->Instances = std::numeric_limits<int32_t>::max();
     },
     2013, 1, "1S"},
};

class ExpansionTable : public testing::TestWithParam<TExpansionCase> {};

TEST_P(ExpansionTable, MarksTheExpectedDays) {
  const TExpansionCase& c = GetParam();
  Rtl::TOwned<TXVHolidayObject> entry(Rtl::New<TXVHolidayObject>());
  c.Setup(entry.get());
  EXPECT_EQ(Marks(entry.get(), c.Year, c.Month), c.Expected) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(Rules, ExpansionTable, testing::ValuesIn(ExpansionCases));

TEST(Expansion, GivesTheSameMonthWhateverWasAskedBefore) {
  Rtl::TOwned<TXVHolidayObject> entry(Rtl::New<TXVHolidayObject>());
  OnDay(entry.get(), 2013, 1, 1);
  AddRule(entry.get(), vfqDaily, 3);
  const std::string february = Marks(entry.get(), 2013, 2);
  Marks(entry.get(), 2014, 7);
  EXPECT_EQ(Marks(entry.get(), 2013, 2), february);
}

namespace {

// The start days of a single-day entry over Months months from January of Year, in order.
std::vector<int> StartsOver(TXVHolidayObject* Entry, int Year, int Months) {
  std::vector<int> starts;
  for (int i = 0; i < Months; ++i) {
    XVData::ActiveEvents::TXDayMap map;
    const Rtl::TDateTime first = D(Year + i / 12, i % 12 + 1, 1);
    if (!XVData::ActiveEvents::ExpandEventMonth(map, Entry, first)) continue;
    for (int day = 0; day < 31; ++day)
      if (map[size_t(day)]) starts.push_back(int(double(first)) + day);
  }
  return starts;
}

}  // namespace

// A monthly rule counted by instances keeps exactly its first Instances starts, however its
// months hold them (lengths, weekdays, intervals), for rules that began recently and for
// rules that began centuries before the months asked for.
TEST(Expansion, MonthlyInstancesKeepTheFirstStartsOfTheUnlimitedRule) {
  const std::function<void(TXVRecurrenceItem*)> rules[] = {
      [](auto*) {},
      [](auto* r) { r->ByMonthDay()->AddValue(31), r->ByMonthDay()->AddValue(-3); },
      [](auto* r) { Weekday(r, 0, 5), Weekday(r, -1, 1); },
      [](auto* r) { Weekday(r, 5, 6), r->Interval = 7; },
      [](auto* r) { r->ByMonthDay()->AddValue(30), Weekday(r, 2, 3), r->Interval = 5; },
  };
  constexpr int Months = 120;
  for (const int startYear : {2013, 1513})
    for (size_t i = 0; i < std::size(rules); ++i) {
      Rtl::TOwned<TXVHolidayObject> entry(Rtl::New<TXVHolidayObject>());
      OnDay(entry.get(), startYear, 1, 31);
      TXVRecurrenceItem* rule = AddRule(entry.get(), vfqMonthly);
      rules[i](rule);
      const int before = int(StartsOver(entry.get(), startYear, (2013 - startYear) * 12).size());
      const std::vector<int> unlimited = StartsOver(entry.get(), 2013, Months);
      rule->EndType = vreInstances;
      for (const int count : {1, 5, 17, 40}) {
        rule->Instances = before + count;
        const std::vector<int> limited = StartsOver(entry.get(), 2013, Months);
        const std::vector<int> expected(unlimited.begin(), unlimited.begin() + std::min<size_t>(count, unlimited.size()));
        EXPECT_EQ(limited, expected) << "rule " << i << " from " << startYear << ", " << count << " instances";
      }
    }
}

// Counting a rule's instances costs no more for a rule that began ten centuries ago than for
// one that began five centuries ago.
TEST(Expansion, MonthlyInstancesCostNoMoreForAnOlderStart) {
  const auto steps = [](int StartYear) {
    Rtl::TOwned<TXVHolidayObject> entry(Rtl::New<TXVHolidayObject>());
    OnDay(entry.get(), StartYear, 1, 15);
    TXVRecurrenceItem* rule = AddRule(entry.get(), vfqMonthly);
    rule->EndType = vreInstances, rule->Instances = 1000000;
    const int64_t before = XVData::ActiveEvents::MonthlyExpansionSteps();
    EXPECT_EQ(Marks(entry.get(), 2013, 5), "15S");
    return XVData::ActiveEvents::MonthlyExpansionSteps() - before;
  };
  const int64_t recent = steps(1513), old = steps(1013);
  EXPECT_LE(old, recent + 12) << recent << " months looked at, then " << old;
}

TEST(Expansion, LeavesTheMapOfADisabledEntryAlone) {
  Rtl::TOwned<TXVHolidayObject> entry(Rtl::New<TXVHolidayObject>());
  entry->Enabled = false;
  XVData::ActiveEvents::TXDayMap map;
  map.fill(7);
  EXPECT_FALSE(XVData::ActiveEvents::ExpandEventMonth(map, entry.get(), D(2013, 5, 1)));
  EXPECT_EQ(map[0], 7);
}

}  // namespace
