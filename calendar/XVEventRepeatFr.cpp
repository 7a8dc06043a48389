#include "XVEventRepeatFr.h"

#include "Rtl.ComCtrls.h"
#include "Rtl.StdCtrls.h"
#include "Rtl.SystemTime.h"
#include "XVDataD.h"
#include "XVRHourlyFr.h"

#include <array>

namespace XVEventRepeatFr {

using namespace XVData::Classes;

namespace {

constexpr std::array<TXVRepeatChoice, 6> EventChoices = {{{vfqNone, 0x300E0, "One time"},
                                                          {vfqHourly, 0x300E1, "Hourly"},
                                                          {vfqDaily, 0x300E2, "Daily"},
                                                          {vfqWeekly, 0x300E3, "Weekly"},
                                                          {vfqMonthly, 0x300E4, "Monthly"},
                                                          {vfqYearly, 0x300E5, "Yearly"}}};

const char* RuleFrameName(TXVFrequency Frequency) {
  switch (Frequency) {
    case vfqHourly: return "HourlyFrame";
    case vfqDaily: return "DailyFrame";
    case vfqWeekly: return "WeeklyFrame";
    case vfqMonthly: return "MonthlyFrame";
    default: return nullptr;
  }
}

constexpr std::array<TXVFrequency, 4> RuleFrequencies = {vfqHourly, vfqDaily, vfqWeekly, vfqMonthly};

}  // namespace

std::span<const TXVRepeatChoice> TXVEventRepeatFre::Choices() const { return EventChoices; }

void TXVEventRepeatFre::InitFrame() {
  inherited::InitFrame();
  fRepeatBox = Part<Rtl::TCustomComboBox>("RepeatBox");
  fUntilChk = Part<Rtl::TCheckBox>("UntilChk");
  fUntilDatePicker = Part<Rtl::TDateTimePicker>("UntilDatePicker");
}

XVRHourlyFr::TXVRHourlyFre* TXVEventRepeatFre::RuleFrame(TXVFrequency Frequency) const {
  const char* name = RuleFrameName(Frequency);
  return name ? Part<XVRHourlyFr::TXVRHourlyFre>(name) : nullptr;
}

void TXVEventRepeatFre::SetGear(XVDataD::TXVTreeGear* Value) {
  inherited::SetGear(Value);
  for (TXVFrequency frequency : RuleFrequencies) RuleFrame(frequency)->SetGear(Value);
}

void TXVEventRepeatFre::UpdateLanguage() {
  inherited::UpdateLanguage();
  ApplyCaptions({{"RepeatLabel", 0x300E6, "Repeat"}, {"UntilLabel", 0x300E7, "until"}});
  const int chosen = fRepeatBox->ItemIndex();
  fRepeatBox->Items()->Clear();
  for (const TXVRepeatChoice& choice : Choices()) fRepeatBox->Items()->Add(XVDataD::LgText(choice.TextID, choice.Text));
  fRepeatBox->SetItemIndex(chosen);
}

void TXVEventRepeatFre::SetFrequency(TXVFrequency Value) {
  const std::span<const TXVRepeatChoice> choices = Choices();
  int index = -1;
  for (size_t i = 0; i < choices.size(); ++i)
    if (choices[i].Frequency == Value) index = int(i);
  fRepeatBox->SetItemIndex(index);
  RepeatBoxChange(fRepeatBox);
}

bool TXVEventRepeatFre::ShowsRule() const { return fRepeatBox->ItemIndex() >= 0; }

TXVFrequency TXVEventRepeatFre::GetFrequency() const {
  const std::span<const TXVRepeatChoice> choices = Choices();
  const int index = fRepeatBox->ItemIndex();
  return index >= 0 && size_t(index) < choices.size() ? choices[size_t(index)].Frequency : vfqNone;
}

void TXVEventRepeatFre::ShowRuleFrame(XVRHourlyFr::TXVRHourlyFre* Frame) {
  for (TXVFrequency frequency : RuleFrequencies) RuleFrame(frequency)->SetVisible(RuleFrame(frequency) == Frame);
}

TXVRecurrenceItem* TXVEventRepeatFre::FirstItem(TXVFrequency Empty) const {
  TXVRecurrenceCollection* rule = Gear()->CurrentEvent()->RRule();
  if (rule->Count() > 0) return rule->GetItem(0);
  TXVRecurrenceItem* item = rule->Add();
  item->Frequency = Empty;
  return item;
}

void TXVEventRepeatFre::LoadData() {
  TXCustomVEventObject* event = Gear() ? Gear()->CurrentEvent() : nullptr;
  Rtl::TOwned<TXVRecurrenceCollection> empty(Rtl::New<TXVRecurrenceCollection>(nullptr));
  TXVRecurrenceItem* blank = empty->Add();
  for (TXVFrequency frequency : RuleFrequencies) RuleFrame(frequency)->Load(blank);
  if (!event || event->RRule()->Count() == 0) {
    ShowRuleFrame(nullptr);
    SetFrequency(vfqNone);
    fUntilChk->SetChecked(false);
    fUntilDatePicker->SetDateTime(Rtl::Date());
  } else {
    TXVRecurrenceItem* first = event->RRule()->GetItem(0);
    SetFrequency(first->Frequency);
    fUntilChk->SetChecked(first->EndType == vreEndDate);
    fUntilDatePicker->SetDateTime(first->EndDate);
  }
  fUntilDatePicker->SetEnabled(fUntilChk->Checked());
  SetEnabled(event != nullptr);
}

void TXVEventRepeatFre::RepeatBoxChange(Rtl::TObject*) {
  const TXVFrequency frequency = GetFrequency();
  for (const char* name : {"UntilLabel", "UntilChk", "UntilDatePicker"})
    Part<Rtl::TControl>(name)->SetVisible(frequency != vfqNone);
  TXCustomVEventObject* event = Gear() ? Gear()->CurrentEvent() : nullptr;
  if (!event || !ShowsRule()) {
    ShowRuleFrame(nullptr);
  } else if (XVRHourlyFr::TXVRHourlyFre* frame = RuleFrame(frequency)) {
    TXVRecurrenceItem* item = FirstItem(frequency);
    item->Frequency = frequency;
    frame->Load(item);
    ShowRuleFrame(frame);
  } else if (frequency == vfqYearly) {
    TXVRecurrenceItem* item = FirstItem(frequency);
    item->Frequency = vfqYearly;
    item->Interval = 1;
    ShowRuleFrame(nullptr);
  } else {
    event->RRule()->Clear();
    event->RRule()->Add()->Frequency = vfqNone;
    ShowRuleFrame(nullptr);
  }
  DataChanged();
}

void TXVEventRepeatFre::StoreData() {
  if (!Gear() || !Gear()->CurrentEvent() || !ShowsRule()) return;
  TXVRecurrenceItem* item = FirstItem(vfqNone);
  item->EndType = fUntilChk->Checked() ? vreEndDate : vreForever;
  item->EndDate = fUntilDatePicker->DateTime();
  if (XVRHourlyFr::TXVRHourlyFre* frame = RuleFrame(item->Frequency)) frame->Store(item);
}

void TXVEventRepeatFre::UntilChkClick(Rtl::TObject*) {
  fUntilDatePicker->SetEnabled(fUntilChk->Checked());
  DataChanged();
}

void TXVEventRepeatFre::UntilDateChange(Rtl::TObject*) {
  DataChanged();
  StoreData();
}

RTL_CLASS_IMPL(TXVEventRepeatFre,
  .Method("RepeatBoxChange", &TXVEventRepeatFre::RepeatBoxChange)
  .Method("UntilChkClick", &TXVEventRepeatFre::UntilChkClick)
  .Method("UntilDateChange", &TXVEventRepeatFre::UntilDateChange))

}  // namespace XVEventRepeatFr
