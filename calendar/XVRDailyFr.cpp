#include "XVRDailyFr.h"

namespace XVRDailyFr {

RTL_CLASS_IMPL(TXVRDailyFre)

}  // namespace XVRDailyFr
