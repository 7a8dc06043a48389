// The content library's units in start-up order.
#pragma once

#include "Rtl.Startup.h"

namespace Content {

const Rtl::TUnitList& ContentUnits();

}  // namespace Content
