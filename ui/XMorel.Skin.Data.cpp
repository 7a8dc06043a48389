#include "XMorel.Skin.Data.h"

namespace XMorel::Skin::Data {

namespace {

// The first state when disabled, the second when hot, else the third.
TXPaintState Pick(bool Enabled, bool Hot, TXPaintState Disabled, TXPaintState HotState, TXPaintState Plain) {
  return !Enabled ? Disabled : Hot ? HotState : Plain;
}

}  // namespace

TXPaintState GetPaintState(uint8_t State) {
  const bool enabled = !(State & StateDisabled), hot = State & StateHot, focused = State & StateFocused;
  if (State & StateChecked) return Pick(enabled, hot, cstDisOn, cstHotOn, focused ? cstFocusOn : cstOn);
  if (State & StateMixed) return Pick(enabled, hot, cstDisMix, cstHotMix, cstMix);
  if (enabled && (State & StatePressed)) return cstPress;
  return Pick(enabled, hot, cstDis, cstHot, focused ? cstFocus : cstOff);
}

TXPaintState GetHotPaintState(bool Enabled, bool Hot) { return Pick(Enabled, Hot, cstDis, cstHot, cstOff); }

TXPaintState GetCheckPaintState(bool Enabled, bool Hot, TXButtonState CheckState) {
  switch (CheckState) {
    case cstOn: return Pick(Enabled, Hot, cstDisOn, cstHotOn, cstOn);
    case cstMix: return Pick(Enabled, Hot, cstDisMix, cstHotMix, cstMix);
    default: return Pick(Enabled, Hot, cstDis, cstHot, cstOff);
  }
}

}  // namespace XMorel::Skin::Data
