// The framework's edit: the class library's buttoned edit with a control skin of its own.
#pragma once

#include "Rtl.ButtonedEdits.h"
#include "XMorel.VCL.h"

namespace XMorel::VCL::Edits {

class TXCustomEdit : public TXSkinnedControl<Rtl::TCustomButtonedEdit> {
  RTL_CLASS(TXCustomEdit, TXSkinnedControl<Rtl::TCustomButtonedEdit>)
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
