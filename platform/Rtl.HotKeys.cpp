#include "Rtl.HotKeys.h"

#include "Rtl.Messages.h"

#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <functional>

namespace Rtl {

RTL_CLASS_IMPL(THotKey,
  .Property("HotKey", &THotKey::HotKey, &THotKey::SetHotKey).Default(0)
  .Property("InvalidKeys", &THotKey::InvalidKeys, &THotKey::SetInvalidKeys)
  .Property("Modifiers", &THotKey::Modifiers, &THotKey::SetModifiers)
  .Property("OnChange", &THotKey::OnChange))

namespace {

// The invalid-key entry of a combination of modifiers, by the mask shift 1, ctrl 2, alt 4.
THKInvalidKey CombinationOf(TShortCut Key) {
  static constexpr THKInvalidKey ByMask[8] = {hcNone,      hcShift,    hcCtrl,    hcShiftCtrl,
                                              hcAlt,       hcShiftAlt, hcCtrlAlt, hcShiftCtrlAlt};
  const int mask = (Key & scShift ? 1 : 0) | (Key & scCtrl ? 2 : 0) | (Key & scAlt ? 4 : 0);
  return ByMask[mask];
}

TShortCut ModifierBits(THKModifiers Modifiers) {
  return TShortCut((Modifiers.Contains(hkShift) ? scShift : 0) | (Modifiers.Contains(hkCtrl) ? scCtrl : 0) |
                   (Modifiers.Contains(hkAlt) ? scAlt : 0));
}

// Takes one key with its modifiers as soon as it is pressed, rather than waiting for a
// sequence of keys to end.
class THotKeyEdit : public QKeySequenceEdit {
public:
  using QKeySequenceEdit::QKeySequenceEdit;
  std::function<void(const QKeySequence&)> OnTyped;

protected:
  void keyPressEvent(QKeyEvent* Event) override {
    QKeySequenceEdit::keyPressEvent(Event);
    const int key = Event->key();
    const bool modifierOnly = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
                              key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_unknown;
    if (!modifierOnly && !keySequence().isEmpty() && OnTyped) OnTyped(keySequence());
  }
};

}  // namespace

TShortCut ShortCutOfKeySequence(const QKeySequence& Sequence) {
  if (Sequence.isEmpty()) return 0;
  const QKeyCombination combination = Sequence[0];
  const uint16_t key = VirtualKeyOfQtKey(combination.key());
  if (key == 0) return 0;
  const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
  return TShortCut(key | (modifiers & Qt::ShiftModifier ? scShift : 0) | (modifiers & Qt::ControlModifier ? scCtrl : 0) |
                   (modifiers & Qt::AltModifier ? scAlt : 0));
}

void THotKey::Construct() {
  inherited::Construct();
  SetTabStop(true);
  SetBounds(Left(), Top(), 121, 23);
}

TShortCut THotKey::Corrected(TShortCut Typed) const {
  if ((Typed & 0xFF) == 0 || !fInvalidKeys.Contains(CombinationOf(Typed))) return Typed;
  return TShortCut((Typed & 0xFF) | ModifierBits(fModifiers));
}

void THotKey::SetHotKey(TShortCut Value) {
  fHotKey = Value;
  UpdateWidget();
}

void THotKey::KeyTyped(TShortCut Typed) {
  fHotKey = Corrected(Typed);
  UpdateWidget();
  if (OnChange) OnChange(this);
}

QWidget* THotKey::CreateWidget(QWidget* ParentWidget) { return new THotKeyEdit(ParentWidget); }

void THotKey::CreateWnd() {
  inherited::CreateWnd();
  UpdateWidget();
  static_cast<THotKeyEdit*>(WidgetIfAllocated())->OnTyped = [this](const QKeySequence& Sequence) {
    if (fShowing) return;
    try {
      KeyTyped(ShortCutOfKeySequence(Sequence));
    } catch (...) {
      HandleException(std::current_exception());
    }
  };
}

void THotKey::UpdateWidget() {
  auto* edit = static_cast<QKeySequenceEdit*>(WidgetIfAllocated());
  if (!edit) return;
  const bool showing = std::exchange(fShowing, true);
  edit->setKeySequence(QKeySequence::fromString(ShortCutToText(fHotKey), QKeySequence::PortableText));
  fShowing = showing;
}

void InitializeHotKeys() { RegisterClass(THotKey::StaticClass()); }
void FinalizeHotKeys() { UnRegisterClass(THotKey::StaticClass()); }

}  // namespace Rtl
