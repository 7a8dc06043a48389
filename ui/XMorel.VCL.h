// The base controls of the newer generation: each owns a control skin whose observable
// carries its notifications (IXObservable answers through it) and answers IXControl, the
// interface through which dialogs and composers place, size and show a control.
#pragma once

#include "Rtl.Controls.h"
#include "XCore.Engine.h"
#include "XMorel.VCL.Skins.h"

namespace Rtl {
class TCustomStyleServices;
}

namespace XMorel::VCL {
// Whether a windowed control's messages go to its style hook: its window exists, neither the
// control nor its window is being destroyed, it does not paint over its style
// (csOverrideStylePaint) and the style of its skin handles messages.
bool StyleMessagePathOpen(Rtl::TWinControl* Control, Rtl::TCustomStyleServices* Services);
// Offers the message to the style engine with Services; true when the control's hook handled it.
bool HandleStyleMessage(Rtl::TWinControl* Control, Rtl::TCustomStyleServices* Services, Rtl::TMessage& Message);
}  // namespace XMorel::VCL

namespace XMorel::VCL {

using Skins::TXControlSkin;

class IXControl : public virtual Rtl::IInterface {
public:
  static constexpr Rtl::TGUID IID{0x5E3A9C21, 0x7B4D, 0x4F02, {0x9A, 0x61, 0x2C, 0x8E, 0x31, 0x47, 0xD0, 0x15}};
  virtual Rtl::TRect GetBoundsRect() = 0;
  virtual void SetBoundsRect(const Rtl::TRect& Value) = 0;
  virtual int32_t GetClientWidth() = 0;
  virtual void SetClientWidth(int32_t Value) = 0;
  virtual int32_t GetClientHeight() = 0;
  virtual void SetClientHeight(int32_t Value) = 0;
  virtual Rtl::TWinControl* GetParent() = 0;
  virtual void SetParent(Rtl::TWinControl* Value) = 0;
  virtual bool GetVisible() = 0;
  virtual void SetVisible(bool Value) = 0;
  virtual XCore::Engine::IXObservable* GetObservable() = 0;
  // Sets the parent, then the alignment unless it is alNone, then shows the control.
  virtual void AttachTo(Rtl::TWinControl* Parent, Rtl::TAlign Align) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Scales the control from 96 pixels per inch to the screen's.
  virtual void ScaleToScreen() = 0;
};

// A control class Base with a control skin of its own, answering IXObservable (through the
// skin) and IXControl.
template <class Base>
class TXSkinnedControl : public Base, public virtual IXControl {
  RTL_TEMPLATE_CLASS(TXSkinnedControl, Base, .template Implements<IXControl>())
public:
  explicit TXSkinnedControl(Rtl::TComponent* AOwner) : Base(AOwner) {}
  void Construct() override {
    inherited::Construct();
    fSkin = TXControlSkin::Create(this);
  }
  void Destroy() override {
    Rtl::FreeAndNil(fSkin);
    inherited::Destroy();
  }

  TXControlSkin* Skin() const { return fSkin; }

  // A windowed control's messages go to the style hook first while its skin's style handles
  // messages (even when the application's style does not).
  void WndProc(Rtl::TMessage& Message) override {
    if constexpr (std::is_base_of_v<Rtl::TWinControl, Base>)
      if (StyleMessagePathOpen(this, SkinStyle()) && DoHandleStyleMessage(Message)) return;
    inherited::WndProc(Message);
  }
  virtual bool DoHandleStyleMessage(Rtl::TMessage& Message) {
    if constexpr (std::is_base_of_v<Rtl::TWinControl, Base>) return HandleStyleMessage(this, SkinStyle(), Message);
    return false;
  }
  // The style services of the control's skin (nil before the skin exists).
  Rtl::TCustomStyleServices* SkinStyle() const { return fSkin ? fSkin->Skin()->StyleServices() : nullptr; }

  Rtl::HRESULT QueryInterface(const Rtl::TGUID& IID, void** Obj) override {
    if (IID == XCore::Engine::IXObservable::IID && fSkin) {
      XCore::Engine::IXObservable* observable = fSkin;
      observable->_AddRef();
      *Obj = observable;
      return Rtl::S_OK;
    }
    return inherited::QueryInterface(IID, Obj);
  }
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  Rtl::TRect GetBoundsRect() override { return this->BoundsRect(); }
  void SetBoundsRect(const Rtl::TRect& Value) override { Base::SetBoundsRect(Value); }
  int32_t GetClientWidth() override { return this->ClientWidth(); }
  void SetClientWidth(int32_t Value) override { Base::SetClientWidth(Value); }
  int32_t GetClientHeight() override { return this->ClientHeight(); }
  void SetClientHeight(int32_t Value) override { Base::SetClientHeight(Value); }
  Rtl::TWinControl* GetParent() override { return this->Parent(); }
  void SetParent(Rtl::TWinControl* Value) override { Base::SetParent(Value); }
  bool GetVisible() override { return this->Visible(); }
  void SetVisible(bool Value) override { Base::SetVisible(Value); }
  XCore::Engine::IXObservable* GetObservable() override { return fSkin; }
  // Through the virtual setters, so that a descendant's own parent and visibility steps run.
  void AttachTo(Rtl::TWinControl* Parent, Rtl::TAlign Align) override {
    this->SetParent(Parent);
    if (Align != Rtl::alNone) this->SetAlign(Align);
    this->SetVisible(true);
  }
  void Show() override { Base::Show(); }
  void Hide() override { Base::Hide(); }
  void ScaleToScreen() override;

private:
  TXControlSkin* fSkin = nullptr;
};

// Scales Control from 96 pixels per inch to the screen's horizontal density.
void ScaleControlToScreen(Rtl::TControl* Control);

template <class Base>
void TXSkinnedControl<Base>::ScaleToScreen() {
  ScaleControlToScreen(this);
}

// A window-less control with a control skin: moving it and sizing it notify the skin's
// observers (moved first).
class TXGraphicControl : public TXSkinnedControl<Rtl::TGraphicControl> {
  RTL_CLASS(TXGraphicControl, TXSkinnedControl<Rtl::TGraphicControl>)
public:
  using TXSkinnedControl::TXSkinnedControl;
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
};

// A windowed custom control with a control skin and an overridable hit test; leaving it
// notifies the skin's observers of the focus change.
class TXCustomControl : public TXSkinnedControl<Rtl::TCustomControl> {
  RTL_CLASS(TXCustomControl, TXSkinnedControl<Rtl::TCustomControl>)
public:
  using TXSkinnedControl::TXSkinnedControl;
  // The hit-test code of a point in client co-ordinates: HTCLIENT here.
  virtual Rtl::LRESULT HitTest(const Rtl::TPoint& Point) { return Rtl::HTCLIENT; }
  void Dispatch(Rtl::TMessage& Message) override;

protected:
  void DoExit() override;
};

class xControl {
public:
  // The first form up the parent chain from Control itself; nil when there is none.
  static Rtl::TWinControl* GetParentForm(Rtl::TControl* Control);
};

RTL_ENUM(TXFrameStyle, xfsNone, xfsGroupBox, xfsDivider)

// Makes the control show its parent's background (transparent) or paint its own; a
// windowed control that has a window gets a new one.
void SetTransparentStyle(Rtl::TControl* Control, bool Transparent);

// Transparent: the window takes no mouse input of its own (WS_EX_TRANSPARENT) and repaints
// whole when sized; otherwise only the redraw styles are cleared.
void TransparentCreateParams(Rtl::TCreateParams& Params, bool Transparent);
// A frameless pop-up tool window with a shadow: exactly WS_POPUP | WS_CLIPCHILDREN and
// WS_EX_TOOLWINDOW.
void PopupCreateParams(Rtl::TCreateParams& Params);

// Notifications with the control as sender.
XCore::Engine::TXNotificationRef NewMovedNotification(Rtl::TControl* Control);
XCore::Engine::TXNotificationRef NewSizeChangedNotification(Rtl::TControl* Control);
XCore::Engine::TXNotificationRef NewFocusChangedNotification(Rtl::TControl* Control);

// An etched horizontal line from X1 to X2: a row in the shadow colour at Y and below it a
// row in the highlight colour (left out when both colours are equal).
void DrawEtchedLine(Rtl::TCanvas* Canvas, int32_t X1, int32_t X2, int32_t Y, Rtl::TColor Shadow, Rtl::TColor Highlight);
// Under a custom style an etched horizontal line across Rect at y = (height - 2) / 2: a row
// in the shadow colour and below it a row in the highlight colour (left out when both are
// equal); under the system style the desktop's pop-up menu separator, centred in Rect.
void DrawStyledDivider(Rtl::TCanvas* Canvas, Rtl::TCustomStyleServices* Services, const Rtl::TRect& Rect);
// The same line in colours derived from a base colour (shadow by -50, highlight by 19).
void DrawDivider(Rtl::TCanvas* Canvas, Rtl::TColor BaseColor, const Rtl::TRect& Rect);

}  // namespace XMorel::VCL
