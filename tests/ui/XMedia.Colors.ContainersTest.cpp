// The calendar colour set: its published colours by name and index, completeness, copying.
#include "XMedia.Colors.Containers.h"

#include "Rtl.TypInfo.h"

#include <gtest/gtest.h>

using namespace XMedia::Colors::Containers;
using Rtl::TColor;

namespace {

const char* const ColorNames[] = {"BgColor",       "SaturdayBgColor", "SundayBgColor", "HolidayBgColor",
                                  "DayColor",      "SaturdayColor",   "SundayColor",   "HolidayColor",
                                  "TodayColor",    "DayShadowColor",  "GridColor"};

Rtl::TOwned<TXCalendarColors> CompleteSet() {
  Rtl::TOwned<TXCalendarColors> colors = Rtl::MakeOwned<TXCalendarColors>();
  for (int i = 0; i < TXCalendarColors::ColorCount; ++i) colors->SetColor(i, TColor(0x010101 * (i + 1)));
  return colors;
}

}  // namespace

TEST(CalendarColors, EachPublishedColourIsTheColourOfItsIndexAndStartsUnset) {
  Rtl::TOwned<TXCalendarColors> colors = Rtl::MakeOwned<TXCalendarColors>();
  const std::vector<const Rtl::TPropInfo*> props = Rtl::GetPropInfos(TXCalendarColors::StaticClass());
  ASSERT_EQ(props.size(), std::size(ColorNames));
  for (int i = 0; i < TXCalendarColors::ColorCount; ++i) {
    SCOPED_TRACE(ColorNames[i]);
    EXPECT_EQ(props[i]->Name, ColorNames[i]);
    EXPECT_EQ(props[i]->Default.value_or(0), Rtl::clNone);
    EXPECT_EQ(Rtl::GetOrdProp(colors.get(), props[i]), Rtl::clNone);
    Rtl::SetOrdProp(colors.get(), props[i], 0x123400 + i);
    EXPECT_EQ(colors->Color(i), 0x123400 + i);
  }
  EXPECT_EQ(colors->GridColor(), 0x123400 + 10);
  EXPECT_EQ(colors->BgColor(), 0x123400);
}

TEST(CalendarColors, ASetCountsOnlyWhenAllElevenColoursAreSet) {
  Rtl::TOwned<TXCalendarColors> colors = CompleteSet();
  EXPECT_FALSE(colors->IsEmpty());
  for (int i = 0; i < TXCalendarColors::ColorCount; ++i) {
    Rtl::TOwned<TXCalendarColors> gap = CompleteSet();
    gap->SetColor(i, Rtl::clNone);
    EXPECT_TRUE(gap->IsEmpty()) << ColorNames[i];
  }
  colors->SetDefaults();
  for (int i = 0; i < TXCalendarColors::ColorCount; ++i) EXPECT_EQ(colors->Color(i), Rtl::clNone);
}

TEST(CalendarColors, CopyingTakesAllElevenIncludingUnsetOnes) {
  Rtl::TOwned<TXCalendarColors> source = CompleteSet();
  source->SetColor(ccTodayColor, Rtl::clNone);
  Rtl::TOwned<TXCalendarColors> copy = Rtl::MakeOwned<TXCalendarColors>();
  copy->SetColor(ccGridColor, 0x777777);
  copy->Assign(source.get());
  for (int i = 0; i < TXCalendarColors::ColorCount; ++i) EXPECT_EQ(copy->Color(i), source->Color(i)) << ColorNames[i];
  EXPECT_TRUE(copy->IsEmpty());
}

TEST(CalendarColors, IndexesOutsideTheSetAreIgnored) {
  Rtl::TOwned<TXCalendarColors> colors = CompleteSet();
  colors->SetColor(-1, 0);
  colors->SetColor(TXCalendarColors::ColorCount, 0);
  EXPECT_FALSE(colors->IsEmpty());
  EXPECT_EQ(colors->BgColor(), 0x010101);
}
