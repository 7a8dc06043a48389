// The framework's own containers: the skin panel with its own bevels and window-region rule,
// the flow panel, the roll-up group panel with its header (a check box and a roll-up
// button), and the combo box of the monitors.
#pragma once

#include "Rtl.ExtCtrls.h"
#include "Rtl.StdCtrls.h"
#include "XEngine.h"
#include "XMorel.VCL.Panels.h"

namespace Rtl {
class TSpeedButton;
}

namespace XMorel::VCL::Buttons {
class TXCheckBox;
}
namespace XControls {
class TXBorders;
class TXHitItem;
}
namespace Rtl {
class TTimer;
}

namespace XExtCtrls {

inline constexpr Rtl::UINT XM_UPDATEMONITORS = Rtl::WM_APP + 201;

// How a skin panel takes part in its form's window region: by its children, as its
// rectangle, or as its rounded rectangle when the region is asked for in full.
RTL_ENUM(TXControlRgnType, rgnControls, rgnRect, rgnAlphaRect)

// A panel with line bevels in shades of its own colour (a frame, or one line along an
// edge), a caption band inside TitleBorder, and an opaque or transparent background. Its
// colour is its own from the start; a skin change reaches all its children.
class TXSkinPanel : public XMorel::VCL::Panels::TXPanel {
  RTL_CLASS(TXSkinPanel, XMorel::VCL::Panels::TXPanel)
public:
  using TXPanel::TXPanel;
  void Construct() override;
  void Destroy() override;

  TXControlRgnType RgnType() const { return fRgnType; }
  void SetRgnType(TXControlRgnType Value) { fRgnType = Value; }
  // bvLowered: the shadow line first, then the highlight; other values the other way round.
  Rtl::TBevelCut BevelStyle() const { return fBevelStyle; }
  void SetBevelStyle(Rtl::TBevelCut Value);
  Rtl::TBevelShape BevelShape() const { return fBevelShape; }
  void SetBevelShape(Rtl::TBevelShape Value);
  // A transparent panel shows its parent (and the parent's graphic controls) through it.
  bool Transparent() const { return fTransparent; }
  void SetTransparent(bool Value);
  // The margins of the caption band (owned; read when the panel paints).
  XControls::TXBorders* TitleBorder() const { return fTitleBorder; }
  void SetTitleBorder(XControls::TXBorders* Value);
  void Dispatch(Rtl::TMessage& Message) override;

protected:
  // While transparent the window takes no mouse input of its own.
  void CreateParams(Rtl::TCreateParams& Params) override;
  void Paint() override;

private:
  void PaintBevel(Rtl::TCanvas* Canvas);
  void PaintCaption(Rtl::TCanvas* Canvas);

  TXControlRgnType fRgnType = rgnControls;
  Rtl::TBevelCut fBevelStyle = Rtl::bvLowered;
  Rtl::TBevelShape fBevelShape = Rtl::bsBox;
  bool fTransparent = false;
  XControls::TXBorders* fTitleBorder = nullptr;
};

class TXCustomGroupPanel;

// The header of a group panel, owned by it: a click selects the group, a double click rolls
// it up or down.
class TXCustomGroupToolPanel : public TXSkinPanel {
  RTL_CLASS(TXCustomGroupToolPanel, TXSkinPanel)
public:
  using TXSkinPanel::TXSkinPanel;
  void Construct() override;

  TXCustomGroupPanel* GroupPanel() const;

  virtual void ToggleRollUp();
  virtual void CheckBoxClicked() {}
  virtual void HeaderClicked();
  virtual void SetChecked(bool Value) {}
  virtual void SetShowCheckBox(bool Value) {}
  virtual void SetRollUpState(bool Value) {}
  // The header's background and caption colours.
  virtual void SetColors(Rtl::TColor AColor, Rtl::TColor FontColor);

protected:
  void Click() override;
  void DblClick() override;
};

// The header with a check box at the left and the roll-up button at the right.
class TXGroupToolPanel : public TXCustomGroupToolPanel {
  RTL_CLASS(TXGroupToolPanel, TXCustomGroupToolPanel)
public:
  using TXCustomGroupToolPanel::TXCustomGroupToolPanel;
  void Construct() override;

  Rtl::TSpeedButton* RollUpButton() const { return fButton; }
  XMorel::VCL::Buttons::TXCheckBox* CheckBox() const { return fCheckBox; }

  void ToggleRollUp() override;
  void CheckBoxClicked() override;
  void SetChecked(bool Value) override;
  void SetShowCheckBox(bool Value) override;
  void SetRollUpState(bool Value) override;
  void Loaded() override;

protected:
  void Resize() override;

private:
  void ButtonClicked(Rtl::TObject* Sender) { ToggleRollUp(); }
  void CheckBoxClickedBy(Rtl::TObject* Sender) { CheckBoxClicked(); }
  void PlaceButton();

  Rtl::TSpeedButton* fButton = nullptr;
  XMorel::VCL::Buttons::TXCheckBox* fCheckBox = nullptr;
};

// A panel under a header that rolls up to the header's height and down to its full height.
class TXCustomGroupPanel : public Rtl::TCustomPanel {
  RTL_CLASS(TXCustomGroupPanel, Rtl::TCustomPanel)
public:
  using TCustomPanel::TCustomPanel;
  void Construct() override;

  TXCustomGroupToolPanel* ToolPanel() const { return fToolPanel; }
  int32_t FullHeight() const { return fFullHeight; }
  // Applied at once unless rolled up.
  void SetFullHeight(int32_t Value);
  // The full height for content H high under the header.
  void SetContentHeight(int32_t H);
  bool RollUpState() const { return fRollUpState; }
  void SetRollUpState(bool Value);
  bool Checked() const { return fChecked; }
  void SetChecked(bool Value);
  bool ShowCheckBox() const { return fShowCheckBox; }
  void SetShowCheckBox(bool Value);
  bool Selected() const { return fSelected; }
  void SetSelected(bool Value);

  Rtl::TNotifyEvent OnSelect;
  Rtl::TNotifyEvent OnDeselect;
  Rtl::TNotifyEvent OnCheckChanged;
  Rtl::TNotifyEvent OnRollUpChanged;

protected:
  // The header this panel is made with.
  virtual TXCustomGroupToolPanel* NewToolPanel();
  // The panel never gets lower than its header; while open its height is the full height.
  void Resize() override;

private:
  TXCustomGroupToolPanel* fToolPanel = nullptr;
  int32_t fFullHeight = 0;
  bool fRollUpState = false;
  bool fChecked = false;
  bool fShowCheckBox = false;
  bool fSelected = false;
};

class TXGroupPanel : public TXCustomGroupPanel {
  RTL_CLASS(TXGroupPanel, TXCustomGroupPanel)
public:
  using TXCustomGroupPanel::TXCustomGroupPanel;
  TXGroupToolPanel* GroupToolPanel() const { return static_cast<TXGroupToolPanel*>(ToolPanel()); }

protected:
  TXCustomGroupToolPanel* NewToolPanel() override;
};

// The group panel of the panel lists: opaque, without bevels, its header not transparent.
class TXIGroupPanel : public TXGroupPanel {
  RTL_CLASS(TXIGroupPanel, TXGroupPanel)
public:
  using TXGroupPanel::TXGroupPanel;
  void Construct() override;
};

// A group panel without a visible header: rolled up, it is 0 pixels high.
class TXISingleGroupPanel : public TXGroupPanel {
  RTL_CLASS(TXISingleGroupPanel, TXGroupPanel)
public:
  using TXGroupPanel::TXGroupPanel;
  void Construct() override;
};

// Wraps its children into rows, in the order of their Tag: each row as high as its highest
// control, the controls centred in it; a spacer with Wrap on ends its row. The panel takes
// the height of its rows (an alClient panel gives it to its parent).
class TXFlowPanel : public TXSkinPanel {
  RTL_CLASS(TXFlowPanel, TXSkinPanel)
public:
  using TXSkinPanel::TXSkinPanel;
  void Construct() override;
  void Destroy() override;

  // 6 on every side.
  Rtl::TMargins* Padding() const { return fPadding; }
  int32_t HorzSpacing() const { return fSpacing[0]; }
  int32_t VertSpacing() const { return fSpacing[1]; }
  void SetHorzSpacing(int32_t Value) { SetSpacing(0, Value); }
  void SetVertSpacing(int32_t Value) { SetSpacing(1, Value); }
  // 0 horizontal, 1 vertical: stored, then the children are laid out again.
  void SetSpacing(int Index, int32_t Value);

protected:
  void AlignControls(Rtl::TRect& Client) override;
  bool ArrangesControls() const override { return true; }

private:
  // The children in flow order: by Tag, equal tags in no promised order.
  std::vector<Rtl::TControl*> FlowList() const;

  Rtl::TMargins* fPadding = nullptr;
  int32_t fSpacing[2] = {6, 6};
};

// ---- Desktop panels ------------------------------------------------------------------

// An invisible window on the desktop, below every other window, that never takes the focus:
// only its area and its cursor (the pointing hand) matter. A modal box of the program
// disables it; with AutoEnable it enables itself again 100 ms after the box cancels its
// mouse mode (WM_CANCELMODE). Where the desktop does not let programs place windows
// (Wayland), it is never shown.
class TXDesktopPanel : public Rtl::TWinControl {
  RTL_CLASS(TXDesktopPanel, Rtl::TWinControl)
public:
  using TWinControl::TWinControl;
  void Construct() override;
  void Destroy() override;
  void Dispatch(Rtl::TMessage& Message) override;
  // Without a parent control the panel lies on the desktop, so its window is made as soon
  // as it is visible.
  void SetParent(Rtl::TWinControl* AParent) override;

  bool AutoEnable() const { return fAutoEnable; }
  void SetAutoEnable(bool Value) { fAutoEnable = Value; }

  Rtl::TNotifyEvent OnPanelMouseEnter;
  Rtl::TNotifyEvent OnPanelMouseLeave;

protected:
  QWidget* CreateWidget(QWidget* ParentWidget) override;
  void VisibleChanged() override;
  void MouseEnter() override;
  void MouseLeave() override;

private:
  void EnableAgain(Rtl::TObject* Sender);
  void ShowOnDesktop();
  // Where no compositor shows the desktop through a window, the panel paints the part of
  // the root window's picture that lies below it.
  void PaintDesktopBelow();
  // A read of that picture that failed (the picture freed while it was read, the display
  // refusing a connection) is tried again a few times, each after twice the wait before.
  void ReadDesktopAgainLater();
  void ReadDesktopAgain(Rtl::TObject* Sender);
  // A compositing manager that starts or ends changes what shows the desktop through the
  // window: a window on the desktop is made anew for it.
  void CompositorChanged();

  bool fAutoEnable = true;
  bool fPaintsDesktop = false;
  Rtl::TTimer* fEnableTimer = nullptr;
  Rtl::TTimer* fReadAgainTimer = nullptr;
  int fFailedReads = 0;
  QObject* fCompositorWatch = nullptr;
};

// A desktop panel that carries a hit item: SetHit takes the item's values and places the
// panel at the rectangle, with the item's hint and cursor.
class TXCustomHitDesktopPanel : public TXDesktopPanel {
  RTL_CLASS(TXCustomHitDesktopPanel, TXDesktopPanel)
public:
  using TXDesktopPanel::TXDesktopPanel;
  void Construct() override;
  void Destroy() override;

  XControls::TXHitItem* HitItem() const { return fHitItem; }
  Rtl::TRect HitRect() const { return fHitRect; }
  virtual void SetHit(XControls::TXHitItem* Hit, const Rtl::TRect& Rect);

protected:
  // The item the panel carries, made with it.
  virtual XControls::TXHitItem* NewHitItem();

private:
  XControls::TXHitItem* fHitItem = nullptr;
  Rtl::TRect fHitRect;
};

// A click runs the item (window commands, programs the program made, mail and web
// addresses); a hit the item leaves raises OnCommand 50 ms later with the index of the
// monitor that holds the panel.
class TXHitDesktopPanel : public TXCustomHitDesktopPanel {
  RTL_CLASS(TXHitDesktopPanel, TXCustomHitDesktopPanel)
public:
  using TXCustomHitDesktopPanel::TXCustomHitDesktopPanel;
  void Click() override;

  XEngine::TXCommandEvent OnCommand;

private:
  void CommandTimerFired(Rtl::TObject* Sender, int32_t Monitor, XEngine::TXHitType Hit, const QString& HitName,
                         const QString& Command, const QString& Args);
};

// Carries an item with pictures (TXHitImageAreasItem) and pops its PopupControl up at the
// mouse when the mouse enters, kept inside the work area of the monitor under the mouse.
class TXHotDesktopPanel : public TXCustomHitDesktopPanel {
  RTL_CLASS(TXHotDesktopPanel, TXCustomHitDesktopPanel)
public:
  using TXCustomHitDesktopPanel::TXCustomHitDesktopPanel;
  Rtl::TControl* PopupControl() const { return fPopupControl; }
  void SetPopupControl(Rtl::TControl* Value) { fPopupControl = Value; }
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;

protected:
  XControls::TXHitItem* NewHitItem() override;
  void MouseEnter() override;

private:
  Rtl::TControl* fPopupControl = nullptr;
};

// Where a Width x Height pop-up goes for the mouse at Pointer: 8 pixels up and left of it,
// pushed left and up to end inside WorkArea.
Rtl::TPoint PopupPlace(const Rtl::TPoint& Pointer, int32_t Width, int32_t Height, const Rtl::TRect& WorkArea);

// A drop-down list of the monitors, refilled when its window is made and on
// XM_UPDATEMONITORS; the selection stays where it can, else it is the first monitor.
class TXMonitorsComboBox : public Rtl::TCustomComboBox {
  RTL_CLASS(TXMonitorsComboBox, Rtl::TCustomComboBox)
public:
  using TCustomComboBox::TCustomComboBox;
  void Construct() override;
  void Dispatch(Rtl::TMessage& Message) override;
  void UpdateMonitors();

protected:
  void CreateWnd() override;
};

// The selected entry of a combo box; 0 when none is selected.
int SafeItemIndex(Rtl::TCustomComboBox* List);

// The roll-up button's glyphs, loaded at start-up.
extern Rtl::TBitmap* UpArrowGlyph;
extern Rtl::TBitmap* DownArrowGlyph;

void InitializeExtCtrls();
void FinalizeExtCtrls();

}  // namespace XExtCtrls
