#include "XVRWeeklyFr.h"

#include "Rtl.CheckLst.h"
#include "Rtl.StringList.h"
#include "Rtl.SystemTime.h"
#include "XVData.Classes.h"
#include "XVDataD.h"

namespace XVRWeeklyFr {

void TXVRWeeklyFre::InitFrame() {
  inherited::InitFrame();
  fDaysBox = Part<Rtl::TCheckListBox>("DaysBox");
}

void TXVRWeeklyFre::RefillKeepingTicks(Rtl::TCheckListBox* Box, uint32_t FirstTextID,
                                       std::initializer_list<const char*> Texts) {
  std::vector<bool> ticks;
  for (int i = 0; i < Box->Items()->Count(); ++i) ticks.push_back(Box->Checked(i));
  Box->Items()->Clear();
  uint32_t id = FirstTextID;
  for (const char* text : Texts) Box->Items()->Add(XVDataD::LgText(id++, text));
  for (size_t i = 0; i < ticks.size(); ++i) Box->SetChecked(int(i), ticks[i]);
}

void TXVRWeeklyFre::UpdateLanguage() {
  inherited::UpdateLanguage();
  RefillKeepingTicks(fDaysBox, 0x300D0, {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"});
}

uint16_t TXVRWeeklyFre::StartWeekDay() const {
  XVData::Classes::TXCustomVEventObject* event = Gear() ? Gear()->CurrentEvent() : nullptr;
  XVData::Classes::TXVDateTimeItem* start = event ? event->StartItem() : nullptr;
  return start ? Rtl::DayOfTheWeek(start->DDate) : 0;
}

// A weekly rule without weekdays repeats on its start's weekday: the box shows that day.
void TXVRWeeklyFre::LoadDays(TXVRecurrenceItem* Rule) {
  const bool none = Rule->Frequency == XVData::Classes::vfqWeekly && Rule->ByWeekDay()->Count() == 0;
  fStartDayShown = none ? StartWeekDay() : 0;
  for (uint16_t day = 1; day <= 7; ++day)
    fDaysBox->SetChecked(day - 1, Rule->ByWeekDay()->HasWeekDay(day) || day == fStartDayShown);
}

std::vector<uint16_t> TXVRWeeklyFre::TickedWeekDays() const {
  std::vector<uint16_t> days;
  for (uint16_t day = 1; day <= 7; ++day)
    if (fDaysBox->Checked(day - 1)) days.push_back(day);
  return days;
}

// The start's weekday shown for a rule without weekdays, left alone, stays no weekday: the
// rule goes on following its start.
void TXVRWeeklyFre::StoreDays(TXVRecurrenceItem* Rule) {
  const std::vector<uint16_t> days = TickedWeekDays();
  if (fStartDayShown != 0 && days == std::vector<uint16_t>{fStartDayShown}) return;
  for (uint16_t day : days) Rule->ByWeekDay()->AddWeekDay(0, day);
}

RTL_CLASS_IMPL(TXVRWeeklyFre)

}  // namespace XVRWeeklyFr
