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

template <class TList, class TSame>
bool SameItems(const TList* A, const TList* B, TSame&& Same) {
  if (A->Count() != B->Count()) return false;
  for (int i = 0; i < A->Count(); ++i)
    if (!Same(A->GetItem(i), B->GetItem(i))) return false;
  return true;
}

bool SameRule(const TXVRecurrenceItem* A, const TXVRecurrenceItem* B) {
  if (A->EndType != B->EndType || A->Instances != B->Instances || double(A->EndDate) != double(B->EndDate) ||
      A->FirstDayOfWeek != B->FirstDayOfWeek || A->Frequency != B->Frequency || A->Interval != B->Interval)
    return false;
  const auto sameWeekDay = [](const TXVWeekDayItem* X, const TXVWeekDayItem* Y) {
    return X->Value == Y->Value && X->WeekDay == Y->WeekDay;
  };
  if (!SameItems(A->ByWeekDay(), B->ByWeekDay(), sameWeekDay)) return false;
  const auto lists = [](const TXVRecurrenceItem* Rule) {
    return std::array{Rule->ByMonth(),    Rule->ByWeek(), Rule->ByYearDay(), Rule->ByMonthDay(), Rule->ByDay(),
                      Rule->ByHour(),     Rule->ByMin(),  Rule->BySec(),     Rule->ByPosition()};
  };
  const auto a = lists(A), b = lists(B);
  const auto sameValue = [](const auto* X, const auto* Y) { return X->Value() == Y->Value(); };
  for (size_t i = 0; i < a.size(); ++i)
    if (!SameItems(a[i], b[i], sameValue)) return false;
  return true;
}

Rtl::TOwned<TXVRecurrenceCollection> CopyOfRule(TXVRecurrenceItem* Rule) {
  Rtl::TOwned<TXVRecurrenceCollection> copy(Rtl::New<TXVRecurrenceCollection>(nullptr));
  copy->Add()->Assign(Rule);
  return copy;
}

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
  fLoadedRule.reset();
  fShownRule.reset();
  if (!event || event->RRule()->Count() == 0) {
    ShowRuleFrame(nullptr);
    SetFrequency(vfqNone);
    fUntilChk->SetChecked(false);
    fUntilDatePicker->SetDateTime(Rtl::Date());
  } else {
    fLoadedRule = CopyOfRule(event->RRule()->GetItem(0));
    // Showing the frequency may make the event's rule anew (a rule without one), so the
    // values shown are read from the copy.
    const TXVRecurrenceItem* loaded = fLoadedRule->GetItem(0);
    SetFrequency(loaded->Frequency);
    fUntilChk->SetChecked(loaded->EndType == vreEndDate);
    fUntilDatePicker->SetDateTime(loaded->EndDate);
    if (ShowsRule()) fShownRule = RuleOfControls(event->RRule()->GetItem(0));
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
    // A yearly rule keeps its interval (every n years), which no control shows.
    if (item->Frequency != vfqYearly || item->Interval < 1) item->Interval = 1;
    item->Frequency = vfqYearly;
    ShowRuleFrame(nullptr);
  } else {
    event->RRule()->Clear();
    event->RRule()->Add()->Frequency = vfqNone;
    ShowRuleFrame(nullptr);
  }
  DataChanged();
}

Rtl::TOwned<TXVRecurrenceCollection> TXVEventRepeatFre::RuleOfControls(TXVRecurrenceItem* Rule) const {
  Rtl::TOwned<TXVRecurrenceCollection> copy = CopyOfRule(Rule);
  TXVRecurrenceItem* item = copy->GetItem(0);
  item->EndType = fUntilChk->Checked() ? vreEndDate : vreForever;
  item->EndDate = fUntilDatePicker->DateTime();
  if (XVRHourlyFr::TXVRHourlyFre* frame = RuleFrame(item->Frequency)) frame->Store(item);
  return copy;
}

void TXVEventRepeatFre::StoreData() {
  if (!Gear() || !Gear()->CurrentEvent() || !ShowsRule()) return;
  TXVRecurrenceItem* item = FirstItem(vfqNone);
  const Rtl::TOwned<TXVRecurrenceCollection> shown = RuleOfControls(item);
  const bool untouched = fLoadedRule && fShownRule && SameRule(shown->GetItem(0), fShownRule->GetItem(0));
  item->Assign(untouched ? fLoadedRule->GetItem(0) : shown->GetItem(0));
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
