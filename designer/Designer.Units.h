// The designer library's units in start-up order.
#pragma once

#include "Rtl.Startup.h"

namespace Designer {

const Rtl::TUnitList& DesignerUnits();

}  // namespace Designer
