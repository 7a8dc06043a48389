// The paint states of the older skins and the rules that turn a control's state bits into
// one of them.
#pragma once

#include "Rtl.TypInfo.h"

#include <cstdint>

namespace XMorel::Skin::Data {

// The ordinal indexes a state colour or a state image.
RTL_ENUM(TXPaintState, cstGroupDis, cstDis, cstHot, cstOff, cstOn, cstMix, cstPress, cstFocus, cstDisOn, cstHotOn,
         cstFocusOn, cstDisMix, cstHotMix)
// The check state of a glyph button: cstOff, cstOn or cstMix.
using TXButtonState = TXPaintState;

// Control state bits: 1 and 2 disabled, 4 hot, $10 checked, $20 mixed, $40 pressed,
// $80 focused.
inline constexpr uint8_t StateDisabled = 0x03;
inline constexpr uint8_t StateHot = 0x04;
inline constexpr uint8_t StateChecked = 0x10;
inline constexpr uint8_t StateMixed = 0x20;
inline constexpr uint8_t StatePressed = 0x40;
inline constexpr uint8_t StateFocused = 0x80;

// A checked control shows its checked state (disabled, hot, focused); a mixed one its
// mixed state (disabled, hot); any other one disabled, pressed, hot or focused, else off.
TXPaintState GetPaintState(uint8_t State);
TXPaintState GetHotPaintState(bool Enabled, bool Hot);
// cstOn and cstMix give their disabled, hot or plain state; any other value as cstOff.
TXPaintState GetCheckPaintState(bool Enabled, bool Hot, TXButtonState CheckState);

}  // namespace XMorel::Skin::Data
