// Colour values: TColor to triples and back, colour-space round trips, the conversion chains
// and unknown spaces.
#include "XMedia.Colors.h"

#include <gtest/gtest.h>

using namespace XMedia::Colors;
using Rtl::TColor;

// The colour value record is packed: its triple is copied out before an assertion binds it
// by reference.
TXFotoPixel ValuesOf(const TXColorValue& V) { return {V.Values.C1, V.Values.C2, V.Values.C3}; }

TEST(ColorValues, EveryColourSurvivesTheRoundTripThroughEachSpace) {
  for (uint8_t space : {csRGB, csHSL, csCMY, csXYZ, csLab})
    for (uint32_t c = 0; c < 0x1000000; c += 0x010305) {
      TXColorValue v = ColorToColorValueIn(TColor(c), space);
      ASSERT_EQ(v.Space, space);
      ASSERT_EQ(ColorValueToColor(v), TColor(c)) << std::hex << c << " through " << int(space);
    }
}

TEST(ColorValues, SystemColoursResolveAndTheTopByteIsIgnored) {
  EXPECT_EQ(ColorValueToColor(ColorToColorValue(Rtl::clNone)), Rtl::clWhite);
  EXPECT_EQ(ColorToRGBColor(Rtl::clBtnFace), (TXRGBColor{0xF0, 0xF0, 0xF0}));
  EXPECT_EQ(ColorToRGBColor(TColor(0x00123456)), (TXRGBColor{0x12, 0x34, 0x56}));
  TXColorValue v = ColorToColorValue(TColor(0x0000FF));
  EXPECT_EQ(v.Alpha, 255);
  EXPECT_EQ(ValuesOf(v), (TXFotoPixel{0, 0, 255}));
}

TEST(ColorValues, PureRedInHslHasHueZeroAndFullSaturation) {
  TXColorValue hsl = ColorToColorValueIn(TColor(0x0000FF), csHSL);
  EXPECT_EQ(float(hsl.Values.C1), 0.0f);
  EXPECT_EQ(float(hsl.Values.C2), 1.0f);
  EXPECT_EQ(float(hsl.Values.C3), 0.5f);
  EXPECT_EQ(ColorValueToColor(hsl), TColor(0x0000FF));
  TXColorValue blue = ColorToColorValueIn(TColor(0xFF0000), csHSL);
  EXPECT_FLOAT_EQ(float(blue.Values.C1), 240);
}

TEST(ColorValues, KnownPointsOfTheOtherSpaces) {
  TXColorValue white = ColorToColorValueIn(Rtl::clWhite, csXYZ);
  EXPECT_NEAR(float(white.Values.C1), 95.05, 0.01);
  EXPECT_NEAR(float(white.Values.C2), 100.0, 0.01);
  EXPECT_NEAR(float(white.Values.C3), 108.9, 0.01);
  TXColorValue lab = ColorToColorValueIn(Rtl::clWhite, csLab);
  EXPECT_NEAR(float(lab.Values.C1), 100, 0.01);
  EXPECT_NEAR(float(lab.Values.C2), 0, 0.01);
  TXColorValue cmy = ColorToColorValueIn(TColor(0x00FFFF), csCMY);  // yellow
  EXPECT_EQ(ValuesOf(cmy), (TXFotoPixel{0, 0, 1}));
  TXColorValue back = ConvertColorValue(lab, csXYZ);
  EXPECT_NEAR(float(back.Values.C2), 100, 0.01);
}

TEST(ColorValues, UnknownSpacesOnlyRetagTheTriple) {
  TXColorValue v = ColorToColorValue(TColor(0x123456));
  TXColorValue tagged = ConvertColorValue(v, 4);
  EXPECT_EQ(tagged.Space, 4);
  EXPECT_EQ(ValuesOf(tagged), ValuesOf(v));
  TXColorValue from = ConvertColorValue(tagged, csHSL);
  EXPECT_EQ(from.Space, csHSL);
  EXPECT_EQ(ValuesOf(from), ValuesOf(v));
  ConvertColorValueInPlace(v, csRGB);
  EXPECT_EQ(v.Space, csRGB);
}

TEST(ColorValues, ChannelHelpers) {
  TXRGBColor c;
  SetRGBClamped(c, 300, -5, 7);
  EXPECT_EQ(c, (TXRGBColor{7, 0, 255}));
  EXPECT_EQ(RGBColorToColor(c), TColor(0x0700FF));
  EXPECT_TRUE(RGBColorIsGray({9, 9, 9}));
  EXPECT_FALSE(RGBColorIsGray({9, 9, 8}));
  EXPECT_EQ(FotoPixelMax({1, 5, 3}), 5);
  EXPECT_EQ(FotoPixelMin({1, 5, 3}), 1);
}
