// The colour cell: a framed swatch of one colour with an optional centred text.
#pragma once

#include "XMorel.VCL.h"

namespace XMorel::VCL::Colors {

// BgColor fills the swatch (clNone shows the parent through it); Color is the colour of the
// centred Text.
class TXCustomColorCell : public TXGraphicControl {
  RTL_CLASS(TXCustomColorCell, TXGraphicControl)
public:
  using TXGraphicControl::TXGraphicControl;
  void Construct() override;

  Rtl::TColor BgColor() const { return fBgColor; }
  void SetBgColor(Rtl::TColor Value) { SetColors(0, Value); }
  void SetTextColor(Rtl::TColor Value) { SetColors(1, Value); }
  // 0 the background, 1 the text; stores and repaints.
  void SetColors(int Index, Rtl::TColor Value);

protected:
  void Paint() override;
  void TextChanged() override { Invalidate(); }

private:
  Rtl::TColor fBgColor = 0;
};

class TXColorCell : public TXCustomColorCell {
  RTL_CLASS(TXColorCell, TXCustomColorCell)
public:
  using TXCustomColorCell::TXCustomColorCell;
};

void InitializeColors();
void FinalizeColors();

}  // namespace XMorel::VCL::Colors
