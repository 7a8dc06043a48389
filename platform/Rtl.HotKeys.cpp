#include "Rtl.HotKeys.h"

#include "Rtl.Messages.h"
#include "Rtl.Tabs.h"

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

constexpr uint16_t VkBack = 0x08, VkTab = 0x09, VkReturn = 0x0D, VkEscape = 0x1B, VkSpace = 0x20, VkDelete = 0x2E;

// What a key means in the field where it is no hot key: the page keys and some keys without
// modifiers belong to the dialog.
enum class TKeyUse { HotKey, Dialog, Clear };

TKeyUse KeyUse(TShortCut Key) {
  uint16_t code = 0;
  TShiftState shift;
  ShortCutToKey(Key, code, shift);
  if (TPageControl::IsPageKey(code, shift)) return TKeyUse::Dialog;
  switch (Key) {
    case VkReturn:
    case VkEscape:
    case VkTab:
    case VkSpace: return TKeyUse::Dialog;
    case VkBack:
    case VkDelete: return TKeyUse::Clear;
    default: return TKeyUse::HotKey;
  }
}

// The short cut of a pressed key with its modifiers; 0 for a key without a virtual-key code.
TShortCut ShortCutOfKey(int Key, Qt::KeyboardModifiers Modifiers) {
  const uint16_t code = VirtualKeyOfQtKey(Key);
  if (code == 0) return 0;
  return TShortCut(code | (Modifiers & Qt::ShiftModifier ? scShift : 0) | (Modifiers & Qt::ControlModifier ? scCtrl : 0) |
                   (Modifiers & Qt::AltModifier ? scAlt : 0));
}

// The Qt key of a virtual-key code: the first printable or special key that has the code;
// 0 for none.
int QtKeyOf(uint16_t Code) {
  if (Code == 0) return 0;
  for (int key = Qt::Key_Space; key <= Qt::Key_AsciiTilde; ++key)
    if (VirtualKeyOfQtKey(key) == Code) return key;
  for (int key = Qt::Key_Escape; key <= Qt::Key_Escape + 0xFF; ++key)
    if (VirtualKeyOfQtKey(key) == Code) return key;
  return 0;
}

// The key sequence that shows a short cut.
QKeySequence KeySequenceOf(TShortCut ShortCut) {
  const int key = QtKeyOf(ShortCut & 0xFF);
  if (key == 0) return {};
  const Qt::KeyboardModifiers modifiers = (ShortCut & scShift ? Qt::ShiftModifier : Qt::NoModifier) |
                                          (ShortCut & scCtrl ? Qt::ControlModifier : Qt::NoModifier) |
                                          (ShortCut & scAlt ? Qt::AltModifier : Qt::NoModifier);
  return QKeySequence(QKeyCombination(modifiers, Qt::Key(key)));
}

// Takes one key with its modifiers as soon as it is pressed, rather than a sequence of keys;
// a key the field does not take goes on to the dialog.
class THotKeyEdit : public QKeySequenceEdit {
public:
  using QKeySequenceEdit::QKeySequenceEdit;
  std::function<bool(TShortCut)> OnTyped;

protected:
  void keyPressEvent(QKeyEvent* Event) override {
    const int key = Event->key();
    const bool modifierOnly = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
                              key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_unknown;
    if (modifierOnly) return;
    if (!OnTyped || !OnTyped(ShortCutOfKey(key, Event->modifiers()))) Event->ignore();
  }
};

}  // namespace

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

bool THotKey::KeyTyped(TShortCut Typed) {
  if ((Typed & 0xFF) == 0 || KeyUse(Typed) == TKeyUse::Dialog) return false;
  const TShortCut key = KeyUse(Typed) == TKeyUse::Clear ? 0 : Corrected(Typed);
  // The default modifiers never leave a key bare that a bare key may not be.
  if (KeyUse(key) != TKeyUse::HotKey) return false;
  fHotKey = key;
  UpdateWidget();
  if (OnChange) OnChange(this);
  return true;
}

QWidget* THotKey::CreateWidget(QWidget* ParentWidget) { return new THotKeyEdit(ParentWidget); }

void THotKey::CreateWnd() {
  inherited::CreateWnd();
  UpdateWidget();
  static_cast<THotKeyEdit*>(WidgetIfAllocated())->OnTyped = [this](TShortCut Typed) {
    try {
      return KeyTyped(Typed);
    } catch (...) {
      HandleException(std::current_exception());
      return true;
    }
  };
}

void THotKey::UpdateWidget() {
  auto* edit = static_cast<QKeySequenceEdit*>(WidgetIfAllocated());
  if (!edit) return;
  edit->setKeySequence(KeySequenceOf(fHotKey));
}

void InitializeHotKeys() { RegisterClass(THotKey::StaticClass()); }
void FinalizeHotKeys() { UnRegisterClass(THotKey::StaticClass()); }

}  // namespace Rtl
