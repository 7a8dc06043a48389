#include "Designer.Units.h"

#include "XPrj.h"

namespace Designer {

const Rtl::TUnitList& DesignerUnits() {
  static const Rtl::TUnitList units = {
      {"XPrj", XPrj::InitializePrj, XPrj::FinalizePrj},
  };
  return units;
}

}  // namespace Designer
