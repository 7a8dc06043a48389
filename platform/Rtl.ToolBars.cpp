#include "Rtl.ToolBars.h"

#include "Rtl.Actions.h"
#include "Rtl.ImgList.h"
#include "Rtl.StdCtrls.h"

namespace Rtl {

// ---- TToolButton ---------------------------------------------------------------------

void TToolButton::Construct() {
  inherited::Construct();
  SetBounds(Left(), Top(), 23, 22);
}

TToolBar* TToolButton::ToolBar() const { return dynamic_cast<TToolBar*>(Parent()); }

void TToolButton::SetImageIndex(int32_t Value) {
  fImageIndex = Value;
  Invalidate();
}

void TToolButton::SetStyle(TToolButtonStyle Value) {
  fStyle = Value;
  if (Value == tbsSeparator || Value == tbsDivider) SetWidth(8);
  if (TToolBar* bar = ToolBar()) bar->Realign();
  Invalidate();
}

void TToolButton::SetDown(bool Value) {
  fDown = Value;
  Invalidate();
}

TCustomImageList* TToolButton::CurrentImages() const {
  TToolBar* bar = ToolBar();
  if (!bar) return nullptr;
  TCustomImageList* hot = bar->HotImages();
  if (fHot && Enabled() && hot && fImageIndex >= 0 && fImageIndex < hot->Count()) return hot;
  return bar->Images();
}

void TToolButton::Paint() {
  if (fStyle == tbsSeparator || fStyle == tbsDivider) return;
  TCanvas* canvas = Canvas();
  TRect frame = ClientRect();
  if (fDown) Frame3D(canvas, frame, clBtnShadow, clBtnHighlight, 1);
  else if (fHot && Enabled()) Frame3D(canvas, frame, clBtnHighlight, clBtnShadow, 1);
  const int32_t offset = fDown ? 1 : 0;
  TCustomImageList* images = CurrentImages();
  if (!images || fImageIndex < 0) {
    PaintCaption(offset);
    return;
  }
  images->Draw(canvas, (Width() - images->Width()) / 2 + offset, (Height() - images->Height()) / 2 + offset,
               fImageIndex, Enabled());
}

// A button without an image shows its caption in the middle.
void TToolButton::PaintCaption(int32_t Offset) {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(bsClear);
  canvas->SetFont(Font());
  if (!Enabled()) canvas->Font()->SetColor(clGrayText);
  TRect text = Bounds(Offset, Offset, Width(), Height());
  canvas->DrawText(Caption(), text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void TToolButton::Click() {
  if (fStyle == tbsCheck) SetDown(!fDown);
  inherited::Click();
}

// The bar shows the hint of the button under the mouse.
void TToolButton::MouseEnter() {
  fHot = true;
  if (TToolBar* bar = ToolBar()) bar->SetHint(Hint());
  inherited::MouseEnter();
  Invalidate();
}

void TToolButton::MouseLeave() {
  fHot = false;
  inherited::MouseLeave();
  Invalidate();
}

void TToolButton::ActionChange(TBasicAction* Sender) {
  inherited::ActionChange(Sender);
  if (auto* action = dynamic_cast<TCustomAction*>(Sender)) {
    SetImageIndex(action->ImageIndex());
    if (fStyle == tbsCheck) SetDown(action->Checked());
  }
}

// ---- TToolBar ------------------------------------------------------------------------

void TToolBar::Construct() {
  inherited::Construct();
  SetControlStyle(ControlStyle().Include(csAcceptsControls));
  SetBounds(Left(), Top(), 150, 29);
  SetAlign(alTop);
}

void TToolBar::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == fImages) SetImages(nullptr);
  if (AComponent == fHotImages) SetHotImages(nullptr);
}

void TToolBar::SetImageList(TCustomImageList*& Field, TCustomImageList* Value) {
  if (Field == Value) return;
  if (Field) Field->RemoveFreeNotification(this);
  Field = Value;
  if (Field) Field->FreeNotification(this);
  Invalidate();
}

void TToolBar::SetImages(TCustomImageList* Value) { SetImageList(fImages, Value); }
void TToolBar::SetHotImages(TCustomImageList* Value) { SetImageList(fHotImages, Value); }

void TToolBar::SetButtonWidth(int32_t Value) {
  fButtonWidth = Value;
  Realign();
}

void TToolBar::SetButtonHeight(int32_t Value) {
  fButtonHeight = Value;
  Realign();
}

void TToolBar::AlignControls(TRect& Client) {
  inherited::AlignControls(Client);
  int32_t x = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    auto* button = dynamic_cast<TToolButton*>(Controls(i));
    if (!button || !button->Visible()) continue;
    const bool gap = button->Style() == tbsSeparator || button->Style() == tbsDivider;
    const int32_t width = gap ? button->Width() : fButtonWidth;
    button->SetBounds(x, 0, width, fButtonHeight);
    x += width;
  }
}

void InitializeToolBars() { RegisterClasses({TToolBar::StaticClass(), TToolButton::StaticClass()}); }
void FinalizeToolBars() { UnRegisterClasses({TToolBar::StaticClass(), TToolButton::StaticClass()}); }

RTL_CLASS_IMPL(TToolButton,
  .Property("Down", &TToolButton::Down, &TToolButton::SetDown).Default(false)
  .Property("ImageIndex", &TToolButton::ImageIndex, &TToolButton::SetImageIndex).Default(-1)
  .Property("Style", &TToolButton::Style, &TToolButton::SetStyle).Default(tbsButton))
RTL_CLASS_IMPL(TToolBar,
  .Property("ButtonHeight", &TToolBar::ButtonHeight, &TToolBar::SetButtonHeight).Default(22)
  .Property("ButtonWidth", &TToolBar::ButtonWidth, &TToolBar::SetButtonWidth).Default(23)
  .Property("HotImages", &TToolBar::HotImages, &TToolBar::SetHotImages)
  .Property("Images", &TToolBar::Images, &TToolBar::SetImages))

}  // namespace Rtl
