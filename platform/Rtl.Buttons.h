// The speed button: a window-less button with a glyph and a caption, flat or raised, that
// paints itself.
#pragma once

#include "Rtl.Controls.h"

namespace Rtl {

class TSpeedButton : public TGraphicControl {
  RTL_CLASS(TSpeedButton, TGraphicControl)
public:
  explicit TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) {}
  void Construct() override;
  void Destroy() override;

  // Drawn centred; the button keeps a copy.
  TBitmap* Glyph() const { return fGlyph; }
  void SetGlyph(TBitmap* Value);
  // A flat button shows its frame only while the mouse is over it.
  bool Flat() const { return fFlat; }
  void SetFlat(bool Value);

protected:
  void Paint() override;
  void TextChanged() override { Invalidate(); }
  void MouseEnter() override;
  void MouseLeave() override;

private:
  static constexpr int32_t GlyphSpacing = 4;
  TBitmap* fGlyph = nullptr;
  bool fFlat = false;
  bool fMouseInControl = false;
};

void InitializeButtons();
void FinalizeButtons();

}  // namespace Rtl
