// The tray icon of the framework: the notification-area icon that also answers the
// application-open request another program (or a second start of this one) sends, by
// bringing the program's open window to the front or, when there is none, by running the
// icon's double-click event.
#pragma once

#include "Rtl.ExtCtrls.h"
#include "XCore.Engine.Interfaces.h"

namespace XMorel::VCL::Tray {

class TXCustomTrayIcon : public Rtl::TCustomTrayIcon {
  RTL_CLASS(TXCustomTrayIcon, Rtl::TCustomTrayIcon)
public:
  using TCustomTrayIcon::TCustomTrayIcon;
  // Subscribes the open handler to the application engine.
  void Construct() override;
  // Ends every subscription of the icon with the application engine.
  void Destroy() override;

  // An open request is answered only when its data equals this.
  int32_t OpenData() const { return fOpenData; }
  void SetOpenData(int32_t Value) { fOpenData = Value; }

private:
  void AppOpen(XCore::Engine::Interfaces::IXNotification<>* Notification);

  int32_t fOpenData = 0;
};

class TXTrayIcon : public TXCustomTrayIcon {
  RTL_CLASS(TXTrayIcon, TXCustomTrayIcon)
public:
  using TXCustomTrayIcon::TXCustomTrayIcon;
};

void InitializeTray();
void FinalizeTray();

}  // namespace XMorel::VCL::Tray
