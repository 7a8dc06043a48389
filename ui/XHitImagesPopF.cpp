#include "XHitImagesPopF.h"

#include "XControls.h"
#include "XEngine.h"
#include "XExtCtrls.h"
#include "XImageCtrls.h"

namespace XHitImagesPopF {

void TXHitImagesPopForm::InitForm() {
  inherited::InitForm();
  fFlowPanel = Rtl::New<XExtCtrls::TXFlowPanel>(this);
  fFlowPanel->SetName(QStringLiteral("FlowPanel"));
  fFlowPanel->SetAlign(Rtl::alClient);
  fFlowPanel->SetParent(this);
  fAreas = Rtl::New<XControls::TXAreaCollection>(this, XControls::TXHitImageAreaItem::StaticClass());
}

void TXHitImagesPopForm::DoneForm() {
  Rtl::FreeAndNil(fAreas);
  inherited::DoneForm();
}

void TXHitImagesPopForm::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != Rtl::opRemove || AComponent != fGear) return;
  fGear = nullptr;
  for (int i = 0; fFlowPanel && i < fFlowPanel->ControlCount(); ++i)
    if (auto* image = dynamic_cast<XImageCtrls::TXHitImage*>(fFlowPanel->Controls(i))) image->OnCommand = {};
}

void TXHitImagesPopForm::SetGear(XEngine::TXGear* Value) {
  if (fGear) fGear->RemoveFreeNotification(this);
  fGear = Value;
  if (fGear) fGear->FreeNotification(this);
}

void TXHitImagesPopForm::SetAreas(XControls::TXAreaCollection* Areas, bool Vertical, int32_t ImageSize) {
  while (fFlowPanel->ControlCount() > 0) fFlowPanel->Controls(fFlowPanel->ControlCount() - 1)->Free();
  fAreas->Assign(Areas);
  fVertical = Vertical;
  fImageSize = ImageSize;
  const int32_t across = ImageSize + 2 * (Vertical ? fFlowPanel->HorzSpacing() : fFlowPanel->VertSpacing());
  if (Vertical) SetClientWidth(across);
  else SetClientHeight(across);
  for (int i = 0; i < fAreas->Count(); ++i) {
    auto* image = Rtl::New<XImageCtrls::TXHitImage>(this);
    image->SetBounds(0, 0, ImageSize, ImageSize);
    image->SetPosition(XMedia::Types::ipStretch);
    image->SetResample(true);
    image->SetArea(fAreas->GetItem(i));
    if (fGear) image->OnCommand = XEngine::TXCommandEvent(fGear, &XEngine::TXGear::Command);
    image->OnMouseLeave = Rtl::TNotifyEvent(this, &TXHitImagesPopForm::HideWhenLeft);
    image->SetParent(fFlowPanel);
  }
}

void InitializeHitImagesPopF() { Rtl::RegisterClasses({TXHitImagesPopForm::StaticClass()}); }
void FinalizeHitImagesPopF() { Rtl::UnRegisterClasses({TXHitImagesPopForm::StaticClass()}); }

RTL_CLASS_IMPL(TXHitImagesPopForm)

}  // namespace XHitImagesPopF
