#include "Vorn.Units.h"

#include "DataF.h"
#include "TrayF.h"
#include "vorn.UniQ.h"
#include "vorn.lg.h"
#include "xmkEditorWindowsD.h"
#include "xmkFormObsidianD.h"
#include "xmkTocD.h"
#include "xmkWindowsD.h"

namespace Vorn {

const Rtl::TUnitList& VornUnits() {
  static const Rtl::TUnitList units = {
      {"TrayF", TrayF::InitializeTrayF, TrayF::FinalizeTrayF},
      {"DataF", DataF::InitializeDataF, DataF::FinalizeDataF},
      {"vorn.lg", vorn::lg::InitializeLgData, vorn::lg::FinalizeLgData},
      {"vorn.UniQ", vorn::UniQ::InitializeUniQ, vorn::UniQ::FinalizeUniQ},
      // The skin modules; the dark form skin's glyph group names the windows' tool images.
      {"xmkTocD", xmkTocD::InitializeXmkTocD, xmkTocD::FinalizeXmkTocD},
      {"xmkWindowsD", xmkWindowsD::InitializeXmkWindowsD, xmkWindowsD::FinalizeXmkWindowsD},
      {"xmkEditorWindowsD", xmkEditorWindowsD::InitializeXmkEditorWindowsD,
       xmkEditorWindowsD::FinalizeXmkEditorWindowsD},
      {"xmkFormObsidianD", xmkFormObsidianD::InitializeXmkFormObsidianD, xmkFormObsidianD::FinalizeXmkFormObsidianD},
  };
  return units;
}

}  // namespace Vorn
