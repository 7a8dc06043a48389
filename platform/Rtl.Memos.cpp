#include "Rtl.Memos.h"

#include "Rtl.Classes.h"
#include "Rtl.Messages.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace Rtl {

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
                   [this, edit] { RunHandler([&] { SetText(edit->toPlainText()); }); });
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

void InitializeMemos() { RegisterClass(TMemo::StaticClass()); }
void FinalizeMemos() { UnRegisterClass(TMemo::StaticClass()); }

RTL_CLASS_IMPL(TCustomMemo)
RTL_CLASS_IMPL(TMemo,
  .Property("ReadOnly", &TCustomMemo::ReadOnly, &TCustomMemo::SetReadOnly).Default(false)
  .Property("WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap).Default(true)
  .Property("ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars).Default(ssNone)
  .Property("OnChange", &TCustomMemo::OnChange))

}  // namespace Rtl
