#include "XMorel.VCL.Labels.Recovery.h"

#include "Rtl.Graphics.h"

namespace XMorel::VCL::Labels {

void TXEffectLabel::SetShadowColor(Rtl::TColor Value) {
  if (fShadowColor == Value) return;
  fShadowColor = Value;
  Invalidate();
}

void TXEffectLabel::SetShadowDistance(int32_t Value) {
  if (fShadowDistance == Value) return;
  fShadowDistance = Value;
  AdjustBounds();
  Invalidate();
}

void TXEffectLabel::DrawStyledText(Rtl::TCanvas* Canvas, const QString& Text, uint32_t Flags, Rtl::TRect& Rect) {
  if (fShadowDistance == 0 || !Enabled()) return inherited::DrawStyledText(Canvas, Text, Flags, Rect);
  const Rtl::TColor textColor = Canvas->Font()->Color();
  Canvas->Font()->SetColor(fShadowColor);
  Rtl::TRect shadow = Rtl::Bounds(Rect.Left + fShadowDistance, Rect.Top + fShadowDistance, Rect.Width(), Rect.Height());
  inherited::DrawStyledText(Canvas, Text, Flags, shadow);
  Canvas->Font()->SetColor(textColor);
  inherited::DrawStyledText(Canvas, Text, Flags, Rect);
}

// The text's size plus the shadow; with VerticalAutoSize the width stays as it is, so that
// it does not grow on every re-size.
void TXEffectLabel::AdjustBounds() {
  inherited::AdjustBounds();
  if (IsLoading() || fShadowDistance == 0 || (!AutoSize() && !VerticalAutoSize())) return;
  SetBounds(Left(), Top(), Width() + (VerticalAutoSize() ? 0 : fShadowDistance), Height() + fShadowDistance);
}

void InitializeEffectLabels() { Rtl::RegisterClass(TXEffectLabel::StaticClass()); }

void FinalizeEffectLabels() { Rtl::UnRegisterClass(TXEffectLabel::StaticClass()); }

RTL_CLASS_IMPL(TXEffectLabel,
  .Property("ShadowColor", &TXEffectLabel::ShadowColor, &TXEffectLabel::SetShadowColor).Default(Rtl::clBlack)
  .Property("ShadowDistance", &TXEffectLabel::ShadowDistance, &TXEffectLabel::SetShadowDistance).Default(0))

}  // namespace XMorel::VCL::Labels
