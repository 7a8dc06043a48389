// The framework's push button and check box, each with a control skin of its own, and the
// stock drawing objects that forms, dialogs and controls share: ten fonts derived from the
// desktop's user-interface fonts and one empty 32-bit bitmap.
#pragma once

#include "Rtl.StdCtrls.h"
#include "Rtl.StyleHooks.h"
#include "XMorel.VCL.h"

namespace XMorel::VCL::Buttons {

// Leaving the button notifies its skin's observers of the focus change.
class TXCustomButton : public TXSkinnedControl<Rtl::TCustomButton> {
  RTL_CLASS(TXCustomButton, TXSkinnedControl<Rtl::TCustomButton>)
public:
  using TXSkinnedControl::TXSkinnedControl;

protected:
  void DoExit() override;
};

class TXButton : public TXCustomButton {
  RTL_CLASS(TXButton, TXCustomButton)
public:
  using TXCustomButton::TXCustomButton;
};

class TXCheckBox : public TXSkinnedControl<Rtl::TCheckBox> {
  RTL_CLASS(TXCheckBox, TXSkinnedControl<Rtl::TCheckBox>)
public:
  using TXSkinnedControl::TXSkinnedControl;
};

// The radio button with its own control skin.
class TXRadioButton : public TXSkinnedControl<Rtl::TRadioButton> {
  RTL_CLASS(TXRadioButton, TXSkinnedControl<Rtl::TRadioButton>)
public:
  using TXSkinnedControl::TXSkinnedControl;
};

// The style hooks of the framework's buttons and check boxes: they paint with the style of
// the hooked control's skin (the engine hands them that style), whatever the application's.
class TXButtonStyleHook : public Rtl::TButtonStyleHook {
  RTL_CLASS(TXButtonStyleHook, Rtl::TButtonStyleHook)
public:
  explicit TXButtonStyleHook(Rtl::TWinControl* Control);
  TXControlSkin* ControlSkin() const { return fSkin; }

private:
  TXControlSkin* fSkin;
};

class TXCheckBoxStyleHook : public Rtl::TCheckBoxStyleHook {
  RTL_CLASS(TXCheckBoxStyleHook, Rtl::TCheckBoxStyleHook)
public:
  explicit TXCheckBoxStyleHook(Rtl::TWinControl* Control);
  TXControlSkin* ControlSkin() const { return fSkin; }

private:
  TXControlSkin* fSkin;
};

// The stock fonts (owned by the framework, never freed by their users).
extern Rtl::TFont* DefaultFont;
extern Rtl::TFont* SmallFont;
extern Rtl::TFont* Font10;
extern Rtl::TFont* BoldFont;
extern Rtl::TFont* BoldFont10;
extern Rtl::TFont* TitleFont;
extern Rtl::TFont* LinkFont;
extern Rtl::TFont* HotLinkFont;
extern Rtl::TFont* CaptionFont;
extern Rtl::TFont* CaptionFont2;
// A 0 x 0 bitmap of 32-bit pixels.
extern Rtl::TBitmap* EmptyBitmap32;

// The colours of the link fonts and the title font.
inline constexpr Rtl::TColor LinkColor = 0xCC6600;
inline constexpr Rtl::TColor HotLinkColor = 0xFF9933;
inline constexpr Rtl::TColor clHotLight = Rtl::SystemColor(26);

// Fills the stock fonts: the first eight from the desktop's user-interface font, the last
// two from its caption font, then each font's own size, weight and colour.
void InitSharedFonts();

void InitializeButtons();
void FinalizeButtons();

}  // namespace XMorel::VCL::Buttons
