#include "XMorel.VCL.DateTime.h"

#include "Rtl.StringList.h"
#include "XMorel.Lg.h"

#include <algorithm>

namespace XMorel::VCL::DateTime {

namespace {

constexpr int32_t PickerChangeCodes[] = {Rtl::DTN_DATETIMECHANGE, Rtl::DTN_USERSTRINGA, Rtl::DTN_WMKEYDOWNA,
                                         Rtl::DTN_DROPDOWN,       Rtl::DTN_USERSTRINGW, Rtl::DTN_WMKEYDOWNW};


}  // namespace

// ---- TXDateTimePicker ----------------------------------------------------------------

void TXDateTimePicker::CNNotify(int32_t Code) {
  inherited::CNNotify(Code);
  if (std::find(std::begin(PickerChangeCodes), std::end(PickerChangeCodes), Code) != std::end(PickerChangeCodes)) Change();
}

void TXDateTimePicker::KeyDown(uint16_t& Key, Rtl::TShiftState Shift) {
  inherited::KeyDown(Key, Shift);
  Change();
}

// ---- TXMonthCalendar -----------------------------------------------------------------

void TXMonthCalendar::CNNotify(int32_t Code) {
  inherited::CNNotify(Code);
  if (Code == Rtl::MCN_SELCHANGE || Code == Rtl::MCN_SELECT) Changed();
}

void TXMonthCalendar::KeyDown(uint16_t& Key, Rtl::TShiftState Shift) {
  inherited::KeyDown(Key, Shift);
  Changed();
}

void TXMonthCalendar::Changed() {
  if (OnChange) OnChange(this);
}

// ---- TXMonthComboBox -----------------------------------------------------------------

void TXMonthComboBox::Construct() {
  inherited::Construct();
  SetStyle(Rtl::csDropDownList);
}

void TXMonthComboBox::AfterConstruction() {
  inherited::AfterConstruction();
  XMorel::Lg::AddLanguageListener(XMorel::Lg::TXAnyProcedure::Create<&TXMonthComboBox::Refill>(this));
}

void TXMonthComboBox::BeforeDestruction() {
  XMorel::Lg::RemoveLanguageListener(XMorel::Lg::TXAnyProcedure::Create<&TXMonthComboBox::Refill>(this));
  inherited::BeforeDestruction();
}

void TXMonthComboBox::Loaded() {
  inherited::Loaded();
  Refill();
}

void TXMonthComboBox::SetParent(Rtl::TWinControl* AParent) {
  inherited::SetParent(AParent);
  Refill();
}

void TXMonthComboBox::Refill() {
  if (!Parent()) return;
  int index = ItemIndex();
  Items()->BeginUpdate();
  Items()->Clear();
  for (uint32_t id : MonthTextIDs) Items()->Add(XMorel::Lg::CurrentLg->GetText(id));
  Items()->EndUpdate();
  SetItemIndex(index);
}

// ---- Unit ----------------------------------------------------------------------------

namespace {

const std::initializer_list<Rtl::TClass>& DateTimeClasses() {
  static const std::initializer_list<Rtl::TClass> classes = {
      TXDateTimePicker::StaticClass(), TXMonthCalendar::StaticClass(), TXMonthComboBox::StaticClass()};
  return classes;
}

}  // namespace

void InitializeDateTime() { Rtl::RegisterClasses(DateTimeClasses()); }
void FinalizeDateTime() { Rtl::UnRegisterClasses(DateTimeClasses()); }

RTL_CLASS_IMPL(TXDateTimePicker)
RTL_CLASS_IMPL(TXMonthCalendar,
  .Property("OnChange", &TXMonthCalendar::OnChange))
RTL_CLASS_IMPL(TXMonthComboBox,
  .Property("ItemIndex", &Rtl::TCustomComboBox::ItemIndex, &Rtl::TCustomComboBox::SetItemIndex).Default(-1)
  .Property("OnChange", &Rtl::TCustomComboBox::OnChange))

}  // namespace XMorel::VCL::DateTime
