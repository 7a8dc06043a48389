// The repeat frame of the holiday editor: one time, weekly, monthly or yearly.
#pragma once

#include "XVEventRepeatFr.h"

namespace XVHolidayRepeatFr {

class TXVHolidayRepeatFre : public XVEventRepeatFr::TXVEventRepeatFre {
  RTL_CLASS(TXVHolidayRepeatFre, XVEventRepeatFr::TXVEventRepeatFre)
public:
  using TXVEventRepeatFre::TXVEventRepeatFre;

protected:
  std::span<const XVEventRepeatFr::TXVRepeatChoice> Choices() const override;
};

}  // namespace XVHolidayRepeatFr
