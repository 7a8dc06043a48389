#include "Calendar.Units.h"

#include "XDesign.h"
#include "XDesignDef.h"
#include "XDesignFiler.h"
#include "XVData.Filer.h"

namespace Calendar {

const Rtl::TUnitList& CalendarUnits() {
  static const Rtl::TUnitList units = {
      {"XVData.Filer", XVData::Filer::InitializeFiler, XVData::Filer::FinalizeFiler},
      {"XDesign", XDesign::InitializeDesign, XDesign::FinalizeDesign},
      {"XDesignDef", XDesignDef::InitializeDesignDef, XDesignDef::FinalizeDesignDef},
      {"XDesignFiler", XDesignFiler::InitializeDesignFiler, XDesignFiler::FinalizeDesignFiler},
  };
  return units;
}

}  // namespace Calendar
