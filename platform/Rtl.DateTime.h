// Date-time values: days since 30 December 1899, the fraction being the time of day.
#pragma once

namespace Rtl {

class TDateTime {
public:
  constexpr TDateTime() = default;
  constexpr explicit TDateTime(double Value) : fValue(Value) {}
  constexpr operator double() const { return fValue; }

private:
  double fValue = 0;
};

}  // namespace Rtl
