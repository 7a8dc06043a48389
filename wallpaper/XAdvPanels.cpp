#include "XAdvPanels.h"

#include "Rtl.Desktop.h"
#include "Rtl.Graphics.h"
#include "Rtl.Timers.h"
#include "XAdv.Classes.h"
#include "XForms.h"

namespace XAdvPanels {

using namespace XAdv::Classes;

namespace {

constexpr uint32_t DefaultShowMs = 60000;
constexpr TXAdCategories PanelCategories = (1u << adcStandard) | (1u << adcAlert) | (1u << adcUpdate);
constexpr TXAdCategories PanelSubCategories = (1u << 1) | (1u << 2);  // None, Live

Rtl::TObject* ContentOf(TXAdPart* Part) { return Part ? Part->Content() : nullptr; }

}  // namespace

// ---- TXAdvPanel --------------------------------------------------------------------------

void TXAdvPanel::Construct() {
  inherited::Construct();
  SetCaption(QStringLiteral(" "));
  fCurrentAd = Rtl::New<TXAdItem>(nullptr);
  fTimer = Rtl::New<Rtl::TTimer>(this);
  fTimer->SetEnabled(false);
  fTimer->SetInterval(DefaultShowMs);
  fTimer->OnTimer = Rtl::TNotifyEvent(this, &TXAdvPanel::TimerTick);
}

void TXAdvPanel::Destroy() {
  Stop();
  Rtl::FreeAndNil(fCurrentAd);
  inherited::Destroy();
}

void TXAdvPanel::SetAdvWidth(int32_t Value) {
  fAdvWidth = Value;
  UpdateSize();
}

void TXAdvPanel::SetAdvHeight(int32_t Value) {
  fAdvHeight = Value;
  UpdateSize();
}

// A panel on a float's window gives the window its size, where the window stands.
void TXAdvPanel::UpdateSize() {
  Rtl::TWinControl* window = Parent();
  if (!window || !dynamic_cast<TXAdvFloat*>(Owner())) return;
  window->SetBounds(window->Left(), window->Top(), Width(), Height());
}

void TXAdvPanel::TimerTick(Rtl::TObject*) { NextAd(); }

void TXAdvPanel::NextAd() {
  fTimer->SetEnabled(false);
  const QString leaving = fCurrentAd->GetDisplayName();
  if (!leaving.isEmpty() && OnNextAd) OnNextAd(this, fCurrentAd);
  TXBillboardItem* billboard = fAdvData ? fAdvData->Billboards()->FindItem(BillboardName) : nullptr;
  if (!billboard) return;
  StoreDisplayState(billboard);
  ShowAd(FindNextAdOrDefault(billboard->Ads(), ClientID, PanelCategories, PanelSubCategories));
  const uint32_t seconds = fCurrentAd->ShowSeconds;
  fTimer->SetInterval(seconds > 0 ? seconds * 1000 : DefaultShowMs);
  fTimer->SetEnabled(fAutoRotate);
}

// Only the display state goes back: the data's ad may have been refreshed meanwhile, and
// its newer fields stay.
void TXAdvPanel::StoreDisplayState(TXBillboardItem* Billboard) {
  const QString name = fCurrentAd->GetDisplayName();
  if (name.isEmpty()) return;
  TXAdItem* ad = Billboard->Ads()->FindItem(name);
  if (!ad) return;
  ad->FirstShow = fCurrentAd->FirstShow;
  ad->ShowCount = fCurrentAd->ShowCount;
}

void TXAdvPanel::ShowAd(TXAdItem* Ad) {
  SetVisible(true);
  SetAd(Ad);
  if (!Ad || !fCurrentContent) return;
  SetContent(fCurrentContent);
  UpdateSize();
  if (OnShowAd) OnShowAd(this);
}

void TXAdvPanel::HideAd(bool Hide) {
  SetAd(nullptr);
  if (Hide) SetVisible(false);
}

void TXAdvPanel::Stop() {
  fTimer->SetEnabled(false);
  HideAd(true);
}

// The shown content belongs to the current ad's copy, so it leaves the panel before the
// copy changes.
void TXAdvPanel::SetAd(TXAdItem* Ad) {
  ClearContent();
  if (Ad) {
    fCurrentAd->Assign(Ad);
    fCurrentContent = ContentOf(fCurrentAd->ChosenPart);
    fCurrentExContent = ContentOf(fCurrentAd->ChosenExPart);
  } else {
    fCurrentAd->Clear();
    fCurrentContent = nullptr;
    fCurrentExContent = nullptr;
  }
}

// The border colour over the whole panel, the panel's colour inside the border.
void TXAdvPanel::Paint() {
  const Rtl::TRect client = ClientRect();
  Rtl::TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(BorderColor());
  canvas->FillRect(client);
  const int32_t b = BorderWidth();
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(Rtl::Rect(client.Left + b, client.Top + b, client.Right - b, client.Bottom - b));
}

RTL_CLASS_IMPL(TXAdvPanel,
  .Property("AutoRotate", &TXAdvPanel::AutoRotate, &TXAdvPanel::SetAutoRotate).Default(false)
  .Property("AdvWidth", &TXAdvPanel::AdvWidth, &TXAdvPanel::SetAdvWidth).Default(100)
  .Property("AdvHeight", &TXAdvPanel::AdvHeight, &TXAdvPanel::SetAdvHeight).Default(50)
  .Property("OnAdClicked", &TXAdvPanel::OnAdClicked)
  .Property("OnNextAd", &TXAdvPanel::OnNextAd)
  .Property("OnShowAd", &TXAdvPanel::OnShowAd))

// ---- TXAdvFloat --------------------------------------------------------------------------

void TXAdvFloat::Construct() {
  inherited::Construct();
  fWindow = Rtl::New<XForms::TXForm>(Rtl::Application());
  fWindow->FreeNotification(this);
  fWindow->SetShowInTaskBar(false);
  fWindow->SetFormStyle(Rtl::fsNormal);
  fWindow->SetPosition(Rtl::poDesigned);
  fWindow->SetBorderStyle(Rtl::bsNone);
  fWindow->SetCaption(Rtl::Application()->Title());
  fPanel = Rtl::New<TXAdvPanel>(this);
  fPanel->SetName(QStringLiteral("AdvPanel"));
  fPanel->SetAutoSize(true);
  fPanel->SetParent(fWindow);
  fPanel->OnShowAd = Rtl::TNotifyEvent(this, &TXAdvFloat::PanelShowedAd);
}

void TXAdvFloat::Destroy() {
  Rtl::FreeAndNil(fPanel);
  if (fWindow) {
    fWindow->RemoveFreeNotification(this);
    Rtl::FreeAndNil(fWindow);
  }
  inherited::Destroy();
}

void TXAdvFloat::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != Rtl::opRemove) return;
  if (AComponent == fWindow) fWindow = nullptr;
  if (AComponent == fPanel) fPanel = nullptr;
}

void TXAdvFloat::PanelShowedAd(Rtl::TObject* Sender) {
  if (OnShowAd) OnShowAd(Sender);
}

bool TXAdvFloat::ShowAt(const Rtl::TPoint& Point) {
  if (!fWindow || !fPanel) return false;
  fWindow->SetBounds(Point.X, Point.Y, fWindow->Width(), fWindow->Height());
  fPanel->SetAlign(Rtl::alNone);
  fPanel->NextAd();
  if (fPanel->CurrentAd()->GetDisplayName().isEmpty()) return false;
  if (fDesktop) fWindow->SetParentWindows(Rtl::GetDesktopWindow());
  fWindow->Show();
  if (fPanel->OnShowAd) fPanel->OnShowAd(fPanel);
  return true;
}

void TXAdvFloat::Hide() {
  if (fWindow) fWindow->Hide();
  if (fPanel) fPanel->HideAd(true);
}

// Off, the window leaves the desktop again.
void TXAdvFloat::SetDesktop(bool Value) {
  fDesktop = Value;
  if (!fWindow) return;
  fWindow->SetNoActivate(Value);
  if (!Value) fWindow->SetParentWindows(0);
}

int32_t TXAdvFloat::ScaledWidth() const { return fPanel ? fPanel->MaxWidth() : 0; }

void TXAdvFloat::SetScaledWidth(int32_t Value) {
  if (fPanel) fPanel->SetMaxWidth(Value);
}

RTL_CLASS_IMPL(TXAdvFloat,
  .Property("Panel", &TXAdvFloat::Panel, nullptr)
  .Property("Desktop", &TXAdvFloat::Desktop, &TXAdvFloat::SetDesktop).Default(false)
  .Property("ScaledWidth", &TXAdvFloat::ScaledWidth, &TXAdvFloat::SetScaledWidth).Default(0)
  .Property("OnShowAd", &TXAdvFloat::OnShowAd))

void InitializeAdvPanels() { Rtl::RegisterClasses({TXAdvPanel::StaticClass(), TXAdvFloat::StaticClass()}); }

void FinalizeAdvPanels() { Rtl::UnRegisterClasses({TXAdvPanel::StaticClass(), TXAdvFloat::StaticClass()}); }

}  // namespace XAdvPanels
