// The hot-key edit: one key with its modifiers, typed by the user and held as a short cut.
// Modifier combinations listed as invalid are replaced by the default modifiers. Return,
// Escape, Tab and Space without a modifier and the page keys (Ctrl+Tab, Ctrl+PgUp, Ctrl+PgDn)
// are never taken (they keep their meaning in a dialog); BackSpace and Delete without a
// modifier clear the hot key.
#pragma once

#include "Rtl.Actions.h"
#include "Rtl.Controls.h"

namespace Rtl {

RTL_ENUM(THKInvalidKey, hcNone, hcShift, hcCtrl, hcAlt, hcShiftCtrl, hcShiftAlt, hcCtrlAlt, hcShiftCtrlAlt)
using THKInvalidKeys = TSet<THKInvalidKey>;
RTL_ENUM(THKModifier, hkShift, hkCtrl, hkAlt, hkExt)
using THKModifiers = TSet<THKModifier>;

class THotKey : public TWinControl {
  RTL_CLASS(THotKey, TWinControl)
public:
  explicit THotKey(TComponent* AOwner) : TWinControl(AOwner) {}
  void Construct() override;

  TShortCut HotKey() const { return fHotKey; }
  // Shows the key; no OnChange.
  void SetHotKey(TShortCut Value);
  THKInvalidKeys InvalidKeys() const { return fInvalidKeys; }
  void SetInvalidKeys(THKInvalidKeys Value) { fInvalidKeys = Value; }
  THKModifiers Modifiers() const { return fModifiers; }
  void SetModifiers(THKModifiers Value) { fModifiers = Value; }

  // What a typed key becomes: its modifiers replaced by the default ones when they are an
  // invalid combination.
  TShortCut Corrected(TShortCut Typed) const;
  // Takes a key as typed by the user: corrected, shown, then OnChange. False when the key
  // is no hot key (it is left to the dialog).
  bool KeyTyped(TShortCut Typed);

  TNotifyEvent OnChange;

protected:
  QWidget* CreateWidget(QWidget* ParentWidget) override;
  void CreateWnd() override;

private:
  void UpdateWidget();

  TShortCut fHotKey = 0;
  THKInvalidKeys fInvalidKeys{hcNone, hcShift};
  THKModifiers fModifiers{hkAlt};
};

void InitializeHotKeys();
void FinalizeHotKeys();

}  // namespace Rtl
