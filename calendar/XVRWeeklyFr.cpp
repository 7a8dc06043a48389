#include "XVRWeeklyFr.h"

#include "Rtl.CheckLst.h"
#include "Rtl.StringList.h"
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

void TXVRWeeklyFre::LoadDays(TXVRecurrenceItem* Rule) {
  for (uint16_t day = 1; day <= 7; ++day) fDaysBox->SetChecked(day - 1, Rule->ByWeekDay()->HasWeekDay(day));
}

std::vector<uint16_t> TXVRWeeklyFre::TickedWeekDays() const {
  std::vector<uint16_t> days;
  for (uint16_t day = 1; day <= 7; ++day)
    if (fDaysBox->Checked(day - 1)) days.push_back(day);
  return days;
}

void TXVRWeeklyFre::StoreDays(TXVRecurrenceItem* Rule) {
  for (uint16_t day : TickedWeekDays()) Rule->ByWeekDay()->AddWeekDay(0, day);
}

RTL_CLASS_IMPL(TXVRWeeklyFre)

}  // namespace XVRWeeklyFr
