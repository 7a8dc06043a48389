#include "XVRMonthlyFr.h"

#include "Rtl.CheckLst.h"
#include "Rtl.StdCtrls.h"
#include "XCore.Containers.h"
#include "XVData.Classes.h"

#include <array>

namespace XVRMonthlyFr {

namespace {

// The positions of the list, in order: the first to fourth and the last.
constexpr std::array<int32_t, 5> Positions = {1, 2, 3, 4, -1};

}  // namespace

void TXVRMonthlyFre::InitFrame() {
  inherited::InitFrame();
  fPosBox = Part<Rtl::TCheckListBox>("PosBox");
  fLastDayChk = Part<Rtl::TCheckBox>("LastDayChk");
}

void TXVRMonthlyFre::UpdateLanguage() {
  inherited::UpdateLanguage();
  RefillKeepingTicks(fPosBox, 0x300D8, {"First", "Second", "Third", "Fourth", "Last"});
  ApplyCaptions({{"LastDayChk", 0x300DD, "Last day of the month"}});
}

void TXVRMonthlyFre::LoadDays(TXVRecurrenceItem* Rule) {
  inherited::LoadDays(Rule);
  for (size_t i = 0; i < Positions.size(); ++i) fPosBox->SetChecked(int(i), Rule->ByWeekDay()->HasValue(Positions[i]));
  fLastDayChk->SetChecked(Rule->ByMonthDay()->FindValue(-1) != nullptr);
}

void TXVRMonthlyFre::StoreDays(TXVRecurrenceItem* Rule) {
  const std::vector<uint16_t> days = TickedWeekDays();
  for (size_t i = 0; i < Positions.size(); ++i)
    if (fPosBox->Checked(int(i)))
      for (uint16_t day : days) Rule->ByWeekDay()->AddWeekDay(Positions[i], day);
  if (Rule->ByWeekDay()->Count() == 0)
    for (uint16_t day : days) Rule->ByWeekDay()->AddWeekDay(0, day);
  if (fLastDayChk->Checked()) Rule->ByMonthDay()->AddValue(-1);
}

RTL_CLASS_IMPL(TXVRMonthlyFre)

}  // namespace XVRMonthlyFr
