#include "Calendar.Units.h"

#include "XDesign.h"
#include "XDesignDef.h"
#include "XVData.Filer.h"
#include "XVTreeFrD.h"

namespace Calendar {

const Rtl::TUnitList& CalendarUnits() {
  static const Rtl::TUnitList units = {
      {"XVData.Filer", XVData::Filer::InitializeFiler, XVData::Filer::FinalizeFiler},
      {"XDesign", XDesign::InitializeDesign, XDesign::FinalizeDesign},
      {"XDesignDef", XDesignDef::InitializeDesignDef, XDesignDef::FinalizeDesignDef},
      {"XVTreeFrD", XVTreeFrD::InitializeTreeFr, XVTreeFrD::FinalizeTreeFr},
  };
  return units;
}

}  // namespace Calendar
