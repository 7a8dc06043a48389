#include "Foundation.Units.h"

namespace Foundation {

const Rtl::TUnitList& FoundationUnits() {
  static const Rtl::TUnitList units = {};
  return units;
}

}  // namespace Foundation
