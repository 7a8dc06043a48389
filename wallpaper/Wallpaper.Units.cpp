#include "Wallpaper.Units.h"

#include "XFoto.Pack.h"

namespace Wallpaper {

const Rtl::TUnitList& WallpaperUnits() {
  static const Rtl::TUnitList units = {
      {"XFoto.Pack", XFoto::Pack::InitializeFotoPack, XFoto::Pack::FinalizeFotoPack},
  };
  return units;
}

}  // namespace Wallpaper
