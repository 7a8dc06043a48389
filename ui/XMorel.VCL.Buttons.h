// The framework's push button and check box, each with a control skin of its own, and the
// stock drawing objects that forms, dialogs and controls share: ten fonts derived from the
// desktop's user-interface fonts and one empty 32-bit bitmap.
#pragma once

#include "Rtl.ImgList.h"
#include "Rtl.StdCtrls.h"
#include "Rtl.StyleHooks.h"
#include "XMorel.VCL.h"

namespace XMorel::VCL::Buttons {

RTL_ENUM(TImageAlignment, iaLeft, iaRight, iaTop, iaBottom, iaCenter)

// The room around a button's image (none by default).
class TImageMargins : public Rtl::TMargins {
  RTL_CLASS(TImageMargins, Rtl::TMargins)
public:
  TImageMargins() : TMargins(0) {}
};

// Leaving the button notifies its skin's observers of the focus change. With an image list
// the button shows ImageIndex's image, the hot one under the mouse, the pressed one while
// pressed, the selected one while focused and the disabled one while disabled (each where
// set, else ImageIndex's).
class TXCustomButton : public TXSkinnedControl<Rtl::TCustomButton> {
  RTL_CLASS(TXCustomButton, TXSkinnedControl<Rtl::TCustomButton>)
public:
  using TXSkinnedControl::TXSkinnedControl;
  void Destroy() override;

  Rtl::TCustomImageList* Images() const { return fImages; }
  void SetImages(Rtl::TCustomImageList* Value);
  int32_t ImageIndex() const { return fImageIndexes[0]; }
  void SetImageIndex(int32_t Value) { SetImageIndexOf(0, Value); }
  int32_t HotImageIndex() const { return fImageIndexes[1]; }
  void SetHotImageIndex(int32_t Value) { SetImageIndexOf(1, Value); }
  int32_t PressedImageIndex() const { return fImageIndexes[2]; }
  void SetPressedImageIndex(int32_t Value) { SetImageIndexOf(2, Value); }
  int32_t SelectedImageIndex() const { return fImageIndexes[3]; }
  void SetSelectedImageIndex(int32_t Value) { SetImageIndexOf(3, Value); }
  int32_t DisabledImageIndex() const { return fImageIndexes[4]; }
  void SetDisabledImageIndex(int32_t Value) { SetImageIndexOf(4, Value); }
  int32_t StylusHotImageIndex() const { return fImageIndexes[5]; }
  void SetStylusHotImageIndex(int32_t Value) { SetImageIndexOf(5, Value); }
  TImageAlignment ImageAlignment() const { return fImageAlignment; }
  void SetImageAlignment(TImageAlignment Value);
  TImageMargins* ImageMargins() const { return fImageMargins; }
  void SetImageMargins(TImageMargins* Value);
  bool IsImageMarginsStored() const { return !fImageMargins->IsAll(0); }

  // The index of the image the button shows now; -1 for none.
  int32_t CurrentImageIndex() const;
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;

protected:
  void DoExit() override;
  void DoEnter() override;
  void CreateWnd() override;
  void EnabledChanged() override;
  void MouseEnter() override;
  void MouseLeave() override;
  void MouseDown(Rtl::TMouseButton Button, Rtl::TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(Rtl::TMouseButton Button, Rtl::TShiftState Shift, int32_t X, int32_t Y) override;

private:
  void SetImageIndexOf(int Which, int32_t Value);
  // The widget's icon follows the current image; the control repaints.
  void UpdateImage();

  Rtl::TCustomImageList* fImages = nullptr;
  // ImageIndex, HotImageIndex, PressedImageIndex, SelectedImageIndex, DisabledImageIndex,
  // StylusHotImageIndex.
  int32_t fImageIndexes[6] = {-1, -1, -1, -1, -1, -1};
  TImageAlignment fImageAlignment = iaLeft;
  TImageMargins* fImageMargins = Rtl::New<TImageMargins>();
  bool fHot = false;
  bool fPressed = false;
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

protected:
  // The button's current image from its image list.
  int32_t DrawImage(Rtl::TCanvas* Canvas, const Rtl::TRect& Client) override;

private:
  TXControlSkin* fSkin;
};

class TXCheckBoxStyleHook : public Rtl::TCheckBoxStyleHook {
  RTL_CLASS(TXCheckBoxStyleHook, Rtl::TCheckBoxStyleHook)
public:
  explicit TXCheckBoxStyleHook(Rtl::TWinControl* Control);
  TXControlSkin* ControlSkin() const { return fSkin; }

protected:
  TXCheckBoxStyleHook(Rtl::TWinControl* Control, TXControlSkin* Skin) : TCheckBoxStyleHook(Control), fSkin(Skin) {}

private:
  TXControlSkin* fSkin;
};

// The radio button's hook: a round button in the radio element's colour of its state
// (disabled; pressed with the mouse over it; hot; normal) with a dot when checked.
class TXRadioButtonStyleHook : public TXCheckBoxStyleHook {
  RTL_CLASS(TXRadioButtonStyleHook, TXCheckBoxStyleHook)
public:
  explicit TXRadioButtonStyleHook(Rtl::TWinControl* Control);

protected:
  void DrawCheck(Rtl::TCanvas* Canvas, const Rtl::TRect& Box, Rtl::TColor TextColor) override;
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
