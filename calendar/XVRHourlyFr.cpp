#include "XVRHourlyFr.h"

#include "Rtl.Memos.h"
#include "Rtl.UpDown.h"
#include "Rtl.StdCtrls.h"
#include "XVData.Classes.h"
#include "XVRDailyFr.h"
#include "XVRMonthlyFr.h"
#include "XVRWeeklyFr.h"

namespace XVRHourlyFr {

void TXVRHourlyFre::InitFrame() {
  inherited::InitFrame();
  fIntervalEdit = Part<Rtl::TEdit>("IntervalEdit");
  fIntervalUpDown = Part<Rtl::TUpDown>("IntervalUpDown");
}

void TXVRHourlyFre::UpdateLanguage() {
  inherited::UpdateLanguage();
  ApplyCaptions({{"StartLabel", 0x300C0, "Repeat every"}, {"PeriodLabel", PeriodTextID(), PeriodText()}});
}

void TXVRHourlyFre::Load(TXVRecurrenceItem* Rule) {
  fIntervalUpDown->SetPosition(int32_t(std::min<uint32_t>(Rule->Interval, INT32_MAX)));
  LoadDays(Rule);
}

void TXVRHourlyFre::Store(TXVRecurrenceItem* Rule) {
  bool number = false;
  const int32_t typed = fIntervalEdit->Text().trimmed().toInt(&number);
  // The expansion needs an interval of at least 1.
  Rule->Interval = uint32_t(number && typed >= 1 ? typed : std::max(fIntervalUpDown->Position(), 1));
  for (XCore::Containers::TXIntegerCollection* list :
       {Rule->ByMonth(), Rule->ByWeek(), Rule->ByYearDay(), Rule->ByMonthDay(), Rule->ByDay(), Rule->ByHour(),
        Rule->ByMin(), Rule->BySec(), Rule->ByPosition()})
    list->Clear();
  Rule->ByWeekDay()->Clear();
  StoreDays(Rule);
}

void TXVRHourlyFre::IntervalChange(Rtl::TObject*) { DataChanged(); }

void InitializeRuleFrames() {
  Rtl::RegisterClasses({TXVRHourlyFre::StaticClass(), XVRDailyFr::TXVRDailyFre::StaticClass(),
                        XVRWeeklyFr::TXVRWeeklyFre::StaticClass(), XVRMonthlyFr::TXVRMonthlyFre::StaticClass()});
}

void FinalizeRuleFrames() {
  Rtl::UnRegisterClasses({TXVRHourlyFre::StaticClass(), XVRDailyFr::TXVRDailyFre::StaticClass(),
                          XVRWeeklyFr::TXVRWeeklyFre::StaticClass(), XVRMonthlyFr::TXVRMonthlyFre::StaticClass()});
}

RTL_CLASS_IMPL(TXVRHourlyFre, .Method("IntervalChange", &TXVRHourlyFre::IntervalChange))

}  // namespace XVRHourlyFr
