#include "XMorel.Dlgs.Locale.h"

namespace XMorel::Dlgs::Locale {

void InitializeLocaleOptions() { Rtl::RegisterClass(TXLocaleDialogOptions::StaticClass()); }

void FinalizeLocaleOptions() { Rtl::UnRegisterClass(TXLocaleDialogOptions::StaticClass()); }

RTL_CLASS_IMPL(TXLocaleDialogOptions,
  .Property("ShowLongMonth", &TXLocaleDialogOptions::ShowLongMonth).Default(true)
  .Property("ShowShortMonth", &TXLocaleDialogOptions::ShowShortMonth).Default(true)
  .Property("ShowLongDay", &TXLocaleDialogOptions::ShowLongDay).Default(true)
  .Property("ShowShortDay", &TXLocaleDialogOptions::ShowShortDay).Default(true)
  .Property("ShowLetterDay", &TXLocaleDialogOptions::ShowLetterDay).Default(true)
  .Property("ShowWeekDay", &TXLocaleDialogOptions::ShowWeekDay).Default(true))

}  // namespace XMorel::Dlgs::Locale
