// The framework's scroll bar, panel, group box and scroll box, each with a control skin of
// its own: the scroll bar follows the mouse wheel, the panel and the group box paint the
// desktop's style when styles are on and the classic way when they are off.
#pragma once

#include "Rtl.Forms.h"
#include "Rtl.StdCtrls.h"
#include "Rtl.Themes.h"
#include "XMorel.VCL.h"

namespace XMorel::VCL::Panels {

class TXScrollBar : public Rtl::TScrollBar {
  RTL_CLASS(TXScrollBar, Rtl::TScrollBar)
public:
  using TScrollBar::TScrollBar;
  // The wheel moves the position back by its delta (120 per notch) through the scroll
  // handler, which may change where it ends; the message is answered 1.
  void WndProc(Rtl::TMessage& Message) override;
};

class TXCustomPanel : public TXSkinnedControl<Rtl::TCustomPanel> {
  RTL_CLASS(TXCustomPanel, TXSkinnedControl<Rtl::TCustomPanel>)
public:
  using TXSkinnedControl::TXSkinnedControl;

  int32_t BorderWidth() const { return fBorderWidth; }
  void SetBorderWidth(int32_t Value);

protected:
  void Paint() override;

private:
  int32_t fBorderWidth = 0;
};

class TXPanel : public TXCustomPanel {
  RTL_CLASS(TXPanel, TXCustomPanel)
public:
  using TXCustomPanel::TXCustomPanel;
};

class TXCustomGroupBox : public TXSkinnedControl<Rtl::TCustomControl> {
  RTL_CLASS(TXCustomGroupBox, TXSkinnedControl<Rtl::TCustomControl>)
public:
  using TXSkinnedControl::TXSkinnedControl;
  void Construct() override;

  TXFrameStyle FrameStyle() const { return fFrameStyle; }
  // Repaints and re-aligns the children.
  void SetFrameStyle(TXFrameStyle Value);
  bool Transparent() const { return fTransparent; }
  void SetTransparent(bool Value);
  // The caption's text extent 8 pixels from the left (from the right when reading right to
  // left); empty without a caption.
  Rtl::TRect CaptionRect();
  // The caption's mnemonic (CM_DIALOGCHAR), while the box can take focus, focuses its first
  // child that takes the tab key and is answered 1.
  void Dispatch(Rtl::TMessage& Message) override;

protected:
  // While transparent the window takes no mouse input of its own.
  void CreateParams(Rtl::TCreateParams& Params) override;
  void Paint() override;
  void AdjustClientRect(Rtl::TRect& Rect) override;
  void TextChanged() override;

private:
  int32_t ZeroHeight();
  void PaintStyled(const Rtl::TRect& Caption);
  void PaintClassic(const Rtl::TRect& Caption);

  TXFrameStyle fFrameStyle = xfsGroupBox;
  bool fTransparent = false;
};

class TXGroupBox : public TXCustomGroupBox {
  RTL_CLASS(TXGroupBox, TXCustomGroupBox)
public:
  using TXCustomGroupBox::TXCustomGroupBox;
};

// Both scroll bars smooth and tracking; OnScroll after every scroll, OnSized after every
// change of size.
class TXScrollBox : public TXSkinnedControl<Rtl::TScrollBox> {
  RTL_CLASS(TXScrollBox, TXSkinnedControl<Rtl::TScrollBox>)
public:
  using TXSkinnedControl::TXSkinnedControl;
  void Construct() override;

  Rtl::TNotifyEvent OnScroll;
  Rtl::TNotifyEvent OnSized;

protected:
  void Scrolled() override;
  void Resize() override;
};

// The scroll box's hook: erases the background in the panel colour of its skin's style;
// the box paints its children and scroll bars over it.
class TXScrollBoxStyleHook : public Rtl::TScrollingStyleHook {
  RTL_CLASS(TXScrollBoxStyleHook, Rtl::TScrollingStyleHook)
public:
  explicit TXScrollBoxStyleHook(Rtl::TWinControl* Control);
  TXControlSkin* ControlSkin() const { return fSkin; }

protected:
  void PaintBackground(Rtl::TCanvas* Canvas) override;

private:
  TXControlSkin* fSkin;
};

// Unit start-up: the classes registered by name, the plain hook for group boxes (they paint
// with their skin's style themselves) and the scroll box's hook; shut-down removes them.
void InitializePanels();
void FinalizePanels();

}  // namespace XMorel::VCL::Panels
