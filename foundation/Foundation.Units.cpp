#include "Foundation.Units.h"

#include "XCore.Errors.h"

namespace Foundation {

const Rtl::TUnitList& FoundationUnits() {
  static const Rtl::TUnitList units = {
      {"XCore.Errors", XCore::Errors::InitializeErrors, XCore::Errors::FinalizeErrors},
  };
  return units;
}

}  // namespace Foundation
