#include "XVHolidayStartFr.h"

namespace XVHolidayStartFr {

void TXVHolidayStartFre::InitFrame() {
  inherited::InitFrame();
  SetSwitches(false, true);
}

RTL_CLASS_IMPL(TXVHolidayStartFre)

}  // namespace XVHolidayStartFr
