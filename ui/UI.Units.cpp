#include "UI.Units.h"

#include "XGraphics.h"

namespace UI {

const Rtl::TUnitList& UIUnits() {
  static const Rtl::TUnitList units = {
      {"XGraphics", XGraphics::InitializeGraphics, XGraphics::FinalizeGraphics},
  };
  return units;
}

}  // namespace UI
