// The standard style hooks of push buttons, check boxes and progress bars: under a custom
// style they paint the control in the style's element and text colours; the widget keeps
// handling input.
#pragma once

#include "Rtl.Themes.h"

#include <QtCore/qnamespace.h>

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
  // Draws the button's image 3 pixels from the left, vertically centred in Client; answers
  // the image's right edge, 0 when the button shows none (none here).
  virtual int32_t DrawImage(TCanvas* Canvas, const TRect& Client) { return 0; }

private:
  // A command link's caption at 12 points from 15 pixels down (35 further right without an
  // image), and its note at 8 points below it.
  void PaintCommandLink(TCanvas* Canvas, TRect Text, bool HasImage, TColor TextColor);
  // The glyph of a command link without an image: an arrow in the glyph element's colour
  // for the button's state (the style's highlight where it sets none).
  void PaintCommandLinkGlyph(TCanvas* Canvas, const TRect& Box);
  // A split button's drop-down part (pressed while its menu is open), its two separators
  // and its drop-down arrow at the right edge.
  void PaintDropDownPart(TCanvas* Canvas, bool Disabled, TColor TextColor);
  void DrawCaptionIn(TCanvas* Canvas, TFont* Font, const QString& Text, TRect Rect, int Flags, TColor Color);
};

class TCheckBoxStyleHook : public TButtonStyleHook {
  RTL_CLASS(TCheckBoxStyleHook, TButtonStyleHook)
public:
  using TButtonStyleHook::TButtonStyleHook;
  // The box goes at the right for a right-to-left control and for one whose caption is
  // left-justified (the box on the right), else at the left.
  bool RightButton() const;
  // The 13 x 13 box, vertically centred at the left, or in the rightmost 14 pixels.
  TRect BoxRect() const;
  // The caption's measured rectangle (at most the width less 23): from x 18, from x 3 with the
  // box on the right, or ending at the width less 18 when read right to left.
  TRect CaptionRect(TCanvas* Canvas) const;
  // The check state the window shows.
  Qt::CheckState CheckState() const;

protected:
  void PaintBackground(TCanvas* Canvas) override;
  void Paint(TCanvas* Canvas) override;
  // The box with its mark for the check state; TextColor is the caption's (clNone: the font's).
  virtual void DrawCheck(TCanvas* Canvas, const TRect& Box, TColor TextColor);
};

class TProgressBar;

// Under a custom style: the frame in the bar element's colour, then PaintBar.
class TProgressBarStyleHook : public TPaintingStyleHook {
  RTL_CLASS(TProgressBarStyleHook, TPaintingStyleHook)
public:
  using TPaintingStyleHook::TPaintingStyleHook;
  TProgressBar* Bar() const;

protected:
  void Paint(TCanvas* Canvas) override;
  void PaintFrame(TCanvas* Canvas, const TRect& Rect);
  // The reached part of the range in the chunk element's colour.
  virtual void PaintBar(TCanvas* Canvas, const TRect& Rect);
};

}  // namespace Rtl
