// Pixel operations on 24- and 32-bit bitmaps: colour arithmetic, clipped copies with an
// opacity or a key colour, blended and gradient fills, per-channel addition and subtraction,
// shapes drawn from a black-on-white metafile mask, and the colour-picker strips.
// Opacities are 0..255; blends divide by 256.
#pragma once

#include "XMedia.Types.h"

#include <cstdint>

namespace Rtl {
class TMetafile;
}

namespace XGraphics {

using Rtl::TBitmap;
using Rtl::TCanvas;
using Rtl::TColor;
using Rtl::TGradientDirection;
using Rtl::TMetafile;
using Rtl::TRect;
using XMedia::Types::TXFotoPixel;
using XMedia::Types::TXRGBAColor;
using XMedia::Types::TXRGBColor;

// ---- Colour values (a pixel value is $00RRGGBB: a 32-bit pixel read as one integer) ----

TColor MakeColorClamped(int R, int G, int B);
void ColorToRGBTriple(TColor Color, TXRGBColor& Triple);
uint32_t SwapRedBlue(uint32_t Value);
uint32_t ColorToPixelValue(TColor Color);
// Per channel (B * Weight + A * (255 - Weight)) shr 8; 255 where both are 255.
void MixRGB(uint8_t Weight, TXRGBColor& Out, const TXRGBColor& A, const TXRGBColor& B);
TColor MixColors(TColor A, TColor B, uint8_t Weight);
uint8_t AddByteClamped(uint8_t A, uint8_t B);
uint8_t SubByteFloored(uint8_t A, uint8_t B);
void AddRGBClamped(TXRGBColor& Out, const TXRGBColor& A, const TXRGBColor& B);
void SubRGBFloored(TXRGBColor& Out, const TXRGBColor& A, const TXRGBColor& B);
uint32_t AddColorsClamped(uint32_t A, uint32_t B);
uint32_t SubColorsFloored(uint32_t A, uint32_t B);
void ColorToFotoPixel(TColor Color, TXFotoPixel& Pixel);
TColor FotoPixelToColor(const TXFotoPixel& Pixel);
// Each float rounded and stored as a byte without limiting.
void FotoPixelToRGB(const TXFotoPixel& Pixel, TXRGBColor& Triple);

// ---- Geometry ----------------------------------------------------------------------------

void MapRect(const TRect& ToFrame, const TRect& FromFrame, const TRect& R, TRect& Result);
void MapClipRect(const TRect& ToFrame, const TRect& FromFrame, const TRect& R, TRect& DstRect, TRect& SrcRect);
// Clips a copy of SrcRect to (X, Y) of a DstW x DstH target: destination columns X..EndX - 1
// and rows Y..EndY - 1 receive the source from SrcRect's top-left. False: nothing to copy.
bool ClipBlitRect(int DstW, int DstH, int SrcW, TRect& SrcRect, int& EndY, int& EndX, int& Y, int& X, int SrcH);

// ---- Drawing on a canvas -----------------------------------------------------------------

// The mark for a missing picture: a white box with a thick black border and diagonals.
void DrawCrossedBox(TCanvas* Canvas, const TRect& Rect);
void DrawColorLine(TCanvas* Canvas, int X1, int Y1, int X2, int Y2, TColor Color);

// ---- Bitmap blending (destination first; X, Y is where SrcRect's corner lands) -----------

void DrawBitmapRect(TBitmap* Dst, TBitmap* Src, int X, int Y, uint8_t Alpha, const TRect& SrcRect);
void DrawBitmapRect24(TBitmap* Dst, TBitmap* Src, int X, int Y, uint8_t Alpha, const TRect& SrcRect);
void DrawBitmapRect32(TBitmap* Dst, TBitmap* Src, int X, int Y, uint8_t Alpha, const TRect& SrcRect);
// The same, skipping source pixels equal to KeyColor (in 32 bits: the whole pixel, alpha 0).
void DrawBitmapKeyedRect(TBitmap* Dst, TBitmap* Src, int X, int Y, uint8_t Alpha, const TRect& SrcRect, TColor KeyColor);
void DrawBitmapKeyed24(TBitmap* Dst, TBitmap* Src, int X, int Y, uint8_t Alpha, const TRect& SrcRect, TColor KeyColor);
void DrawBitmapKeyed32(TBitmap* Dst, TBitmap* Src, int X, int Y, uint8_t Alpha, const TRect& SrcRect, TColor KeyColor);
void DrawBitmapAt(TBitmap* Dst, TBitmap* Src, int X, int Y, uint8_t Alpha, TColor KeyColor);
void DrawBitmapAt2(TBitmap* Dst, TBitmap* Src, int X, int Y, uint8_t Alpha, TColor KeyColor);

void FillRectColor(TBitmap* Bitmap, TColor Color, const TRect& Rect, uint8_t Alpha);
void FillRectBlend24(TBitmap* Bitmap, TColor Color, const TRect& Rect, uint8_t Alpha);
void FillRectBlend32(TBitmap* Bitmap, TColor Color, const TRect& Rect, uint8_t Alpha);
void FillBitmapColor(TBitmap* Bitmap, TColor Color, uint8_t Alpha);
void GradientFillRect(TBitmap* Bitmap, const TRect& Rect, TColor Color1, TColor Color2, TGradientDirection Direction);
void GradientFillBitmap(TBitmap* Bitmap, TColor Color1, TColor Color2, TGradientDirection Direction);
// Src takes Dst's pixel format first.
void AddBitmap(TBitmap* Dst, TBitmap* Src, int X, int Y);
void SubtractBitmap(TBitmap* Dst, TBitmap* Src, int X, int Y);
void DarkenToGray(TBitmap* Bitmap, uint8_t Amount);

// ---- Mask drawing ------------------------------------------------------------------------

// 255 - the grey of a mask pixel.
uint8_t MaskCoverage(const TXRGBAColor& Mask);
// Pixel covered by Color as far as the mask's grey says, keeping track of the coverage in
// the alpha byte (0 counts as opaque).
TXRGBAColor BlendMaskPixel(const TXRGBAColor& Mask, const TXRGBAColor& Pixel, const TXRGBAColor& Color);
void DrawMaskRow(TXRGBAColor* Dst, const TXRGBAColor* Mask, int Count, uint32_t Color);
// Draws a black-on-white metafile as a shape of Color into the 32-bit Dst at Rect.
void DrawMetafileKeyed(TBitmap* Dst, const TRect& Rect, TColor Color, TMetafile* Metafile);

// ---- Colour-picker strips (the pixel gives the fixed channels) ---------------------------

void FillChannelGradientRect0(TBitmap* Bitmap, const TRect& Rect, const TXFotoPixel& Pixel, TGradientDirection Direction);
void FillChannelGradientRect1(TBitmap* Bitmap, const TRect& Rect, const TXFotoPixel& Pixel, TGradientDirection Direction);
void FillChannelGradientRect2(TBitmap* Bitmap, const TRect& Rect, const TXFotoPixel& Pixel, TGradientDirection Direction);
void FillChannelGradient0(TBitmap* Bitmap, const TXFotoPixel& Pixel, TGradientDirection Direction);
void FillChannelGradient1(TBitmap* Bitmap, const TXFotoPixel& Pixel, TGradientDirection Direction);
void FillChannelGradient2(TBitmap* Bitmap, const TXFotoPixel& Pixel, TGradientDirection Direction);
// Sweeps of hue (0..360), lightness and saturation (0..1) with the pixel's other HSL channels.
void FillHueStripRect(TBitmap* Bitmap, const TRect& Rect, const TXFotoPixel& Pixel, TGradientDirection Direction);
void FillLightnessStripRect(TBitmap* Bitmap, const TRect& Rect, const TXFotoPixel& Pixel, TGradientDirection Direction);
void FillSaturationStripRect(TBitmap* Bitmap, const TRect& Rect, const TXFotoPixel& Pixel, TGradientDirection Direction);
void FillColorPlane0(TBitmap* Bitmap, const TXFotoPixel& Pixel, TGradientDirection Direction);
void FillColorPlane1(TBitmap* Bitmap, const TXFotoPixel& Pixel, TGradientDirection Direction);
void FillColorPlane2(TBitmap* Bitmap, const TXFotoPixel& Pixel, TGradientDirection Direction);
// A 24-bit Width x Height hue and lightness spectrum, white at the top.
void PaintSpectrumBitmap(TBitmap* Bitmap, int Width, int Height);

// Unit start and end: the work bitmap of DrawMetafileKeyed.
void InitializeGraphics();
void FinalizeGraphics();

}  // namespace XGraphics
