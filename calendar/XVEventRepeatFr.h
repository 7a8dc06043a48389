// The repeat frame of the event editors: how often the event repeats, until when, and the
// rule frame of the chosen frequency.
#pragma once

#include "XVData.Classes.h"
#include "XVDataSkin.h"

#include <span>

namespace Rtl {
class TCheckBox;
class TCustomComboBox;
class TDateTimePicker;
}  // namespace Rtl
namespace XVRHourlyFr {
class TXVRHourlyFre;
}

namespace XVEventRepeatFr {

using XVData::Classes::TXVFrequency;

// A choice of the repeat box: its frequency and its text.
struct TXVRepeatChoice {
  TXVFrequency Frequency;
  uint32_t TextID;
  const char* Text;
};

class TXVEventRepeatFre : public XVDataSkin::TXVDataSkinFre {
  RTL_CLASS(TXVEventRepeatFre, XVDataSkin::TXVDataSkinFre)
public:
  using TXVDataSkinFre::TXVDataSkinFre;
  void SetGear(XVDataD::TXVTreeGear* Value) override;
  void LoadData() override;
  void StoreData() override;
  // Selects the choice of the frequency and runs the choice change. A frequency the frame
  // does not offer selects no choice: the rule is then kept as it is, shown without rule
  // frame, until another choice is made.
  virtual void SetFrequency(TXVFrequency Value);
  // The frequency of the selected choice; vfqNone for no choice.
  virtual TXVFrequency GetFrequency() const;

  Rtl::TCustomComboBox* RepeatBox() const { return fRepeatBox; }
  Rtl::TCheckBox* UntilChk() const { return fUntilChk; }
  Rtl::TDateTimePicker* UntilDatePicker() const { return fUntilDatePicker; }
  // The rule frame of a frequency; nil for yearly and none.
  XVRHourlyFr::TXVRHourlyFre* RuleFrame(TXVFrequency Frequency) const;

  void RepeatBoxChange(Rtl::TObject* Sender);
  void UntilChkClick(Rtl::TObject* Sender);
  void UntilDateChange(Rtl::TObject* Sender);

protected:
  void InitFrame() override;
  void UpdateLanguage() override;
  virtual std::span<const TXVRepeatChoice> Choices() const;

private:
  // Whether a choice is selected: without one the rule is one the frame cannot show.
  bool ShowsRule() const;
  // Shows the one rule frame (none for nil).
  void ShowRuleFrame(XVRHourlyFr::TXVRHourlyFre* Frame);
  // The rule's first item, added when it has none.
  XVData::Classes::TXVRecurrenceItem* FirstItem(XVData::Classes::TXVFrequency Empty) const;
  // A copy of Rule with what the controls show stored into it.
  Rtl::TOwned<XVData::Classes::TXVRecurrenceCollection> RuleOfControls(XVData::Classes::TXVRecurrenceItem* Rule) const;

  Rtl::TCustomComboBox* fRepeatBox = nullptr;
  Rtl::TCheckBox* fUntilChk = nullptr;
  Rtl::TDateTimePicker* fUntilDatePicker = nullptr;
  // The rule as loaded, and as the controls stored it right after loading: while they still
  // store that, the rule is kept whole, also what the controls do not show.
  Rtl::TOwned<XVData::Classes::TXVRecurrenceCollection> fLoadedRule;
  Rtl::TOwned<XVData::Classes::TXVRecurrenceCollection> fShownRule;
};

}  // namespace XVEventRepeatFr
