// The colour set of a calendar: eleven colours, each clNone while unset. Month and schedule
// items, the design defaults, the colour files and the designer share it.
#pragma once

#include "Rtl.Graphics.h"
#include "XCore.Classes.h"

#include <array>

namespace XMedia::Colors::Containers {

using Rtl::TColor;

class TXCalendarColors : public XCore::Classes::TXPersistent {
  RTL_CLASS(TXCalendarColors, XCore::Classes::TXPersistent)
public:
  static constexpr int ColorCount = 11;

  bool AssignFrom(Rtl::TPersistent* Source) override;
  void SetDefaults() override;
  // True when any colour is unset: a set counts only when complete.
  bool IsEmpty() override;

  TColor Color(int Index) const { return fColors[Index]; }
  // Stores one colour without notification; indexes outside 0-10 are ignored.
  void SetColor(int Index, TColor Value);
  template <int Index> TColor Get() const { return fColors[Index]; }
  template <int Index> void Set(TColor Value) { SetColor(Index, Value); }

  TColor BgColor() const { return fColors[0]; }
  TColor SaturdayBgColor() const { return fColors[1]; }
  TColor SundayBgColor() const { return fColors[2]; }
  TColor HolidayBgColor() const { return fColors[3]; }
  TColor DayColor() const { return fColors[4]; }
  TColor SaturdayColor() const { return fColors[5]; }
  TColor SundayColor() const { return fColors[6]; }
  TColor HolidayColor() const { return fColors[7]; }
  TColor TodayColor() const { return fColors[8]; }
  TColor DayShadowColor() const { return fColors[9]; }
  TColor GridColor() const { return fColors[10]; }

private:
  std::array<TColor, ColorCount> fColors = MakeUnset();
  static constexpr std::array<TColor, ColorCount> MakeUnset() {
    std::array<TColor, ColorCount> colors{};
    colors.fill(Rtl::clNone);
    return colors;
  }
};

// Indexes of the colours.
enum TXCalendarColorIndex : int {
  ccBgColor, ccSaturdayBgColor, ccSundayBgColor, ccHolidayBgColor, ccDayColor, ccSaturdayColor, ccSundayColor,
  ccHolidayColor, ccTodayColor, ccDayShadowColor, ccGridColor
};

}  // namespace XMedia::Colors::Containers
