// The monthly rule frame: the interval in months, the positions and weekdays in the month
// ("second Friday", "last Friday") and the month's last day.
#pragma once

#include "XVRWeeklyFr.h"

namespace Rtl {
class TCheckBox;
}

namespace XVRMonthlyFr {

using XVRHourlyFr::TXVRecurrenceItem;

class TXVRMonthlyFre : public XVRWeeklyFr::TXVRWeeklyFre {
  RTL_CLASS(TXVRMonthlyFre, XVRWeeklyFr::TXVRWeeklyFre)
public:
  using TXVRWeeklyFre::TXVRWeeklyFre;

  Rtl::TCheckListBox* PosBox() const { return fPosBox; }
  Rtl::TCheckBox* LastDayChk() const { return fLastDayChk; }

protected:
  void InitFrame() override;
  void UpdateLanguage() override;
  uint32_t PeriodTextID() const override { return 0x300C4; }
  const char* PeriodText() const override { return "months"; }
  void LoadDays(TXVRecurrenceItem* Rule) override;
  // (position, weekday) for each ticked position and weekday; without a position every
  // ticked weekday of the month; the last day as -1 of the month days.
  void StoreDays(TXVRecurrenceItem* Rule) override;

private:
  Rtl::TCheckListBox* fPosBox = nullptr;
  Rtl::TCheckBox* fLastDayChk = nullptr;
};

}  // namespace XVRMonthlyFr
