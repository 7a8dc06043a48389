#include "Rtl.ButtonedEdits.h"

#include "Rtl.ImgList.h"
#include "Rtl.Menus.h"
#include "Rtl.Messages.h"

#include <QAction>
#include <QIcon>
#include <QLineEdit>

namespace Rtl {

namespace {

const char* ActionName(TEditButtonPosition Position) { return Position == bpLeft ? "LeftButton" : "RightButton"; }

// The button's images in the modes the field's button shows them in.
QIcon ButtonIcon(TCustomImageList* Images, const TEditButton* Button) {
  if (!Images || Button->ImageIndex() < 0) return {};
  const QSize size(Images->Width(), Images->Height());
  QIcon icon;
  const auto add = [&](int32_t Index, QIcon::Mode Mode) {
    if (Index >= 0) icon.addPixmap(ImageListIcon(Images, Index).pixmap(size), Mode);
  };
  add(Button->ImageIndex(), QIcon::Normal);
  add(Button->PressedImageIndex(), QIcon::Active);
  add(Button->DisabledImageIndex(), QIcon::Disabled);
  return icon;
}

}  // namespace

// ---- TEditButton ---------------------------------------------------------------------

void TEditButton::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<TEditButton*>(Source);
  if (!other) return inherited::Assign(Source);
  fImageIndex = other->fImageIndex;
  fHotImageIndex = other->fHotImageIndex;
  fPressedImageIndex = other->fPressedImageIndex;
  fDisabledImageIndex = other->fDisabledImageIndex;
  fEnabled = other->fEnabled;
  fVisible = other->fVisible;
  fHint = other->fHint;
  SetDropDownMenu(other->fDropDownMenu);
}

void TEditButton::SetDropDownMenu(TPopupMenu* Value) {
  if (Value) Value->FreeNotification(fEditor);
  fDropDownMenu = Value;
}

void TEditButton::Changed() { fEditor->UpdateButtons(); }

// ---- TCustomButtonedEdit -------------------------------------------------------------

void TCustomButtonedEdit::Construct() {
  inherited::Construct();
  fLeftButton = New<TEditButton>(this, bpLeft);
  fRightButton = New<TEditButton>(this, bpRight);
}

void TCustomButtonedEdit::Destroy() {
  inherited::Destroy();
  FreeAndNil(fLeftButton);
  FreeAndNil(fRightButton);
}

void TCustomButtonedEdit::SetImages(TCustomImageList* Value) {
  if (fImages) fImages->RemoveFreeNotification(this);
  fImages = Value;
  if (Value) Value->FreeNotification(this);
  UpdateButtons();
}

void TCustomButtonedEdit::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == fImages) SetImages(nullptr);
  for (TEditButton* button : {fLeftButton, fRightButton})
    if (button && AComponent == button->DropDownMenu()) button->SetDropDownMenu(nullptr);
}

void TCustomButtonedEdit::CreateWnd() {
  inherited::CreateWnd();
  auto* edit = static_cast<QLineEdit*>(WidgetIfAllocated());
  for (TEditButton* button : {fLeftButton, fRightButton}) {
    QAction* action = edit->addAction(QIcon(), button->Position() == bpLeft ? QLineEdit::LeadingPosition
                                                                             : QLineEdit::TrailingPosition);
    action->setObjectName(QString::fromLatin1(ActionName(button->Position())));
    QObject::connect(action, &QAction::triggered, edit, [this, button] { RunHandler([&] { ButtonClick(button); }); });
  }
  UpdateButtons();
}

QAction* TCustomButtonedEdit::ActionOf(const TEditButton* Button) const {
  QWidget* edit = WidgetIfAllocated();
  return edit ? edit->findChild<QAction*>(QString::fromLatin1(ActionName(Button->Position()))) : nullptr;
}

void TCustomButtonedEdit::UpdateButtons() {
  for (TEditButton* button : {fLeftButton, fRightButton}) {
    QAction* action = button ? ActionOf(button) : nullptr;
    if (!action) continue;
    action->setIcon(ButtonIcon(fImages, button));
    action->setEnabled(button->Enabled());
    action->setToolTip(button->Hint());
    action->setVisible(button->Visible());
  }
}

void TCustomButtonedEdit::ButtonClick(TEditButton* Button) {
  if (TPopupMenu* menu = Button->DropDownMenu()) {
    const int32_t x = Button->Position() == bpLeft ? 0 : Width();
    const TPoint below = ClientToScreen(TPoint{x, Height()});
    return menu->Popup(below.X, below.Y);
  }
  const TNotifyEvent& click = Button->Position() == bpLeft ? OnLeftButtonClick : OnRightButtonClick;
  if (click) click(this);
}

RTL_CLASS_IMPL(TEditButton,
  .Property("DisabledImageIndex", &TEditButton::DisabledImageIndex, &TEditButton::SetDisabledImageIndex).Default(-1)
  .Property("DropDownMenu", &TEditButton::DropDownMenu, &TEditButton::SetDropDownMenu)
  .Property("Enabled", &TEditButton::Enabled, &TEditButton::SetEnabled).Default(true)
  .Property("Hint", &TEditButton::Hint, &TEditButton::SetHint)
  .Property("HotImageIndex", &TEditButton::HotImageIndex, &TEditButton::SetHotImageIndex).Default(-1)
  .Property("ImageIndex", &TEditButton::ImageIndex, &TEditButton::SetImageIndex).Default(-1)
  .Property("PressedImageIndex", &TEditButton::PressedImageIndex, &TEditButton::SetPressedImageIndex).Default(-1)
  .Property("Visible", &TEditButton::Visible, &TEditButton::SetVisible).Default(false))
RTL_CLASS_IMPL(TCustomButtonedEdit,
  .Property("Images", &TCustomButtonedEdit::Images, &TCustomButtonedEdit::SetImages)
  .Property("LeftButton", &TCustomButtonedEdit::LeftButton, &TCustomButtonedEdit::SetLeftButton)
  .Property("RightButton", &TCustomButtonedEdit::RightButton, &TCustomButtonedEdit::SetRightButton)
  .Property("OnLeftButtonClick", &TCustomButtonedEdit::OnLeftButtonClick)
  .Property("OnRightButtonClick", &TCustomButtonedEdit::OnRightButtonClick))
RTL_CLASS_IMPL(TButtonedEdit)

}  // namespace Rtl
