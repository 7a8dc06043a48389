// A label whose text casts a shadow: a copy in the shadow colour, offset right and down.
#pragma once

#include "XMorel.VCL.Labels.h"

namespace XMorel::VCL::Labels {

class TXEffectLabel : public TXLabel {
  RTL_CLASS(TXEffectLabel, TXLabel)
public:
  using TXLabel::TXLabel;

  Rtl::TColor ShadowColor() const { return fShadowColor; }
  void SetShadowColor(Rtl::TColor Value);
  // 0: no shadow. An auto-sized label grows by the distance.
  int32_t ShadowDistance() const { return fShadowDistance; }
  void SetShadowDistance(int32_t Value);

protected:
  // A disabled label or one without distance draws no shadow.
  void DrawStyledText(Rtl::TCanvas* Canvas, const QString& Text, uint32_t Flags, Rtl::TRect& Rect) override;
  void AdjustBounds() override;

private:
  Rtl::TColor fShadowColor = Rtl::clBlack;
  int32_t fShadowDistance = 0;
};

void InitializeEffectLabels();
void FinalizeEffectLabels();

}  // namespace XMorel::VCL::Labels
