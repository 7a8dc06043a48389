#include "XMorel.VCL.Skins.h"

#include "Rtl.Forms.h"
#include "Rtl.Themes.h"
#include "XCore.App.h"

namespace XMorel::VCL::Skins {

using XCore::Engine::IXEngine;
using XCore::Engine::Notifications::TXNotification;

namespace {

TXBVSkinEngine* Engine = nullptr;

}  // namespace

TXNotificationRef NewSkinChangedNotification() {
  return Rtl::New<TXNotification<TXSkinChangedAspect>>(XCore::Classes::cmPlain, nullptr, Rtl::New<TXSkinChangedAspect>());
}

// ---- Skins ---------------------------------------------------------------------------

void TXSkin::SetStyleName(const QString& Value) {
  fStyleName = Value;
  SkinChanged();
}

void TXSkin::SetSkinName(const QString& Value) {
  fSkinName = Value;
  SkinChanged();
}

void TXSkin::SkinChanged() {
  Reload();
  GetObservable()->Notify(NewSkinChangedNotification());
}

void TXStyleSkin::Reload() {
  fStyleServices = Rtl::TStyleManager::Style(StyleName());
  if (!fStyleServices) fStyleServices = Rtl::TStyleManager::ActiveStyle();
}

// ---- The skin engine -----------------------------------------------------------------

void TXBVSkinEngine::Initialize() {
  fSkins = Rtl::New<TXSkins>(false);
  fDefaultSkin = Rtl::New<TXStyleSkin>(nullptr);
  fDefaultSkin->SetStyleName(Rtl::TStyleManager::SystemStyleName);
  fDefaultSkin->SetSkinName(Rtl::TStyleManager::SystemStyleName);
  fSkins->Add(fDefaultSkin);
}

void TXBVSkinEngine::Destroy() {
  Rtl::FreeAndNil(fSkins);
  Rtl::FreeAndNil(fDefaultSkin);
  inherited::Destroy();
}

TXStyleSkin* TXBVSkinEngine::FindSkin(const QString& Name) const {
  if (Name.isEmpty()) return fDefaultSkin;
  for (int i = 0; i < fSkins->Count(); ++i)
    if (TXStyleSkin* skin = fSkins->GetItem(i); skin && skin->SkinName() == Name) return skin;
  return fDefaultSkin;
}

TXBVSkinEngine* SkinEngine() { return Engine; }

TXStyleSkin* FindStyleSkin(const QString& Name) { return Engine->FindSkin(Name); }

// ---- Control skins -------------------------------------------------------------------

TXControlSkin::TXControlSkin(const Rtl::TIntf<IXEngine>& Owner, Rtl::TControl* Control)
    : TXControlObservable(Owner, Control), fSkin(FindStyleSkin(QString())) {}

TXControlSkin* TXControlSkin::Create(Rtl::TControl* Control) {
  Rtl::TIntf<IXEngine> engine;
  if (!XCore::Classes::xSupports(Control->Owner(), engine)) engine = Rtl::TIntf<IXEngine>(XCore::App::BVCoreApp()->Engine());
  return Rtl::New<TXControlSkin>(engine, Control);
}

void TXControlSkin::SetSkinName(const QString& Value) {
  fSkinName = Value;
  fSkin = FindStyleSkin(Value);
  Notify(NewSkinChangedNotification());
  if (auto* form = dynamic_cast<Rtl::TCustomForm*>(Control())) {
    Rtl::SendMessage(form->Handle(), Rtl::CM_CUSTOMSTYLECHANGED, 0, 0);
    form->Perform(Rtl::CM_RECREATEWND);
  }
  Control()->Invalidate();
}

void InitializeSkins() { Engine = Rtl::New<TXBVSkinEngine>(); }

void FinalizeSkins() { Rtl::FreeAndNil(Engine); }

RTL_CLASS_IMPL(TXSkinAspect)
RTL_CLASS_IMPL(TXSkinChangedAspect)
RTL_CLASS_IMPL(TXSkin,
  .Property("StyleName", &TXSkin::StyleName, &TXSkin::SetStyleName)
  .Property("SkinName", &TXSkin::SkinName, &TXSkin::SetSkinName))
RTL_CLASS_IMPL(TXStyleSkin)
RTL_CLASS_IMPL(TXBVSkinEngine)
RTL_CLASS_IMPL(TXControlObservable)
RTL_CLASS_IMPL(TXControlSkin)

}  // namespace XMorel::VCL::Skins
