#include "Vorn.Units.h"

#include "DataF.h"
#include "TrayF.h"
#include "vorn.UniQ.h"
#include "vorn.lg.h"

namespace Vorn {

const Rtl::TUnitList& VornUnits() {
  static const Rtl::TUnitList units = {
      {"TrayF", TrayF::InitializeTrayF, TrayF::FinalizeTrayF},
      {"DataF", DataF::InitializeDataF, DataF::FinalizeDataF},
      {"vorn.lg", vorn::lg::InitializeLgData, vorn::lg::FinalizeLgData},
      {"vorn.UniQ", vorn::UniQ::InitializeUniQ, vorn::UniQ::FinalizeUniQ},
  };
  return units;
}

}  // namespace Vorn
