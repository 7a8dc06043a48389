// The hourly rule frame, base of the rule frames: the interval of the repetition.
#pragma once

#include "XVDataSkin.h"

namespace Rtl {
class TEdit;
class TUpDown;
}  // namespace Rtl
namespace XVData::Classes {
class TXVRecurrenceItem;
}

namespace XVRHourlyFr {

using XVData::Classes::TXVRecurrenceItem;

class TXVRHourlyFre : public XVDataSkin::TXVDataSkinFre {
  RTL_CLASS(TXVRHourlyFre, XVDataSkin::TXVDataSkinFre)
public:
  using TXVDataSkinFre::TXVDataSkinFre;

  // The rule into the controls.
  void Load(TXVRecurrenceItem* Rule);
  // The controls into the rule: the interval typed (the up-down's position for text that is
  // no number or a number below 1); every list of the rule emptied, then the frame's days.
  void Store(TXVRecurrenceItem* Rule);

  Rtl::TEdit* IntervalEdit() const { return fIntervalEdit; }
  Rtl::TUpDown* IntervalUpDown() const { return fIntervalUpDown; }

  void IntervalChange(Rtl::TObject* Sender);

protected:
  void InitFrame() override;
  void UpdateLanguage() override;
  // The language text and English of the period label.
  virtual uint32_t PeriodTextID() const { return 0x300C1; }
  virtual const char* PeriodText() const { return "hours"; }
  // The frame's share of the rule beyond the interval; nothing here.
  virtual void LoadDays(TXVRecurrenceItem* Rule) {}
  virtual void StoreDays(TXVRecurrenceItem* Rule) {}

private:
  Rtl::TEdit* fIntervalEdit = nullptr;
  Rtl::TUpDown* fIntervalUpDown = nullptr;
};

void InitializeRuleFrames();
void FinalizeRuleFrames();

}  // namespace XVRHourlyFr
