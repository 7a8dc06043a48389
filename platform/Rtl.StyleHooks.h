// The standard style hooks of push buttons and check boxes: under a custom style they paint
// the control in the style's element and text colours; the widget keeps handling input.
#pragma once

#include "Rtl.Themes.h"

namespace Rtl {

// The state a button-like element is drawn in: pressed, else hot (under the pointer), else
// focused, else normal or disabled.
RTL_ENUM(TButtonElementState, besNormal, besHot, besPressed, besFocused, besDisabled)

class TButtonStyleHook : public TPaintingStyleHook {
  RTL_CLASS(TButtonStyleHook, TPaintingStyleHook)
public:
  using TPaintingStyleHook::TPaintingStyleHook;
  TButtonElementState ElementState() const;

protected:
  void Paint(TCanvas* Canvas) override;
  // Draws Text in the font's colour, or in Color unless that is clNone.
  virtual void DrawControlText(TCanvas* Canvas, const QString& Text, const TRect& Rect, int Flags, TColor Color);
};

class TCheckBoxStyleHook : public TButtonStyleHook {
  RTL_CLASS(TCheckBoxStyleHook, TButtonStyleHook)
public:
  using TButtonStyleHook::TButtonStyleHook;
  // The 13 x 13 box, vertically centred at the left (at the right for a right-to-left control).
  TRect BoxRect() const;

protected:
  void PaintBackground(TCanvas* Canvas) override;
  void Paint(TCanvas* Canvas) override;
};

}  // namespace Rtl
