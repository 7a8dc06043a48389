// Month and schedule items: grid, strip and list geometry checked against what the canvas
// measures with the pinned font, day colours, hot areas, the schedule's date, rows, areas
// and the exact blend of its row strips.
#include "XDesign.MonthItems.h"

#include "CalendarTestSupport.h"
#include "DesignTestSupport.h"
#include "XControls.h"
#include "XDesign.TextItems.h"
#include "XDesignDef.h"
#include "XMedia.Colors.Containers.h"
#include "XVActiveCalendarE.h"

#include <QCoreApplication>
#include <QImage>
#include <gtest/gtest.h>

using namespace XDesign;
using namespace XDesign::MonthItems;
using namespace XDesignDef;
using namespace DesignTest;
using namespace CalendarTest;
using XMedia::Colors::Containers::TXCalendarColors;

namespace {

constexpr Rtl::TColor Ink = 0x000000;

// A month item on a page dated in the month, English names, DejaVu Sans.
TXDMonthItem* MonthOn(PageFixture& F, int Month, int Year, TXDMonthType Type, int W, int H, int FirstDay = 1) {
  F.page->DefaultList()->SetDate(1, uint16_t(Month), uint16_t(Year));
  F.page->DefaultList()->SetFormat(EnglishFormats(FirstDay));
  auto* item = F.Add<TXDMonthItem>(0, 0, W, H);
  item->SetMonthType(Type);
  item->Font()->SetName("DejaVu Sans");
  F.Layout();
  return item;
}

void InkColours(TXCalendarColors* Colors) {
  Colors->SetColor(XMedia::Colors::Containers::ccBgColor, Rtl::clWhite);
  for (int index : {4, 5, 6}) Colors->SetColor(index, Ink);
}

Rtl::TOwned<TBitmap> FontCanvas(const QString& Face, int32_t CellHeight) {
  Rtl::TOwned<TBitmap> bitmap = Rtl::MakeOwned<TBitmap>();
  bitmap->SetSize(10, 10);
  bitmap->Canvas()->Font()->SetName(Face);
  bitmap->Canvas()->Font()->SetHeight(CellHeight);
  return bitmap;
}

// The bounding box of pixels that are not white inside R.
Rtl::TRect InkBox(TBitmap* Bitmap, const Rtl::TRect& R) {
  Rtl::TRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (int y = R.Top; y < R.Bottom; ++y)
    for (int x = R.Left; x < R.Right; ++x)
      if (PixelAt(Bitmap, x, y) != 0xFFFFFF)
        box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1), std::max(box.Bottom, y + 1)};
  return box;
}

Rtl::TOwned<XControls::TXAreaCollection> AreasOf(TXDesignItem* Item) {
  Rtl::TOwned<XControls::TXAreaCollection> areas = Rtl::MakeOwned<XControls::TXAreaCollection>(nullptr);
  Item->GetHitAreas(areas.get());
  return areas;
}

}  // namespace

TEST(MonthGrid, TheFirstDayFallsInTheColumnOfItsWeekdayAndRowsFollow) {
  struct Case {
    int year, month, firstDay, column, rows;
  } cases[] = {
      {2013, 9, 1, 6, 6},  // starts on a Sunday, weeks from Monday
      {2013, 9, 7, 0, 5},  // the same month, weeks from Sunday
      {2010, 2, 1, 0, 4},  // February starting on the first day of the week
      {2013, 2, 1, 4, 5},
  };
  for (const Case& c : cases) {
    PageFixture f(400, 400);
    TXDMonthItem* item = MonthOn(f, c.month, c.year, mtBox, 350, 400, c.firstDay);
    EXPECT_EQ(item->FirstColumn(), c.column) << c.year << "-" << c.month;
    EXPECT_EQ(item->WeekRows(), c.rows) << c.year << "-" << c.month;
  }
}

// Each column's header names the weekday of every date drawn under it.
TEST(MonthGrid, EachColumnHeaderNamesTheWeekdayOfItsDates) {
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  struct Case {
    int year, month, firstDay;
  } cases[] = {{2026, 12, 1}, {2026, 12, 7}, {2026, 12, 6}, {2013, 9, 1}, {2013, 9, 7}, {2010, 2, 6}};
  for (const Case& c : cases) {
    PageFixture f(400, 400);
    TXDMonthItem* item = MonthOn(f, c.month, c.year, mtBox, 350, 400, c.firstDay);
    for (TXDDayLength length : {dtLong, dtShort, dtLetter}) {
      item->SetDayLength(length);
      const QLocale::FormatType format = length == dtLong ? QLocale::LongFormat : QLocale::ShortFormat;
      for (int day = 1; day <= 7; ++day) {
        const int column = (item->FirstColumn() + day - 1) % 7;
        const QString expected = english.dayName(QDate(c.year, c.month, day).dayOfWeek(), format);
        EXPECT_EQ(item->DayName(item->WeekDayOfColumn(column + 1)), length == dtLetter ? expected.left(1) : expected)
            << c.year << "-" << c.month << " first day " << c.firstDay << " column " << column;
      }
    }
  }
}

TEST(MonthGrid, FontFitsTheCellAsTheCanvasMeasuresIt) {
  PageFixture f(400, 400);
  TXDMonthItem* item = MonthOn(f, 9, 2013, mtBox, 280, 400);
  EXPECT_EQ(item->CellWidth(), 40);
  EXPECT_EQ(item->CellHeight(), 50);
  auto canvas = FontCanvas("DejaVu Sans", item->FontCellHeight());
  EXPECT_LE(canvas->Canvas()->TextWidth("888!"), 40);
  auto larger = FontCanvas("DejaVu Sans", item->FontCellHeight() + 1);
  EXPECT_GT(larger->Canvas()->TextWidth("888!"), 40);
  EXPECT_EQ(item->TextHeight(), canvas->Canvas()->TextHeight("WqŠ"));
  EXPECT_EQ(item->DigitWidth(), canvas->Canvas()->TextWidth("8"));
}

TEST(MonthGrid, DatePosPlacesTheNumbersAndHalvesThemOutsideTheCentre) {
  TFixedClock clock(2000, 1, 1);
  std::map<int, Rtl::TRect> boxes;
  for (int pos : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
    PageFixture f(400, 400);
    TXDMonthItem* item = MonthOn(f, 9, 2013, mtBox, 350, 400);
    InkColours(item->CalendarColors());
    item->SetDatePos(pos);
    f.Layout();
    auto target = Target(400, 400);
    item->Draw(target.get(), {}, 0);
    const Rtl::TRect cell{50, 150, 100, 200};  // 10 September: Tuesday of the second week
    const Rtl::TRect box = InkBox(target.get(), cell);
    boxes[pos] = box;
    if (pos < 1 || pos > 9) continue;
    const int column = (pos - 1) % 3, row = (pos - 1) / 3;
    const double cx = (box.Left + box.Right) / 2.0 - cell.Left, cy = (box.Top + box.Bottom) / 2.0 - cell.Top;
    EXPECT_EQ(int(cx * 3 / 50), column) << "DatePos " << pos;
    EXPECT_EQ(int(cy * 3 / 50), row) << "DatePos " << pos;
  }
  for (int pos : {1, 3, 7, 9}) EXPECT_LT(boxes[pos].Height() * 10, boxes[5].Height() * 6) << "DatePos " << pos;
  EXPECT_EQ(boxes[0], boxes[5]);
  EXPECT_EQ(boxes[10], boxes[5]);
}

TEST(MonthStrip, HeightFollowsTheFontThatFitsThirtyOneSlots) {
  std::vector<int32_t> heights;
  for (int height : {200, 400}) {
    PageFixture f(700, 500);
    TXDMonthItem* item = MonthOn(f, 9, 2013, mtHorzLine, 620, height);
    auto canvas = FontCanvas("DejaVu Sans", std::max(item->FontCellHeight(), 1));
    int32_t w = 3 * canvas->Canvas()->TextWidth("8");
    for (const char* name : {"M8", "T8", "W8", "F8", "S8"}) w = std::max(w, canvas->Canvas()->TextWidth(name));
    EXPECT_LE(w, 620 / 31);
    EXPECT_EQ(item->CurrentHeight(), int32_t(2.5 * canvas->Canvas()->TextHeight("WqŠ")));
    heights.push_back(item->CurrentHeight());
  }
  EXPECT_EQ(heights[0], heights[1]);
}

TEST(MonthList, WidthAndRowsFollowTheNamesAndDigits) {
  PageFixture f(500, 700);
  TXDMonthItem* item = MonthOn(f, 9, 2013, mtVertLine, 300, 620);
  item->SetDayLength(dtLong);
  f.Layout();
  auto canvas = FontCanvas("DejaVu Sans", std::max(item->FontCellHeight(), 1));
  int32_t widest = 0;
  for (const char* name : {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"})
    widest = std::max(widest, canvas->Canvas()->TextWidth(name));
  const int32_t digit = canvas->Canvas()->TextWidth("8"), text = canvas->Canvas()->TextHeight("WqŠ");
  EXPECT_EQ(item->NaturalWidth(), 5 * digit + widest);
  EXPECT_EQ(item->CellHeight(), 2 * item->DaySpacePixels() + text);
  EXPECT_LT(62 * item->DaySpacePixels() + 31 * text, 620);
  EXPECT_EQ(item->ImageSize(), RoundEven(0.75 * text));
}

TEST(MonthAreas, EachFamilyHandsOutOneDayAreaPerDay) {
  for (TXDMonthType type : {mtBox, mtHorzLine, mtVertLine}) {
    PageFixture f(800, 800);
    f.page->SetLiveImages(false);
    TXDMonthItem* item = MonthOn(f, 9, 2013, type, 350, 620);
    item->SetLeft(30);
    item->SetTop(20);
    item->SetBorderWidth(2);
    f.page->ApplyDataDefaults();
    f.Layout();
    auto areas = AreasOf(item);
    ASSERT_EQ(areas->Count(), 30) << int(type);
    const int32_t b = 2, x = 30, y = 20;
    Rtl::TRect first;
    if (type == mtBox) {
      const int32_t cw = item->CellWidth(), ch = item->CellHeight();
      const int32_t left = x + b + 6 * cw;  // 1 September 2013 is a Sunday
      first = {left + item->ImageSize() + 2, y + b + 2 * ch + 2, x + b + item->NaturalWidth() - 2, y + b + 3 * ch - 2};
    } else if (type == mtHorzLine) {
      const int32_t cw = item->NaturalWidth() / 30, x0 = (item->CurrentWidth() - 30 * cw) / 2;
      first = {x + x0 + 2, y + b + 2, x + x0 + cw - 2, y + item->CurrentHeight() - 2};
    } else {
      auto canvas = FontCanvas("DejaVu Sans", std::max(item->FontCellHeight(), 1));
      int32_t widest = 0;
      for (const char* name : {"M", "T", "W", "F", "S"}) widest = std::max(widest, canvas->Canvas()->TextWidth(name));
      const int32_t r = item->TextHeight() + 2 * item->DaySpacePixels();
      first = {x + 2, y + b + 2, x + widest + b + 4 * item->DigitWidth(), y + r + b - 2};
    }
    EXPECT_EQ(areas->GetItem(0)->Area(), first) << int(type);
    EXPECT_EQ(areas->GetItem(0)->Hit(), XEngine::xhtCustom);
    EXPECT_EQ(areas->GetItem(0)->Command(), "calendar_day");
    EXPECT_EQ(areas->GetItem(29)->Args(), "20130930");
  }
}

TEST(MonthAreas, LivePicturesAreDrawnInTheirSquaresAndHandOutTheirAreas) {
  PageFixture f(400, 400);
  TXDMonthItem* item = MonthOn(f, 9, 2013, mtBox, 350, 400);
  InkColours(item->CalendarColors());
  item->MonthLive()->Days(10)->AddArea("Feast", "calendar_holiday", nullptr, "uid-1");
  LoadSolidPicture(item->MonthLive()->Days(10)->Areas()->GetItem(0)->Image(), 8, 8, 0x00C000);
  item->UpdateData();  // empties the day objects again
  item->MonthLive()->Days(10)->AddArea("Feast", "calendar_holiday", nullptr, "uid-1");
  LoadSolidPicture(item->MonthLive()->Days(10)->Areas()->GetItem(0)->Image(), 8, 8, 0x00C000);
  f.Layout();
  auto target = Target(400, 400);
  item->Draw(target.get(), {}, 0);
  const int32_t image = item->ImageSize();
  EXPECT_EQ(PixelAt(target.get(), 50 + image / 2, 200 + image / 2), 0x00C000u);  // 10 September
  auto areas = AreasOf(item);
  ASSERT_EQ(areas->Count(), 31);
  EXPECT_EQ(areas->GetItem(30)->Args(), "uid-1");
  EXPECT_EQ(areas->GetItem(30)->Area(), Rtl::Rect(50, 200, 50 + image, 200 + image));
}

TEST(MonthAreas, TheListShowsTwoPicturesSideBySideAfterTheNumbers) {
  PageFixture f(500, 700);
  TXDMonthItem* item = MonthOn(f, 9, 2013, mtVertLine, 300, 620);
  TXDDayLiveObject* day = item->MonthLive()->Days(3);
  for (const char* uid : {"one", "two"}) {
    day->AddArea(uid, "calendar_event", nullptr, uid);
    LoadSolidPicture(day->Areas()->GetItem(day->Areas()->Count() - 1)->Image(), 8, 8, 0x00C000);
  }
  f.Layout();
  auto canvas = FontCanvas("DejaVu Sans", std::max(item->FontCellHeight(), 1));
  int32_t widest = 0;
  for (const char* name : {"M", "T", "W", "F", "S"}) widest = std::max(widest, canvas->Canvas()->TextWidth(name));
  const int32_t digit = item->DigitWidth(), image = item->ImageSize(), r = item->CellHeight();
  const int32_t top = 2 * r + (r - image) / 2;
  auto areas = AreasOf(item);
  ASSERT_EQ(areas->Count(), 32);
  const int32_t first = widest + RoundEven(4.5 * digit), second = widest + 5 * digit + image;
  EXPECT_EQ(areas->GetItem(30)->Area(), Rtl::Rect(first, top, first + image, top + image));
  EXPECT_EQ(areas->GetItem(31)->Area(), Rtl::Rect(second, top, second + image, top + image));
}

TEST(MonthColours, EachKindOfDayTakesItsColours) {
  Rtl::TOwned<TXCalendarColors> set = Rtl::MakeOwned<TXCalendarColors>();
  for (int i = 0; i < 11; ++i) set->SetColor(i, 0x10 + i);  // colour i is $1i
  struct Case {
    const char* what;
    TXDDayKind day;
    Rtl::TColor cell, text;
  } cases[] = {
      {"weekday", {3}, Rtl::clNone, 0x14},
      {"Saturday", {6}, 0x11, 0x15},
      {"Sunday", {7}, 0x12, 0x16},
      {"holiday with its own colours", {3, false, true, 0xA1, 0xA2}, 0xA2, 0xA1},
      {"holiday with one own colour", {3, false, true, 0xA1, Rtl::clNone}, 0x13, 0x17},
      {"holiday on a Sunday", {7, false, true}, 0x13, 0x17},
      {"today", {3, true}, Rtl::clNone, 0x18},
      {"today on a holiday", {3, true, true, 0xA1, 0xA2}, 0xA2, 0x18},
      {"magenta is never the key", {3, false, true, 0xFF00FF, 0xFF00FF}, 0xFE00FF, 0xFE00FF},
  };
  for (const Case& c : cases) {
    const TXDDayColors colors = DayColors(*set, c.day);
    EXPECT_EQ(colors.Cell, c.cell) << c.what;
    EXPECT_EQ(colors.Text, c.text) << c.what;
  }
}

TEST(MonthColours, SkipTodayClearsTheTodayColourOfTheItemsOwnSet) {
  TFixedClock clock(2013, 9, 10);
  PageFixture f(400, 400);
  TXDMonthItem* item = MonthOn(f, 9, 2013, mtBox, 350, 400);
  InkColours(item->CalendarColors());
  item->CalendarColors()->SetColor(XMedia::Colors::Containers::ccTodayColor, 0x0000FF);
  auto target = Target(400, 400);
  item->Draw(target.get(), {}, 0);
  EXPECT_EQ(PixelAt(target.get(), 50, 200), 0xFF0000u);  // today's frame
  item->SetSkipToday(true);
  item->Draw(target.get(), {}, 0);
  EXPECT_EQ(item->CalendarColors()->TodayColor(), Rtl::clNone);
  item->SetSkipToday(false);
  auto again = Target(400, 400);
  item->Draw(again.get(), {}, 0);
  EXPECT_EQ(item->CalendarColors()->TodayColor(), Rtl::clNone);
  EXPECT_EQ(PixelAt(again.get(), 50, 200), 0xFFFFFFu);
}

TEST(MonthBadInput, AHugeItemOnASmallPageMeasuresQuickly) {
  PageFixture f(300, 200);
  TXDMonthItem* item = MonthOn(f, 9, 2013, mtBox, 2000000, 50000000);
  EXPECT_LE(item->FontCellHeight(), 200);
  TXDMonthItem* list = MonthOn(f, 9, 2013, mtVertLine, 300, 50000000);
  EXPECT_LE(list->FontCellHeight(), 200);
  auto target = Target(300, 200);
  f.page->Render(target.get(), 0);
}

// ---- Schedule ------------------------------------------------------------------------

namespace {

class Schedule : public CalendarsFixture {
protected:
  void SetUp() override {
    CalendarsFixture::SetUp();
    fPage.page->DefaultList()->SetFormat(EnglishFormats());
    fPage.page->DefaultList()->SetCalendarEngine(fEngine.get());
  }
  TXDVScheduleItem* AddSchedule(int W, int H, TXDVScheduleParts Parts) {
    auto* item = fPage.Add<TXDVScheduleItem>(10, 20, W, H);
    item->Font()->SetName("DejaVu Sans");
    item->SetVScheduleParts(Parts);
    InkColours(item->CalendarColors());
    item->CalendarColors()->SetColor(XMedia::Colors::Containers::ccTodayColor, 0x0000C0);
    item->UpdateData();
    fPage.Layout();
    return item;
  }
  void AddJournal(Rtl::TDateTime Day) {
    TXVJournalObject* entry = fCalendars->Journals()->GetDatedObject(Day);
    entry->Exclude(vsUntouched);
    entry->DescriptionTitle = QStringLiteral("entry");
  }
  void AddHoliday(Rtl::TDateTime Day, const QString& Summary) {
    auto* holiday = static_cast<TXVHolidayObject*>(fCalendars->Holidays()->NewObject());
    SetSpan(holiday, Day, Day, true);
    holiday->ColorType = vdcHoliday;
    holiday->Summary = Summary;
  }
  // The areas after a draw, as "command:parameter" words.
  QString Areas(TXDVScheduleItem* Item) {
    auto target = Target(600, 800);
    Item->Draw(target.get(), {}, 0);
    auto areas = AreasOf(Item);
    QStringList words;
    for (int i = 0; i < areas->Count(); ++i) words << areas->GetItem(i)->Command() + u':' + areas->GetItem(i)->Args();
    return words.join(' ');
  }

  PageFixture fPage{600, 800};
};

}  // namespace

TEST_F(Schedule, WDayPicksTheDayOfTheWeekToShow) {
  struct Case {
    int today, wday, shown;  // days of September 2013: the 8th is a Sunday
  } cases[] = {{8, 3, 11}, {8, 7, 8}, {8, 1, 9}, {11, 3, 11}, {11, 7, 8}, {11, 1, 9}};
  for (const Case& c : cases) {
    TFixedClock clock(2013, 9, c.today);
    auto* item = fPage.Add<TXDVScheduleItem>(0, 0, 100, 100);
    item->SetVScheduleParts({vspJournal});
    item->SetWDay(c.wday);
    EXPECT_EQ(double(item->ComputeScheduleDate()), double(D(2013, 9, c.shown))) << c.today << " " << c.wday;
    item->SetVScheduleParts({vspJournals});
    EXPECT_EQ(double(item->ComputeScheduleDate()), double(D(2013, 9, c.today, 12))) << c.today;
  }
}

TEST_F(Schedule, RowsHandOutTheQuickNoteTheDayAndItsHolidays) {
  TFixedClock clock(2013, 9, 10);
  AddJournal(D(2013, 9, 10));
  AddHoliday(D(2013, 9, 10), QStringLiteral("Feast"));
  AddHoliday(D(2013, 9, 12), QStringLiteral("Fair"));
  TXDVScheduleItem* item = AddSchedule(300, 500, {vspQNote, vspJournals});
  EXPECT_EQ(Areas(item), "quick_note: calendar_day:20130910 calendar_holiday:20130910 calendar_day:20130912 "
                         "calendar_holiday:20130912");
  auto areas = AreasOf(item);
  const int32_t row = item->RowHeight(), offset = (row - item->LineHeight()) / 2;
  EXPECT_EQ(areas->GetItem(0)->Area(), Rtl::Rect(10 + 4, 20 + offset, 10 + 300, 20 + offset + item->LineHeight()));
  EXPECT_EQ(areas->GetItem(1)->Area().Top, 20 + row + offset);
  EXPECT_EQ(areas->GetItem(1)->Caption(), "Tuesday, September 10, 2013");
  EXPECT_EQ(areas->GetItem(2)->Caption(), "Feast");
  auto canvas = FontCanvas("DejaVu Sans", -13);
  EXPECT_EQ(item->LineHeight(), canvas->Canvas()->TextHeight("Šy"));
  EXPECT_EQ(row, RoundEven(1.5 * item->LineHeight()));
}

TEST_F(Schedule, TheListCrossesIntoTheNextMonthAndEndsAfterIt) {
  TFixedClock clock(2013, 12, 30);
  AddJournal(D(2014, 1, 5));
  AddJournal(D(2014, 2, 3));
  TXDVScheduleItem* item = AddSchedule(300, 700, {vspJournals});
  EXPECT_EQ(Areas(item), "calendar_day:20131230 calendar_day:20140105");
}

TEST_F(Schedule, ASingleDayFillsTheItem) {
  TFixedClock clock(2013, 9, 11);
  AddJournal(D(2013, 9, 12));
  TXDVScheduleItem* item = AddSchedule(300, 300, {vspJournal});
  item->SetWDay(4);
  item->UpdateData();
  EXPECT_EQ(Areas(item), "calendar_day:20130912");
}

TEST_F(Schedule, PaintEmptyFillsBelowTheQuickNote) {
  TFixedClock clock(2013, 9, 11);
  for (bool paintEmpty : {false, true}) {
    TXDVScheduleItem* item = AddSchedule(200, 300, {vspQNote});
    item->SetPaintEmpty(paintEmpty);
    item->CalendarColors()->SetColor(XMedia::Colors::Containers::ccBgColor, 0x00A000);
    auto target = Target(600, 800);
    item->Draw(target.get(), {}, 0);
    EXPECT_EQ(PixelAt(target.get(), 10 + 100, 20 + 280), paintEmpty ? 0x00A000u : 0xFFFFFFu) << paintEmpty;
    EXPECT_EQ(PixelAt(target.get(), 10 + 100, 20 + item->RowHeight() - 1), 0x009F00u);  // the strip over the fill
    item->Free();
  }
}

TEST_F(Schedule, ARowStripIsTheColourSetBlendedAtHalfOverWhatLiesBeneath) {
  TFixedClock clock(2013, 9, 11);
  fPage.page->SetPaintOverBackground(true);
  TXDVScheduleItem* item = AddSchedule(300, 300, {vspQNote, vspJournals});
  item->SetVScheduleType(vstClearBox);
  const Rtl::TColor bg = 0x3080C0, beneath = 0x604020;  // $BBGGRR
  item->CalendarColors()->SetColor(XMedia::Colors::Containers::ccBgColor, bg);
  fPage.Layout();
  auto target = Target(600, 800, beneath);
  item->Draw(target.get(), {}, 0);
  auto blend = [](uint32_t S, uint32_t T, int Shift) {
    const uint32_t s = (S >> Shift) & 0xFF, t = (T >> Shift) & 0xFF;
    return (s == 255 && t == 255 ? 255 : (128 * s + 127 * t) / 256) << Shift;
  };
  const uint32_t s = Px(bg), t = Px(beneath);
  const uint32_t expected = blend(s, t, 0) | blend(s, t, 8) | blend(s, t, 16);
  for (int row : {0, 1})  // the quick note's heading and today
    EXPECT_EQ(PixelAt(target.get(), 10 + 297, 20 + row * item->RowHeight() + item->RowHeight() / 2), expected) << row;
  EXPECT_EQ(PixelAt(target.get(), 5, 5), t);
}

// ---- Pages for a person to look at ---------------------------------------------------

namespace {

void FullColours(TXCalendarColors* Colors) {
  const Rtl::TColor colours[] = {0xF4ECE0, 0xE0D8F0, 0xC8C8F8, 0xB0E0FF, 0x202020, 0x803010,
                                 0x1010B0, 0x0060C0, 0x00A000, 0xB0B0B0, 0x906040};
  for (int i = 0; i < 11; ++i) Colors->SetColor(i, colours[i]);
}

void SetRichText(XCore::Streams::Containers::TXStreamObject* Object, const char* Rtf) {
  SetBytes(Object, QByteArray(Rtf));
}

}  // namespace

TEST_F(Schedule, DesktopPagesAreSavedForViewing) {
  TFixedClock clock(2013, 9, 11);
  fPage.page->SetGeometry(800, 600, 0, 0, 0, 0);
  fPage.page->SetPaintOverBackground(true);
  fPage.page->DefaultList()->SetDate(11, 9, 2013);
  TXDBgItem* bg = fPage.page->GetBgItem();
  bg->SetImagePosition(XMedia::Types::ipStretch);
  {
    auto photo = Target(64, 48, Rtl::clWhite, Rtl::pf24bit);
    XGraphics::GradientFillBitmap(photo.get(), 0x704020, 0x60B0E0, Rtl::gdVertical);
    Rtl::TOwned<Rtl::TMemoryStream> stream = Rtl::MakeOwned<Rtl::TMemoryStream>();
    photo->SaveToStream(stream.get());
    stream->SetPosition(0);
    ASSERT_TRUE(bg->Image()->LoadFromStream("TBitmap", stream.get()));
  }
  auto* custom = static_cast<TXVHolidayObject*>(fCalendars->Holidays()->NewObject());
  SetSpan(custom, D(2013, 9, 16), D(2013, 9, 16), true);
  custom->ColorType = vdcCustom;
  custom->TextColor = 0xFFFFFF;
  custom->BgColor = 0x2020A0;
  custom->Summary = QStringLiteral("Harvest festival");
  LoadSolidPicture(custom->Image(), 16, 16, 0x00C0C0);
  AddHoliday(D(2013, 9, 23), QStringLiteral("Autumn day"));
  AddJournal(D(2013, 9, 12));
  TXVJournalObject* journal = fCalendars->Journals()->GetDatedObject(D(2013, 9, 12));
  LoadSolidPicture(journal->Image(), 16, 16, 0xC06000);
  SetRichText(journal->Description(), "{\\rtf1 Bring the {\\b photographs} to the club.}");
  SetRichText(fCalendars->QuickNotes()->GetDefaultNote()->Description(),
              "{\\rtf1 Call the printer\\par Order frames\\par}");

  auto* month = fPage.Add<TXDMonthItem>(460, 40, 320, 280);
  month->Font()->SetName("DejaVu Sans");
  FullColours(month->CalendarColors());
  month->SetMonthGrid(1);
  month->SetDayShadow(1);
  auto* schedule = fPage.Add<TXDVScheduleItem>(460, 340, 320, 240);
  schedule->Font()->SetName("DejaVu Sans");
  FullColours(schedule->CalendarColors());
  schedule->SetNotesAlpha(220);
  auto* flat = fPage.Add<XDesign::TextItems::TXDMonthTextItem>(30, 30, 380, 70);
  flat->Font()->SetName("DejaVu Sans");
  flat->SetTextColor(0xFFFFFF);
  flat->SetShadowDX(3);
  flat->SetShadowDY(3);
  auto* relief = fPage.Add<XDesign::TextItems::TXDMonthTextItem>(30, 480, 380, 90);
  relief->Font()->SetName("DejaVu Sans");
  relief->Font()->SetStyle({Rtl::fsBold});
  relief->SetTextStyle(XDesign::TextItems::tsBlendRaised);
  relief->SetBlendContrast(60);
  fPage.page->ApplyDataDefaults();
  fPage.Layout();
  auto target = Target(800, 600);
  fPage.page->Render(target.get(), 0);
  EXPECT_GT(schedule->NotePicture()->Height(), 0);
  EXPECT_EQ(flat->Text(), "September 2013");
  auto areas = AreasOf(schedule);
  EXPECT_GE(areas->Count(), 3);
  EXPECT_EQ(AreasOf(month)->Count(), 30 + 2);  // the days and the two pictures
  EXPECT_TRUE(target->Image().convertToFormat(QImage::Format_RGB32).save(
      QCoreApplication::applicationDirPath() + "/calendar_desktop_page.png"));

  month->SetMonthType(mtHorzLine);
  month->SetLeft(20);
  month->SetTop(120);
  month->TXDesignItem::SetWidth(760);
  auto* list = fPage.Add<TXDMonthItem>(200, 180, 200, 400);
  list->Font()->SetName("DejaVu Sans");
  list->SetMonthType(mtVertLine);
  list->SetDayLength(dtShort);
  FullColours(list->CalendarColors());
  fPage.page->ApplyDataDefaults();
  fPage.Layout();
  fPage.page->Render(target.get(), 0);
  EXPECT_TRUE(target->Image().convertToFormat(QImage::Format_RGB32).save(
      QCoreApplication::applicationDirPath() + "/calendar_strip_and_list.png"));
}

// The last day of the list holds more text than there is room for: at every height its box,
// drawn down its right edge, is closed by its bottom line on the item, not cut by the item's end.
TEST_F(Schedule, TheLastDaysBoxIsClosedOnTheItemHoweverLongItsText) {
  TFixedClock clock(2013, 9, 10);
  AddJournal(D(2013, 9, 12));
  QByteArray lines = "{\\rtf1 ";
  for (int i = 0; i < 60; ++i) lines += "line\\par ";
  SetRichText(fCalendars->Journals()->GetDatedObject(D(2013, 9, 12))->Description(), lines + "}");
  const int width = 200;
  for (int height = 60; height < 100; ++height) {  // two headers and a few lines of text
    TXDVScheduleItem* item = AddSchedule(width, height, {vspJournals});
    auto target = Target(600, 800);
    item->Draw(target.get(), {}, 0);
    const auto black = [&](int X, int Y) { return PixelAt(target.get(), X, Y) == 0x000000u; };
    int edgeEnd = -1;
    for (int y = 20; y < 20 + height; ++y)
      if (black(10 + width - 1, y)) edgeEnd = y;
    ASSERT_GT(edgeEnd, 20 + height / 2) << height;
    bool closed = true;
    for (int x = 10; x < 10 + width; ++x) closed = closed && black(x, edgeEnd);
    EXPECT_TRUE(closed) << "the last box is cut at the item's end at the height " << height;
    item->Free();
  }
}

TEST_F(Schedule, AChangedQuickNoteIsRenderedAgain) {
  TFixedClock clock(2013, 9, 11);
  auto* note = fCalendars->QuickNotes()->GetDefaultNote();
  SetRichText(note->Description(), "{\\rtf1 One line}");
  TXDVScheduleItem* item = AddSchedule(300, 500, {vspQNote});
  auto target = Target(600, 800);
  item->Draw(target.get(), {}, 0);
  const int32_t oneLine = item->NotePicture()->Height();
  ASSERT_GT(oneLine, 0);
  item->Draw(target.get(), {}, 0);
  EXPECT_EQ(item->NotePicture()->Height(), oneLine);
  SetRichText(note->Description(), "{\\rtf1 One line\\par two\\par three\\par}");
  item->SetDirty(true);
  item->Draw(target.get(), {}, 0);
  EXPECT_GT(item->NotePicture()->Height(), oneLine);
}
