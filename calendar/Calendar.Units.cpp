#include "Calendar.Units.h"

#include "XVData.Filer.h"

namespace Calendar {

const Rtl::TUnitList& CalendarUnits() {
  static const Rtl::TUnitList units = {
      {"XVData.Filer", XVData::Filer::InitializeFiler, XVData::Filer::FinalizeFiler},
  };
  return units;
}

}  // namespace Calendar
