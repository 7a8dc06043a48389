#include "Wallpaper.Units.h"

#include "XCalColorFrD.h"
#include "XFotoConfirmPackDeleteFrD.h"
#include "XFotoImagesFrD.h"
#include "XFotoInfoFrD.h"
#include "XFotoThnFrD.h"

#include "XFoto.Pack.Headers.h"
#include "XFoto.Pack.h"
#include "XFotoPackE.h"

namespace Wallpaper {

const Rtl::TUnitList& WallpaperUnits() {
  static const Rtl::TUnitList units = {
      {"XFoto.Pack", XFoto::Pack::InitializeFotoPack, XFoto::Pack::FinalizeFotoPack},
      {"XFoto.Pack.Headers", XFoto::Pack::Headers::InitializePackHeaders, XFoto::Pack::Headers::FinalizePackHeaders},
      {"XFotoPackE", XFotoPackE::InitializeFotoPackE, XFotoPackE::FinalizeFotoPackE},
      {"XCalColorFrD", XCalColorFrD::InitializeCalColorFrD, XCalColorFrD::FinalizeCalColorFrD},
      {"XFotoInfoFrD", XFotoInfoFrD::InitializeFotoInfoFrD, XFotoInfoFrD::FinalizeFotoInfoFrD},
      {"XFotoImagesFrD", XFotoImagesFrD::InitializeFotoImagesFrD, XFotoImagesFrD::FinalizeFotoImagesFrD},
      {"XFotoThnFrD", XFotoThnFrD::InitializeFotoThnFrD, XFotoThnFrD::FinalizeFotoThnFrD},
      {"XFotoConfirmPackDeleteFrD", XFotoConfirmPackDeleteFrD::InitializeFotoConfirmPackDeleteFrD,
       XFotoConfirmPackDeleteFrD::FinalizeFotoConfirmPackDeleteFrD},
  };
  return units;
}

}  // namespace Wallpaper
