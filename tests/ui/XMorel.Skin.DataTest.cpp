// Paint states from control state bits, hot states and the check states of glyph buttons.
#include "XMorel.Skin.Data.h"

#include <gtest/gtest.h>

using namespace XMorel::Skin::Data;

TEST(PaintStates, CheckedThenMixedThenPlainWinWithPressOnlyForPlainControls) {
  const struct {
    uint8_t State;
    TXPaintState Expected;
  } cases[] = {
      {0x10 | 0x04 | 0x40, cstHotOn}, {0x20 | 0x80, cstMix},   {0x40 | 0x04, cstPress}, {0x02 | 0x10, cstDisOn},
      {0x00, cstOff},                 {0x01, cstDis},          {0x01 | 0x40, cstDis},   {0x04, cstHot},
      {0x80, cstFocus},               {0x10 | 0x80, cstFocusOn}, {0x10, cstOn},          {0x20 | 0x01, cstDisMix},
      {0x20 | 0x04, cstHotMix},       {0x10 | 0x20, cstOn},    {0x08, cstOff},          {0x40 | 0x80, cstPress},
  };
  for (const auto& c : cases) EXPECT_EQ(GetPaintState(c.State), c.Expected) << int(c.State);
}

TEST(PaintStates, HotAndCheckStatesPickDisabledThenHotThenPlain) {
  const struct {
    bool Enabled, Hot;
    TXButtonState Check;
    TXPaintState Expected;
  } cases[] = {
      {false, true, cstOn, cstDisOn},   {true, true, cstOn, cstHotOn},   {true, false, cstOn, cstOn},
      {false, false, cstMix, cstDisMix}, {true, true, cstMix, cstHotMix}, {true, false, cstMix, cstMix},
      {false, true, cstOff, cstDis},     {true, true, cstOff, cstHot},    {true, false, cstOff, cstOff},
      {true, true, cstPress, cstHot},    {false, false, TXButtonState(40), cstDis}, {true, false, cstHotMix, cstOff},
  };
  for (const auto& c : cases) EXPECT_EQ(GetCheckPaintState(c.Enabled, c.Hot, c.Check), c.Expected) << int(c.Check);
  EXPECT_EQ(GetHotPaintState(false, true), cstDis);
  EXPECT_EQ(GetHotPaintState(true, true), cstHot);
  EXPECT_EQ(GetHotPaintState(true, false), cstOff);
}
