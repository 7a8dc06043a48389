// The framework's edit: the class library's edit with a control skin of its own.
#pragma once

#include "Rtl.StdCtrls.h"
#include "XMorel.VCL.h"

namespace XMorel::VCL::Edits {

class TXCustomEdit : public TXSkinnedControl<Rtl::TCustomEdit> {
  RTL_CLASS(TXCustomEdit, TXSkinnedControl<Rtl::TCustomEdit>)
public:
  using TXSkinnedControl::TXSkinnedControl;
};

class TXEdit : public TXCustomEdit {
  RTL_CLASS(TXEdit, TXCustomEdit)
public:
  using TXCustomEdit::TXCustomEdit;
};

void InitializeEdits();
void FinalizeEdits();

}  // namespace XMorel::VCL::Edits
