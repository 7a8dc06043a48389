// Rounding as the runtime does it: to the nearest integer, halves to even.
#pragma once

#include <cmath>
#include <cstdint>

namespace Rtl {

inline int64_t Round(double Value) { return int64_t(std::nearbyint(Value)); }

}  // namespace Rtl
