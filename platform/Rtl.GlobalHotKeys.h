// Keys that reach this program wherever the focus is, and the atoms that name them.
// Atoms are a counted table of this process: one name (any case) one number, in
// 0xC000..0xFFFF, alive until the last add is matched by a delete. A registered hot key is
// grabbed on the X display's root window (also with Num Lock and Caps Lock on); a press
// posts WM_HOTKEY to the window that registered it, WParam the id, LParam the modifiers in
// the low word and the virtual key in the high word. Without an X display (Wayland, the
// offscreen screen) no key can be registered.
#pragma once

#include "Rtl.Messages.h"

#include <QString>
#include <set>
#include <utility>

namespace Rtl {

using ATOM = uint16_t;

// 0 when Name is empty or the table is full.
ATOM GlobalAddAtomW(const QString& Name);
// 0 when the atom was known (its count went down), else Atom.
ATOM GlobalDeleteAtom(ATOM Atom);
// 0 when no atom has that name.
ATOM GlobalFindAtomW(const QString& Name);

inline constexpr UINT MOD_ALT = 1;
inline constexpr UINT MOD_CONTROL = 2;
inline constexpr UINT MOD_SHIFT = 4;
inline constexpr UINT MOD_WIN = 8;

// False when the window is none, the id is taken for that window, the key and modifiers
// are registered already, or the key cannot be had (another program holds it, or there is
// no display).
bool RegisterHotKey(HWND Wnd, int Id, UINT Modifiers, UINT VirtualKey);
bool UnregisterHotKey(HWND Wnd, int Id);

// Where the keys come from: the X display unless SetHotKeySource put another source there.
class THotKeySource {
public:
  virtual ~THotKeySource() = default;
  // Takes the key for this program; False when it cannot be had.
  virtual bool Grab(UINT Modifiers, UINT VirtualKey) = 0;
  virtual void Release(UINT Modifiers, UINT VirtualKey) = 0;
};

// Puts Source in place (nil: the X display's); returns the one it replaced. Registrations
// made before stay with the source that took them.
THotKeySource* SetHotKeySource(THotKeySource* Source);
// A source tells of a pressed key: the window that registered it gets WM_HOTKEY.
void HotKeyPressed(UINT Modifiers, UINT VirtualKey);

// A source without a display: every key can be had except those in Held, and Press
// delivers a key only while it is grabbed, as the display does.
class TTestHotKeySource : public THotKeySource {
public:
  using TKey = std::pair<UINT, UINT>;  // modifiers, virtual key
  bool Grab(UINT Modifiers, UINT VirtualKey) override;
  void Release(UINT Modifiers, UINT VirtualKey) override;
  void Press(UINT Modifiers, UINT VirtualKey) const;

  std::set<TKey> Held;
  std::set<TKey> Grabbed;
};

// The X key symbol of a virtual-key code; 0 for a key without one.
unsigned long KeySymOfVirtualKey(UINT VirtualKey);

void InitializeGlobalHotKeys();
// Every registration ends and the display's connection closes.
void FinalizeGlobalHotKeys();

}  // namespace Rtl
