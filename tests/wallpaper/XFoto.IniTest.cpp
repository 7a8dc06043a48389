#include "Rtl.StringList.h"
#include "XFoto.Ini.h"

#include <gtest/gtest.h>
#include <limits>

using namespace XFoto::Ini;
using XCore::DateTime::TXClockTimeRec;

namespace {

struct TDueCase {
  const char* What;
  TXFotoChangeFrequencies Frequency;
  uint64_t Interval;
  uint16_t Month, Day, DayOfWeek, Hour, Minute, Second;
  uint64_t LastChange;
  bool Due;
  uint64_t Mark;
};

TEST(FotoChangeDue, EveryScheduleDecidesByItsMark) {
  constexpr uint64_t Huge = std::numeric_limits<uint64_t>::max();
  const TDueCase cases[] = {
      {"monthly, new monitor", wfMonthly, 1, 3, 5, 2, 10, 0, 0, 0, true, 3},
      {"monthly, same month", wfMonthly, 1, 3, 20, 2, 10, 0, 0, 3, false, 3},
      {"daily, same day of the next month", wfDaily, 1, 4, 5, 3, 9, 0, 0, 5, false, 5},
      {"daily, the next day", wfDaily, 1, 4, 6, 4, 9, 0, 0, 5, true, 6},
      {"weekly, not the first day", wfWeekly, 1, 4, 7, 2, 9, 0, 0, 1, false, 7},
      {"weekly, first day", wfWeekly, 1, 4, 6, 1, 9, 0, 0, 30, true, 6},
      {"weekly, first day again", wfWeekly, 1, 4, 6, 1, 12, 0, 0, 6, false, 6},
      {"hourly", wfHourly, 1, 4, 6, 1, 13, 0, 0, 12, true, 13},
      {"30 min, midnight after 23:50", wf30min, 1, 4, 6, 1, 0, 0, 0, 1430, true, 0},
      {"30 min, 00:10", wf30min, 1, 4, 6, 1, 0, 10, 0, 0, false, 10},
      {"30 min, 00:30", wf30min, 1, 4, 6, 1, 0, 30, 0, 0, true, 30},
      {"15 min, 14 later", wf15min, 1, 4, 6, 1, 1, 14, 0, 60, false, 74},
      {"10 min, 10 later", wf10min, 1, 4, 6, 1, 1, 10, 0, 60, true, 70},
      {"5 min, 4 later", wf5min, 1, 4, 6, 1, 1, 4, 0, 60, false, 64},
      {"custom 90, second 189", wfCustom, 90, 4, 6, 1, 0, 3, 9, 100, false, 189},
      {"custom 90, second 190", wfCustom, 90, 4, 6, 1, 0, 3, 10, 100, true, 190},
      {"custom 0", wfCustom, 0, 4, 6, 1, 0, 1, 40, 100, true, 100},
      {"custom, interval that overflows the sum", wfCustom, Huge, 4, 6, 1, 23, 59, 59, 100, false, 86399},
      {"custom, after midnight", wfCustom, Huge, 4, 6, 1, 0, 0, 1, 100, true, 1},
  };
  Rtl::TOwned<TXFotoPackIniObject> schedule(Rtl::New<TXFotoPackIniObject>());
  for (const TDueCase& c : cases) {
    SCOPED_TRACE(c.What);
    schedule->Frequency = c.Frequency;
    schedule->Interval = c.Interval;
    TXClockTimeRec now{2026, c.Month, c.Day, c.DayOfWeek, c.Hour, c.Minute, c.Second, 0};
    uint64_t mark = 12345;
    EXPECT_EQ(IsFotoChangeDue(schedule.get(), now, 1, c.LastChange, mark), c.Due);
    EXPECT_EQ(mark, c.Mark);
  }
  schedule->Frequency = TXFotoChangeFrequencies(200);
  uint64_t mark = 7;
  EXPECT_FALSE(IsFotoChangeDue(schedule.get(), TXClockTimeRec{2026, 1, 1, 1, 0, 0, 0, 0}, 1, 0, mark));
}

TEST(FotoPackIniObject, ClearSetsTheNewMonitorValuesAndGroupListsIgnoreCaseAndDuplicates) {
  Rtl::TOwned<TXFotoPackIniObject> ini(Rtl::New<TXFotoPackIniObject>());
  ini->Frequency = wfHourly;
  ini->Interval = 60;
  ini->LastChange = 4;
  ini->ActiveImage = "<data>Pictures/sea.zgp!img01";
  ini->UnCheckedGroups()->Add("b");
  ini->Clear();
  EXPECT_EQ(ini->Frequency, wfDaily);
  EXPECT_EQ(ini->Interval, 1u);
  EXPECT_EQ(ini->LastChange, 0u);
  EXPECT_EQ(ini->ThnSize, XMedia::Types::thnMedium);
  EXPECT_TRUE(ini->ActiveImage.isEmpty());
  EXPECT_EQ(ini->UnCheckedGroups()->Count(), 0);

  Rtl::TOwned<Rtl::TStringList> given(Rtl::New<Rtl::TStringList>());
  for (const char* key : {"Sea", "alps", "SEA", "Birds"}) given->Add(key);
  ini->SetClosedGroups(given.get());
  EXPECT_EQ(ini->ClosedGroups()->CommaText(), "alps,Birds,Sea");
  EXPECT_GE(ini->ClosedGroups()->IndexOf("sea"), 0);
  given->Clear();
  EXPECT_EQ(ini->ClosedGroups()->Count(), 3);
}

}  // namespace
