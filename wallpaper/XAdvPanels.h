// Ad panels: a content panel that shows the current ad of one billboard and moves on to the
// next one on a timer, and a small borderless window that floats such a panel at a point of
// the desktop.
#pragma once

#include "XCtrls.VarPanel.h"

namespace Rtl {
class TTimer;
}
namespace XAdv::Classes {
class TXAdItem;
class TXAdvData;
class TXBillboardItem;
}  // namespace XAdv::Classes
namespace XForms {
class TXForm;
}

namespace XAdvPanels {

using XAdv::Classes::TXAdItem;
using XAdv::Classes::TXAdvData;

using TXAdClickEvent = Rtl::TEvent<void(Rtl::TObject* Sender, TXAdItem* Ad)>;

class TXAdvPanel : public XCtrls::VarPanel::TXVarPanel {
  RTL_CLASS(TXAdvPanel, XCtrls::VarPanel::TXVarPanel)
public:
  using TComponentKind = void;
  using TXVarPanel::TXVarPanel;
  void Construct() override;
  void Destroy() override;

  void SetAdvData(TXAdvData* Data) { fAdvData = Data; }
  TXAdvData* AdvData() const { return fAdvData; }
  // Writes the display state of the ad on show back into the data and shows the next ad
  // of the billboard; the timer (with AutoRotate) moves on after the new ad's seconds.
  void NextAd();
  // Shows the panel and Ad (a copy of it); OnShowAd fires when it has content.
  void ShowAd(TXAdItem* Ad);
  // Takes the ad and its content off the panel; with Hide the panel goes too.
  void HideAd(bool Hide);
  void Stop();
  // The copy of Ad (nil: none) becomes the current ad.
  void SetAd(TXAdItem* Ad);

  bool AutoRotate() const { return fAutoRotate; }
  void SetAutoRotate(bool Value) { fAutoRotate = Value; }
  int32_t AdvWidth() const { return fAdvWidth; }
  void SetAdvWidth(int32_t Value);
  int32_t AdvHeight() const { return fAdvHeight; }
  void SetAdvHeight(int32_t Value);

  QString BillboardName = QStringLiteral("ads");
  // The client whose ads are wanted; "xx" or empty for none.
  QString ClientID;
  TXAdItem* CurrentAd() const { return fCurrentAd; }
  Rtl::TObject* CurrentContent() const { return fCurrentContent; }
  Rtl::TObject* CurrentExContent() const { return fCurrentExContent; }
  Rtl::TTimer* Timer() const { return fTimer; }

  TXAdClickEvent OnAdClicked;
  TXAdClickEvent OnNextAd;
  Rtl::TNotifyEvent OnShowAd;

protected:
  void Paint() override;

private:
  void UpdateSize();
  void StoreDisplayState(XAdv::Classes::TXBillboardItem* Billboard);
  void TimerTick(Rtl::TObject* Sender);

  bool fAutoRotate = false;
  int32_t fAdvWidth = 100;
  int32_t fAdvHeight = 50;
  TXAdvData* fAdvData = nullptr;
  TXAdItem* fCurrentAd = nullptr;
  Rtl::TObject* fCurrentContent = nullptr;
  Rtl::TObject* fCurrentExContent = nullptr;
  Rtl::TTimer* fTimer = nullptr;
};

class TXAdvFloat : public Rtl::TComponent {
  RTL_CLASS(TXAdvFloat, Rtl::TComponent)
public:
  using TComponentKind = void;
  using TComponent::TComponent;
  void Construct() override;
  void Destroy() override;
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;

  // Shows the billboard's next ad with the window's top-left at Point; False (the window
  // stays hidden) when there is none.
  bool ShowAt(const Rtl::TPoint& Point);
  void Hide();

  TXAdvPanel* Panel() const { return fPanel; }
  XForms::TXForm* Window() const { return fWindow; }
  // The window stays on the desktop and never takes the focus.
  bool Desktop() const { return fDesktop; }
  void SetDesktop(bool Value);
  // The panel's largest width.
  int32_t ScaledWidth() const;
  void SetScaledWidth(int32_t Value);

  // Fired by the panel's OnShowAd, with the panel as sender.
  Rtl::TNotifyEvent OnShowAd;

private:
  void PanelShowedAd(Rtl::TObject* Sender);

  TXAdvPanel* fPanel = nullptr;
  XForms::TXForm* fWindow = nullptr;
  bool fDesktop = false;
};

void InitializeAdvPanels();
void FinalizeAdvPanels();

}  // namespace XAdvPanels
