#include "Rtl.Buttons.h"

#include "Rtl.Classes.h"
#include "Rtl.StdCtrls.h"

namespace Rtl {

void TSpeedButton::Construct() {
  inherited::Construct();
  fGlyph = New<TBitmap>();
  SetControlStyle(ControlStyle().Include(csOpaque).Exclude(csDoubleClicks));
  SetBounds(Left(), Top(), 23, 22);
}

void TSpeedButton::Destroy() {
  FreeAndNil(fGlyph);
  inherited::Destroy();
}

void TSpeedButton::SetGlyph(TBitmap* Value) {
  fGlyph->Assign(Value);
  Invalidate();
}

void TSpeedButton::SetFlat(bool Value) {
  fFlat = Value;
  Invalidate();
}

void TSpeedButton::MouseEnter() {
  fMouseInControl = true;
  inherited::MouseEnter();
  Invalidate();
}

void TSpeedButton::MouseLeave() {
  fMouseInControl = false;
  inherited::MouseLeave();
  Invalidate();
}

void TSpeedButton::Paint() {
  TCanvas* canvas = Canvas();
  TRect rect = ClientRect();
  if (!fFlat) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(rect);
  }
  if (!fFlat || fMouseInControl) {
    TRect frame = rect;
    Frame3D(canvas, frame, clBtnHighlight, clBtnShadow, 1);
  }
  // The glyph and the caption side by side, 4 pixels apart, centred as one block.
  canvas->SetFont(Font());
  const int32_t glyphWidth = fGlyph->Empty() ? 0 : fGlyph->Width();
  const int32_t textWidth = Caption().isEmpty() ? 0 : canvas->TextWidth(Caption());
  int32_t x = (Width() - glyphWidth - textWidth - (glyphWidth && textWidth ? GlyphSpacing : 0)) / 2;
  if (glyphWidth) {
    // The glyph's transparent pixels show the button under them.
    DrawImageOnCanvas(canvas, Bounds(x, (Height() - fGlyph->Height()) / 2, glyphWidth, fGlyph->Height()),
                      fGlyph->Image());
    x += glyphWidth + GlyphSpacing;
  }
  if (!textWidth) return;
  canvas->Brush()->SetStyle(bsClear);
  if (!Enabled()) canvas->Font()->SetColor(clGrayText);
  canvas->TextOut(x, (Height() - canvas->TextHeight(Caption())) / 2, Caption());
}

void InitializeButtons() { RegisterClasses({TSpeedButton::StaticClass()}); }
void FinalizeButtons() { UnRegisterClasses({TSpeedButton::StaticClass()}); }

RTL_CLASS_IMPL(TSpeedButton,
  .Property("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat).Default(false))

}  // namespace Rtl
