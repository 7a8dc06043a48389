#include "XVActiveCalendarE.h"

#include "CalendarTestSupport.h"
#include "XVData.Classes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace CalendarTest;
using namespace XVData::Classes;
using namespace XVActiveCalendarE;

namespace {

class ActiveCalendar : public CalendarsFixture {
protected:
  TXVHolidayObject* AddHoliday(Rtl::TDateTime Start, Rtl::TDateTime End, bool DateOnly = false,
                               TXVDayColorType Colors = vdcHoliday) {
    auto* holiday = static_cast<TXVHolidayObject*>(fCalendars->Holidays()->NewObject());
    SetSpan(holiday, Start, End, DateOnly);
    holiday->ColorType = Colors;
    return holiday;
  }
  TXVActiveDay* Day(int Year, int Month, int Day) {
    fEngine->PrepareMonth(uint16_t(Year), uint16_t(Month));
    return fEngine->Years()->GetItem(fEngine->IndexOfYear(uint16_t(Year)))->Months(Month)->Days(Day);
  }
  // The entries of a day as "start..end" pairs.
  std::string Shares(TXVActiveDay* Day) {
    std::string text;
    for (int i = 0; i < Day->Events()->Count(); ++i) {
      auto* item = Day->Events()->GetItem(i);
      text += std::to_string(item->StartMinute) + ".." + std::to_string(item->EndMinute) + ' ';
    }
    return text;
  }
};

TEST_F(ActiveCalendar, AskingForFebruaryCreatesTheWholeYear) {
  fEngine->PrepareMonth(2013, 2);
  ASSERT_EQ(fEngine->Years()->Count(), 1);
  TXVActiveYear* year = fEngine->Years()->GetItem(0);
  EXPECT_EQ(year->Year, 2013);
  EXPECT_TRUE(year->Months(2)->Prepared);
  EXPECT_FALSE(year->Months(3)->Prepared);
  EXPECT_EQ(double(year->Months(2)->Days(28)->Date), double(D(2013, 2, 28)));
  for (int day = 29; day <= 31; ++day) EXPECT_EQ(double(year->Months(2)->Days(day)->Date), 0.0);
  EXPECT_EQ(fEngine->IndexOfYear(2013), 0);
}

TEST_F(ActiveCalendar, TurnsDayMapsIntoMinutes) {
  AddHoliday(D(2013, 5, 10), D(2013, 5, 10), true);
  AddHoliday(D(2013, 5, 10, 9, 30), D(2013, 5, 12, 11, 0));
  EXPECT_EQ(Shares(Day(2013, 5, 10)), "-1..-1 570..1441 ");
  EXPECT_EQ(Shares(Day(2013, 5, 11)), "-1..1441 ");
  EXPECT_EQ(Shares(Day(2013, 5, 12)), "-1..660 ");
}

TEST_F(ActiveCalendar, OverlappingRepetitionsGiveOneEntryEach) {
  auto* holiday = AddHoliday(D(2013, 5, 1, 10), D(2013, 5, 3, 11));
  AddRule(holiday, vfqDaily, 1);
  EXPECT_EQ(Day(2013, 5, 5)->Events()->Count(), 3);  // first, middle and last of three occurrences
}

TEST_F(ActiveCalendar, CustomColoursWinOverAPlainHoliday) {
  AddHoliday(D(2013, 5, 10), D(2013, 5, 10), true, vdcHoliday);
  auto* custom = AddHoliday(D(2013, 5, 10), D(2013, 5, 10), true, vdcCustom);
  custom->BgColor = 0x00FF00;
  custom->TextColor = 0x0000FF;
  AddHoliday(D(2013, 5, 11), D(2013, 5, 11), true, vdcHoliday);
  AddHoliday(D(2013, 5, 12), D(2013, 5, 12), true, vdcDay);

  TXVActiveDay* tenth = Day(2013, 5, 10);
  EXPECT_TRUE(tenth->IsHoliday);
  EXPECT_EQ(tenth->BgColor, 0x00FF00);
  EXPECT_EQ(tenth->TextColor, 0x0000FF);
  EXPECT_TRUE(Day(2013, 5, 11)->IsHoliday);
  EXPECT_EQ(Day(2013, 5, 11)->BgColor, clNone);
  EXPECT_FALSE(Day(2013, 5, 12)->IsHoliday);
}

TEST_F(ActiveCalendar, SortsHolidaysFirstAndOthersByStartStably) {
  Rtl::TOwned<TXVEventObject> late(Rtl::New<TXVEventObject>()), early(Rtl::New<TXVEventObject>());
  SetSpan(late.get(), D(2013, 5, 10, 15), D(2013, 5, 10, 16));
  SetSpan(early.get(), D(2013, 5, 10, 8), D(2013, 5, 10, 9));
  Day(2013, 5, 10);
  fEngine->AddEvent(late.get());
  auto* holidayA = AddHoliday(D(2013, 5, 10, 20), D(2013, 5, 10, 21));
  auto* holidayB = AddHoliday(D(2013, 5, 10, 7), D(2013, 5, 10, 8));
  fEngine->AddEvent(holidayA);
  fEngine->AddEvent(early.get());
  fEngine->AddEvent(holidayB);
  TXVActiveDay* day = Day(2013, 5, 10);
  ASSERT_EQ(day->Events()->Count(), 4);
  EXPECT_EQ(day->Events()->GetItem(0)->Event, holidayA);  // holidays keep their order
  EXPECT_EQ(day->Events()->GetItem(1)->Event, holidayB);
  EXPECT_EQ(day->Events()->GetItem(2)->Event, early.get());
  EXPECT_EQ(day->Events()->GetItem(3)->Event, late.get());
  fEngine->RemoveEvent(late.get());
  fEngine->RemoveEvent(early.get());
}

TEST_F(ActiveCalendar, EditsReachOnlyPreparedMonths) {
  Day(2013, 5, 1);
  auto* holiday = AddHoliday(D(2013, 5, 20), D(2013, 5, 20), true);
  AddRule(holiday, vfqMonthly);
  fEngine->AddEvent(holiday);
  EXPECT_EQ(fEngine->Years()->GetItem(0)->Months(5)->Days(20)->Events()->Count(), 1);
  EXPECT_EQ(fEngine->Years()->GetItem(0)->Months(6)->Days(20)->Events()->Count(), 0);  // not prepared yet

  holiday->DTStart()->DDate = holiday->DTEnd()->DDate = D(2013, 5, 21);
  fEngine->RemoveEvent(holiday);
  fEngine->AddEvent(holiday);
  EXPECT_EQ(Day(2013, 5, 20)->Events()->Count(), 0);
  EXPECT_EQ(Day(2013, 5, 21)->Events()->Count(), 1);
  EXPECT_EQ(Day(2013, 6, 21)->Events()->Count(), 1);  // filled when first asked for
}

TEST_F(ActiveCalendar, AttachesAndDetachesJournals) {
  TXVJournalObject* entry = fCalendars->Journals()->GetDatedObject(D(2013, 4, 15));
  ASSERT_TRUE(entry->Changed());
  EXPECT_EQ(Day(2013, 4, 15)->Journal, entry);
  fEngine->ClearJournal(entry);
  EXPECT_EQ(Day(2013, 4, 15)->Journal, nullptr);
  fEngine->SetJournal(entry);
  EXPECT_EQ(Day(2013, 4, 15)->Journal, entry);
}

// The editors clear a journal entry and remove an event after deleting them: the engine
// finds their days by identity and never reads the freed entry.
TEST_F(ActiveCalendar, EntriesDeletedBeforeTheyAreDetachedAreNeverRead) {
  TXVJournalObject* entry = fCalendars->Journals()->GetDatedObject(D(2013, 4, 15));
  ASSERT_TRUE(entry->Changed());
  auto* holiday = AddHoliday(D(2013, 4, 15), D(2013, 4, 15), true);
  ASSERT_EQ(Day(2013, 4, 15)->Journal, entry);
  ASSERT_EQ(Day(2013, 4, 15)->Events()->Count(), 1);
  const int years = fEngine->Years()->Count();

  fCalendars->Journals()->DeleteObject(entry);
  fEngine->ClearJournal(entry);
  fCalendars->Holidays()->DeleteObject(holiday);
  fEngine->RemoveEvent(holiday);
  EXPECT_EQ(Day(2013, 4, 15)->Journal, nullptr);
  EXPECT_EQ(Day(2013, 4, 15)->Events()->Count(), 0);
  EXPECT_EQ(fEngine->Years()->Count(), years);
}

// A journal entry made for a day and never written is dropped (and freed) when the journal
// window closes: no day may show it.
TEST_F(ActiveCalendar, UnwrittenJournalEntriesAreNotShown) {
  TXVJournalObject* kept = fCalendars->Journals()->GetDatedObject(D(2013, 4, 14));
  ASSERT_TRUE(kept->Changed());
  TXVJournalObject* fresh = fCalendars->Journals()->GetDatedObject(D(2013, 4, 15));
  EXPECT_EQ(Day(2013, 4, 15)->Journal, nullptr);
  fEngine->SetJournal(fresh);
  EXPECT_EQ(Day(2013, 4, 15)->Journal, nullptr);
  fCalendars->Journals()->DropNewObjects();
  EXPECT_EQ(fCalendars->Journals()->Items()->Count(), 1);
  EXPECT_EQ(Day(2013, 4, 14)->Journal, kept);
  EXPECT_EQ(Day(2013, 4, 15)->Journal, nullptr);
}

TEST_F(ActiveCalendar, ForgetsCalendarsThatAreFreed) {
  fCalendars.reset();
  EXPECT_EQ(fEngine->Calendars(), nullptr);
  fEngine->PrepareMonth(2013, 1);  // nothing to read, no crash
  EXPECT_TRUE(fEngine->Years()->GetItem(0)->Months(1)->Prepared);
}

}  // namespace
