// Visual styles: the style manager with its named styles, the style services controls paint
// with, and the style engine that hands a control's messages to the style hook registered
// for its class. The system style ("Windows") is the desktop's own look: the widgets paint
// themselves and it takes no messages. Other styles are data registered in code (system
// colours, style colours, text colours) and carry sfHandleMessages.
#pragma once

#include "Rtl.Graphics.h"
#include "Rtl.Messages.h"

#include <map>

namespace Rtl {

class TWinControl;

RTL_ENUM(TStyleFlag, sfHandleMessages)
using TStyleFlags = TSet<TStyleFlag>;

// The colours of the style's elements.
RTL_ENUM(TStyleColor, scBorder, scButtonDisabled, scButtonFocused, scButtonHot, scButtonNormal, scButtonPressed,
         scEdit, scPanel, scWindow)
// The text colours of the style's elements.
RTL_ENUM(TStyleFont, sfButtonTextDisabled, sfButtonTextFocused, sfButtonTextHot, sfButtonTextNormal,
         sfButtonTextPressed, sfCheckBoxTextDisabled, sfCheckBoxTextFocused, sfCheckBoxTextHot, sfCheckBoxTextNormal,
         sfCheckBoxTextPressed, sfPanelTextNormal, sfWindowTextNormal)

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

private:
  QString fName;
  bool fSystemStyle;
  std::map<TColor, TColor> fSystemColors;
  std::map<TStyleColor, TColor> fStyleColors;
  std::map<TStyleFont, TColor> fFontColors;
};

class TStyleManager {
public:
  // The style of that name (exact case), or nil.
  static TCustomStyleServices* Style(const QString& Name);
  static TCustomStyleServices* ActiveStyle();
  // Adds a style (the manager owns it); a style of the same name is replaced.
  static void RegisterStyle(TCustomStyleServices* Style);
  // Frees the style of that name; the system style stays.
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

// A hook that paints the control itself: a paint message becomes PaintBackground and Paint
// on a canvas over the control's window, while the services are available.
class TPaintingStyleHook : public TStyleHook {
  RTL_CLASS(TPaintingStyleHook, TStyleHook)
public:
  using TStyleHook::TStyleHook;
  bool HandleMessage(TMessage& Message) override;

protected:
  virtual void PaintBackground(TCanvas* Canvas) {}
  virtual void Paint(TCanvas* Canvas) {}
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
