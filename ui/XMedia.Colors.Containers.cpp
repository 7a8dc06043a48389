#include "XMedia.Colors.Containers.h"

namespace XMedia::Colors::Containers {

using C = TXCalendarColors;

RTL_CLASS_IMPL(TXCalendarColors,
  .Property("BgColor", &C::Get<0>, &C::Set<0>).Default(Rtl::clNone)
  .Property("SaturdayBgColor", &C::Get<1>, &C::Set<1>).Default(Rtl::clNone)
  .Property("SundayBgColor", &C::Get<2>, &C::Set<2>).Default(Rtl::clNone)
  .Property("HolidayBgColor", &C::Get<3>, &C::Set<3>).Default(Rtl::clNone)
  .Property("DayColor", &C::Get<4>, &C::Set<4>).Default(Rtl::clNone)
  .Property("SaturdayColor", &C::Get<5>, &C::Set<5>).Default(Rtl::clNone)
  .Property("SundayColor", &C::Get<6>, &C::Set<6>).Default(Rtl::clNone)
  .Property("HolidayColor", &C::Get<7>, &C::Set<7>).Default(Rtl::clNone)
  .Property("TodayColor", &C::Get<8>, &C::Set<8>).Default(Rtl::clNone)
  .Property("DayShadowColor", &C::Get<9>, &C::Set<9>).Default(Rtl::clNone)
  .Property("GridColor", &C::Get<10>, &C::Set<10>).Default(Rtl::clNone))

void TXCalendarColors::SetColor(int Index, TColor Value) {
  if (Index >= 0 && Index < ColorCount) fColors[Index] = Value;
}

void TXCalendarColors::SetDefaults() { fColors.fill(Rtl::clNone); }

bool TXCalendarColors::IsEmpty() {
  for (TColor color : fColors)
    if (color == Rtl::clNone) return true;
  return false;
}

bool TXCalendarColors::AssignFrom(Rtl::TPersistent* Source) {
  auto* colors = dynamic_cast<TXCalendarColors*>(Source);
  if (!colors) return inherited::AssignFrom(Source);
  fColors = colors->fColors;
  return true;
}

}  // namespace XMedia::Colors::Containers
