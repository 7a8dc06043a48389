// The calendar library's units in start-up order.
#pragma once

#include "Rtl.Startup.h"

namespace Calendar {

const Rtl::TUnitList& CalendarUnits();

}  // namespace Calendar
