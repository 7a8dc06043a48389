#include "XMedia.Colors.h"

#include "Rtl.Math.h"

#include <algorithm>
#include <cmath>

namespace XMedia::Colors {

namespace {

// Divisions are multiplications by these single-precision reciprocals.
constexpr float Inv255 = 1.0f / 255;
constexpr float Inv60 = 1.0f / 60;
constexpr float Inv12_92 = 1.0f / 12.92f;
constexpr float Inv1_055 = 1.0f / 1.055f;
constexpr float Inv2_4 = 1.0f / 2.4f;
constexpr float Inv7_787 = 1.0f / 7.787f;
constexpr float Inv95_047 = 1.0f / 95.047f;
constexpr float Inv108_883 = 1.0f / 108.883f;
constexpr float Inv116 = 1.0f / 116;
constexpr float LabOffset = 16 * Inv116;

bool IsKnownSpace(uint8_t Space) {
  return Space == csRGB || Space == csHSL || Space == csCMY || Space == csXYZ || Space == csLab;
}

TXFotoPixel ToRGB(const TXFotoPixel& P, uint8_t From) {
  switch (From) {
    case csHSL: return HSLToRGB(P);
    case csCMY: return CMYToRGB(P);
    case csXYZ: return XYZToRGB(P);
    case csLab: return XYZToRGB(LabToXYZ(P));
    default: return P;
  }
}

TXFotoPixel FromRGB(const TXFotoPixel& P, uint8_t To) {
  switch (To) {
    case csHSL: return RGBToHSL(P);
    case csCMY: return RGBToCMY(P);
    case csXYZ: return RGBToXYZ(P);
    case csLab: return XYZToLab(RGBToXYZ(P));
    default: return P;
  }
}

float LinearChannel(float Channel) {
  float v = Channel * Inv255;
  v = v <= 0.04045f ? v * Inv12_92 : std::pow((v + 0.055f) * Inv1_055, 2.4f);
  return v * 100;
}

float GammaChannel(float V) {
  V = V <= 0.0031308f ? 12.92f * V : 1.055f * std::pow(V, Inv2_4) - 0.055f;
  return V * 255;
}

float LabF(float T) { return T <= 0.008856f ? 7.787f * T + LabOffset : std::cbrt(T); }

float LabInverse(float T) {
  float cube = T * T * T;
  return cube > 0.008856f ? cube : (T - LabOffset) * Inv7_787;
}

}  // namespace

float FotoPixelMax(const TXFotoPixel& P) { return std::max({P.C1, P.C2, P.C3}); }

float FotoPixelMin(const TXFotoPixel& P) { return std::min({P.C1, P.C2, P.C3}); }

void SetRGBClamped(TXRGBColor& C, int R, int G, int B) {
  C.Red = uint8_t(std::clamp(R, 0, 255));
  C.Green = uint8_t(std::clamp(G, 0, 255));
  C.Blue = uint8_t(std::clamp(B, 0, 255));
}

TXRGBColor ColorToRGBColor(TColor Color) {
  TColor c = Rtl::ColorToRGB(Color);
  return {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
}

bool RGBColorIsGray(const TXRGBColor& C) { return C.Red == C.Green && C.Green == C.Blue; }

TColor RGBColorToColor(const TXRGBColor& C) { return C.Red + C.Green * 256 + C.Blue * 65536; }

TXColorValue ColorToColorValue(TColor Color) {
  TXRGBColor rgb = ColorToRGBColor(Color);
  return {csRGB, 255, {float(rgb.Blue), float(rgb.Green), float(rgb.Red)}};
}

TXColorValue ColorToColorValueIn(TColor Color, uint8_t Space) { return ConvertColorValue(ColorToColorValue(Color), Space); }

TXColorValue ConvertColorValue(const TXColorValue& Source, uint8_t Space) {
  TXColorValue result = Source;
  if (Space == Source.Space) return result;
  result.Space = Space;
  if (!IsKnownSpace(Source.Space) || !IsKnownSpace(Space)) return result;
  // The record is packed: its values are copied out before they are passed by reference.
  const TXFotoPixel values = Source.Values;
  if (Source.Space == csLab && Space == csXYZ) result.Values = LabToXYZ(values);
  else if (Source.Space == csXYZ && Space == csLab) result.Values = XYZToLab(values);
  else result.Values = FromRGB(ToRGB(values, Source.Space), Space);
  return result;
}

void ConvertColorValueInPlace(TXColorValue& V, uint8_t Space) { V = ConvertColorValue(V, Space); }

TColor ColorValueToColor(const TXColorValue& V) {
  TXFotoPixel rgb = ConvertColorValue(V, csRGB).Values;
  auto channel = [](float Value) { return std::isnan(Value) ? 0 : int(Rtl::Round(std::clamp(Value, -1.0f, 256.0f))); };
  TXRGBColor c;
  SetRGBClamped(c, channel(rgb.C3), channel(rgb.C2), channel(rgb.C1));
  return RGBColorToColor(c);
}

TXFotoPixel RGBToHSL(const TXFotoPixel& P) {
  float r = P.C3 * Inv255, g = P.C2 * Inv255, b = P.C1 * Inv255;
  float max = std::max({r, g, b}), min = std::min({r, g, b});
  float l = (max + min) * 0.5f;
  if (max == min) return {0, 0, l};
  float d = max - min;
  float s = l <= 0.5f ? d / (max + min) : d / (2 - max - min);
  float h;
  if (max == r) h = (g - b) * 60 / d;
  else if (max != g) h = (r - g) * 60 / d + 240;
  else h = (b - r) * 60 / d + 120;
  if (h < 0) h += 360;
  else if (h > 360) h -= 360;
  return {h, s, l};
}

float HueToChannel(float P, float Q, float H) {
  if (H > 360) H -= 360;
  else if (H < 0) H += 360;
  float v;
  if (H < 60) v = P + (Q - P) * H * Inv60;
  else if (H < 180) v = Q;
  else if (H < 240) v = P + (Q - P) * (240 - H) * Inv60;
  else v = P;
  return v * 255;
}

TXFotoPixel HSLToRGB(const TXFotoPixel& P) {
  float h = P.C1, s = P.C2, l = P.C3;
  if (s == 0) return {l * 255, l * 255, l * 255};
  float q = l <= 0.5f ? l * (1 + s) : l + s - l * s;
  float p = 2 * l - q;
  return {HueToChannel(p, q, h - 120), HueToChannel(p, q, h), HueToChannel(p, q, h + 120)};
}

TXFotoPixel RGBToCMY(const TXFotoPixel& P) {
  return {1 - P.C3 * Inv255, 1 - P.C2 * Inv255, 1 - P.C1 * Inv255};
}

TXFotoPixel CMYToRGB(const TXFotoPixel& P) {
  return {(1 - P.C3) * 255, (1 - P.C2) * 255, (1 - P.C1) * 255};
}

TXFotoPixel RGBToXYZ(const TXFotoPixel& P) {
  float r = LinearChannel(P.C3), g = LinearChannel(P.C2), b = LinearChannel(P.C1);
  return {0.4124f * r + 0.3576f * g + 0.1805f * b, 0.2126f * r + 0.7152f * g + 0.0722f * b,
          0.0193f * r + 0.1192f * g + 0.9505f * b};
}

TXFotoPixel XYZToRGB(const TXFotoPixel& P) {
  float x = P.C1 * 0.01f, y = P.C2 * 0.01f, z = P.C3 * 0.01f;
  float r = 3.2406f * x - 1.5372f * y - 0.4986f * z;
  float g = -0.9689f * x + 1.8758f * y + 0.0415f * z;
  float b = 0.0557f * x - 0.2040f * y + 1.0570f * z;
  return {GammaChannel(b), GammaChannel(g), GammaChannel(r)};
}

TXFotoPixel XYZToLab(const TXFotoPixel& P) {
  float fx = LabF(P.C1 * Inv95_047), fy = LabF(P.C2 * 0.01f), fz = LabF(P.C3 * Inv108_883);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

TXFotoPixel LabToXYZ(const TXFotoPixel& P) {
  float fy = (P.C1 + 16) * Inv116;
  float fx = P.C2 * 0.002f + fy;
  float fz = fy - P.C3 * 0.005f;
  return {95.047f * LabInverse(fx), 100 * LabInverse(fy), 108.883f * LabInverse(fz)};
}

}  // namespace XMedia::Colors
