// The wallpaper library's units in start-up order.
#pragma once

#include "Rtl.Startup.h"

namespace Wallpaper {

const Rtl::TUnitList& WallpaperUnits();

}  // namespace Wallpaper
