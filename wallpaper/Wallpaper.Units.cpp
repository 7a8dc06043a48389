#include "Wallpaper.Units.h"

#include "XAdvPanels.h"
#include "XBrindlexCtrls.h"
#include "XCalColorFrD.h"
#include "XDoubleColorFrD.h"
#include "XFavIconFrD.h"
#include "XFotoConfirmPackDeleteFrD.h"
#include "XFotoEditionsFrD.h"
#include "XFotoImagesFrD.h"
#include "XFotoInfoFrD.h"
#include "XFotoLEDesignFrD.h"
#include "XFotoLEOptionsFrD.h"
#include "XFotoPrintD.h"
#include "XFotoThnFrD.h"
#include "XSlideShowOptionsD.h"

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
      {"XBrindlexCtrls", XBrindlexCtrls::InitializeBrindlexCtrls, XBrindlexCtrls::FinalizeBrindlexCtrls},
      {"XAdvPanels", XAdvPanels::InitializeAdvPanels, XAdvPanels::FinalizeAdvPanels},
      {"XFotoLEOptionsFrD", XFotoLEOptionsFrD::InitializeFotoLEOptionsFrD, XFotoLEOptionsFrD::FinalizeFotoLEOptionsFrD},
      {"XFotoLEDesignFrD", XFotoLEDesignFrD::InitializeFotoLEDesignFrD, XFotoLEDesignFrD::FinalizeFotoLEDesignFrD},
      {"XFotoEditionsFrD", XFotoEditionsFrD::InitializeFotoEditionsFrD, XFotoEditionsFrD::FinalizeFotoEditionsFrD},
      {"XFotoPrintD", XFotoPrintD::InitializeFotoPrintD, XFotoPrintD::FinalizeFotoPrintD},
      {"XDoubleColorFrD", XDoubleColorFrD::InitializeDoubleColorFrD, XDoubleColorFrD::FinalizeDoubleColorFrD},
      {"XFavIconFrD", XFavIconFrD::InitializeFavIconFrD, XFavIconFrD::FinalizeFavIconFrD},
      {"XSlideShowOptionsD", XSlideShowOptionsD::InitializeSlideShowOptionsD, XSlideShowOptionsD::FinalizeSlideShowOptionsD},
      {"XFotoConfirmPackDeleteFrD", XFotoConfirmPackDeleteFrD::InitializeFotoConfirmPackDeleteFrD,
       XFotoConfirmPackDeleteFrD::FinalizeFotoConfirmPackDeleteFrD},
  };
  return units;
}

}  // namespace Wallpaper
