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
  .Property("OnChange", &Rtl::TCustomEdit::OnChange))

}  // namespace XMorel::VCL::Edits
