// The start frame of the event editors: the start date and time, whether the event has a
// time of day, and its end.
#pragma once

#include "XVDataSkin.h"

namespace Rtl {
class TCheckBox;
class TDateTimePicker;
}  // namespace Rtl

namespace XVEventStartFr {

class TXVEventStartFre : public XVDataSkin::TXVDataSkinFre {
  RTL_CLASS(TXVEventStartFre, XVDataSkin::TXVDataSkinFre)
public:
  using TXVDataSkinFre::TXVDataSkinFre;
  void LoadData() override;
  void StoreData() override;

  Rtl::TDateTimePicker* StartDatePicker() const { return fStartDatePicker; }
  Rtl::TDateTimePicker* StartTimePicker() const { return fStartTimePicker; }
  Rtl::TDateTimePicker* EndDatePicker() const { return fEndDatePicker; }
  Rtl::TDateTimePicker* EndTimePicker() const { return fEndTimePicker; }
  Rtl::TCheckBox* TimeChk() const { return fTimeChk; }
  Rtl::TCheckBox* EndChk() const { return fEndChk; }
  bool ShowTime() const { return fShowTime; }
  bool ShowEnd() const { return fShowEnd; }

  // The end date follows a start that passes it.
  void StartDateChange(Rtl::TObject* Sender);
  // Any other control: enabling, then the gear hears of the change.
  void ControlChange(Rtl::TObject* Sender);

protected:
  void InitFrame() override;
  void UpdateLanguage() override;
  // Which controls the frame shows: the times of day and the end.
  void SetSwitches(bool ShowTime, bool ShowEnd);

private:
  void UpdateControls();

  Rtl::TDateTimePicker* fStartDatePicker = nullptr;
  Rtl::TDateTimePicker* fStartTimePicker = nullptr;
  Rtl::TDateTimePicker* fEndDatePicker = nullptr;
  Rtl::TDateTimePicker* fEndTimePicker = nullptr;
  Rtl::TCheckBox* fTimeChk = nullptr;
  Rtl::TCheckBox* fEndChk = nullptr;
  bool fShowTime = true;
  bool fShowEnd = true;
};

// Day and time parts of date-time values, as the editors combine them.
Rtl::TDateTime DayOf(Rtl::TDateTime Value);
Rtl::TDateTime TimeOfDay(Rtl::TDateTime Value);

}  // namespace XVEventStartFr
