// Calendar defaults and live objects: the month and schedule items filled from the active
// calendar engine, the "VCalendar" default, the style kinds, and the areas of a day.
#include "XDesignDef.h"

#include "CalendarTestSupport.h"
#include "DesignTestSupport.h"
#include "XControls.h"
#include "XDesign.MonthItems.h"
#include "XDesign.TextItems.h"
#include "XMedia.Colors.Containers.h"
#include "XMorel.Clock.h"
#include "XVActiveCalendarE.h"
#include "Rtl.SystemTime.h"

#include <gtest/gtest.h>

using namespace XDesign;
using namespace XDesign::MonthItems;
using namespace XDesign::TextItems;
using namespace XDesignDef;
using namespace DesignTest;
using namespace CalendarTest;

namespace {

class CalendarDefaults : public CalendarsFixture {
protected:
  void SetUp() override {
    CalendarsFixture::SetUp();
    fPage.page->DefaultList()->SetFormat(EnglishFormats());
    ASSERT_TRUE(fPage.page->DefaultList()->SetCalendarEngine(fEngine.get()));
  }

  TXDMonthItem* FilledMonth(int Month, int Year) {
    fPage.page->DefaultList()->SetDate(1, uint16_t(Month), uint16_t(Year));
    auto* item = fPage.Add<TXDMonthItem>(0, 0, 350, 400);
    item->UpdateData();
    return item;
  }
  TXVHolidayObject* AddHoliday(Rtl::TDateTime Day, bool WithPicture, const QString& Summary) {
    auto* holiday = static_cast<TXVHolidayObject*>(fCalendars->Holidays()->NewObject());
    SetSpan(holiday, Day, Day, true);
    holiday->ColorType = vdcHoliday;
    holiday->Summary = Summary;
    if (WithPicture) LoadSolidPicture(holiday->Image(), 4, 4, 0x00FF00);
    return holiday;
  }
  TXVJournalObject* AddJournal(Rtl::TDateTime Day, bool WithPicture, const QString& Title) {
    TXVJournalObject* entry = fCalendars->Journals()->GetDatedObject(Day);
    entry->Exclude(vsUntouched);
    entry->DescriptionTitle = Title;
    entry->Image()->Clear();
    if (WithPicture) LoadSolidPicture(entry->Image(), 4, 4, 0x0000FF);
    return entry;
  }

  PageFixture fPage{800, 600};
};

}  // namespace

TEST_F(CalendarDefaults, AMonthFillsOneDayObjectPerDayOfItsMonth) {
  struct Case {
    int year, days;
  } cases[] = {{2012, 29}, {2013, 28}};
  for (const Case& c : cases) {
    TXDMonthItem* item = FilledMonth(2, c.year);
    EXPECT_EQ(item->ShownMonth(), 2);
    EXPECT_EQ(item->DaysShown(), c.days);
    for (int day = 1; day <= 31; ++day)
      EXPECT_EQ(item->MonthLive()->Days(day)->Caption.isEmpty(), day > c.days) << c.year << "-02-" << day;
  }
}

TEST_F(CalendarDefaults, PicturesOfNotesAndEntriesBecomeAreasWithTheirCommands) {
  AddJournal(D(2013, 5, 3), false, QStringLiteral("no picture"));
  AddJournal(D(2013, 5, 4), true, QStringLiteral("with picture"));
  TXVHolidayObject* pictured = AddHoliday(D(2013, 5, 6), true, QStringLiteral("Feast"));
  AddHoliday(D(2013, 5, 7), false, QStringLiteral("Plain"));
  fEngine->PrepareMonth(2013, 5);
  auto* event = static_cast<TXVEventObject*>(fCalendars->Events()->NewObject());
  SetSpan(event, D(2013, 5, 6), D(2013, 5, 6), true);
  LoadSolidPicture(event->Image(), 4, 4, 0xFF0000);
  fEngine->AddEvent(event);
  auto* bare = static_cast<TXVEventObject*>(fCalendars->Events()->NewObject());
  SetSpan(bare, D(2013, 5, 8), D(2013, 5, 8), true);
  fEngine->AddEvent(bare);

  TXDMonthItem* item = FilledMonth(5, 2013);
  TXDMonthLive* live = item->MonthLive();
  EXPECT_TRUE(live->Days(3)->Caption.endsWith(QStringLiteral("no picture")));
  EXPECT_EQ(live->Days(3)->Areas()->Count(), 0);
  ASSERT_EQ(live->Days(4)->Areas()->Count(), 1);
  EXPECT_EQ(live->Days(4)->Areas()->GetItem(0)->Command(), "calendar_day");
  EXPECT_EQ(live->Days(4)->Areas()->GetItem(0)->Args(), "20130504");
  EXPECT_EQ(live->Days(4)->Areas()->GetItem(0)->Hit(), XEngine::xhtCustom);
  EXPECT_FALSE(live->Days(4)->Areas()->GetItem(0)->Image()->IsEmpty());
  ASSERT_EQ(live->Days(6)->Areas()->Count(), 2);  // holidays come first
  EXPECT_EQ(live->Days(6)->Areas()->GetItem(0)->Command(), "calendar_holiday");
  EXPECT_EQ(live->Days(6)->Areas()->GetItem(0)->Args(), pictured->UID);
  EXPECT_EQ(live->Days(6)->Areas()->GetItem(1)->Command(), "calendar_event");
  EXPECT_EQ(live->Days(6)->Areas()->GetItem(1)->Args(), event->UID);
  EXPECT_TRUE(live->Days(6)->IsHoliday);
  EXPECT_EQ(live->Days(7)->Areas()->Count(), 0);
  EXPECT_TRUE(live->Days(7)->IsHoliday);
  EXPECT_EQ(live->Days(8)->Areas()->Count(), 0);
  EXPECT_EQ(live->MaxAreaCount(), 2);
  EXPECT_EQ(item->PictureRows(), 2);
}

TEST_F(CalendarDefaults, ADateOutsideTheCalendarYearsLeavesTheMonthEmpty) {
  fPage.page->DefaultList()->SetDate(1, 12, 9999);
  auto* item = fPage.Add<TXDMonthItem>(0, 0, 350, 400);
  item->SetMonth(101);  // one month ahead: January 10000
  item->UpdateData();
  EXPECT_EQ(item->DaysShown(), 0);
  fPage.Layout();
  Rtl::TOwned<XControls::TXAreaCollection> areas = Rtl::MakeOwned<XControls::TXAreaCollection>(nullptr);
  item->GetHitAreas(areas.get());
  EXPECT_EQ(areas->Count(), 0);
  auto target = Target(800, 600);
  fPage.page->Render(target.get(), 0);
}

TEST_F(CalendarDefaults, AScheduleTakesItsMonthTheNextAndTheDefaultNote) {
  TFixedClock clock(2013, 12, 20);
  auto* item = fPage.Add<TXDVScheduleItem>(0, 0, 300, 400);
  item->UpdateData();
  TXVCalendarLive* live = item->CalendarLive();
  ASSERT_NE(live->Month, nullptr);
  ASSERT_NE(live->NextMonth, nullptr);
  EXPECT_EQ(live->Month->Month, 12);
  EXPECT_EQ(live->NextMonth->Year, 2014);
  EXPECT_EQ(live->NextMonth->Month, 1);
  EXPECT_EQ(live->DefaultNote, fCalendars->QuickNotes()->GetDefaultNote());
}

TEST_F(CalendarDefaults, TheCalendarDefaultRefusesAnEntryOfAnotherKind) {
  Rtl::TOwned<TXDDefaultList> list = Rtl::MakeOwned<TXDDefaultList>();
  auto* other = Rtl::New<TXDDefaultVisible>();
  other->SetName("vcalendar");
  list->Add(other);
  EXPECT_FALSE(list->SetCalendarEngine(fEngine.get()));
  EXPECT_FALSE(list->Changed());
  Rtl::TOwned<TXDDefaultList> empty = Rtl::MakeOwned<TXDDefaultList>();
  EXPECT_TRUE(empty->SetCalendarEngine(fEngine.get()));
  auto* made = dynamic_cast<TXDDefaultVCalendar*>(empty->FindByName("VCalendar"));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Engine, fEngine.get());
  EXPECT_TRUE(empty->Changed());
}

TEST(DayLiveObject, AreasAreAppendedUpToTheLimit) {
  Rtl::TOwned<TXDDayLiveObject> day = Rtl::MakeOwned<TXDDayLiveObject>();
  for (const char* uid : {"a", "b", "c"}) day->AddArea(uid, "calendar_event", nullptr, uid);
  struct Case {
    int maxCount;
    const char* args;
  } cases[] = {{5, "x a b c"}, {3, "x a b c"}, {2, "x a b"}, {0, "x"}};
  for (const Case& c : cases) {
    Rtl::TOwned<XControls::TXAreaCollection> target = Rtl::MakeOwned<XControls::TXAreaCollection>(nullptr);
    static_cast<XControls::TXHitAreaItem*>(target->Add())->SetArgs("x");  // an area already there stays
    day->AddAreasTo(c.maxCount, target.get());
    QStringList args;
    for (int i = 0; i < target->Count(); ++i) args << target->GetItem(i)->Args();
    EXPECT_EQ(args.join(' '), c.args) << c.maxCount;
  }
  day->Clear();
  EXPECT_EQ(day->Areas()->Count(), 0);
  EXPECT_EQ(day->HolidayColor, Rtl::clNone);
}

// Both font defaults give the items their face, character set and style; the items keep
// their size and colour.
TEST(StyleDefaults, FontDefaultsTakeFaceCharsetAndStyleAndKeepSizeAndColour) {
  PageFixture f;
  Rtl::TOwned<TXDDefaultFontStyle> fontStyle = Rtl::MakeOwned<TXDDefaultFontStyle>();
  Rtl::TOwned<TXDDefaultMonthStyle> monthStyle = Rtl::MakeOwned<TXDDefaultMonthStyle>();
  for (Rtl::TFont* font : {fontStyle->Font(), monthStyle->Font()}) {
    font->SetName("DejaVu Serif");
    font->SetCharset(2);
    font->SetStyle({Rtl::fsBold, Rtl::fsItalic});
    font->SetHeight(-40);
    font->SetColor(0x0000FF);
  }
  auto* month = f.Add<TXDMonthItem>(0, 0, 10, 10);
  auto* styledMonth = f.Add<TXDMonthItem>(0, 0, 10, 10);
  auto* text = f.Add<TXDTextItem>(0, 0, 10, 10);
  auto* schedule = f.Add<TXDVScheduleItem>(0, 0, 10, 10);
  const struct {
    const char* Name;
    TXDesignItem* Item;
    Rtl::TFont* Font;
    TXDDefaultItem* Default;
  } cases[] = {
      {"font style on a month", month, month->Font(), fontStyle.get()},
      {"font style on a text", text, text->Font(), fontStyle.get()},
      {"month style on a month", styledMonth, styledMonth->Font(), monthStyle.get()},
      {"month style on a schedule", schedule, schedule->Font(), monthStyle.get()},
  };
  for (const auto& c : cases) {
    c.Font->SetCharset(0);
    c.Font->SetHeight(-12);
    c.Font->SetColor(0x00FF00);
    c.Item->ApplyDefault(c.Default);
    EXPECT_EQ(c.Font->Name(), "DejaVu Serif") << c.Name;
    EXPECT_EQ(c.Font->Charset(), 2) << c.Name;
    EXPECT_TRUE(c.Font->Style().Contains(Rtl::fsItalic)) << c.Name;
    EXPECT_EQ(c.Font->Height(), -12) << c.Name;
    EXPECT_EQ(c.Font->Color(), 0x00FF00) << c.Name;
  }
}

// The program's clock, not the machine's date, gives a new page its day.
TEST(StyleDefaults, ANewPageTakesItsDateFromTheProgramsClock) {
  class TFixedClock : public Rtl::TSystemClock {
  public:
    int64_t UtcMilliseconds() const override {
      return QDateTime(QDate(2013, 4, 15), QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch();
    }
    QTimeZone TimeZone() const override { return QTimeZone::utc(); }
  } clock;
  Rtl::SetSystemClock(&clock);
  XMorel::Clock::BVClock()->UpdateTimeZone();
  PageFixture f;
  Rtl::SetSystemClock(nullptr);
  XMorel::Clock::BVClock()->UpdateTimeZone();
  auto* date = dynamic_cast<TXDDefaultDate*>(f.page->DefaultList()->FindByName("Date"));
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(std::tuple(date->Day, date->Month, date->Year), std::tuple(15, 4, 2013));
}

TEST(StyleDefaults, KindsSetTheirTargetsAndCaptureThem) {
  PageFixture f;
  auto* schedule = f.Add<TXDVScheduleItem>(0, 0, 10, 10);
  auto* month = f.Add<TXDMonthItem>(0, 0, 10, 10);
  auto* text = f.Add<TXDTextItem>(0, 0, 10, 10);
  Rtl::TOwned<TXDDefaultNotesAlpha> notes = Rtl::MakeOwned<TXDDefaultNotesAlpha>();
  notes->NotesAlpha = 90;
  schedule->ApplyDefault(notes.get());
  EXPECT_EQ(schedule->NotesAlpha(), 90);

  Rtl::TOwned<TXDDefaultMonthColor> colors = Rtl::MakeOwned<TXDDefaultMonthColor>();
  for (int i = 0; i < 11; ++i) colors->CalendarColors()->SetColor(i, 0x101010 * i);
  colors->BorderColor = 0x0000AA;
  month->ApplyDefault(colors.get());
  EXPECT_EQ(month->CalendarColors()->GridColor(), 0xA0A0A0);
  EXPECT_EQ(month->BorderColor(), 0x0000AA);

  Rtl::TOwned<TXDDefaultMonthStyle> style = Rtl::MakeOwned<TXDDefaultMonthStyle>();
  style->DayShadow = 3;
  style->DaySpace = 7;
  style->BorderWidth = 4;
  style->Font()->SetName("DejaVu Serif");
  month->ApplyDefault(style.get());
  schedule->ApplyDefault(style.get());
  EXPECT_EQ(month->DayShadow(), 3);
  EXPECT_EQ(month->DaySpace(), 7);
  EXPECT_EQ(month->BorderWidth(), 4);
  EXPECT_EQ(schedule->DayShadow(), 3);
  EXPECT_EQ(schedule->Font()->Name(), "DejaVu Serif");

  Rtl::TOwned<TXDDefaultBlendContrast> contrast = Rtl::MakeOwned<TXDDefaultBlendContrast>();
  contrast->BlendContrast = 77;
  text->ApplyDefault(contrast.get());
  EXPECT_EQ(text->BlendContrast(), 77);

  Rtl::TOwned<TXDDefaultMonthColor> captured = Rtl::MakeOwned<TXDDefaultMonthColor>();
  captured->Assign(month);
  EXPECT_EQ(captured->CalendarColors()->GridColor(), 0xA0A0A0);
  Rtl::TOwned<TXDDefaultNotesAlpha> capturedNotes = Rtl::MakeOwned<TXDDefaultNotesAlpha>();
  capturedNotes->Assign(schedule);
  EXPECT_EQ(capturedNotes->NotesAlpha, 90);
}

TEST(StyleDefaults, DateAndFormatResolveTheMonthOfMonthItemsAndTitles) {
  PageFixture f;
  f.page->DefaultList()->SetDate(15, 3, 2013);
  f.page->DefaultList()->SetFormat(EnglishFormats());
  auto* month = f.Add<TXDMonthItem>(0, 0, 10, 10);
  month->SetMonth(101);  // the month after the page's
  auto* title = f.Add<TXDMonthTextItem>(0, 0, 10, 10);
  f.page->ApplyDataDefaults();
  EXPECT_EQ(month->ShownMonth(), 4);
  EXPECT_EQ(month->ShownYear(), 2013);
  EXPECT_EQ(month->FormatSettings().LongMonthNames[3], "April");
  EXPECT_EQ(title->ShownMonth(), 3);
  f.Layout();
  EXPECT_EQ(title->Text(), "March 2013");
}

TEST_F(CalendarDefaults, ANewDateRepaintsTheCalendarItemsAndKeepsThePhotograph) {
  TXDBgItem* bg = fPage.page->GetBgItem();
  bg->SetImagePosition(XMedia::Types::ipStretch);
  LoadSolidPicture(bg->Image(), 40, 30, 0x406080);
  TXDMonthItem* month = FilledMonth(9, 2013);
  auto* title = fPage.Add<TXDMonthTextItem>(0, 0, 100, 30);
  fPage.Layout();
  auto target = Target(800, 600);
  fPage.page->Render(target.get(), 0);
  const int generation = bg->Picture().Generation();
  ASSERT_FALSE(title->Dirty());
  fPage.page->DefaultList()->SetDate(1, 10, 2013);
  fPage.Layout();
  EXPECT_TRUE(month->Dirty());
  EXPECT_TRUE(title->Dirty());
  fPage.page->Render(target.get(), 0);
  EXPECT_EQ(bg->Picture().Generation(), generation);
  EXPECT_EQ(month->ShownMonth(), 10);
  EXPECT_EQ(month->DaysShown(), 31);
  EXPECT_EQ(title->Text(), "October 2013");
}
