// Style-bound skins: a skin names one visual style; the skin engine keeps the skins and
// answers the default one ("Windows") for every name no skin carries; every control of the
// newer generation owns a control skin that names its skin and carries its notifications.
#pragma once

#include "Rtl.Controls.h"
#include "XCore.Collections.h"
#include "XCore.Engine.Aspects.h"
#include "XCore.Engine.Notifications.h"
#include "XMorel.Classes.h"

namespace Rtl {
class TCustomStyleServices;
}

namespace XMorel::VCL::Skins {

using XCore::Engine::IXObservable;
using XCore::Engine::TXNotificationRef;

class TXSkinAspect : public XCore::Engine::Aspects::TXChangedAspect {
  RTL_CLASS(TXSkinAspect, XCore::Engine::Aspects::TXChangedAspect)
};

class TXSkinChangedAspect : public TXSkinAspect {
  RTL_CLASS(TXSkinChangedAspect, TXSkinAspect)
};

// A new skin-changed notification without sender.
TXNotificationRef NewSkinChangedNotification();

class TXSkin : public XMorel::Classes::TXObservableComponent {
  RTL_CLASS(TXSkin, XMorel::Classes::TXObservableComponent)
public:
  using TXObservableComponent::TXObservableComponent;

  const QString& StyleName() const { return fStyleName; }
  // Both store the value (also an unchanged one), then SkinChanged.
  void SetStyleName(const QString& Value);
  const QString& SkinName() const { return fSkinName; }
  void SetSkinName(const QString& Value);

  virtual void Reload() {}

protected:
  // Reload, then a skin-changed notification to the skin's own observers at once.
  void SkinChanged();

private:
  QString fStyleName;
  QString fSkinName;
};

// A skin bound to the style manager's style of its style name (the active style when there
// is none of that name).
class TXStyleSkin : public TXSkin {
  RTL_CLASS(TXStyleSkin, TXSkin)
public:
  using TXSkin::TXSkin;
  Rtl::TCustomStyleServices* StyleServices() const { return fStyleServices; }
  void Reload() override;

private:
  Rtl::TCustomStyleServices* fStyleServices = nullptr;
};

using TXSkins = XCore::Collections::TXComponentList<TXStyleSkin>;

class TXBVSkinEngine : public XCore::Classes::TXInitializableObject {
  RTL_CLASS(TXBVSkinEngine, XCore::Classes::TXInitializableObject)
public:
  void Initialize() override;
  void Destroy() override;

  TXSkins* Skins() const { return fSkins; }
  TXStyleSkin* DefaultSkin() const { return fDefaultSkin; }
  // The default skin for an empty name; else the first skin whose SkinName equals Name
  // exactly (case-sensitive); else the default skin. Never nil.
  TXStyleSkin* FindSkin(const QString& Name) const;

private:
  TXSkins* fSkins = nullptr;
  TXStyleSkin* fDefaultSkin = nullptr;
};

TXBVSkinEngine* SkinEngine();
TXStyleSkin* FindStyleSkin(const QString& Name);

// An observable whose container is a control.
class TXControlObservable : public XCore::Engine::TXContainedObservable<Rtl::TControl> {
  RTL_CLASS(TXControlObservable, XCore::Engine::TXContainedObservable<Rtl::TControl>)
public:
  using TXContainedObservable::TXContainedObservable;
};

// The skin of one control; its observable carries the control's notifications. Made and
// freed by the control.
class TXControlSkin : public TXControlObservable {
  RTL_CLASS(TXControlSkin, TXControlObservable)
public:
  // Bound to the engine of the control's owner when it has one, else to the application
  // engine; the skin is the default one.
  static TXControlSkin* Create(Rtl::TControl* Control);
  explicit TXControlSkin(const Rtl::TIntf<XCore::Engine::IXEngine>& Owner, Rtl::TControl* Control);

  Rtl::TControl* Control() const { return Container(); }
  const QString& SkinName() const { return fSkinName; }
  TXStyleSkin* Skin() const { return fSkin; }
  // Applied even when unchanged: the skin of that name, a skin-changed notification at once,
  // for a form CM_CUSTOMSTYLECHANGED and a new window, then a repaint.
  void SetSkinName(const QString& Value);

private:
  QString fSkinName;
  TXStyleSkin* fSkin;
};

void InitializeSkins();
void FinalizeSkins();

}  // namespace XMorel::VCL::Skins
