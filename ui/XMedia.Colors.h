// Colour values and colour spaces: the class library's TColor, pixel triples and conversions
// between RGB, HSL, CMY, CIE XYZ and CIE L*a*b*, all in single precision.
#pragma once

#include "XMedia.Types.h"

#include <cstdint>

namespace XMedia::Colors {

using Rtl::TColor;
using Types::TXFotoPixel;
using Types::TXRGBColor;

// The colour space of a colour value, stored as its code (4 and 5 are unassigned).
enum TXColorSpace : uint8_t { csRGB = 0, csHSL = 1, csCMY = 2, csXYZ = 3, csLab = 6 };

RTL_ENUM(TXColorChannel, ccMaster, ccBlue, ccGreen, ccRed, ccAlpha, ccHue, ccSaturation, ccLight, ccCyan, ccMagenta,
         ccYellow, ccBlack, ccX, ccY, ccZ, ccL, cca, ccb)

#pragma pack(push, 1)
// A colour with its space; Alpha is carried along and never converted.
struct TXColorValue {
  uint8_t Space = csRGB;
  uint8_t Alpha = 0;
  TXFotoPixel Values;
};
#pragma pack(pop)

static_assert(sizeof(TXColorValue) == 14);

float FotoPixelMax(const TXFotoPixel& P);
float FotoPixelMin(const TXFotoPixel& P);
void SetRGBClamped(TXRGBColor& C, int R, int G, int B);
// A system colour is resolved first; the top byte is ignored.
TXRGBColor ColorToRGBColor(TColor Color);
bool RGBColorIsGray(const TXRGBColor& C);
TColor RGBColorToColor(const TXRGBColor& C);
TXColorValue ColorToColorValue(TColor Color);
TXColorValue ColorToColorValueIn(TColor Color, uint8_t Space);
// Source converted to Space through RGB (XYZ and Lab directly into each other); an unknown
// space code converts nothing and only tags the result.
TXColorValue ConvertColorValue(const TXColorValue& Source, uint8_t Space);
void ConvertColorValueInPlace(TXColorValue& V, uint8_t Space);
// The value in RGB, each channel rounded (halves to even) and limited to 0..255.
TColor ColorValueToColor(const TXColorValue& V);

TXFotoPixel RGBToHSL(const TXFotoPixel& P);
TXFotoPixel HSLToRGB(const TXFotoPixel& P);
// One RGB channel (0..255) of a hue between the levels P and Q.
float HueToChannel(float P, float Q, float H);
TXFotoPixel RGBToCMY(const TXFotoPixel& P);
TXFotoPixel CMYToRGB(const TXFotoPixel& P);
TXFotoPixel RGBToXYZ(const TXFotoPixel& P);
TXFotoPixel XYZToRGB(const TXFotoPixel& P);
TXFotoPixel XYZToLab(const TXFotoPixel& P);
TXFotoPixel LabToXYZ(const TXFotoPixel& P);

}  // namespace XMedia::Colors
