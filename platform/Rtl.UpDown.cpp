#include "Rtl.UpDown.h"

#include "Rtl.Messages.h"
#include "Rtl.StdCtrls.h"

#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace Rtl {

RTL_CLASS_IMPL(TUpDown,
  .Property("Associate", &TUpDown::Associate, &TUpDown::SetAssociate)
  .Property("Min", &TUpDown::Min, &TUpDown::SetMin).Default(0)
  .Property("Max", &TUpDown::Max, &TUpDown::SetMax).Default(100)
  .Property("Position", &TUpDown::Position, &TUpDown::SetPosition).Default(0)
  .Property("Increment", &TUpDown::Increment, &TUpDown::SetIncrement).Default(1)
  .Property("Thousands", &TUpDown::Thousands, &TUpDown::SetThousands).Default(true)
  .Property("OnChanging", &TUpDown::OnChanging))

void TUpDown::Construct() {
  inherited::Construct();
  SetBounds(Left(), Top(), 17, 23);
}

void TUpDown::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == fAssociate) fAssociate = nullptr;
}

void TUpDown::Loaded() {
  inherited::Loaded();
  fPosition = Clamped(fPosition);
  ShowPosition();
}

void TUpDown::SetAssociate(TCustomEdit* Value) {
  if (fAssociate == Value) return;
  if (fAssociate) fAssociate->RemoveFreeNotification(this);
  fAssociate = Value;
  if (fAssociate) fAssociate->FreeNotification(this);
  ShowPosition();
}

void TUpDown::SetMin(int32_t Value) {
  fMin = Value;
  if (!IsLoading()) SetPosition(fPosition);
}

void TUpDown::SetMax(int32_t Value) {
  fMax = Value;
  if (!IsLoading()) SetPosition(fPosition);
}

int32_t TUpDown::Position() const {
  if (!fAssociate || IsLoading()) return fPosition;
  QString digits = fAssociate->Text();
  digits.remove(QLocale().groupSeparator());
  bool ok = false;
  const int32_t typed = digits.trimmed().toInt(&ok);
  return ok ? Clamped(typed) : fPosition;
}

void TUpDown::SetPosition(int32_t Value) {
  fPosition = IsLoading() ? Value : Clamped(Value);
  ShowPosition();
}

void TUpDown::SetThousands(bool Value) {
  fThousands = Value;
  ShowPosition();
}

void TUpDown::ShowPosition() {
  if (!fAssociate || IsLoading()) return;
  fAssociate->SetText(fThousands ? QLocale().toString(fPosition) : QString::number(fPosition));
}

void TUpDown::Step(int Delta) {
  if (OnChanging) OnChanging(this);
  SetPosition(Position() + Delta * fIncrement);
}

QWidget* TUpDown::CreateWidget(QWidget* ParentWidget) {
  auto* box = new QWidget(ParentWidget);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (Qt::ArrowType arrow : {Qt::UpArrow, Qt::DownArrow}) {
    auto* button = new QToolButton(box);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // The arrows are worked by the mouse; Tab passes them, as it passes the system's.
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(button);
  }
  return box;
}

void TUpDown::CreateWnd() {
  inherited::CreateWnd();
  const QList<QToolButton*> buttons = WidgetIfAllocated()->findChildren<QToolButton*>();
  for (QToolButton* button : buttons) {
    const int delta = button->arrowType() == Qt::UpArrow ? 1 : -1;
    QObject::connect(button, &QToolButton::clicked, button, [this, delta] {
      try {
        Step(delta);
      } catch (...) {
        HandleException(std::current_exception());
      }
    });
  }
}

void InitializeUpDown() { RegisterClass(TUpDown::StaticClass()); }
void FinalizeUpDown() { UnRegisterClass(TUpDown::StaticClass()); }

}  // namespace Rtl
