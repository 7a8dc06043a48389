#include "UI.Units.h"

namespace UI {

const Rtl::TUnitList& UIUnits() {
  static const Rtl::TUnitList units = {};
  return units;
}

}  // namespace UI
