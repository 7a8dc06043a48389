// The foundation library's units in start-up order.
#pragma once

#include "Rtl.Startup.h"

namespace Foundation {

const Rtl::TUnitList& FoundationUnits();

}  // namespace Foundation
