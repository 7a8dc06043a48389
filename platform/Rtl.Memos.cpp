#include "Rtl.Memos.h"

#include "Rtl.Classes.h"
#include "Rtl.Messages.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace Rtl {

namespace {

// Runs a handler of a widget signal, reporting what it raises as the message loop does.
template <class F>
void Guarded(F&& Handler) {
  try {
    Handler();
  } catch (...) {
    HandleException(std::current_exception());
  }
}

}  // namespace

// ---- TCustomMemo ---------------------------------------------------------------------

void TCustomMemo::Construct() {
  inherited::Construct();
  SetTabStop(true);
  SetBounds(Left(), Top(), 185, 89);
}

void TCustomMemo::SetReadOnly(bool Value) {
  fReadOnly = Value;
  UpdateWidget();
}

void TCustomMemo::SetWordWrap(bool Value) {
  fWordWrap = Value;
  UpdateWidget();
}

void TCustomMemo::SetScrollBars(TScrollStyle Value) {
  fScrollBars = Value;
  UpdateWidget();
}

QWidget* TCustomMemo::CreateWidget(QWidget* ParentWidget) { return new QPlainTextEdit(ParentWidget); }

void TCustomMemo::CreateWnd() {
  inherited::CreateWnd();
  UpdateWidget();
  auto* edit = static_cast<QPlainTextEdit*>(WidgetIfAllocated());
  QObject::connect(edit, &QPlainTextEdit::textChanged, edit,
                   [this, edit] { Guarded([&] { SetText(edit->toPlainText()); }); });
}

void TCustomMemo::TextChanged() {
  if (auto* edit = static_cast<QPlainTextEdit*>(WidgetIfAllocated()); edit && edit->toPlainText() != Text()) {
    QSignalBlocker blocker(edit);
    edit->setPlainText(Text());
  }
  Change();
}

void TCustomMemo::Change() {
  if (OnChange) OnChange(this);
}

void TCustomMemo::UpdateWidget() {
  auto* edit = static_cast<QPlainTextEdit*>(WidgetIfAllocated());
  if (!edit) return;
  QSignalBlocker blocker(edit);
  if (edit->toPlainText() != Text()) edit->setPlainText(Text());
  edit->setReadOnly(fReadOnly);
  edit->setLineWrapMode(fWordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  const bool vertical = fScrollBars == ssVertical || fScrollBars == ssBoth;
  const bool horizontal = fScrollBars == ssHorizontal || fScrollBars == ssBoth;
  edit->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  edit->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

// ---- TUpDown -------------------------------------------------------------------------

void TUpDown::Construct() {
  inherited::Construct();
  SetBounds(Left(), Top(), 17, 23);
}

void TUpDown::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == fAssociate) fAssociate = nullptr;
}

void TUpDown::SetAssociate(TWinControl* Value) {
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

void TUpDown::SetPosition(int32_t Value) {
  fPosition = IsLoading() ? Value : std::clamp(Value, std::min(fMin, fMax), std::max(fMin, fMax));
  ShowPosition();
}

void TUpDown::ShowPosition() {
  if (fAssociate && !IsLoading()) fAssociate->SetText(QString::number(fPosition));
}

void TUpDown::Step(int Direction) {
  if (fAssociate) {
    bool ok = false;
    const int32_t shown = fAssociate->Text().trimmed().toInt(&ok);
    if (ok && shown >= std::min(fMin, fMax) && shown <= std::max(fMin, fMax)) fPosition = shown;
  }
  SetPosition(fPosition + Direction);
  if (OnClick) OnClick(this);
}

QWidget* TUpDown::CreateWidget(QWidget* ParentWidget) {
  auto* widget = new QWidget(ParentWidget);
  auto* layout = new QVBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (auto arrow : {Qt::UpArrow, Qt::DownArrow}) {
    auto* button = new QToolButton(widget);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(button);
  }
  return widget;
}

void TUpDown::CreateWnd() {
  inherited::CreateWnd();
  const auto buttons = WidgetIfAllocated()->findChildren<QToolButton*>();
  for (QToolButton* button : buttons) {
    const int direction = button->arrowType() == Qt::UpArrow ? 1 : -1;
    QObject::connect(button, &QToolButton::clicked, button, [this, direction] { Guarded([&] { Step(direction); }); });
  }
}

void InitializeMemos() { RegisterClasses({TMemo::StaticClass(), TUpDown::StaticClass()}); }
void FinalizeMemos() { UnRegisterClasses({TMemo::StaticClass(), TUpDown::StaticClass()}); }

RTL_CLASS_IMPL(TCustomMemo)
RTL_CLASS_IMPL(TMemo,
  .Property("ReadOnly", &TCustomMemo::ReadOnly, &TCustomMemo::SetReadOnly).Default(false)
  .Property("WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap).Default(true)
  .Property("ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars).Default(ssNone)
  .Property("OnChange", &TCustomMemo::OnChange))
RTL_CLASS_IMPL(TUpDown,
  .Property("Associate", &TUpDown::Associate, &TUpDown::SetAssociate)
  .Property("Min", &TUpDown::Min, &TUpDown::SetMin).Default(0)
  .Property("Max", &TUpDown::Max, &TUpDown::SetMax).Default(100)
  .Property("Position", &TUpDown::Position, &TUpDown::SetPosition).Default(0)
  .Property("OnClick", &TUpDown::OnClick))

}  // namespace Rtl
