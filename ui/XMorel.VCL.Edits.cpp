#include "XMorel.VCL.Edits.h"

namespace XMorel::VCL::Edits {

void InitializeEdits() { Rtl::RegisterClasses({TXEdit::StaticClass()}); }
void FinalizeEdits() { Rtl::UnRegisterClasses({TXEdit::StaticClass()}); }

RTL_CLASS_IMPL(TXCustomEdit)
RTL_CLASS_IMPL(TXEdit,
  .Property("MaxLength", &Rtl::TCustomEdit::MaxLength, &Rtl::TCustomEdit::SetMaxLength).Default(0)
  .Property("ReadOnly", &Rtl::TCustomEdit::ReadOnly, &Rtl::TCustomEdit::SetReadOnly).Default(false)
  .Property("Text", &Rtl::TControl::Text, &Rtl::TControl::SetText)
  .Property("TextHint", &Rtl::TCustomEdit::TextHint, &Rtl::TCustomEdit::SetTextHint)
  .Property("AutoSelect", &Rtl::TCustomEdit::AutoSelect, &Rtl::TCustomEdit::SetAutoSelect).Default(true)
  .Property("NumbersOnly", &Rtl::TCustomEdit::NumbersOnly, &Rtl::TCustomEdit::SetNumbersOnly).Default(false)
  .Property("CharCase", &Rtl::TCustomEdit::CharCase, &Rtl::TCustomEdit::SetCharCase).Default(Rtl::ecNormal)
  .Property("Alignment", &Rtl::TCustomEdit::Alignment, &Rtl::TCustomEdit::SetAlignment).Default(Rtl::taLeftJustify)
  .Property("AutoSize", &Rtl::TCustomEdit::AutoSize, &Rtl::TCustomEdit::SetAutoSize).Default(true)
  .Property("BorderStyle", &Rtl::TCustomEdit::BorderStyle, &Rtl::TCustomEdit::SetBorderStyle).Default(Rtl::bsSingle)
  .Property("HideSelection", &Rtl::TCustomEdit::HideSelection, &Rtl::TCustomEdit::SetHideSelection).Default(true)
  .Property("PasswordChar", &Rtl::TCustomEdit::PasswordChar, &Rtl::TCustomEdit::SetPasswordChar).Default(0)
  .Property("OnChange", &Rtl::TCustomEdit::OnChange))

}  // namespace XMorel::VCL::Edits
