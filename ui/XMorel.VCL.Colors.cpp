#include "XMorel.VCL.Colors.h"

#include "XMedia.VCL.Graphics.h"

namespace XMorel::VCL::Colors {

void TXCustomColorCell::Construct() {
  inherited::Construct();
  SetControlStyle(ControlStyle().Include(Rtl::csOpaque));
  Rtl::TControl::SetColor(0xFFFFFF);
}

void TXCustomColorCell::SetColors(int Index, Rtl::TColor Value) {
  if (Index == 0) fBgColor = Value;
  else Rtl::TControl::SetColor(Value);
  Invalidate();
}

void TXCustomColorCell::Paint() {
  Rtl::TCanvas* canvas = Canvas();
  if (fBgColor == Rtl::clNone) {
    canvas->Brush()->SetStyle(Rtl::bsClear);
  } else {
    canvas->Brush()->SetStyle(Rtl::bsSolid);
    canvas->Brush()->SetColor(fBgColor);
    canvas->FillRect(Rtl::Rect(1, 1, Width() - 1, Height() - 1));
  }
  XMedia::VCL::Graphics::DrawBevelFrame(canvas, ClientRect(), Rtl::clBtnHighlight, Rtl::clBtnShadow);
  const QString text = Text();
  if (text.isEmpty()) return;
  canvas->Brush()->SetStyle(Rtl::bsClear);
  canvas->SetFont(Font());
  canvas->Font()->SetColor(Color());
  canvas->TextOut((Width() - canvas->TextWidth(text)) / 2, (Height() - canvas->TextHeight(text)) / 2, text);
}

void InitializeColors() { Rtl::RegisterClasses({TXColorCell::StaticClass()}); }
void FinalizeColors() { Rtl::UnRegisterClasses({TXColorCell::StaticClass()}); }

RTL_CLASS_IMPL(TXCustomColorCell)
RTL_CLASS_IMPL(TXColorCell,
  .Property("BgColor", &TXCustomColorCell::BgColor, &TXCustomColorCell::SetBgColor).Default(0)
  .Property("Color", &Rtl::TControl::Color, &Rtl::TControl::SetColor).Default(0xFFFFFF)
  .Property("Text", &Rtl::TControl::Text, &Rtl::TControl::SetText))

}  // namespace XMorel::VCL::Colors
