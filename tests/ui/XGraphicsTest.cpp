// Pixel operations: colour arithmetic, clipping of positioned copies, blends by 256, keyed
// 32-bit copies, add and subtract clamps, mask drawing and the colour-picker strips.
#include "XGraphics.h"

#include "Rtl.Metafiles.h"

#include <gtest/gtest.h>

using namespace XGraphics;
using namespace Rtl;
using XMedia::Types::TXFotoPixel;
using XMedia::Types::TXRGBAColor;
using XMedia::Types::TXRGBColor;

namespace {

struct TPixel {
  int B, G, R, A;
  bool operator==(const TPixel&) const = default;
};

std::ostream& operator<<(std::ostream& Out, const TPixel& P) {
  return Out << "(" << P.B << "," << P.G << "," << P.R << "," << P.A << ")";
}

TPixel At(TBitmap* Bitmap, int X, int Y) {
  bool wide = Bitmap->PixelFormat() == pf32bit;
  const uint8_t* p = Bitmap->ScanLine(Y) + X * (wide ? 4 : 3);
  return {p[0], p[1], p[2], wide ? p[3] : -1};
}

void Set(TBitmap* Bitmap, int X, int Y, TPixel P) {
  bool wide = Bitmap->PixelFormat() == pf32bit;
  uint8_t* p = Bitmap->ScanLine(Y) + X * (wide ? 4 : 3);
  p[0] = uint8_t(P.B);
  p[1] = uint8_t(P.G);
  p[2] = uint8_t(P.R);
  if (wide) p[3] = uint8_t(P.A);
}

TOwned<TBitmap> Filled(TPixelFormat Format, int W, int H, TPixel P) {
  TOwned<TBitmap> bitmap = MakeOwned<TBitmap>();
  bitmap->SetPixelFormat(Format);
  bitmap->SetSize(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) Set(bitmap.get(), x, y, P);
  return bitmap;
}

// A source whose pixel x, y holds blue x, green y.
TOwned<TBitmap> Numbered(TPixelFormat Format, int W, int H) {
  TOwned<TBitmap> bitmap = Filled(Format, W, H, {0, 0, 0, 0});
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) Set(bitmap.get(), x, y, {x, y, 200, 9});
  return bitmap;
}

}  // namespace

TEST(ColorArithmetic, MixesDivideBy256AndKeepFullWhite) {
  EXPECT_EQ(MixColors(0x000000, 0xFFFFFF, 255), TColor(0xFEFEFE));
  EXPECT_EQ(MixColors(0xFFFFFF, 0xFFFFFF, 128), TColor(0xFFFFFF));
  EXPECT_EQ(MixColors(0x000000, 0xFFFFFF, 0), TColor(0x000000));
  EXPECT_EQ(MixColors(0x0000FF, 0x00FF00, 128), TColor(0x007F7E));
  TXRGBColor out;
  MixRGB(255, out, {0, 0, 0}, {255, 255, 10});
  EXPECT_EQ(out, (TXRGBColor{254, 254, 9}));
}

TEST(ColorArithmetic, EncodingsAndClamps) {
  EXPECT_EQ(SwapRedBlue(0xAA112233), 0x00332211u);
  EXPECT_EQ(ColorToPixelValue(clFuchsia), 0x00FF00FFu);
  EXPECT_EQ(ColorToPixelValue(TColor(0x0000FF)), 0x00FF0000u);
  EXPECT_EQ(ColorToPixelValue(clBtnFace), 0x00F0F0F0u);
  EXPECT_EQ(MakeColorClamped(300, -1, 7), TColor(0x0700FF));
  EXPECT_EQ(AddColorsClamped(0xFF80F0A0, 0x00908020), 0x00FFFFC0u);
  EXPECT_EQ(SubColorsFloored(0xFF80F0A0, 0x00908020), 0x00007080u);
  EXPECT_EQ(AddByteClamped(200, 100), 255);
  EXPECT_EQ(SubByteFloored(100, 200), 0);
  EXPECT_EQ(SubByteFloored(100, 100), 0);
  TXRGBColor sum;
  AddRGBClamped(sum, {200, 1, 2}, {100, 1, 2});
  EXPECT_EQ(sum, (TXRGBColor{255, 2, 4}));
  SubRGBFloored(sum, {100, 5, 2}, {200, 1, 2});
  EXPECT_EQ(sum, (TXRGBColor{0, 4, 0}));
}

TEST(ColorArithmetic, FloatPixelsRoundHalvesToEven) {
  EXPECT_EQ(FotoPixelToColor({0.5f, 1.5f, 2.5f}), TColor(0x000202));
  EXPECT_EQ(FotoPixelToColor({300, -3, 127.5f}), TColor(0xFF0080));
  TXRGBColor triple;
  FotoPixelToRGB({0.5f, 1.5f, 254.6f}, triple);
  EXPECT_EQ(triple, (TXRGBColor{0, 2, 255}));
  TXFotoPixel pixel;
  ColorToFotoPixel(TColor(0x010203), pixel);
  EXPECT_EQ(pixel, (TXFotoPixel{1, 2, 3}));
}

TEST(Geometry, MapRectScalesBetweenFrames) {
  TRect result;
  MapRect(Rect(0, 0, 50, 200), Rect(0, 0, 100, 100), Rect(10, 10, 20, 20), result);
  EXPECT_EQ(result, Rect(5, 20, 10, 40));
  MapRect(Rect(0, 0, 50, 200), Rect(0, 0, 0, 100), Rect(10, 10, 20, 20), result);
  EXPECT_EQ(result, Rect(0, 0, 0, 0));
  MapRect(Rect(1, 2, 3, 4), Rect(1, 2, 3, 4), Rect(7, 7, 9, 9), result);
  EXPECT_EQ(result, Rect(7, 7, 9, 9));
}

TEST(Geometry, MapClipRectUndoesThePartLeftOfAndAboveTheTarget) {
  TRect dst, src;
  MapClipRect(Rect(-5, -5, 95, 95), Rect(0, 0, 100, 100), Rect(0, 0, 100, 100), dst, src);
  EXPECT_EQ(dst, Rect(0, 0, 95, 95));
  EXPECT_EQ(src, Rect(5, 5, 100, 100));
  MapClipRect(Rect(0, 0, 10, 10), Rect(0, 0, 100, 100), Rect(101, 0, 200, 10), dst, src);
  EXPECT_EQ(dst, Rect(0, 0, 0, 0));
}

TEST(Geometry, ClipBlitRectFollowsTheClippingRules) {
  struct TCase {
    const char* Name;
    TRect Src;
    int X, Y;
    bool Result;
    TRect ClippedSrc;
    int EndX, EndY, OutX, OutY;
  } cases[] = {
      {"inside", {0, 0, 4, 4}, 2, 3, true, {0, 0, 4, 4}, 6, 7, 2, 3},
      {"left of the target", {0, 0, 8, 4}, -5, 0, true, {5, 0, 8, 4}, 3, 4, 0, 0},
      {"negative source left", {-2, 0, 4, 4}, 1, 0, true, {0, 0, 4, 4}, 7, 4, 3, 0},
      {"past the right edge", {0, 0, 8, 4}, 7, 0, true, {0, 0, 8, 4}, 10, 4, 7, 0},
      {"source larger than its bitmap", {0, 0, 50, 50}, 0, 0, true, {0, 0, 8, 8}, 8, 8, 0, 0},
      {"beyond the target", {0, 0, 4, 4}, 10, 0, false, {0, 0, 4, 4}, 10, 4, 10, 0},
      {"empty source", {3, 3, 3, 5}, 0, 0, false, {3, 3, 3, 5}, 0, 0, 0, 0},
      {"source starts past its bitmap", {8, 0, 12, 4}, 0, 0, false, {8, 0, 8, 4}, 0, 0, 0, 0},
  };
  for (const TCase& c : cases) {
    TRect src = c.Src;
    int endX = 0, endY = 0, x = c.X, y = c.Y;
    EXPECT_EQ(ClipBlitRect(10, 10, 8, src, endY, endX, y, x, 8), c.Result) << c.Name;
    EXPECT_EQ(src, c.ClippedSrc) << c.Name;
    if (!c.Result && c.EndX == 0) continue;
    EXPECT_EQ(endX, c.EndX) << c.Name;
    EXPECT_EQ(endY, c.EndY) << c.Name;
    EXPECT_EQ(x, c.OutX) << c.Name;
    EXPECT_EQ(y, c.OutY) << c.Name;
  }
}

TEST(BitmapBlending, PositionedCopiesClipAtEveryEdgeAndOpacity) {
  for (TPixelFormat format : {pf24bit, pf32bit}) {
    int blank = format == pf32bit ? 0 : -1;
    for (uint8_t alpha : {uint8_t(255), uint8_t(128)}) {
      TOwned<TBitmap> src = Numbered(format, 8, 3);
      TOwned<TBitmap> dst = Filled(format, 6, 4, {0, 0, 0, 0});
      DrawBitmapRect(dst.get(), src.get(), -5, 1, alpha, Rect(0, 0, 8, 3));
      int b5 = alpha == 255 ? 5 : 5 * 128 >> 8, red = alpha == 255 ? 200 : 200 * 128 >> 8;
      int a = alpha == 255 && format == pf32bit ? 9 : blank;
      EXPECT_EQ(At(dst.get(), 0, 1), (TPixel{b5, 0, red, a})) << int(alpha);
      EXPECT_EQ(At(dst.get(), 2, 3), (TPixel{alpha == 255 ? 7 : 7 * 128 >> 8, alpha == 255 ? 2 : 1, red, a}));
      EXPECT_EQ(At(dst.get(), 3, 1), (TPixel{0, 0, 0, blank}));
      EXPECT_EQ(At(dst.get(), 0, 0), (TPixel{0, 0, 0, blank}));

      TOwned<TBitmap> edge = Filled(format, 6, 4, {0, 0, 0, 0});
      DrawBitmapRect(edge.get(), src.get(), 3, 0, alpha, Rect(1, 0, 8, 3));
      EXPECT_EQ(At(edge.get(), 5, 0).B, alpha == 255 ? 3 : 3 * 128 >> 8);
      EXPECT_EQ(At(edge.get(), 2, 0), (TPixel{0, 0, 0, blank}));
    }
  }
}

TEST(BitmapBlending, WhiteOverWhiteStaysWhiteAndOtherBlendsLoseOne) {
  TOwned<TBitmap> src = Filled(pf24bit, 2, 1, {255, 255, 100, -1});
  TOwned<TBitmap> dst = Filled(pf24bit, 2, 1, {255, 0, 100, -1});
  DrawBitmapRect(dst.get(), src.get(), 0, 0, 254, Rect(0, 0, 2, 1));
  EXPECT_EQ(At(dst.get(), 1, 0), (TPixel{255, 253, 99, -1}));
}

TEST(BitmapBlending, CopiesBetweenPixelFormatsUseTheTargetsLayout) {
  TOwned<TBitmap> src = Numbered(pf24bit, 4, 4);
  TOwned<TBitmap> dst = Filled(pf32bit, 4, 4, {1, 1, 1, 1});
  DrawBitmapRect(dst.get(), src.get(), 0, 0, 255, Rect(0, 0, 4, 4));
  EXPECT_EQ(At(dst.get(), 3, 3), (TPixel{3, 3, 200, 0}));
  EXPECT_EQ(src->PixelFormat(), pf24bit);
}

TEST(BitmapBlending, KeyedThirtyTwoBitCopiesSkipOnlyTheKeyWithAlphaZero) {
  TOwned<TBitmap> src = Filled(pf32bit, 3, 1, {0, 0, 0, 0});
  Set(src.get(), 0, 0, {255, 0, 255, 0});
  Set(src.get(), 1, 0, {255, 0, 255, 255});
  Set(src.get(), 2, 0, {1, 2, 3, 4});
  for (uint8_t alpha : {uint8_t(255), uint8_t(100)}) {
    TOwned<TBitmap> dst = Filled(pf32bit, 3, 1, {10, 20, 30, 40});
    DrawBitmapAt(dst.get(), src.get(), 0, 0, alpha, clFuchsia);
    EXPECT_EQ(At(dst.get(), 0, 0), (TPixel{10, 20, 30, 40}));
    if (alpha == 255) {
      EXPECT_EQ(At(dst.get(), 1, 0), (TPixel{255, 0, 255, 255}));
      EXPECT_EQ(At(dst.get(), 2, 0), (TPixel{1, 2, 3, 4}));
    } else {
      EXPECT_EQ(At(dst.get(), 1, 0), (TPixel{(100 * 255 + 155 * 10) >> 8, (155 * 20) >> 8, (100 * 255 + 155 * 30) >> 8, 40}));
    }
  }
  TOwned<TBitmap> narrow = Filled(pf24bit, 2, 1, {255, 0, 255, -1});
  Set(narrow.get(), 1, 0, {1, 2, 3, -1});
  TOwned<TBitmap> target = Filled(pf24bit, 2, 1, {9, 9, 9, -1});
  DrawBitmapKeyedRect(target.get(), narrow.get(), 0, 0, 255, Rect(0, 0, 2, 1), clFuchsia);
  EXPECT_EQ(At(target.get(), 0, 0), (TPixel{9, 9, 9, -1}));
  EXPECT_EQ(At(target.get(), 1, 0), (TPixel{1, 2, 3, -1}));
}

TEST(BitmapBlending, FillsBlendWithoutSpecialCasingFullOpacity) {
  for (TPixelFormat format : {pf24bit, pf32bit}) {
    TOwned<TBitmap> bitmap = Filled(format, 4, 4, {0, 0, 0, 7});
    FillRectColor(bitmap.get(), TColor(0xC86432), Rect(-2, 1, 2, 9), 255);
    EXPECT_EQ(At(bitmap.get(), 1, 3), (TPixel{199, 99, 49, format == pf32bit ? 7 : -1}));
    EXPECT_EQ(At(bitmap.get(), 2, 3), (TPixel{0, 0, 0, format == pf32bit ? 7 : -1}));
    EXPECT_EQ(At(bitmap.get(), 1, 0), (TPixel{0, 0, 0, format == pf32bit ? 7 : -1}));
    FillBitmapColor(bitmap.get(), clWhite, 0);
    EXPECT_EQ(At(bitmap.get(), 3, 3).B, 0);
  }
}

TEST(BitmapBlending, GradientFillsAreSolidForEqualColours) {
  TOwned<TBitmap> bitmap = Filled(pf32bit, 4, 2, {0, 0, 0, 9});
  GradientFillRect(bitmap.get(), Rect(1, 0, 10, 2), clRed, clRed, gdHorizontal);
  EXPECT_EQ(At(bitmap.get(), 3, 1), (TPixel{0, 0, 255, 0}));
  EXPECT_EQ(At(bitmap.get(), 0, 1), (TPixel{0, 0, 0, 9}));
  GradientFillBitmap(bitmap.get(), clBlack, clWhite, gdVertical);
  EXPECT_EQ(At(bitmap.get(), 0, 0).R, 0);
  EXPECT_EQ(At(bitmap.get(), 0, 1).R, 127);
}

TEST(BitmapBlending, AddAndSubtractClampPerChannelAndClearAlpha) {
  TOwned<TBitmap> dst = Filled(pf32bit, 3, 3, {100, 100, 100, 50});
  TOwned<TBitmap> src = Filled(pf24bit, 2, 2, {200, 10, 0, -1});
  AddBitmap(dst.get(), src.get(), 1, -1);
  EXPECT_EQ(src->PixelFormat(), pf32bit);
  EXPECT_EQ(At(dst.get(), 2, 0), (TPixel{255, 110, 100, 0}));
  EXPECT_EQ(At(dst.get(), 0, 0), (TPixel{100, 100, 100, 50}));
  EXPECT_EQ(At(dst.get(), 1, 1), (TPixel{100, 100, 100, 50}));
  TOwned<TBitmap> narrow = Filled(pf24bit, 2, 2, {100, 100, 100, -1});
  TOwned<TBitmap> minus = Filled(pf24bit, 2, 2, {200, 10, 100, -1});
  SubtractBitmap(narrow.get(), minus.get(), 0, 0);
  EXPECT_EQ(At(narrow.get(), 1, 1), (TPixel{0, 90, 0, -1}));
}

TEST(BitmapBlending, DarkenToGrayTakesTheRedChannel) {
  TOwned<TBitmap> bitmap = Filled(pf32bit, 2, 1, {10, 20, 130, 5});
  DarkenToGray(bitmap.get(), 30);
  EXPECT_EQ(At(bitmap.get(), 1, 0), (TPixel{100, 100, 100, 5}));
  DarkenToGray(bitmap.get(), 200);
  EXPECT_EQ(At(bitmap.get(), 0, 0), (TPixel{0, 0, 0, 5}));
}

TEST(MaskDrawing, PixelsFollowTheMaskWhiteBlackGreyAndKey) {
  const uint32_t color = 0x00102030;
  TXRGBAColor grey{128, 128, 128, 0}, uneven{100, 110, 121, 0};
  EXPECT_EQ(MaskCoverage(grey), 127);
  EXPECT_EQ(MaskCoverage(uneven), 255 - 110);
  struct TCase {
    const char* Name;
    TXRGBAColor Mask, Pixel, Expected;
  } cases[] = {
      {"white mask leaves the pixel", {255, 255, 255, 0}, {1, 2, 3, 4}, {1, 2, 3, 4}},
      {"black mask paints the colour", {0, 0, 0, 0}, {1, 2, 3, 4}, {0x30, 0x20, 0x10, 0}},
      {"grey on the key takes coverage as alpha", grey, {255, 0, 255, 0}, {0x30, 0x20, 0x10, 127}},
      {"grey on an opaque pixel", grey, {200, 200, 200, 0}, {(127 * 0x30 + 128 * 200) >> 8, (127 * 0x20 + 128 * 200) >> 8, (127 * 0x10 + 128 * 200) >> 8, 255}},
      {"grey on equal coverage", grey, {200, 200, 200, 127}, {(127 * 0x30 + 128 * 200) >> 8, (127 * 0x20 + 128 * 200) >> 8, (127 * 0x10 + 128 * 200) >> 8, 127}},
      {"grey on more coverage", grey, {0, 0, 0, 200}, {(81 * 0x30) >> 8, (81 * 0x20) >> 8, (81 * 0x10) >> 8, 200}},
      {"grey on less coverage", grey, {0, 0, 0, 50}, {(205 * 0x30) >> 8, (205 * 0x20) >> 8, (205 * 0x10) >> 8, 127}},
  };
  for (const TCase& c : cases) {
    TXRGBAColor pixel = c.Pixel;
    DrawMaskRow(&pixel, &c.Mask, 1, color);
    EXPECT_EQ(pixel, c.Expected) << c.Name;
  }
}

TEST(MaskDrawing, MetafileShapesAreDrawnInTheColourAndTheWorkBitmapIsReleased) {
  TOwned<TMetafile> metafile = MakeOwned<TMetafile>();
  metafile->SetWidth(10);
  metafile->SetHeight(10);
  TMetafileCanvas* canvas = New<TMetafileCanvas>(metafile.get());
  canvas->Brush()->SetColor(clBlack);
  canvas->FillRect(Rect(0, 0, 5, 10));
  canvas->Free();
  TOwned<TBitmap> dst = Filled(pf32bit, 30, 30, {1, 2, 3, 4});
  DrawMetafileKeyed(dst.get(), Rect(-10, 5, 10, 25), clRed, metafile.get());
  EXPECT_EQ(At(dst.get(), 0, 10), (TPixel{1, 2, 3, 4}));  // the left half fell outside
  EXPECT_EQ(At(dst.get(), 0, 4), (TPixel{1, 2, 3, 4}));
  TOwned<TBitmap> second = Filled(pf32bit, 30, 30, {1, 2, 3, 4});
  DrawMetafileKeyed(second.get(), Rect(5, 5, 25, 25), clRed, metafile.get());
  EXPECT_EQ(At(second.get(), 5, 5), (TPixel{0, 0, 255, 0}));
  EXPECT_EQ(At(second.get(), 14, 24), (TPixel{0, 0, 255, 0}));
  EXPECT_EQ(At(second.get(), 15, 10), (TPixel{1, 2, 3, 4}));
  EXPECT_EQ(At(second.get(), 4, 10), (TPixel{1, 2, 3, 4}));
}

TEST(PickerStrips, HueSweepsRunFromZeroTo360AndOnePixelDrawsNothing) {
  for (TPixelFormat format : {pf24bit, pf32bit}) {
    TOwned<TBitmap> bitmap = Filled(format, 7, 2, {9, 9, 9, 9});
    FillColorPlane0(bitmap.get(), {0, 1, 0.5f}, gdHorizontal);
    int a = format == pf32bit ? 9 : -1;
    EXPECT_EQ(At(bitmap.get(), 0, 1), (TPixel{0, 0, 255, a}));
    EXPECT_EQ(At(bitmap.get(), 2, 1), (TPixel{0, 255, 0, a}));
    EXPECT_EQ(At(bitmap.get(), 4, 0), (TPixel{255, 0, 0, a}));
    EXPECT_EQ(At(bitmap.get(), 6, 0), (TPixel{0, 0, 255, a}));
  }
  TOwned<TBitmap> line = Filled(pf24bit, 1, 5, {9, 9, 9, -1});
  FillColorPlane1(line.get(), {0, 1, 0.5f}, gdHorizontal);
  EXPECT_EQ(At(line.get(), 0, 0), (TPixel{9, 9, 9, -1}));
  FillColorPlane1(line.get(), {0, 0, 0}, gdVertical);
  EXPECT_EQ(At(line.get(), 0, 0), (TPixel{0, 0, 0, -1}));
  EXPECT_EQ(At(line.get(), 0, 4), (TPixel{255, 255, 255, -1}));
  FillColorPlane2(line.get(), {0, 0, 0.5f}, gdVertical);
  EXPECT_EQ(At(line.get(), 0, 0), (TPixel{128, 128, 128, -1}));
  EXPECT_EQ(At(line.get(), 0, 4), (TPixel{0, 0, 255, -1}));
}

TEST(PickerStrips, SweepsWiderThanSixtyFiveThousandPixelsAreDrawnWhole) {
  TOwned<TBitmap> bitmap = Filled(pf24bit, 70001, 1, {9, 9, 9, -1});
  FillLightnessStripRect(bitmap.get(), Rect(0, 0, 70001, 1), {0, 0, 0}, gdHorizontal);
  EXPECT_EQ(At(bitmap.get(), 70000, 0), (TPixel{255, 255, 255, -1}));
  EXPECT_EQ(At(bitmap.get(), 35000, 0), (TPixel{128, 128, 128, -1}));
}

TEST(PickerStrips, ChannelGradientsSweepOneChannel) {
  TOwned<TBitmap> bitmap = Filled(pf24bit, 256, 1, {0, 0, 0, -1});
  FillChannelGradient0(bitmap.get(), {10, 20, 30}, gdHorizontal);
  EXPECT_EQ(At(bitmap.get(), 0, 0), (TPixel{10, 20, 0, -1}));
  EXPECT_EQ(At(bitmap.get(), 128, 0), (TPixel{10, 20, 127, -1}));
  FillChannelGradient2(bitmap.get(), {10, 20, 30}, gdHorizontal);
  EXPECT_EQ(At(bitmap.get(), 0, 0), (TPixel{0, 20, 30, -1}));
}

TEST(PickerStrips, SpectrumIsWhiteAtTheTopAndDarkensDownwards) {
  TOwned<TBitmap> bitmap = MakeOwned<TBitmap>();
  PaintSpectrumBitmap(bitmap.get(), 13, 10);
  EXPECT_EQ(bitmap->PixelFormat(), pf24bit);
  EXPECT_EQ(bitmap->Width(), 13);
  EXPECT_EQ(At(bitmap.get(), 6, 0), (TPixel{255, 255, 255, -1}));
  EXPECT_EQ(At(bitmap.get(), 0, 5), (TPixel{0, 0, 255, -1}));
  EXPECT_EQ(At(bitmap.get(), 0, 9), (TPixel{0, 0, 51, -1}));
}

TEST(CanvasMarks, CrossedBoxAndColourLines) {
  TOwned<TBitmap> bitmap = Filled(pf24bit, 100, 100, {0, 255, 0, -1});
  DrawCrossedBox(bitmap->Canvas(), Rect(0, 0, 100, 100));
  EXPECT_EQ(At(bitmap.get(), 50, 50), (TPixel{0, 0, 0, -1}));
  EXPECT_EQ(At(bitmap.get(), 50, 20), (TPixel{255, 255, 255, -1}));
  EXPECT_EQ(At(bitmap.get(), 1, 50), (TPixel{0, 0, 0, -1}));
  bitmap->Canvas()->Pen()->SetWidth(1);
  DrawColorLine(bitmap->Canvas(), 10, 30, 40, 30, clRed);
  EXPECT_EQ(At(bitmap.get(), 20, 30), (TPixel{0, 0, 255, -1}));
}

namespace {

// Pixels from a fixed-seed generator, with runs of 255 and of the key colour mixed in so
// that the full-white and key cases land inside the wide rows.
TOwned<TBitmap> Noise(TPixelFormat Format, int W, int H, uint32_t Seed) {
  TOwned<TBitmap> bitmap = Filled(Format, W, H, {0, 0, 0, 0});
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      Seed = Seed * 1103515245u + 12345u;
      const int kind = int(Seed >> 28);
      TPixel p{int(Seed >> 4) & 255, int(Seed >> 12) & 255, int(Seed >> 20) & 255, int(Seed >> 7) & 255};
      if (kind < 3) p = {255, 255, 255, p.A};
      else if (kind < 5) p = {255, 0, 255, 0};
      Set(bitmap.get(), x, y, p);
    }
  return bitmap;
}

int Blended(int Source, int Dest, int Alpha) {
  return Source == 255 && Dest == 255 ? 255 : (Alpha * Source + (255 - Alpha) * Dest) >> 8;
}

}  // namespace

// The row loops against the per-pixel rules, on rows longer than any vector and with tails
// of every length, clipped on all sides.
TEST(BitmapBlending, WideRowsFollowThePerPixelRulesExactly) {
  for (TPixelFormat format : {pf24bit, pf32bit})
    for (int width : {1, 7, 37, 70}) {
      SCOPED_TRACE(testing::Message() << "format " << int(format) << " width " << width);
      TOwned<TBitmap> src = Noise(format, width, 3, 7u * uint32_t(width));
      for (int shift : {-2, 0, 3}) {
        TOwned<TBitmap> before = Noise(format, width + 1, 4, 11u * uint32_t(width));
        TOwned<TBitmap> added = Noise(format, width + 1, 4, 11u * uint32_t(width));
        TOwned<TBitmap> subtracted = Noise(format, width + 1, 4, 11u * uint32_t(width));
        AddBitmap(added.get(), src.get(), shift, shift / 2);
        SubtractBitmap(subtracted.get(), src.get(), shift, shift / 2);
        for (int y = 0; y < 4; ++y)
          for (int x = 0; x <= width; ++x) {
            const int sx = x - shift, sy = y - shift / 2;
            const bool inside = sx >= 0 && sx < width && sy >= 0 && sy < 3;
            TPixel d = At(before.get(), x, y), plus = d, minus = d;
            if (inside) {
              const TPixel s = At(src.get(), sx, sy);
              plus = {std::min(d.B + s.B, 255), std::min(d.G + s.G, 255), std::min(d.R + s.R, 255), d.A < 0 ? -1 : 0};
              minus = {std::max(d.B - s.B, 0), std::max(d.G - s.G, 0), std::max(d.R - s.R, 0), d.A < 0 ? -1 : 0};
            }
            ASSERT_EQ(At(added.get(), x, y), plus) << x << "," << y;
            ASSERT_EQ(At(subtracted.get(), x, y), minus) << x << "," << y;
          }
      }
      if (format != pf32bit) continue;
      for (int alpha : {255, 190, 1}) {
        TOwned<TBitmap> before = Noise(pf32bit, width + 1, 4, 5u * uint32_t(width));
        TOwned<TBitmap> drawn = Noise(pf32bit, width + 1, 4, 5u * uint32_t(width));
        DrawBitmapAt(drawn.get(), src.get(), 1, 1, uint8_t(alpha), clFuchsia);
        for (int y = 0; y < 4; ++y)
          for (int x = 0; x <= width; ++x) {
            TPixel expected = At(before.get(), x, y);
            if (x >= 1 && y >= 1) {
              const TPixel s = At(src.get(), x - 1, y - 1), d = expected;
              if (s != TPixel{255, 0, 255, 0})
                expected = alpha == 255 ? s
                                        : TPixel{Blended(s.B, d.B, alpha), Blended(s.G, d.G, alpha), Blended(s.R, d.R, alpha), d.A};
            }
            ASSERT_EQ(At(drawn.get(), x, y), expected) << "alpha " << alpha << " at " << x << "," << y;
          }
      }
    }
}
