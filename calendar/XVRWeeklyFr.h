// The weekly rule frame: the interval in weeks and the weekdays, Monday to Sunday.
#pragma once

#include "XVRHourlyFr.h"

#include <vector>

namespace Rtl {
class TCheckListBox;
}

namespace XVRWeeklyFr {

using XVRHourlyFr::TXVRecurrenceItem;

class TXVRWeeklyFre : public XVRHourlyFr::TXVRHourlyFre {
  RTL_CLASS(TXVRWeeklyFre, XVRHourlyFr::TXVRHourlyFre)
public:
  using TXVRHourlyFre::TXVRHourlyFre;

  Rtl::TCheckListBox* DaysBox() const { return fDaysBox; }

protected:
  void InitFrame() override;
  void UpdateLanguage() override;
  uint32_t PeriodTextID() const override { return 0x300C3; }
  const char* PeriodText() const override { return "weeks on"; }
  // A weekly rule without weekdays shows its start's weekday ticked.
  void LoadDays(TXVRecurrenceItem* Rule) override;
  // One item (0, weekday) per ticked weekday; none when only the start's weekday shown for
  // a rule without weekdays is ticked.
  void StoreDays(TXVRecurrenceItem* Rule) override;

  // The ticked weekdays, 1 Monday ... 7 Sunday.
  std::vector<uint16_t> TickedWeekDays() const;
  // Refills a check list with language texts, keeping its ticks.
  static void RefillKeepingTicks(Rtl::TCheckListBox* Box, uint32_t FirstTextID, std::initializer_list<const char*> Texts);

private:
  // The weekday of the current entry's start; 0 without one.
  uint16_t StartWeekDay() const;

  Rtl::TCheckListBox* fDaysBox = nullptr;
  uint16_t fStartDayShown = 0;  // the start's weekday ticked for a rule without weekdays
};

}  // namespace XVRWeeklyFr
