#include "XBrindlexCtrls.h"

#include "Rtl.HotKeys.h"
#include "Rtl.StdCtrls.h"
#include "XBrindlexData.h"
#include "XExtCtrls.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.Lg.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Images.h"
#include "XMorel.VCL.Labels.h"
#include "XPlatform.System.h"

using namespace Rtl;
using XPlatform::System::ScaleByDPI;

namespace XBrindlexCtrls {

namespace {

QString LgText(uint32_t ID) { return XMorel::Lg::CurrentLg ? XMorel::Lg::CurrentLg->GetText(ID) : QString(); }

constexpr uint32_t TextShow = 0x00510761, TextHotKey = 0x00510762, TextConditional = 0x00510763;

// The panel's parts at 96 pixels per inch.
constexpr int32_t Spacing = 8, PanelWidth = 390, PanelHeight = 79, ImageSize = 32, HintLeft = 52, CheckTop = 52,
                  CheckWidth = 170, LabelLeft = 180, LabelTop = 53, HotKeyLeft = 261, HotKeyTop = 50,
                  HotKeyWidth = 121;

}  // namespace

// ---- Panel ---------------------------------------------------------------------------

RTL_CLASS_IMPL(TXIDeskIconPanel)

void TXIDeskIconPanel::Construct() {
  inherited::Construct();
  SetBounds(Left(), Top(), ScaleByDPI(PanelWidth), ScaleByDPI(PanelHeight));
  const int32_t spacing = ScaleByDPI(Spacing);
  fImage = New<XMorel::VCL::Images::TXImage>(this);
  fImage->SetParent(this);
  fImage->SetBounds(spacing, spacing, ScaleByDPI(ImageSize), ScaleByDPI(ImageSize));
  fHintLabel = New<XMorel::VCL::Labels::TXLabel>(this);
  fHintLabel->SetParent(this);
  fHintLabel->SetAutoSize(false);
  fHintLabel->SetWordWrap(true);
  fHintLabel->SetBounds(ScaleByDPI(HintLeft), spacing, ScaleByDPI(PanelWidth - HintLeft) - spacing,
                        ScaleByDPI(CheckTop) - 2 * spacing);
  fCheckBox = New<XMorel::VCL::Buttons::TXCheckBox>(this);
  fCheckBox->SetParent(this);
  fCheckBox->SetBounds(spacing, ScaleByDPI(CheckTop), ScaleByDPI(CheckWidth), ScaleByDPI(19));
  fCheckBox->SetCaption(LgText(TextShow));
  fHotKeyLabel = New<XMorel::VCL::Labels::TXLabel>(this);
  fHotKeyLabel->SetParent(this);
  fHotKeyLabel->SetBounds(ScaleByDPI(LabelLeft), ScaleByDPI(LabelTop), ScaleByDPI(HotKeyLeft - LabelLeft) - 4,
                          ScaleByDPI(15));
  fHotKeyLabel->SetCaption(LgText(TextHotKey));
  fHotKey = New<THotKey>(this);
  fHotKey->SetParent(this);
  fHotKey->SetBounds(ScaleByDPI(HotKeyLeft), ScaleByDPI(HotKeyTop), ScaleByDPI(HotKeyWidth), ScaleByDPI(23));
}

XBrindlexData::TXBrindlexIconItem* TXIDeskIconPanel::Item() const {
  return dynamic_cast<XBrindlexData::TXBrindlexIconItem*>(Data());
}

void TXIDeskIconPanel::DataAssigned() {
  inherited::DataAssigned();
  XBrindlexData::TXBrindlexIconItem* item = Item();
  if (!item) return;
  const bool binding = std::exchange(fBinding, true);
  // Shift alone is no modifier of a hot key; nothing is added for it.
  fHotKey->SetHotKey(0);
  fHotKey->SetInvalidKeys({hcShift});
  fHotKey->SetModifiers({});
  fHotKey->SetHotKey(item->HotKey);
  fCheckBox->OnClick = TNotifyEvent(this, &TXIDeskIconPanel::CheckBoxClick);
  fHotKey->OnChange = TNotifyEvent(this, &TXIDeskIconPanel::HotKeyChange);
  auto* panels = dynamic_cast<TXIDeskIconPanels*>(Panels());
  XMedia::Graphics::Containers::TXImagesBox* images = panels ? panels->Images() : nullptr;
  const int index = images ? images->Images()->IndexOfName(item->GetDisplayName()) : -1;
  fImage->SetImage(index >= 0 ? images->Images()->GetItem(index)->Data() : nullptr);
  const int32_t spacing = ScaleByDPI(Spacing);
  if (item->Flag) {
    fHintLabel->SetCaption(item->Hint + u'\n' + LgText(TextConditional));
    fHintLabel->SetTop(spacing);
  } else {
    fHintLabel->SetCaption(item->Hint);
  }
  fCheckBox->SetChecked(item->Visible);
  SetChecked(item->Visible);
  fBinding = binding;
}

void TXIDeskIconPanel::CheckChanged() {
  inherited::CheckChanged();
  if (fCheckBox->Checked() != Checked()) fCheckBox->SetChecked(Checked());
}

void TXIDeskIconPanel::CheckBoxClick(TObject*) {
  if (fBinding) return;
  if (fCheckBox->Checked() != Checked()) SetChecked(fCheckBox->Checked());
  WriteBack();
}

void TXIDeskIconPanel::HotKeyChange(TObject*) {
  if (!fBinding) WriteBack();
}

void TXIDeskIconPanel::WriteBack() {
  if (XBrindlexData::TXBrindlexIconItem* item = Item()) {
    item->HotKey = fHotKey->HotKey();
    item->Visible = fCheckBox->Checked();
  }
}

// ---- Panel list ----------------------------------------------------------------------

RTL_CLASS_IMPL(TXIDeskIconPanels,
  .Property("Images", &TXIDeskIconPanels::Images, &TXIDeskIconPanels::SetImages))

void TXIDeskIconPanels::Construct() {
  inherited::Construct();
  SetGroupPanelClass(XExtCtrls::TXISingleGroupPanel::StaticClass());
  SetPanelClass(TXIDeskIconPanel::StaticClass());
}

void TXIDeskIconPanels::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == fImages) fImages = nullptr;
}

void TXIDeskIconPanels::SetImages(XMedia::Graphics::Containers::TXImagesBox* Value) {
  if (fImages == Value) return;
  if (fImages) fImages->RemoveFreeNotification(this);
  fImages = Value;
  if (fImages) fImages->FreeNotification(this);
}

// ---- Scroll box ----------------------------------------------------------------------

RTL_CLASS_IMPL(TXIDeskIconPanelsBox)

void TXIDeskIconPanelsBox::Construct() {
  fGroups = nullptr;
  inherited::Construct();
  fGroups = New<TXIDeskIconPanels>(this);
  fGroups->SetHostControl(this);
}

void TXIDeskIconPanelsBox::UpdateLayout() {
  if (!fGroups) return;
  fGroups->UpdateWidths();
  fGroups->UpdateColumns();
}

void InitializeBrindlexCtrls() {
  RegisterClasses({TXIDeskIconPanel::StaticClass(), TXIDeskIconPanels::StaticClass(),
                   TXIDeskIconPanelsBox::StaticClass()});
}

void FinalizeBrindlexCtrls() {
  UnRegisterClasses({TXIDeskIconPanel::StaticClass(), TXIDeskIconPanels::StaticClass(),
                     TXIDeskIconPanelsBox::StaticClass()});
}

}  // namespace XBrindlexCtrls
