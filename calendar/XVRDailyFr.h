// The daily rule frame: the interval in days.
#pragma once

#include "XVRHourlyFr.h"

namespace XVRDailyFr {

class TXVRDailyFre : public XVRHourlyFr::TXVRHourlyFre {
  RTL_CLASS(TXVRDailyFre, XVRHourlyFr::TXVRHourlyFre)
public:
  using TXVRHourlyFre::TXVRHourlyFre;

protected:
  uint32_t PeriodTextID() const override { return 0x300C2; }
  const char* PeriodText() const override { return "days"; }
};

}  // namespace XVRDailyFr
