// The UI library's units in start-up order.
#pragma once

#include "Rtl.Startup.h"

namespace UI {

const Rtl::TUnitList& UIUnits();

}  // namespace UI
