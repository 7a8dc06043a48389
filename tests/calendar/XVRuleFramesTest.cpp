// The rule and repeat frames on their own: the repeat choices and their frequencies, the
// interval box, and the rules the weekly and monthly frames store and load.
#include "XVEventRepeatFr.h"

#include "CalendarTestSupport.h"
#include "Rtl.CheckLst.h"
#include "Rtl.ComCtrls.h"
#include "Rtl.SystemTime.h"
#include "Rtl.Memos.h"
#include "Rtl.UpDown.h"
#include "Rtl.StdCtrls.h"
#include "XCore.Containers.h"
#include "XVHolidayRepeatFr.h"
#include "XVRHourlyFr.h"
#include "XVRMonthlyFr.h"
#include "XVRWeeklyFr.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace CalendarTest;
using namespace XVData::Classes;

namespace {

// The rule's weekday items as "value:day" in order.
std::string WeekDays(TXVRecurrenceItem* Rule) {
  std::string text;
  for (int i = 0; i < Rule->ByWeekDay()->Count(); ++i) {
    if (!text.empty()) text += ' ';
    text += std::to_string(Rule->ByWeekDay()->GetItem(i)->Value) + ':' + std::to_string(Rule->ByWeekDay()->GetItem(i)->WeekDay);
  }
  return text;
}

std::vector<int> Ticks(Rtl::TCheckListBox* Box) {
  std::vector<int> ticked;
  for (int i = 0; i < Box->Items()->Count(); ++i)
    if (Box->Checked(i)) ticked.push_back(i);
  return ticked;
}

class RuleFrames : public testing::Test {
protected:
  template <class T>
  Rtl::TOwned<T> Make() {
    return Rtl::TOwned<T>(Rtl::New<T>(nullptr));
  }
  TXVRecurrenceItem* NewRule() { return fRules->Add(); }
  Rtl::TOwned<TXVRecurrenceCollection> fRules{Rtl::New<TXVRecurrenceCollection>(nullptr)};
};

constexpr int Friday = 5;

TEST_F(RuleFrames, TheRepeatChoicesMapToFrequenciesAndBack) {
  auto events = Make<XVEventRepeatFr::TXVEventRepeatFre>();
  auto holidays = Make<XVHolidayRepeatFr::TXVHolidayRepeatFre>();
  const struct {
    XVEventRepeatFr::TXVEventRepeatFre* Frame;
    std::vector<TXVFrequency> ByIndex;
  } frames[] = {{events.get(), {vfqNone, vfqHourly, vfqDaily, vfqWeekly, vfqMonthly, vfqYearly}},
                {holidays.get(), {vfqNone, vfqWeekly, vfqMonthly, vfqYearly}}};
  for (const auto& f : frames) {
    SCOPED_TRACE(f.Frame->ClassName().toStdString());
    ASSERT_EQ(f.Frame->RepeatBox()->Items()->Count(), int(f.ByIndex.size()));
    for (size_t i = 0; i < f.ByIndex.size(); ++i) {
      f.Frame->RepeatBox()->SetItemIndex(int(i));
      EXPECT_EQ(f.Frame->GetFrequency(), f.ByIndex[i]) << i;
    }
    f.Frame->RepeatBox()->SetItemIndex(-1);
    EXPECT_EQ(f.Frame->GetFrequency(), vfqNone);
    for (TXVFrequency frequency : {vfqSecondly, vfqMinutely, vfqHourly, vfqDaily, vfqWeekly, vfqMonthly, vfqYearly, vfqNone}) {
      f.Frame->SetFrequency(frequency);
      const auto offered = std::find(f.ByIndex.begin(), f.ByIndex.end(), frequency);
      const int expected = offered == f.ByIndex.end() ? -1 : int(offered - f.ByIndex.begin());
      EXPECT_EQ(f.Frame->RepeatBox()->ItemIndex(), expected) << int(frequency);
    }
  }
}

TEST_F(RuleFrames, TheIntervalIsTheTypedNumberOrTheUpDownsPosition) {
  auto frame = Make<XVRHourlyFr::TXVRHourlyFre>();
  const struct {
    const char* Typed;
    uint32_t Stored;
  } cases[] = {{"3", 3}, {" 12 ", 12}, {"1500", 1500}, {"abc", 7}, {"", 7}, {"0", 1}, {"-2", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    frame->IntervalUpDown()->SetPosition(7);
    frame->IntervalEdit()->SetText(QString::fromLatin1(c.Typed));
    TXVRecurrenceItem* rule = NewRule();
    frame->Store(rule);
    EXPECT_EQ(rule->Interval, c.Stored);
  }
}

TEST_F(RuleFrames, StoringEmptiesEveryListAndKeepsTheCount) {
  auto frame = Make<XVRWeeklyFr::TXVRWeeklyFre>();
  TXVRecurrenceItem* rule = NewRule();
  rule->Instances = 7;
  rule->EndType = vreInstances;
  rule->ByMonth()->AddValue(3);
  rule->ByHour()->AddValue(5);
  rule->ByPosition()->AddValue(1);
  rule->ByMonthDay()->AddValue(-1);
  rule->ByWeekDay()->AddWeekDay(1, 1);
  frame->Load(NewRule());
  frame->Store(rule);
  for (XCore::Containers::TXIntegerCollection* list :
       {rule->ByMonth(), rule->ByWeek(), rule->ByYearDay(), rule->ByMonthDay(), rule->ByDay(), rule->ByHour(),
        rule->ByMin(), rule->BySec(), rule->ByPosition()})
    EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(rule->ByWeekDay()->Count(), 0) << "a weekly rule without ticks repeats on the start's weekday";
  EXPECT_EQ(rule->Instances, 7);
  EXPECT_EQ(rule->EndType, vreInstances);
}

TEST_F(RuleFrames, TheMonthlyFrameStoresPositionsWithWeekdays) {
  auto frame = Make<XVRMonthlyFr::TXVRMonthlyFre>();
  const struct {
    std::vector<int> Positions;  // list rows: 0 First ... 3 Fourth, 4 Last
    std::vector<int> Days;       // list rows: 0 Monday ... 6 Sunday
    bool LastDay;
    const char* WeekDays;
    int MonthDays;
  } cases[] = {
      {{1, 4}, {Friday - 1}, false, "2:5 -1:5", 0},
      {{}, {Friday - 1}, false, "0:5", 0},
      {{0}, {0, Friday - 1}, false, "1:1 1:5", 0},
      {{0}, {}, true, "", 1},
      {{}, {}, false, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.WeekDays);
    frame->Load(NewRule());
    for (int row : c.Positions) frame->PosBox()->SetChecked(row, true);
    for (int row : c.Days) frame->DaysBox()->SetChecked(row, true);
    frame->LastDayChk()->SetChecked(c.LastDay);
    TXVRecurrenceItem* rule = NewRule();
    frame->Store(rule);
    EXPECT_EQ(WeekDays(rule), c.WeekDays);
    ASSERT_EQ(rule->ByMonthDay()->Count(), c.MonthDays);
    if (c.MonthDays) {
      EXPECT_EQ(rule->ByMonthDay()->GetItem(0)->Value(), -1);
    }
  }
}

TEST_F(RuleFrames, AMonthlyRuleLoadsAndStoresAgainUnchanged) {
  auto frame = Make<XVRMonthlyFr::TXVRMonthlyFre>();
  TXVRecurrenceItem* rule = NewRule();
  rule->Interval = 2;
  rule->ByWeekDay()->AddWeekDay(2, Friday);
  frame->Load(rule);
  EXPECT_EQ(Ticks(frame->PosBox()), std::vector<int>{1});
  EXPECT_EQ(Ticks(frame->DaysBox()), std::vector<int>{Friday - 1});
  EXPECT_FALSE(frame->LastDayChk()->Checked());
  EXPECT_EQ(frame->IntervalEdit()->Text(), QStringLiteral("2"));
  TXVRecurrenceItem* again = NewRule();
  frame->Store(again);
  EXPECT_EQ(WeekDays(again), "2:5");
  EXPECT_EQ(again->Interval, 2u);
}

TEST_F(RuleFrames, TheWeeklyFrameTicksTheRulesWeekdays) {
  auto frame = Make<XVRWeeklyFr::TXVRWeeklyFre>();
  TXVRecurrenceItem* rule = NewRule();
  rule->ByWeekDay()->AddWeekDay(0, 1);
  rule->ByWeekDay()->AddWeekDay(0, 7);
  frame->Load(rule);
  EXPECT_EQ(Ticks(frame->DaysBox()), (std::vector<int>{0, 6}));
  TXVRecurrenceItem* again = NewRule();
  frame->Store(again);
  EXPECT_EQ(WeekDays(again), "0:1 0:7");
}

}  // namespace

TEST_F(RuleFrames, TheUntilDateShowsWholeWithTheLongestMonthName) {
  auto events = Make<XVEventRepeatFr::TXVEventRepeatFre>();
  auto holidays = Make<XVHolidayRepeatFr::TXVHolidayRepeatFre>();
  for (XVEventRepeatFr::TXVEventRepeatFre* frame :
       {events.get(), static_cast<XVEventRepeatFr::TXVEventRepeatFre*>(holidays.get())}) {
    SCOPED_TRACE(frame->ClassName().toStdString());
    Rtl::TDateTimePicker* picker = frame->UntilDatePicker();
    Rtl::TDateTime date;
    ASSERT_TRUE(Rtl::TryEncodeDate(2026, 9, 30, date));
    picker->SetDateTime(date);
    EXPECT_GE(picker->Width(), picker->Widget()->sizeHint().width()) << "30 September 2026 and the calendar button";
    EXPECT_LE(picker->Left() + picker->Width(), frame->Width());
    // A picture for a person to look at, in calendar-shots/.
    QDir().mkpath(QStringLiteral("calendar-shots"));
    frame->Widget()->grab().save(QStringLiteral("calendar-shots/%1.png").arg(frame->ClassName()));
  }
}
