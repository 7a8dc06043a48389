// The units of the program vorn itself (its forms and data modules), started after the
// wallpaper library's.
#pragma once

#include "Rtl.Startup.h"

namespace Vorn {

const Rtl::TUnitList& VornUnits();

}  // namespace Vorn
