#include "XMorel.VCL.Tray.h"

#include "XCore.App.h"
#include "XCore.Engine.Aspects.h"
#include "XMorel.App.h"

namespace XMorel::VCL::Tray {

namespace Aspects = XCore::Engine::Aspects;

void TXCustomTrayIcon::Construct() {
  inherited::Construct();
  XCore::App::BVCoreApp()->Engine()->Subscribe(
      Aspects::TXAppOpenAspect::StaticClass(),
      XCore::Engine::TXNotificationMethod::Create<&TXCustomTrayIcon::AppOpen>(this));
}

void TXCustomTrayIcon::Destroy() {
  if (XCore::App::TXBVCoreApp* app = XCore::App::BVCoreApp()) app->Engine()->UnsubscribeObject(this);
  inherited::Destroy();
}

void TXCustomTrayIcon::AppOpen(XCore::Engine::Interfaces::IXNotification<>* Notification) {
  auto* aspect = dynamic_cast<Aspects::TXAppOpenAspect*>(Notification->GetAspect());
  if (!aspect || aspect->Data != fOpenData) return;
  if (!App::AppBringToFront() && OnDblClick) OnDblClick(this);
}

// ---- Unit ----------------------------------------------------------------------------

void InitializeTray() { Rtl::RegisterClasses({TXTrayIcon::StaticClass()}); }

void FinalizeTray() { Rtl::UnRegisterClasses({TXTrayIcon::StaticClass()}); }

RTL_CLASS_IMPL(TXCustomTrayIcon)
RTL_CLASS_IMPL(TXTrayIcon)

}  // namespace XMorel::VCL::Tray
