// Visual styles: the style manager with its named styles, the style services controls paint
// with, and the style engine that hands a control's messages to the style hook registered
// for its class. The system style ("Windows") is the desktop's own look: the widgets paint
// themselves and it takes no messages. Other styles are data registered in code (system
// colours, style colours, text colours) and carry sfHandleMessages.
#pragma once

#include "Rtl.Graphics.h"
#include "Rtl.Messages.h"

#include <map>
#include <variant>

namespace Rtl {

class TWinControl;

RTL_ENUM(TStyleFlag, sfHandleMessages)
using TStyleFlags = TSet<TStyleFlag>;

// The colours of the style's elements.
RTL_ENUM(TStyleColor, scBorder, scButtonDisabled, scButtonFocused, scButtonHot, scButtonNormal, scButtonPressed,
         scEdit, scEditDisabled, scPanel, scWindow)
// The text colours of the style's elements.
RTL_ENUM(TStyleFont, sfButtonTextDisabled, sfButtonTextFocused, sfButtonTextHot, sfButtonTextNormal,
         sfButtonTextPressed, sfCheckBoxTextDisabled, sfCheckBoxTextFocused, sfCheckBoxTextHot, sfCheckBoxTextNormal,
         sfCheckBoxTextPressed, sfEditBoxTextDisabled, sfEditBoxTextNormal, sfGroupBoxTextDisabled,
         sfGroupBoxTextNormal, sfPanelTextNormal, sfWindowTextDisabled, sfWindowTextNormal)
// The elements of bars, group boxes, buttons, menus and lists that hooks draw, each with a
// colour (its fill; a menu item's text colour is its own element below) and a size.
RTL_ENUM(TThemedElement, tpBar, tpChunk, tpChunkVert, ttbTrack, ttbTrackVert, ttbThumbTics, tbGroupBoxNormal,
         tbGroupBoxDisabled, tbRadioButtonNormal, tbRadioButtonHot, tbRadioButtonPressed, tbRadioButtonDisabled,
         tmMenuBarBackground, tmMenuBarItemNormal, tmMenuBarItemHot, tmMenuBarItemTextNormal, tmMenuBarItemTextHot,
         tbCommandLinkGlyphNormal, tbCommandLinkGlyphHot, tbCommandLinkGlyphPressed, tbCommandLinkGlyphDisabled,
         tmPopupSeparator, tlGroupHeaderOpenHot)
// The elements of a window's frame: its client background, caption (a caption's text colour is
// its own element), borders and caption buttons. Each inactive form follows its active one, and
// a button's hot, pushed and disabled forms follow its normal one.
RTL_ENUM(TThemedWindow, twWindow, twCaptionActive, twCaptionInactive, twSmallCaptionActive, twSmallCaptionInactive,
         twCaptionTextActive, twCaptionTextInactive, twFrameLeftActive, twFrameLeftInactive, twFrameRightActive,
         twFrameRightInactive, twFrameBottomActive, twFrameBottomInactive, twSmallFrameLeftActive,
         twSmallFrameLeftInactive, twSmallFrameRightActive, twSmallFrameRightInactive, twSmallFrameBottomActive,
         twSmallFrameBottomInactive, twSysButtonNormal, twCloseButtonNormal, twCloseButtonHot, twCloseButtonPushed,
         twCloseButtonDisabled, twSmallCloseButtonNormal, twSmallCloseButtonHot, twSmallCloseButtonPushed,
         twSmallCloseButtonDisabled, twMaxButtonNormal, twMaxButtonHot, twMaxButtonPushed, twMaxButtonDisabled,
         twRestoreButtonNormal, twRestoreButtonHot, twRestoreButtonPushed, twRestoreButtonDisabled,
         twMinButtonNormal, twMinButtonHot, twMinButtonPushed, twMinButtonDisabled, twHelpButtonNormal,
         twHelpButtonHot, twHelpButtonPushed, twHelpButtonDisabled)
// One element of a style, of either family; the two families' values never stand for each other.
using TThemedElementDetails = std::variant<TThemedElement, TThemedWindow>;

// The size of an element (0 x 0 where the style sets none).
struct TElementSize {
  int32_t Width = 0;
  int32_t Height = 0;
};

class TCustomStyleServices : public TObject {
  RTL_CLASS(TCustomStyleServices, TObject)
public:
  // The system style when SystemStyle; else a custom style that handles messages.
  explicit TCustomStyleServices(const QString& Name, bool SystemStyle = true) : fName(Name), fSystemStyle(SystemStyle) {}
  const QString& Name() const { return fName; }
  bool IsSystemStyle() const { return fSystemStyle; }
  // Off while the desktop runs without visual styles (controls then paint the classic way).
  bool Enabled() const;
  // Enabled and a custom style: its hooks paint.
  bool Available() const;
  TStyleFlags Flags() const { return fSystemStyle ? TStyleFlags{} : TStyleFlags{sfHandleMessages}; }

  // A system colour of the style ($00BBGGRR): the style's own where it sets one, else the
  // desktop's; other colours unchanged.
  TColor GetSystemColor(TColor Color) const;
  void SetSystemColor(TColor SystemColor, TColor Value) { fSystemColors[SystemColor] = Value; }
  // An element colour; clNone where the style sets none.
  TColor GetStyleColor(TStyleColor Color) const;
  void SetStyleColor(TStyleColor Color, TColor Value) { fStyleColors[Color] = Value; }
  // A text colour; clNone where the style sets none.
  TColor GetStyleFontColor(TStyleFont Font) const;
  void SetStyleFontColor(TStyleFont Font, TColor Value) { fFontColors[Font] = Value; }
  // An element's colour; clNone where the style sets none.
  TColor GetElementColor(TThemedElementDetails Element) const;
  void SetElementColor(TThemedElementDetails Element, TColor Value) { fElementColors[Element] = Value; }
  // The size the style gives an element; the system style measures the pop-up menu
  // separator as the desktop draws it.
  TElementSize GetElementSize(TThemedElementDetails Element) const;
  void SetElementSize(TThemedElementDetails Element, int32_t Width, int32_t Height) {
    fElementSizes[Element] = {Width, Height};
  }
  // Draws an element into Rect: the system style as the desktop draws the pop-up menu
  // separator (tmPopupSeparator) and a selected, hot list item (tlGroupHeaderOpenHot); a
  // custom style fills Rect with the element's colour, where it sets one.
  void DrawElement(TCanvas* Canvas, TThemedElementDetails Element, const TRect& Rect) const;

private:
  QString fName;
  bool fSystemStyle;
  std::map<TColor, TColor> fSystemColors;
  std::map<TStyleColor, TColor> fStyleColors;
  std::map<TStyleFont, TColor> fFontColors;
  std::map<TThemedElementDetails, TColor> fElementColors;
  std::map<TThemedElementDetails, TElementSize> fElementSizes;
};

class TStyleManager {
public:
  // The style of that name (exact case), or nil.
  static TCustomStyleServices* Style(const QString& Name);
  // The style the application as a whole paints with: the system style unless another was set.
  static TCustomStyleServices* ActiveStyle();
  // Makes the registered style of that name the active one; false (nothing changes) when there
  // is none.
  static bool TrySetStyle(const QString& Name);
  // Adds a style (the manager owns it); a style of the same name is replaced.
  static void RegisterStyle(TCustomStyleServices* Style);
  // Frees the style of that name; the system style stays (and becomes active again when the
  // freed style was).
  static void UnRegisterStyle(const QString& Name);
  static const QString SystemStyleName;
};

// Whether the desktop's visual styles are on (they are, unless switched off).
bool StyleServicesEnabled();
void SetStyleServicesEnabled(bool Value);

// A style hook: takes the messages of one control while the control's style handles
// messages. This base hook handles none (the control paints as without a style).
class TStyleHook : public TObject {
  RTL_CLASS(TStyleHook, TObject)
public:
  explicit TStyleHook(TWinControl* Control) : fControl(Control) {}
  TWinControl* Control() const { return fControl; }
  // The services of the message being handled.
  TCustomStyleServices* StyleServices() const { return fServices; }
  void SetStyleServices(TCustomStyleServices* Value) { fServices = Value; }
  // True when the hook handled the message (the control's own handling is then skipped).
  virtual bool HandleMessage(TMessage& Message) { return false; }

private:
  TWinControl* fControl;
  TCustomStyleServices* fServices = nullptr;
};

// A hook that paints the control while the services are available: a paint message becomes
// PaintBackground (OverrideEraseBkgnd) and Paint (OverridePaint) on a canvas over the
// control's window. With OverridePaint the control's own painting is skipped; without it the
// control paints its content (and its graphic children) over the hook's background.
class TPaintingStyleHook : public TStyleHook {
  RTL_CLASS(TPaintingStyleHook, TStyleHook)
public:
  using TStyleHook::TStyleHook;
  bool HandleMessage(TMessage& Message) override;
  bool OverridePaint() const { return fOverridePaint; }
  bool OverrideEraseBkgnd() const { return fOverrideEraseBkgnd; }

protected:
  virtual void PaintBackground(TCanvas* Canvas) {}
  virtual void Paint(TCanvas* Canvas) {}
  void SetOverridePaint(bool Value) { fOverridePaint = Value; }
  void SetOverrideEraseBkgnd(bool Value) { fOverrideEraseBkgnd = Value; }

private:
  bool fOverridePaint = true;
  bool fOverrideEraseBkgnd = true;
};

// A painting hook that follows the mouse over its control (MouseInControl) and repaints
// the control when the mouse enters or leaves; the control still sees both messages.
class TMouseTrackControlStyleHook : public TPaintingStyleHook {
  RTL_CLASS(TMouseTrackControlStyleHook, TPaintingStyleHook)
public:
  using TPaintingStyleHook::TPaintingStyleHook;
  bool HandleMessage(TMessage& Message) override;
  bool MouseInControl() const { return fMouseInControl; }

protected:
  virtual void MouseEnter();
  virtual void MouseLeave();

private:
  bool fMouseInControl = false;
};

// The hook of a control that scrolls its own content: the control paints its content and
// scroll bars; a descendant may erase the background under them.
class TScrollingStyleHook : public TMouseTrackControlStyleHook {
  RTL_CLASS(TScrollingStyleHook, TMouseTrackControlStyleHook)
public:
  explicit TScrollingStyleHook(TWinControl* Control);
};

using TStyleHookFactory = TStyleHook* (*)(TWinControl* Control);

// The hooks registered per control class, and the hooks made for controls.
class TStyleEngine {
public:
  // HookClass becomes the hook of ControlClass and its descendants (the nearest class wins).
  template <class Hook>
  static void RegisterStyleHook(TClass ControlClass) {
    RegisterStyleHook(ControlClass, Hook::StaticClass(), [](TWinControl* Control) -> TStyleHook* { return New<Hook>(Control); });
  }
  static void RegisterStyleHook(TClass ControlClass, TClass HookClass, TStyleHookFactory Factory);
  static void UnRegisterStyleHook(TClass ControlClass, TClass HookClass);
  // The hook class for a control class through its class chain, or nil.
  static TClass FindStyleHookClass(TClass ControlClass);
  static int RegisteredCount();
  // Offers Message to the hook of Control (made on first use, freed with the control) with
  // Services; false when there is no hook or it did not handle the message.
  static bool HandleMessage(TWinControl* Control, TMessage& Message, TCustomStyleServices* Services);
};

// Unit start-up and shut-down: the system style; the styles and hooks left are freed.
void InitializeThemes();
void FinalizeThemes();

}  // namespace Rtl
