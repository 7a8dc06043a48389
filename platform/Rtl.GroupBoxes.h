// The group box: a container that draws an etched frame with its caption set into the top
// line.
#pragma once

#include "Rtl.Controls.h"

namespace Rtl {

class TCustomGroupBox : public TCustomControl {
  RTL_CLASS(TCustomGroupBox, TCustomControl)
public:
  explicit TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {}
  void Construct() override;

protected:
  void Paint() override;
  void TextChanged() override { Invalidate(); }
};

class TGroupBox : public TCustomGroupBox {
  RTL_CLASS(TGroupBox, TCustomGroupBox)
public:
  using TCustomGroupBox::TCustomGroupBox;
};

void InitializeGroupBoxes();
void FinalizeGroupBoxes();

}  // namespace Rtl
