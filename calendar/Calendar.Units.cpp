#include "Calendar.Units.h"

#include "XDesign.h"
#include "XVData.Filer.h"

namespace Calendar {

const Rtl::TUnitList& CalendarUnits() {
  static const Rtl::TUnitList units = {
      {"XVData.Filer", XVData::Filer::InitializeFiler, XVData::Filer::FinalizeFiler},
      {"XDesign", XDesign::InitializeDesign, XDesign::FinalizeDesign},
  };
  return units;
}

}  // namespace Calendar
