// The start frame of the holiday editor: dates only.
#pragma once

#include "XVEventStartFr.h"

namespace XVHolidayStartFr {

class TXVHolidayStartFre : public XVEventStartFr::TXVEventStartFre {
  RTL_CLASS(TXVHolidayStartFre, XVEventStartFr::TXVEventStartFre)
public:
  using TXVEventStartFre::TXVEventStartFre;

protected:
  void InitFrame() override;
};

}  // namespace XVHolidayStartFr
