// The options of the locale dialog: which name columns and rows it shows.
#pragma once

#include "XMorel.Dlgs.h"

namespace XMorel::Dlgs::Locale {

class TXLocaleDialogOptions : public TXDialogData {
  RTL_CLASS(TXLocaleDialogOptions, TXDialogData)
public:
  using TXDialogData::TXDialogData;

  bool ShowLongMonth = true;
  bool ShowShortMonth = true;
  bool ShowLongDay = true;
  bool ShowShortDay = true;
  bool ShowLetterDay = true;
  bool ShowWeekDay = true;
};

void InitializeLocaleOptions();
void FinalizeLocaleOptions();

}  // namespace XMorel::Dlgs::Locale
