#include "XCaptionFr.h"

#include "Rtl.Messages.h"
#include "XForms.h"
#include "XMorel.VCL.Labels.h"
#include "XSkinData.h"

namespace XCaptionFr {

namespace {

constexpr Rtl::UINT FirstMouseMessage = Rtl::WM_MOUSEMOVE, LastMouseMessage = 0x020E;
// A client mouse message less this is its non-client counterpart.
constexpr Rtl::UINT NonClientOffset = 352;

}  // namespace

void TXCaptionFrame::Construct() {
  inherited::Construct();
  SetAlign(Rtl::alTop);
  fCaptionLabel = Rtl::New<XMorel::VCL::Labels::TXLabel>(this);
  fCaptionLabel->SetName(QStringLiteral("CaptionLabel"));
  fCaptionLabel->SetParent(this);
  fCaptionLabel->SetLeft(8);
  fCaptionLabel->SetTop(12);
  fCaptionLabel->SetEllipsis(XMedia::Types::xepNone);
  fCaptionLabel->SetVerticalAutoSize(false);
}

void TXCaptionFrame::CreateButtons() {
  inherited::CreateButtons();
  SetFullRegion(true);
  fCaptionLabel->Show();
}

void TXCaptionFrame::SetHideCaption(bool Value) {
  if (fHideCaption == Value) return;
  fHideCaption = Value;
  UpdateCaptionLabel();
}

void TXCaptionFrame::UpdateCaptionLabel() { fCaptionLabel->SetVisible(!fHideCaption); }

void TXCaptionFrame::Resize() {
  inherited::Resize();
  if (fCaptionLabel) fCaptionLabel->SetTop((Height() - fCaptionLabel->Height()) / 2);
}

void TXCaptionFrame::SetParent(Rtl::TWinControl* AParent) {
  inherited::SetParent(AParent);
  UpdateActiveState();
  UpdateCaptionText();
}

// The bar and the label's background take the form colour, the label's text the caption
// colour of the skinned form's active state, so the caption reads on the colour it was
// chosen for.
void TXCaptionFrame::UpdateActiveState() {
  auto* form = dynamic_cast<XForms::TXForm*>(ParentForm());
  if (!form || !form->SkinData()) return;
  const XSkinData::TXActiveColorData* colors = form->SkinData()->CaptionColor();
  const XSkinData::TXFormColorData* bar = form->SkinData()->Color();
  SetColor(form->Active() ? bar->colOn() : bar->colOff());
  fCaptionLabel->SetColor(Color());
  fCaptionLabel->Font()->SetColor(form->Active() ? colors->colOn() : colors->colOff());
}

void TXCaptionFrame::UpdateCaptionText() {
  if (ParentForm()) fCaptionLabel->SetCaption(ParentForm()->Caption() + u' ');
}

bool TXCaptionFrame::PostCaptionAction(const Rtl::TMessage& Message, Rtl::LRESULT HitCode) {
  if (!Parent()) return false;
  const Rtl::TPoint screen = ClientToScreen(Rtl::LParamToPoint(Message.LParam));
  Rtl::PostMessage(Parent()->Handle(), Message.Msg - NonClientOffset, Rtl::WPARAM(HitCode),
                   Rtl::PointToLParam(screen.X, screen.Y));
  return true;
}

void TXCaptionFrame::Dispatch(Rtl::TMessage& Message) {
  if (Message.Msg == XM_CAPTIONTEXT) {
    UpdateCaptionText();
    return;
  }
  if (Message.Msg == XM_CAPTIONACTIVE) {
    UpdateActiveState();
    return;
  }
  if (Message.Msg >= FirstMouseMessage && Message.Msg <= LastMouseMessage) {
    Rtl::TControl* control = ControlAtPos(Rtl::LParamToPoint(Message.LParam));
    Rtl::LRESULT hitCode = 0;
    if (!control || control == fCaptionLabel)
      hitCode = Rtl::HTCAPTION;
    else if (control->Tag() == SysButtonTag)
      hitCode = Rtl::HTSYSMENU;
    if (hitCode && PostCaptionAction(Message, hitCode)) {
      Message.Result = 0;
      return;
    }
  }
  inherited::Dispatch(Message);
}

void InitializeCaptionFr() { Rtl::RegisterClasses({TXCaptionFrame::StaticClass()}); }
void FinalizeCaptionFr() { Rtl::UnRegisterClasses({TXCaptionFrame::StaticClass()}); }

RTL_CLASS_IMPL(TXCaptionFrame)

}  // namespace XCaptionFr
