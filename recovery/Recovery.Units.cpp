#include "Recovery.Units.h"

#include "XKest.Work.P.h"

namespace Recovery {

const Rtl::TUnitList& RecoveryUnits() {
  static const Rtl::TUnitList units = {
      {"XKest.Work.P", XKest::Work::P::InitializeScanFormats, XKest::Work::P::FinalizeScanFormats},
  };
  return units;
}

}  // namespace Recovery
