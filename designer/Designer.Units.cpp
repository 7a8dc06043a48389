#include "Designer.Units.h"

#include "MainF.h"
#include "XEditFrD.h"
#include "XPrj.h"
#include "XStdD.h"
#include "lgDataF.h"
#include "myvorn.UniQ.h"

namespace Designer {

const Rtl::TUnitList& DesignerUnits() {
  static const Rtl::TUnitList units = {
      {"XStdD", XStdD::InitializeStdD, XStdD::FinalizeStdD},
      {"XEditFrD", XEditFrD::InitializeEditFrD, XEditFrD::FinalizeEditFrD},
      {"XPrj", XPrj::InitializePrj, XPrj::FinalizePrj},
      {"myvorn.UniQ", myvorn::UniQ::InitializeUniQ, myvorn::UniQ::FinalizeUniQ},
      {"MainF", MainF::InitializeMainF, MainF::FinalizeMainF},
      {"lgDataF", lgDataF::InitializelgDataF, lgDataF::FinalizelgDataF},
  };
  return units;
}

}  // namespace Designer
