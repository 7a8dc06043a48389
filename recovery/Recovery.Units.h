// The recovery library's units in start-up order.
#pragma once

#include "Rtl.Startup.h"

namespace Recovery {

const Rtl::TUnitList& RecoveryUnits();

}  // namespace Recovery
