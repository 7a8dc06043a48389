#include "Designer.Units.h"

#include "XEditFrD.h"
#include "XPrj.h"
#include "XStdD.h"

namespace Designer {

const Rtl::TUnitList& DesignerUnits() {
  static const Rtl::TUnitList units = {
      {"XStdD", XStdD::InitializeStdD, XStdD::FinalizeStdD},
      {"XEditFrD", XEditFrD::InitializeEditFrD, XEditFrD::FinalizeEditFrD},
      {"XPrj", XPrj::InitializePrj, XPrj::FinalizePrj},
  };
  return units;
}

}  // namespace Designer
