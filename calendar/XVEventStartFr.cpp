#include "XVEventStartFr.h"

#include "Rtl.ComCtrls.h"
#include "Rtl.StdCtrls.h"
#include "Rtl.SystemTime.h"
#include "XVData.Classes.h"
#include "XVDataD.h"

#include <cmath>

namespace XVEventStartFr {

Rtl::TDateTime DayOf(Rtl::TDateTime Value) { return Rtl::TDateTime(std::trunc(double(Value))); }

Rtl::TDateTime TimeOfDay(Rtl::TDateTime Value) {
  return Rtl::TDateTime(std::fabs(double(Value) - std::trunc(double(Value))));
}

namespace {

Rtl::TDateTime Combine(Rtl::TDateTime Day, Rtl::TDateTime Time) {
  return Rtl::TDateTime(double(DayOf(Day)) + double(TimeOfDay(Time)));
}

// An all-day entry ends elsewhere than it starts only on another day: the times of day it
// keeps (its creation's clock readings) are not shown and mean nothing.
bool EndsElsewhere(const XVData::Classes::TXCustomVEventObject* Event) {
  const Rtl::TDateTime start = Event->DTStart()->DDate, end = Event->DTEnd()->DDate;
  if (Event->DTStart()->DateOnly) return double(DayOf(end)) != double(DayOf(start));
  return double(end) != double(start);
}

}  // namespace

void TXVEventStartFre::InitFrame() {
  inherited::InitFrame();
  fStartDatePicker = Part<Rtl::TDateTimePicker>("StartDatePicker");
  fStartTimePicker = Part<Rtl::TDateTimePicker>("StartTimePicker");
  fEndDatePicker = Part<Rtl::TDateTimePicker>("EndDatePicker");
  fEndTimePicker = Part<Rtl::TDateTimePicker>("EndTimePicker");
  fTimeChk = Part<Rtl::TCheckBox>("TimeChk");
  fEndChk = Part<Rtl::TCheckBox>("EndChk");
  SetSwitches(true, true);
}

void TXVEventStartFre::SetSwitches(bool ShowTime, bool ShowEnd) {
  fShowTime = ShowTime;
  fShowEnd = ShowEnd;
  UpdateControls();
}

void TXVEventStartFre::UpdateLanguage() {
  inherited::UpdateLanguage();
  ApplyCaptions({{"StartLabel", 0x300A0, "Start"}, {"EndLabel", 0x300A1, "End"}, {"TimeLabel1", 0x300A2, "at"},
                 {"TimeLabel2", 0x300A2, "at"}});
}

void TXVEventStartFre::UpdateControls() {
  for (const char* name : {"TimeChk", "TimeLabel1", "StartTimePicker", "TimeLabel2", "EndTimePicker"})
    Part<Rtl::TControl>(name)->SetVisible(fShowTime);
  for (const char* name : {"EndLabel", "EndChk", "EndDatePicker"}) Part<Rtl::TControl>(name)->SetVisible(fShowEnd);
  Part<Rtl::TControl>("TimeLabel2")->SetVisible(fShowTime && fShowEnd);
  fEndTimePicker->SetVisible(fShowTime && fShowEnd);
  fStartTimePicker->SetEnabled(fTimeChk->Checked());
  fEndDatePicker->SetEnabled(fEndChk->Checked());
  fEndTimePicker->SetEnabled(fTimeChk->Checked() && fEndChk->Checked());
}

void TXVEventStartFre::LoadData() {
  XVData::Classes::TXCustomVEventObject* event = Gear() ? Gear()->CurrentEvent() : nullptr;
  SetEnabled(event != nullptr);
  if (event) {
    const Rtl::TDateTime start = event->DTStart()->DDate;
    Rtl::TDateTime end = event->DTEnd()->DDate;
    if (double(DayOf(start)) > double(DayOf(end))) event->DTEnd()->DDate = end = Combine(start, end);
    fEndChk->SetChecked(EndsElsewhere(event));
    const Rtl::TDateTime shownEnd = fEndChk->Checked() ? end : start;
    fEndDatePicker->SetDateTime(shownEnd);
    fEndTimePicker->SetDateTime(shownEnd);
    fTimeChk->SetChecked(!event->DTStart()->DateOnly);
    fStartDatePicker->SetDateTime(start);
    fStartTimePicker->SetDateTime(start);
  } else {
    // Without an event the pickers show today, never an empty date.
    fTimeChk->SetChecked(false);
    for (Rtl::TDateTimePicker* picker : {fStartDatePicker, fStartTimePicker, fEndDatePicker, fEndTimePicker})
      picker->SetDateTime(Rtl::Date());
  }
  UpdateControls();
}

void TXVEventStartFre::StoreData() {
  XVData::Classes::TXCustomVEventObject* event = Gear() ? Gear()->CurrentEvent() : nullptr;
  if (!event) return;
  event->Enabled = true;
  event->DTStart()->DateOnly = event->DTEnd()->DateOnly = !fTimeChk->Checked();
  event->DTStart()->DDate = Combine(fStartDatePicker->DateTime(), fStartTimePicker->DateTime());
  if (!fEndChk->Checked()) {
    event->DTEnd()->DDate = event->DTStart()->DDate;
    return;
  }
  if (double(DayOf(fEndDatePicker->DateTime())) < double(DayOf(fStartDatePicker->DateTime())))
    fEndDatePicker->SetDateTime(fStartDatePicker->DateTime());
  event->DTEnd()->DDate = Combine(fEndDatePicker->DateTime(), fEndTimePicker->DateTime());
}

// An end that is not ticked shows the start, as loading shows it, so that ticking End later
// starts from the start's day and not from a day the start passed on its way.
void TXVEventStartFre::StartDateChange(Rtl::TObject* Sender) {
  const bool earlier = double(DayOf(fEndDatePicker->DateTime())) < double(DayOf(fStartDatePicker->DateTime()));
  if (earlier || !fEndChk->Checked())
    fEndDatePicker->SetDateTime(Combine(fStartDatePicker->DateTime(), fEndDatePicker->DateTime()));
  ControlChange(Sender);
}

void TXVEventStartFre::ControlChange(Rtl::TObject*) {
  UpdateControls();
  DataChanged();
}

RTL_CLASS_IMPL(TXVEventStartFre,
  .Method("StartDateChange", &TXVEventStartFre::StartDateChange)
  .Method("ControlChange", &TXVEventStartFre::ControlChange))

}  // namespace XVEventStartFr
