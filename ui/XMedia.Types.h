// Imaging value types: sizes, pixel weights, pixel records, the image enumerations, and the
// rectangle and size-fitting routines. Rectangles are half-open: Left and Top belong to the
// rectangle, Right and Bottom do not.
#pragma once

#include "Rtl.Graphics.h"

#include <cstdint>

namespace XMedia::Types {

using Rtl::TPoint;
using Rtl::TRect;

// A width and a height; as a weight-map key CX is the target length and CY the source length.
struct TXSize {
  int32_t CX = 0;
  int32_t CY = 0;
  bool operator==(const TXSize&) const = default;
};

// One contribution of a source pixel to a target pixel.
struct TXPixWeight {
  int32_t Index = 0;
  float Weight = 0;
};

#pragma pack(push, 1)
// A pixel of a 24-bit row.
struct TXRGBColor {
  uint8_t Blue = 0;
  uint8_t Green = 0;
  uint8_t Red = 0;
  bool operator==(const TXRGBColor&) const = default;
};

// A pixel of a 32-bit row.
struct TXRGBAColor {
  uint8_t Blue = 0;
  uint8_t Green = 0;
  uint8_t Red = 0;
  uint8_t Alpha = 0;
  bool operator==(const TXRGBAColor&) const = default;
};
#pragma pack(pop)

static_assert(sizeof(TXRGBColor) == 3 && sizeof(TXRGBAColor) == 4);

// A colour triple in some colour space; in RGB C1 is blue, C2 green, C3 red.
struct TXFotoPixel {
  float C1 = 0;
  float C2 = 0;
  float C3 = 0;
  bool operator==(const TXFotoPixel&) const = default;
};

RTL_ENUM(TXEllipsis, xepNone, xepPathEllipsis, xepEndEllipsis, xepWordEllipsis)
RTL_ENUM(TXZoomType, zoPixels, zoCustom, zoWidth, zoHeight, zoFit)
RTL_ENUM(TXImagePosition, ipDefault, ipCustom, ipBestFit, ipStretch, ipFitWidth, ipFitHeight, ipCenter, ipTile,
         ipColorOnly)
RTL_ENUM(TXThnSize, thnSmall, thnMedium, thnLarge)

TXSize MakeSize(int32_t CX, int32_t CY);
void ClearSize(TXSize& S);
bool SizeIsEmpty(const TXSize& S);

bool RectContains(int32_t X, int32_t Y, const TRect& R);
TPoint RectOffsetPoint(const TRect& R, int32_t DX, int32_t DY);
TRect RectAroundPoint(const TPoint& P, int32_t DX, int32_t DY);
TRect EmptyRect();
bool RectIsEmpty(const TRect& R);
bool RectsEqual(const TRect& A, const TRect& B);
int32_t RectHeight(const TRect& R);
TRect RectOffset(const TRect& R, int32_t DX, int32_t DY);
TRect RectAtOrigin(const TRect& R);
TRect RectInflate(const TRect& R, int32_t DX, int32_t DY);
// Dest = the overlap of A and B; an empty overlap gives EmptyRect and False.
bool IntersectRects(TRect& Dest, const TRect& A, const TRect& B);

// (W, H) = the source size reduced, keeping its proportions, until it fits the box; never
// enlarged.
void ShrinkSizeToFit(int32_t& W, int32_t& H, int32_t SrcW, int32_t SrcH, int32_t BoxW, int32_t BoxH);
// (W, H) = the source size enlarged or reduced until it touches the box on one side.
void ScaleSizeToFit(int32_t& W, int32_t& H, int32_t SrcW, int32_t SrcH, int32_t BoxW, int32_t BoxH);
// A * C / B rounded, halves to even; 0 when A, B or C is 0.
int32_t MulDivRound(int32_t A, int32_t B, int32_t C);

}  // namespace XMedia::Types
