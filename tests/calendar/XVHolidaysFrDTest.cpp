// The holidays dialog shown offscreen: the sorted list, a new holiday, the start and end,
// the day colours and the repeat rule written through the gear, and a picture of the
// dialog with its geometry checked.
#include "XVHolidaysFrD.h"

#include "EditorTestSupport.h"
#include "../support/ComboChoices.h"
#include "Rtl.ComCtrls.h"
#include "Rtl.StdCtrls.h"
#include "Rtl.SystemTime.h"
#include "XCore.Containers.h"
#include "XCore.DateTime.h"
#include "XMedia.Colors.Containers.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.VCL.Colors.h"
#include "XVEventStartFr.h"
#include "XVEventSummaryFr.h"
#include "XVHolidayDetailsFr.h"
#include "XVHolidayFrD.h"
#include "XVHolidayRepeatFr.h"
#include "XVHolidayStartFr.h"
#include "XMorel.VCL.Lists.h"
#include "Rtl.Memos.h"
#include "XVRHourlyFr.h"
#include "XVRWeeklyFr.h"
#include "Rtl.CheckLst.h"
#include "XVTreeFrD.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <vector>

using namespace CalendarTest;
using namespace XVHolidaysFrD;
using XCore::DateTime::SameDay;

namespace {

class HolidaysDialog : public testing::Test {
protected:
  void SetUp() override {
    fDialog.reset(Rtl::New<TXVHolidaysDialog>(nullptr));
    fColors.reset(Rtl::New<TColorDialogDouble>(nullptr));
    Gear()->SetEngine(fHome.Engine());
    Gear()->SetDoubleColorDlg(fColors.get());
    Gear()->Colors()->SetColor(XMedia::Colors::Containers::ccHolidayBgColor, 0x0000FF);
    Gear()->Colors()->SetColor(XMedia::Colors::Containers::ccDayColor, 0x00FF00);
    Gear()->Colors()->SetColor(XMedia::Colors::Containers::ccBgColor, 0xFFFFFF);
    Gear()->Colors()->SetColor(XMedia::Colors::Containers::ccHolidayColor, 0x000080);
  }
  void TearDown() override {
    if (fDialog->IsVisible()) fDialog->Close(2);
    fDialog.reset();
  }
  XVDataD::TXVTreeGear* Gear() const { return fDialog->DataGear(); }
  TXVHolidaysFre* Show() {
    EXPECT_TRUE(fDialog->Show());
    return dynamic_cast<TXVHolidaysFre*>(fDialog->ContentFrame());
  }
  void Select(TXVHolidaysFre* Frame, TXVHolidayObject* Holiday) {
    Frame->TreeFrame()->View()->SetSelected(XMorel::VCL::Lists::FindTreeNodeByData(Frame->TreeFrame()->View(), Holiday));
  }
  // What the file holds now.
  Rtl::TOwned<TXVHolidayObject> Reread(TXVHolidayObject* Holiday) {
    Rtl::TOwned<TXVHolidayObject> copy(Rtl::New<TXVHolidayObject>());
    EXPECT_TRUE(copy->Load(Holiday->FileName()));
    return copy;
  }

  // The selected holiday renamed in the dialog and committed, as its file holds it then.
  Rtl::TOwned<TXVHolidayObject> RenamedAndReread(TXVHolidaysFre* Frame, TXVHolidayObject* Holiday) {
    Frame->HolidayFrame()->SummaryFrame()->SummaryMemo()->SetText(QStringLiteral("renamed"));
    Frame->HolidayFrame()->SummaryFrame()->SummaryMemoChange(nullptr);
    Gear()->CommitCurrent();
    Rtl::TOwned<TXVHolidayObject> stored = Reread(Holiday);
    EXPECT_EQ(stored->Summary, QStringLiteral("renamed"));
    return stored;
  }

  TCalendarHome fHome;
  Rtl::TOwned<TXVHolidaysDialog> fDialog;
  Rtl::TOwned<TColorDialogDouble> fColors;
};

TEST_F(HolidaysDialog, ListsTheHolidaysEarliestFirstWithNoneSelected) {
  TXVHolidayObject* late = fHome.SavedHoliday(D(2024, 12, 24), QStringLiteral("late"));
  TXVHolidayObject* early = fHome.SavedHoliday(D(2024, 1, 6), QStringLiteral("early"));
  TXVHolidaysFre* frame = Show();
  ASSERT_NE(frame, nullptr);
  Rtl::TCustomTreeView* view = frame->TreeFrame()->View();
  ASSERT_EQ(view->NodeCount(), 2);
  EXPECT_EQ(view->Nodes(0)->Data(), early);
  EXPECT_EQ(view->Nodes(1)->Data(), late);
  EXPECT_EQ(view->Selected(), nullptr);
  EXPECT_FALSE(frame->HolidayFrame()->SummaryFrame()->Enabled());
}

TEST_F(HolidaysDialog, WithoutAHolidayTheDatesShowToday) {
  TXVHolidaysFre* frame = Show();
  ASSERT_NE(frame, nullptr);
  XVHolidayStartFr::TXVHolidayStartFre* start = frame->HolidayFrame()->StartFrame();
  for (Rtl::TDateTimePicker* picker : {start->StartDatePicker(), start->EndDatePicker()})
    EXPECT_TRUE(SameDay(picker->DateTime(), Rtl::Now())) << double(picker->DateTime());
}

TEST_F(HolidaysDialog, ANewHolidayIsAllDayTodayWithTheDefaultTitleAndNoTimes) {
  TXVHolidaysFre* frame = Show();
  ASSERT_NE(frame, nullptr);
  frame->NewBtnClick(nullptr);
  auto* holiday = dynamic_cast<TXVHolidayObject*>(Gear()->CurrentEvent());
  ASSERT_NE(holiday, nullptr);
  EXPECT_TRUE(holiday->DTStart()->DateOnly);
  EXPECT_TRUE(SameDay(holiday->DTStart()->DDate, Rtl::Now()));
  EXPECT_FALSE(holiday->Summary.isEmpty());
  XVHolidayStartFr::TXVHolidayStartFre* start = frame->HolidayFrame()->StartFrame();
  EXPECT_FALSE(start->ShowTime());
  EXPECT_FALSE(start->StartTimePicker()->Visible());
  EXPECT_FALSE(start->TimeChk()->Visible());
  EXPECT_TRUE(start->EndChk()->Visible());
  EXPECT_EQ(frame->HolidayFrame()->SummaryFrame()->SummaryMemo()->Text(), holiday->Summary);
}

TEST_F(HolidaysDialog, AnEndBeforeTheStartIsMovedToTheStartsDayAndAnUntickedEndEqualsTheStart) {
  TXVHolidayObject* holiday = fHome.SavedHoliday(D(2024, 6, 10), QStringLiteral("span"));
  // Timed: the end keeps its time of day, which an all-day holiday's End does not count.
  SetSpan(holiday, D(2024, 6, 10), D(2024, 6, 5, 12), false);
  holiday->Changed();
  TXVHolidaysFre* frame = Show();
  Select(frame, holiday);
  XVHolidayStartFr::TXVHolidayStartFre* start = frame->HolidayFrame()->StartFrame();
  EXPECT_DOUBLE_EQ(double(start->EndDatePicker()->DateTime()), double(D(2024, 6, 10, 12)));
  EXPECT_TRUE(start->EndChk()->Checked());
  EXPECT_TRUE(start->EndDatePicker()->Enabled());

  start->EndChk()->SetChecked(false);
  EXPECT_FALSE(start->EndDatePicker()->Enabled());
  Gear()->CommitCurrent();
  EXPECT_DOUBLE_EQ(double(holiday->DTEnd()->DDate), double(holiday->DTStart()->DDate));
  EXPECT_DOUBLE_EQ(double(Reread(holiday)->DTEnd()->DDate), double(D(2024, 6, 10)));
}

// A new holiday's start and end are two readings of the clock: an all-day holiday's End is
// ticked only by another day, a timed one's by another moment.
TEST_F(HolidaysDialog, EndIsTickedWhenTheHolidayEndsOnAnotherDayOrAtAnotherTime) {
  // A millisecond later.
  const auto later = [](Rtl::TDateTime Value) { return Rtl::TDateTime(double(Value) + 1.0 / 86400000); };
  const struct {
    const char* Case;
    Rtl::TDateTime Start, End;
    bool DateOnly, Ticked;
  } cases[] = {
      {"all day, a millisecond apart", later(D(2024, 6, 10, 22, 30)), D(2024, 6, 10, 22, 30), true, false},
      {"all day, another time of the day", D(2024, 6, 10, 9), D(2024, 6, 10, 17), true, false},
      {"all day, the next day", D(2024, 6, 10), D(2024, 6, 11), true, true},
      {"timed, a millisecond apart", D(2024, 6, 10, 12), later(D(2024, 6, 10, 12)), false, true},
      {"timed, at the same moment", D(2024, 6, 10, 12), D(2024, 6, 10, 12), false, false},
  };
  for (const auto& c : cases) {
    TXVHolidayObject* holiday = fHome.SavedHoliday(D(2024, 6, 10), QString::fromLatin1(c.Case));
    SetSpan(holiday, c.Start, c.End, c.DateOnly);
    holiday->Changed();
  }
  TXVHolidaysFre* frame = Show();
  XVHolidayStartFr::TXVHolidayStartFre* start = frame->HolidayFrame()->StartFrame();
  Rtl::TCustomTreeView* view = frame->TreeFrame()->View();
  for (const auto& c : cases)
    for (int i = 0; i < view->NodeCount(); ++i)
      if (auto* holiday = static_cast<TXVHolidayObject*>(view->Nodes(i)->Data()); holiday->Summary == c.Case) {
        Select(frame, holiday);
        EXPECT_EQ(start->EndChk()->Checked(), c.Ticked) << c.Case;
        EXPECT_EQ(start->EndDatePicker()->Enabled(), c.Ticked) << c.Case;
      }
}

TEST_F(HolidaysDialog, AnUntickedEndFollowsTheStartThereAndBack) {
  TXVHolidayObject* holiday = fHome.SavedHoliday(D(2024, 3, 1), QStringLiteral("moved"));
  TXVHolidaysFre* frame = Show();
  Select(frame, holiday);
  XVHolidayStartFr::TXVHolidayStartFre* start = frame->HolidayFrame()->StartFrame();
  ASSERT_FALSE(start->EndChk()->Checked());
  // As the user picks the days: forward ten months, then back.
  for (QDate day : {QDate(2025, 1, 1), QDate(2024, 3, 5)})
    static_cast<QDateTimeEdit*>(start->StartDatePicker()->Widget())->setDate(day);
  EXPECT_TRUE(SameDay(start->EndDatePicker()->DateTime(), D(2024, 3, 5)));
  start->EndChk()->SetChecked(true);
  Gear()->CommitCurrent();
  Rtl::TOwned<TXVHolidayObject> stored = Reread(holiday);
  EXPECT_TRUE(SameDay(stored->DTStart()->DDate, D(2024, 3, 5)));
  EXPECT_TRUE(SameDay(stored->DTEnd()->DDate, D(2024, 3, 5))) << "a one-day holiday, not one of ten months";
}

// A single click in a date field puts the caret in a part of the date (day, month, year)
// that typing then replaces, as a double click does: "31" typed after a click on "18" of
// 18 December 2026 makes the 31st.
TEST_F(HolidaysDialog, TypingAfterAClickInADateReplacesThePartClicked) {
  const struct {
    const char* Clicked;  // the text of the part clicked, its first character
    const char* Typed;
    QDate Date;
  } cases[] = {{"18", "31", QDate(2026, 12, 31)}, {"2026", "2030", QDate(2030, 12, 18)}};
  TXVHolidayObject* holiday = fHome.SavedHoliday(D(2026, 12, 18), QStringLiteral("clicked"));
  TXVHolidaysFre* frame = Show();
  Select(frame, holiday);
  auto* edit = static_cast<QDateTimeEdit*>(frame->HolidayFrame()->StartFrame()->StartDatePicker()->Widget());
  auto* line = edit->findChild<QLineEdit*>();
  ASSERT_NE(line, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Clicked);
    edit->setDate(QDate(2026, 12, 18));
    const int character = int(line->text().indexOf(QString::fromLatin1(c.Clicked))) + 1;
    ASSERT_GT(character, 0) << line->text().toStdString();
    int x = 0;
    while (x < line->width() && line->cursorPositionAt(QPoint(x, line->height() / 2)) < character) ++x;
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(x, line->height() / 2));
    QTest::keyClicks(edit, QString::fromLatin1(c.Typed));
    EXPECT_EQ(edit->date(), c.Date) << line->text().toStdString();
  }
}

TEST_F(HolidaysDialog, CustomColoursOfAnUnsetHolidayStartFromTheHolidayBackgroundAndTheDayText) {
  TXVHolidayObject* holiday = fHome.SavedHoliday(D(2024, 3, 1), QStringLiteral("colours"));
  holiday->ColorType = vdcHoliday;
  holiday->Changed();
  ASSERT_EQ(holiday->BgColor, clNone);
  TXVHolidaysFre* frame = Show();
  Select(frame, holiday);
  XVHolidayDetailsFr::TXVHolidayDetailsFre* details = frame->HolidayFrame()->DetailsFrame();
  EXPECT_EQ(details->ColorBox()->ItemIndex(), int(vdcHoliday));
  EXPECT_EQ(details->ColorBevel()->BgColor(), 0x0000FF);

  details->ColorBox()->SetItemIndex(vdcCustom);
  details->ColorBoxChange(details->ColorBox());
  EXPECT_EQ(holiday->BgColor, 0x0000FF);
  EXPECT_EQ(holiday->TextColor, 0x00FF00);
  EXPECT_EQ(details->ColorBevel()->BgColor(), 0x0000FF);
  EXPECT_EQ(details->ColorBevel()->Color(), 0x00FF00);

  details->ColorBox()->SetItemIndex(vdcDay);
  details->ColorBoxChange(details->ColorBox());
  EXPECT_EQ(details->ColorBevel()->BgColor(), 0xFFFFFF);
  EXPECT_EQ(details->ColorBevel()->Color(), 0x00FF00);
}

TEST_F(HolidaysDialog, ColoursChosenInTheCellAreTheHolidaysOwn) {
  TXVHolidayObject* holiday = fHome.SavedHoliday(D(2024, 3, 1), QStringLiteral("chosen"));
  holiday->ColorType = vdcHoliday;
  holiday->Changed();
  TXVHolidaysFre* frame = Show();
  Select(frame, holiday);
  XVHolidayDetailsFr::TXVHolidayDetailsFre* details = frame->HolidayFrame()->DetailsFrame();
  fColors->Answer = 0x112233;   // text
  fColors->Answer2 = 0x445566;  // background
  details->ColorBevelClick(nullptr);
  EXPECT_EQ(fColors->Shown, 0x000080) << "the dialog starts with the cell's text colour";
  EXPECT_EQ(fColors->Shown2, 0x0000FF);
  EXPECT_EQ(details->ColorBox()->ItemIndex(), int(vdcCustom));
  Gear()->CommitCurrent();
  Rtl::TOwned<TXVHolidayObject> stored = Reread(holiday);
  EXPECT_EQ(stored->ColorType, vdcCustom);
  EXPECT_EQ(stored->TextColor, 0x112233);
  EXPECT_EQ(stored->BgColor, 0x445566);
}

// A choice made in the holiday's boxes, with the mouse, the arrow keys or typed, is what the
// box reads and what the holiday's file then holds: the category as its text, the colour
// kind as its entry, the repeat as its entry's frequency. A category typed need be no entry.
TEST_F(HolidaysDialog, ACategoryColourKindOrRepeatPickedOrTypedIsStored) {
  using namespace ComboChoices;
  enum TBox { Category, ColourKind, Repeat };
  const struct {
    const char* Name;
    TBox Box;
    TWay Way;
    int Row;  // the entry chosen; for a category typed, none
  } cases[] = {{"category picked with the mouse", Category, Mouse, 1},
               {"category by arrow keys", Category, ArrowKeys, 1},
               {"category typed", Category, Typing, -1},
               {"colour kind picked with the mouse", ColourKind, Mouse, 1},
               {"colour kind by arrow keys", ColourKind, ArrowKeys, 2},
               {"colour kind typed", ColourKind, Typing, 1},
               {"repeat picked with the mouse", Repeat, Mouse, 1},
               {"repeat by arrow keys", Repeat, ArrowKeys, 2},
               {"repeat typed", Repeat, Typing, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TXVHolidayObject* holiday = fHome.SavedHoliday(D(2024, 3, 1), QString::fromLatin1(c.Name));
    holiday->ColorType = vdcDay;
    holiday->Changed();
    TXVHolidaysFre* frame = Show();
    Select(frame, holiday);
    XVHolidayDetailsFr::TXVHolidayDetailsFre* details = frame->HolidayFrame()->DetailsFrame();
    XVHolidayRepeatFr::TXVHolidayRepeatFre* repeat = frame->HolidayFrame()->RepeatFrame();
    Rtl::TCustomComboBox* combo =
        c.Box == Category ? details->CategoryBox() : c.Box == ColourKind ? details->ColorBox() : repeat->RepeatBox();
    ASSERT_GE(combo->Items()->Count(), 2);
    // The entry of the box that the holiday's file holds; -1 for none.
    const auto stored = [&]() -> int {
      Gear()->CommitCurrent();
      Rtl::TOwned<TXVHolidayObject> kept = Reread(holiday);
      if (c.Box == Category) return combo->Items()->IndexOf(kept->Category);
      if (c.Box == ColourKind) return int(kept->ColorType);
      const TXVFrequency frequency = kept->RRule()->Count() > 0 ? kept->RRule()->GetItem(0)->Frequency : vfqNone;
      return frequency == repeat->GetFrequency() ? combo->ItemIndex() : -1;
    };
    if (c.Row >= 0) {
      MakeAndCheck({combo, c.Way, c.Row, stored});
    } else {
      QTest::keyClicks(combo->Widget(), QStringLiteral("Mine"));
      EXPECT_EQ(combo->Text(), QStringLiteral("Mine"));
      EXPECT_EQ(combo->ItemIndex(), -1);
      Gear()->CommitCurrent();
      EXPECT_EQ(Reread(holiday)->Category, QStringLiteral("Mine"));
    }
    fDialog->Close(2);
  }
}

// A weekly rule without weekdays repeats on the start's weekday: the weekly frame shows that
// day ticked, and storing it untouched keeps the rule without weekdays.
TEST_F(HolidaysDialog, AWeeklyRepeatShowsTheStartsWeekdayAndIsStoredWithoutWeekdays) {
  TXVHolidayObject* holiday = fHome.SavedHoliday(D(2024, 3, 1), QStringLiteral("weekly"));
  TXVHolidaysFre* frame = Show();
  Select(frame, holiday);
  XVHolidayRepeatFr::TXVHolidayRepeatFre* repeat = frame->HolidayFrame()->RepeatFrame();
  EXPECT_EQ(repeat->GetFrequency(), vfqNone);
  EXPECT_FALSE(repeat->UntilChk()->Visible());
  repeat->RepeatBox()->SetItemIndex(1);
  repeat->RepeatBoxChange(repeat->RepeatBox());
  EXPECT_TRUE(repeat->RuleFrame(vfqWeekly)->Visible());
  EXPECT_TRUE(repeat->UntilChk()->Visible());
  auto* weekly = dynamic_cast<XVRWeeklyFr::TXVRWeeklyFre*>(repeat->RuleFrame(vfqWeekly));
  ASSERT_NE(weekly, nullptr);
  for (int day = 0; day < 7; ++day) EXPECT_EQ(weekly->DaysBox()->Checked(day), day == 4) << "a Friday start, day " << day;
  Gear()->CommitCurrent();
  Rtl::TOwned<TXVHolidayObject> stored = Reread(holiday);
  ASSERT_EQ(stored->RRule()->Count(), 1);
  EXPECT_EQ(stored->RRule()->GetItem(0)->Frequency, vfqWeekly);
  EXPECT_EQ(stored->RRule()->GetItem(0)->ByWeekDay()->Count(), 0);
  EXPECT_EQ(stored->RRule()->GetItem(0)->Interval, 1u);
  EXPECT_EQ(stored->RRule()->GetItem(0)->EndType, vreForever);
}

// A holiday whose repeat was set back to none holds a rule without a frequency: it opens
// showing no repeat, and renaming it keeps that rule as it is.
TEST_F(HolidaysDialog, ARepeatSetBackToNoneOpensAsNoneAndIsKeptAsItIs) {
  TXVHolidayObject* holiday = fHome.SavedHoliday(D(2024, 3, 1), QStringLiteral("once"));
  TXVRecurrenceItem* rule = AddRule(holiday, vfqNone, 1);
  rule->EndType = vreEndDate;
  rule->EndDate = D(2024, 5, 1);
  ASSERT_TRUE(holiday->Changed());
  TXVHolidaysFre* frame = Show();
  XVHolidayRepeatFr::TXVHolidayRepeatFre* repeat = frame->HolidayFrame()->RepeatFrame();
  Select(frame, holiday);
  EXPECT_EQ(repeat->GetFrequency(), vfqNone);
  EXPECT_FALSE(repeat->UntilChk()->Visible());
  Rtl::TOwned<TXVHolidayObject> stored = RenamedAndReread(frame, holiday);
  ASSERT_EQ(stored->RRule()->Count(), 1);
  EXPECT_EQ(stored->RRule()->GetItem(0)->Frequency, vfqNone);
  EXPECT_EQ(stored->RRule()->GetItem(0)->EndType, vreEndDate);
  EXPECT_DOUBLE_EQ(double(stored->RRule()->GetItem(0)->EndDate), double(D(2024, 5, 1)));
}

// A daily or hourly holiday (made by another editor or an older version) has no choice
// in the holiday dialog: it shows none, and renaming the holiday keeps its rule.
TEST_F(HolidaysDialog, ARuleTheDialogCannotShowIsKeptAsItIs) {
  std::vector<TXVHolidayObject*> holidays;
  for (TXVFrequency frequency : {vfqDaily, vfqHourly}) {
    TXVHolidayObject* holiday = fHome.SavedHoliday(D(2024, 3, 1 + int(holidays.size())), QStringLiteral("often"));
    TXVRecurrenceItem* rule = AddRule(holiday, frequency, 3);
    rule->EndType = vreEndDate;
    rule->EndDate = D(2024, 5, 1);
    ASSERT_TRUE(holiday->Changed());
    holidays.push_back(holiday);
  }
  TXVHolidaysFre* frame = Show();
  XVHolidayRepeatFr::TXVHolidayRepeatFre* repeat = frame->HolidayFrame()->RepeatFrame();
  for (TXVHolidayObject* holiday : holidays) {
    const TXVFrequency frequency = holiday->RRule()->GetItem(0)->Frequency;
    SCOPED_TRACE(int(frequency));
    Select(frame, holiday);
    EXPECT_EQ(repeat->RepeatBox()->ItemIndex(), -1);
    EXPECT_FALSE(repeat->UntilChk()->Visible());
    if (frequency == vfqDaily) {
      QCoreApplication::processEvents();
      EXPECT_FALSE(SaveScreenshot(fDialog->Form(), QStringLiteral("holidays-dialog-daily")).isEmpty());
    }

    Rtl::TOwned<TXVHolidayObject> stored = RenamedAndReread(frame, holiday);
    ASSERT_EQ(stored->RRule()->Count(), 1);
    EXPECT_EQ(stored->RRule()->GetItem(0)->Frequency, frequency);
    EXPECT_EQ(stored->RRule()->GetItem(0)->Interval, 3u);
    EXPECT_EQ(stored->RRule()->GetItem(0)->EndType, vreEndDate);
    EXPECT_DOUBLE_EQ(double(stored->RRule()->GetItem(0)->EndDate), double(D(2024, 5, 1)));
  }
  // Choosing a repeat the dialog offers replaces the rule as before.
  repeat->RepeatBox()->SetItemIndex(1);
  repeat->RepeatBoxChange(repeat->RepeatBox());
  Gear()->CommitCurrent();
  EXPECT_EQ(Reread(holidays.back())->RRule()->GetItem(0)->Frequency, vfqWeekly);
}

namespace {

// Every field of a rule, as text.
std::string RuleText(const TXVRecurrenceItem* Rule) {
  QStringList parts{QStringLiteral("freq=%1 interval=%2 end=%3 until=%4 instances=%5 wkst=%6")
                        .arg(int(Rule->Frequency))
                        .arg(Rule->Interval)
                        .arg(int(Rule->EndType))
                        .arg(double(Rule->EndDate))
                        .arg(Rule->Instances)
                        .arg(Rule->FirstDayOfWeek)};
  QStringList days;
  for (int i = 0; i < Rule->ByWeekDay()->Count(); ++i)
    days << QStringLiteral("%1:%2").arg(Rule->ByWeekDay()->GetItem(i)->Value).arg(Rule->ByWeekDay()->GetItem(i)->WeekDay);
  parts << QStringLiteral("weekdays=") + days.join(u',');
  const std::pair<const char*, XCore::Containers::TXIntegerCollection*> lists[] = {
      {"month", Rule->ByMonth()}, {"week", Rule->ByWeek()}, {"yearday", Rule->ByYearDay()},
      {"monthday", Rule->ByMonthDay()}, {"day", Rule->ByDay()}, {"hour", Rule->ByHour()},
      {"minute", Rule->ByMin()}, {"second", Rule->BySec()}, {"position", Rule->ByPosition()}};
  for (const auto& [name, list] : lists) {
    QStringList values;
    for (int i = 0; i < list->Count(); ++i) values << QString::number(list->GetItem(i)->Value());
    parts << QString::fromLatin1(name) + u'=' + values.join(u',');
  }
  return parts.join(u' ').toStdString();
}

}  // namespace

// A rule the dialog shows only in part (every 4 years; the last weekday of the month; the
// 15th of the month) keeps what the dialog does not show when the holiday is renamed, and a
// yearly rule keeps its interval when its end is changed.
TEST_F(HolidaysDialog, ARuleShownInPartKeepsWhatTheDialogDoesNotShow) {
  const struct {
    const char* What;
    TXVFrequency Frequency;
    uint32_t Interval;
    std::function<void(TXVRecurrenceItem*)> Shape;
  } cases[] = {
      {"every 4 years", vfqYearly, 4, [](TXVRecurrenceItem*) {}},
      {"the last weekday of the month", vfqMonthly, 1,
       [](TXVRecurrenceItem* Rule) {
         for (uint16_t day = 1; day <= 5; ++day) Rule->ByWeekDay()->AddWeekDay(0, day);
         Rule->ByPosition()->AddValue(-1);
       }},
      {"the 15th of every second month", vfqMonthly, 2, [](TXVRecurrenceItem* Rule) { Rule->ByMonthDay()->AddValue(15); }},
  };
  std::vector<std::pair<TXVHolidayObject*, std::string>> holidays;
  for (const auto& c : cases) {
    TXVHolidayObject* holiday = fHome.SavedHoliday(D(2024, 3, 1 + int(holidays.size())), QString::fromLatin1(c.What));
    c.Shape(AddRule(holiday, c.Frequency, c.Interval));
    ASSERT_TRUE(holiday->Changed());
    holidays.emplace_back(holiday, RuleText(Reread(holiday)->RRule()->GetItem(0)));
  }
  TXVHolidaysFre* frame = Show();
  for (const auto& [holiday, rule] : holidays) {
    SCOPED_TRACE(holiday->Summary.toStdString());
    Select(frame, holiday);
    Rtl::TOwned<TXVHolidayObject> stored = RenamedAndReread(frame, holiday);
    ASSERT_EQ(stored->RRule()->Count(), 1);
    EXPECT_EQ(RuleText(stored->RRule()->GetItem(0)), rule);
  }
  XVHolidayRepeatFr::TXVHolidayRepeatFre* repeat = frame->HolidayFrame()->RepeatFrame();
  Select(frame, holidays.front().first);
  repeat->UntilChk()->SetChecked(true);
  repeat->UntilChkClick(nullptr);
  repeat->UntilDatePicker()->SetDateTime(D(2040, 1, 1));
  repeat->UntilDateChange(nullptr);
  Gear()->CommitCurrent();
  Rtl::TOwned<TXVHolidayObject> stored = Reread(holidays.front().first);
  EXPECT_EQ(stored->RRule()->GetItem(0)->Interval, 4u);
  EXPECT_EQ(stored->RRule()->GetItem(0)->EndType, vreEndDate);
}

TEST_F(HolidaysDialog, TheTreesChangeIconActionChangesTheHolidaysPicture) {
  Rtl::TOwned<TImageDialogDouble> images(Rtl::New<TImageDialogDouble>(nullptr));
  Rtl::TOwned<Rtl::TBitmap> picture = Rtl::MakeOwned<Rtl::TBitmap>();
  picture->SetPixelFormat(Rtl::pf24bit);
  picture->SetSize(12, 8);
  ASSERT_TRUE(images->Image()->LoadFromObject(picture.get()));
  Gear()->SetImageDlg(images.get());
  TXVHolidayObject* holiday = fHome.SavedHoliday(D(2024, 3, 1), QStringLiteral("picture"));
  TXVHolidaysFre* frame = Show();
  Gear()->ChangeIcon();
  EXPECT_EQ(images->Runs, 0) << "nothing is selected";
  Select(frame, holiday);
  Gear()->ChangeIcon();
  EXPECT_EQ(images->Runs, 1);
  EXPECT_EQ(frame->HolidayFrame()->SummaryFrame()->Picture()->Width(), 12);
  EXPECT_TRUE(Gear()->Dirty());
  Gear()->CommitCurrent();
  EXPECT_EQ(Reread(holiday)->Image()->Width(), 12);
}

TEST_F(HolidaysDialog, DeletingFromTheDialogRemovesTheHolidayAfterTheQuestion) {
  TXVHolidayObject* holiday = fHome.SavedHoliday(D(2024, 3, 1), QStringLiteral("gone"));
  const QString file = holiday->FileName();
  TXVHolidaysFre* frame = Show();
  Select(frame, holiday);
  TMessageBoxDouble box(6);
  frame->DeleteBtnClick(nullptr);
  EXPECT_EQ(box.Asked().size(), 1u);
  EXPECT_FALSE(QFileInfo::exists(file));
  EXPECT_EQ(frame->TreeFrame()->View()->NodeCount(), 0);
  EXPECT_FALSE(frame->HolidayFrame()->SummaryFrame()->Enabled());
}

TEST_F(HolidaysDialog, ShowsEveryControlInsideItsFrame) {
  fHome.SavedHoliday(D(2024, 1, 6), QStringLiteral("Epiphany"));
  TXVHolidayObject* holiday = fHome.SavedHoliday(D(2024, 12, 24), QStringLiteral("Christmas Eve"));
  TXVHolidaysFre* frame = Show();
  ASSERT_NE(frame, nullptr);
  Select(frame, holiday);
  XVHolidayRepeatFr::TXVHolidayRepeatFre* repeat = frame->HolidayFrame()->RepeatFrame();
  repeat->SetFrequency(vfqMonthly);
  QCoreApplication::processEvents();
  ExpectSoundGeometry(fDialog->Form());
  EXPECT_FALSE(SaveScreenshot(fDialog->Form(), QStringLiteral("holidays-dialog")).isEmpty());
}

}  // namespace
