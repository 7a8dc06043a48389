// Date and month pickers with an eager change event, and a combo box of the month names
// of the current language.
#pragma once

#include "Rtl.ComCtrls.h"
#include "XMorel.VCL.Lists.h"

#include <array>
#include <cstdint>

namespace XMorel::VCL::DateTime {

// The language texts of the month names, January first.
inline constexpr std::array<uint32_t, 12> MonthTextIDs = {0x8100CCBF, 0x81001B94, 0x8100913E, 0x81008C06,
                                                          0x81008233, 0x81002ACE, 0x81009FEF, 0x81008BF8,
                                                          0x8100A324, 0x81004957, 0x8100BC78, 0x81005BB9};

// OnChange also runs for the picker's key, drop-down and typed-text notifications and after
// every key press.
class TXDateTimePicker : public Rtl::TDateTimePicker {
  RTL_CLASS(TXDateTimePicker, Rtl::TDateTimePicker)
public:
  using TDateTimePicker::TDateTimePicker;
  void CNNotify(int32_t Code) override;

protected:
  void KeyDown(uint16_t& Key, Rtl::TShiftState Shift) override;
};

class TXMonthCalendar : public Rtl::TMonthCalendar {
  RTL_CLASS(TXMonthCalendar, Rtl::TMonthCalendar)
public:
  using TMonthCalendar::TMonthCalendar;
  void CNNotify(int32_t Code) override;

  Rtl::TNotifyEvent OnChange;

protected:
  void KeyDown(uint16_t& Key, Rtl::TShiftState Shift) override;

private:
  void Changed();
};

// The twelve month names, January first, filled while the box has a parent and again on
// every change of language, keeping the chosen month.
class TXMonthComboBox : public Lists::TXCustomComboBox {
  RTL_CLASS(TXMonthComboBox, Lists::TXCustomComboBox)
public:
  using TXCustomComboBox::TXCustomComboBox;
  void Construct() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;
  void Loaded() override;
  void SetParent(Rtl::TWinControl* AParent) override;

private:
  void Refill();
};

void InitializeDateTime();
void FinalizeDateTime();

}  // namespace XMorel::VCL::DateTime
