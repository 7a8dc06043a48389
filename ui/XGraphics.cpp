#include "XGraphics.h"

#include "Rtl.Math.h"
#include "Rtl.Metafiles.h"
#include "XMedia.Colors.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace XGraphics {

using namespace XMedia::Types;
using Rtl::pf24bit;
using Rtl::pf32bit;

namespace {

TBitmap* WorkBitmap = nullptr;

constexpr uint32_t KeyPixelValue = 0x00FF00FF;  // magenta, alpha 0

// The opacity blend of one channel: exact only where both values are 255.
uint8_t Blend(int Source, int Dest, int Alpha) {
  if (Source == 255 && Dest == 255) return 255;
  return uint8_t((Alpha * Source + (255 - Alpha) * Dest) >> 8);
}

void BlendTriple(uint8_t* Dest, const uint8_t* Source, int Alpha) {
  for (int c = 0; c < 3; ++c) Dest[c] = Blend(Source[c], Dest[c], Alpha);
}

// Inlined in the pixel loops (the exported forms may be interposed in a shared build).
inline uint8_t AddClamped(uint8_t A, uint8_t B) { return uint8_t(std::min(A + B, 255)); }
inline uint8_t SubFloored(uint8_t A, uint8_t B) { return A > B ? uint8_t(A - B) : 0; }

// Target pixels whose Pixels entry is not Key take the Bits of Values, keeping the rest.
void CopyUnkeyed(uint32_t* __restrict Target, const uint32_t* Pixels, const uint32_t* Values, size_t Count, uint32_t Key,
                 uint32_t Bits) {
  for (size_t i = 0; i < Count; ++i)
    Target[i] = Pixels[i] == Key ? Target[i] : (Values[i] & Bits) | (Target[i] & ~Bits);
}

// Blend over Count bytes: Out = Blend(Source, Dest, Alpha), in 16-bit arithmetic.
void BlendBytes(uint8_t* __restrict Out, const uint8_t* Source, const uint8_t* Dest, size_t Count, uint16_t Alpha) {
  const uint16_t rest = uint16_t(255 - Alpha);
  for (size_t i = 0; i < Count; ++i) {
    const uint16_t s = Source[i], d = Dest[i];
    Out[i] = (s & d) == 255 ? 255 : uint8_t(uint16_t(Alpha * s + rest * d) >> 8);
  }
}

TRect BitmapRect(const TBitmap* Bitmap) { return {0, 0, Bitmap->Width(), Bitmap->Height()}; }

bool Is32(const TBitmap* Bitmap) { return Bitmap->PixelFormat() == pf32bit; }

// Src in Dst's pixel format: Src itself, or a converted copy held by Holder.
TBitmap* InFormatOf(TBitmap* Dst, TBitmap* Src, Rtl::TOwned<TBitmap>& Holder) {
  if (Src->PixelFormat() == Dst->PixelFormat()) return Src;
  Holder = Rtl::MakeOwned<TBitmap>();
  Holder->Assign(Src);
  Holder->SetPixelFormat(Dst->PixelFormat());
  return Holder.get();
}

// The clipped copy of SrcRect to (X, Y); Row is called with each destination row's first
// pixel, the matching source pixel and the pixel count.
template <class RowAction>
void ForEachCopiedRow(TBitmap* Dst, TBitmap* Src, int X, int Y, uint8_t Alpha, TRect SrcRect, int BytesPerPixel, RowAction Row) {
  if (Alpha == 0) return;
  int endX = 0, endY = 0;
  if (!ClipBlitRect(Dst->Width(), Dst->Height(), Src->Width(), SrcRect, endY, endX, Y, X, Src->Height())) return;
  for (int y = Y; y < endY; ++y) {
    uint8_t* d = Dst->ScanLine(y) + X * BytesPerPixel;
    const uint8_t* s = Src->ScanLine(SrcRect.Top + y - Y) + SrcRect.Left * BytesPerPixel;
    Row(d, s, endX - X);
  }
}

template <class Pixel>
void ForEachPixelIn(TBitmap* Bitmap, const TRect& Rect, int BytesPerPixel, Pixel Action) {
  TRect area;
  if (!IntersectRects(area, Rect, BitmapRect(Bitmap))) return;
  for (int y = area.Top; y < area.Bottom; ++y) {
    uint8_t* p = Bitmap->ScanLine(y) + area.Left * BytesPerPixel;
    for (int x = area.Left; x < area.Right; ++x, p += BytesPerPixel) Action(p);
  }
}

void ClearAlpha(uint32_t* Pixels, size_t Count) {
  for (size_t i = 0; i < Count; ++i) Pixels[i] &= 0x00FFFFFFu;
}

// Op applied to the colour bytes of Src over Dst at (X, Y), row by row; 32-bit results get
// alpha 0. Src takes Dst's pixel format first.
template <class ChannelOp>
void CombineBitmaps(TBitmap* Dst, TBitmap* Src, int X, int Y, ChannelOp Op) {
  Src->SetPixelFormat(Dst->PixelFormat());
  int left = std::max(X, 0), top = std::max(Y, 0);
  int right = std::min(Src->Width() + X, Dst->Width()), bottom = std::min(Src->Height() + Y, Dst->Height());
  if (left >= right) return;
  const int bytes = Is32(Dst) ? 4 : 3;
  const size_t count = size_t(right - left) * size_t(bytes);
  for (int y = top; y < bottom; ++y) {
    uint8_t* d = Dst->ScanLine(y) + size_t(left) * size_t(bytes);
    const uint8_t* s = Src->ScanLine(y - Y) + size_t(left - X) * size_t(bytes);
    for (size_t i = 0; i < count; ++i) d[i] = Op(d[i], s[i]);
    if (bytes == 4) ClearAlpha(reinterpret_cast<uint32_t*>(d), count / 4);
  }
}

uint32_t PixelOf(const TXRGBAColor& C) { return std::bit_cast<uint32_t>(C); }

TXRGBAColor ColorOfPixel(uint32_t V) { return std::bit_cast<TXRGBAColor>(V); }

int RoundedThird(const TXRGBAColor& C) {
  return int(Rtl::Round(float(C.Blue + C.Green + C.Red) * (1.0f / 3)));
}

void FillChannelGradientRect(TBitmap* Bitmap, const TRect& Rect, TXFotoPixel Pixel, float TXFotoPixel::*Channel,
                             TGradientDirection Direction) {
  TXFotoPixel low = Pixel, high = Pixel;
  low.*Channel = 0;
  high.*Channel = 255;
  GradientFillRect(Bitmap, Rect, FotoPixelToColor(low), FotoPixelToColor(high), Direction);
}

// A sweep of one HSL channel from 0 to Last over Rect, the other channels from Pixel.
void FillStripRect(TBitmap* Bitmap, const TRect& Rect, TXFotoPixel Pixel, float TXFotoPixel::*Channel, double Last,
                   TGradientDirection Direction) {
  TRect area;
  if (!IntersectRects(area, Rect, BitmapRect(Bitmap))) return;
  int n = Direction == Rtl::gdHorizontal ? area.Width() : area.Height();
  if (n - 1 == 0) return;
  double step = Last / (n - 1);
  std::vector<TXRGBColor> sweep(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    TXFotoPixel hsl = Pixel;
    hsl.*Channel = float(i * step);
    FotoPixelToRGB(XMedia::Colors::HSLToRGB(hsl), sweep[size_t(i)]);
  }
  int bytes = Is32(Bitmap) ? 4 : 3;
  for (int y = area.Top; y < area.Bottom; ++y) {
    uint8_t* p = Bitmap->ScanLine(y) + area.Left * bytes;
    for (int x = 0; x < area.Width(); ++x, p += bytes) {
      const TXRGBColor& c = sweep[size_t(Direction == Rtl::gdHorizontal ? x : y - area.Top)];
      std::memcpy(p, &c, 3);
    }
  }
}

}  // namespace

// ---- Colour values -----------------------------------------------------------------------

TColor MakeColorClamped(int R, int G, int B) {
  return std::clamp(R, 0, 255) | (std::clamp(G, 0, 255) << 8) | (std::clamp(B, 0, 255) << 16);
}

void ColorToRGBTriple(TColor Color, TXRGBColor& Triple) { Triple = XMedia::Colors::ColorToRGBColor(Color); }

uint32_t SwapRedBlue(uint32_t Value) { return ((Value & 0xFF) << 16) | (Value & 0xFF00) | ((Value >> 16) & 0xFF); }

uint32_t ColorToPixelValue(TColor Color) { return SwapRedBlue(uint32_t(Rtl::ColorToRGB(Color))); }

void MixRGB(uint8_t Weight, TXRGBColor& Out, const TXRGBColor& A, const TXRGBColor& B) {
  Out = {Blend(B.Blue, A.Blue, Weight), Blend(B.Green, A.Green, Weight), Blend(B.Red, A.Red, Weight)};
}

TColor MixColors(TColor A, TColor B, uint8_t Weight) {
  TXRGBColor a, b, mixed;
  ColorToRGBTriple(A, a);
  ColorToRGBTriple(B, b);
  MixRGB(Weight, mixed, a, b);
  return XMedia::Colors::RGBColorToColor(mixed);
}

uint8_t AddByteClamped(uint8_t A, uint8_t B) { return AddClamped(A, B); }

uint8_t SubByteFloored(uint8_t A, uint8_t B) { return SubFloored(A, B); }

void AddRGBClamped(TXRGBColor& Out, const TXRGBColor& A, const TXRGBColor& B) {
  Out = {AddByteClamped(A.Blue, B.Blue), AddByteClamped(A.Green, B.Green), AddByteClamped(A.Red, B.Red)};
}

void SubRGBFloored(TXRGBColor& Out, const TXRGBColor& A, const TXRGBColor& B) {
  Out = {SubByteFloored(A.Blue, B.Blue), SubByteFloored(A.Green, B.Green), SubByteFloored(A.Red, B.Red)};
}

uint32_t AddColorsClamped(uint32_t A, uint32_t B) {
  uint32_t result = 0;
  for (int shift = 0; shift < 24; shift += 8)
    result |= uint32_t(AddByteClamped(uint8_t(A >> shift), uint8_t(B >> shift))) << shift;
  return result;
}

uint32_t SubColorsFloored(uint32_t A, uint32_t B) {
  uint32_t result = 0;
  for (int shift = 0; shift < 24; shift += 8)
    result |= uint32_t(SubByteFloored(uint8_t(A >> shift), uint8_t(B >> shift))) << shift;
  return result;
}

void ColorToFotoPixel(TColor Color, TXFotoPixel& Pixel) {
  TXRGBColor c;
  ColorToRGBTriple(Color, c);
  Pixel = {float(c.Blue), float(c.Green), float(c.Red)};
}

TColor FotoPixelToColor(const TXFotoPixel& Pixel) {
  auto channel = [](float v) { return int(Rtl::Round(std::clamp(v, -1.0f, 256.0f))); };
  return MakeColorClamped(channel(Pixel.C3), channel(Pixel.C2), channel(Pixel.C1));
}

void FotoPixelToRGB(const TXFotoPixel& Pixel, TXRGBColor& Triple) {
  auto byte = [](float v) { return uint8_t(int64_t(Rtl::Round(v))); };
  Triple = {byte(Pixel.C1), byte(Pixel.C2), byte(Pixel.C3)};
}

// ---- Geometry ----------------------------------------------------------------------------

void MapRect(const TRect& ToFrame, const TRect& FromFrame, const TRect& R, TRect& Result) {
  if (ToFrame == FromFrame) {
    Result = R;
    return;
  }
  Result = EmptyRect();
  int fromW = std::max(FromFrame.Width(), 0), fromH = std::max(FromFrame.Height(), 0);
  if (fromW == 0) return;
  double sx = double(std::max(ToFrame.Width(), 0)) / fromW;
  int left = int(Rtl::Round(sx * (R.Left - FromFrame.Left))) + ToFrame.Left;
  int w = int(Rtl::Round(sx * R.Width()));
  if (fromH == 0) return;
  double sy = double(std::max(ToFrame.Height(), 0)) / fromH;
  int top = int(Rtl::Round((R.Top - FromFrame.Top) * sy)) + ToFrame.Top;
  int h = int(Rtl::Round(sy * R.Height()));
  Result = {left, top, left + w, top + h};
}

void MapClipRect(const TRect& ToFrame, const TRect& FromFrame, const TRect& R, TRect& DstRect, TRect& SrcRect) {
  DstRect = EmptyRect();
  if (FromFrame.Right < R.Left || FromFrame.Bottom < R.Top) return;
  TRect clipped = R;
  clipped.Right = std::min(clipped.Right, FromFrame.Right);
  clipped.Bottom = std::min(clipped.Bottom, FromFrame.Bottom);
  SrcRect = clipped;
  TRect mapped;
  MapRect(ToFrame, FromFrame, clipped, mapped);
  if (RectIsEmpty(mapped) || ToFrame.Width() <= 0 || ToFrame.Height() <= 0) return;
  DstRect = mapped;
  if (DstRect.Left < 0) {
    DstRect.Left = 0;
    SrcRect.Left = FromFrame.Left - int(Rtl::Round(double(ToFrame.Left) * FromFrame.Width() / ToFrame.Width()));
  }
  if (DstRect.Top < 0) {
    DstRect.Top = 0;
    SrcRect.Top = FromFrame.Top - int(Rtl::Round(double(ToFrame.Top) * FromFrame.Height() / ToFrame.Height()));
  }
}

bool ClipBlitRect(int DstW, int DstH, int SrcW, TRect& SrcRect, int& EndY, int& EndX, int& Y, int& X, int SrcH) {
  if (DstW < 1 || DstH < 1 || SrcW < 1 || SrcH < 1) return false;
  if (SrcRect.Left < 0) {
    X -= SrcRect.Left;
    SrcRect.Left = 0;
  }
  if (SrcRect.Top < 0) {
    Y -= SrcRect.Top;
    SrcRect.Top = 0;
  }
  if (X < 0) {
    SrcRect.Left -= X;
    X = 0;
  }
  if (Y < 0) {
    SrcRect.Top -= Y;
    Y = 0;
  }
  SrcRect.Right = std::min(SrcRect.Right, SrcW);
  SrcRect.Bottom = std::min(SrcRect.Bottom, SrcH);
  if (SrcRect.Left >= SrcW || SrcRect.Top >= SrcH || RectIsEmpty(SrcRect)) return false;
  EndX = std::min(X + SrcRect.Width(), DstW);
  EndY = std::min(Y + SrcRect.Height(), DstH);
  return X < EndX && Y < EndY;
}

// ---- Drawing on a canvas -----------------------------------------------------------------

void DrawCrossedBox(TCanvas* Canvas, const TRect& Rect) {
  Canvas->Brush()->SetStyle(Rtl::bsSolid);
  Canvas->Brush()->SetColor(Rtl::clWhite);
  Canvas->Pen()->SetStyle(Rtl::psSolid);
  Canvas->Pen()->SetColor(Rtl::clBlack);
  Canvas->Pen()->SetWidth(10);
  Canvas->Rectangle(Rect);
  Canvas->MoveTo(Rect.Left, Rect.Top);
  Canvas->LineTo(Rect.Right, Rect.Bottom);
  Canvas->MoveTo(Rect.Left, Rect.Bottom);
  Canvas->LineTo(Rect.Right, Rect.Top);
}

void DrawColorLine(TCanvas* Canvas, int X1, int Y1, int X2, int Y2, TColor Color) {
  Canvas->Pen()->SetColor(Color);
  Canvas->MoveTo(X1, Y1);
  Canvas->LineTo(X2, Y2);
}

// ---- Bitmap blending ---------------------------------------------------------------------

void DrawBitmapRect(TBitmap* Dst, TBitmap* Src, int X, int Y, uint8_t Alpha, const TRect& SrcRect) {
  if (Is32(Dst)) DrawBitmapRect32(Dst, Src, X, Y, Alpha, SrcRect);
  else DrawBitmapRect24(Dst, Src, X, Y, Alpha, SrcRect);
}

namespace {

void DrawBitmapRectOf(TBitmap* Dst, TBitmap* Src, int X, int Y, uint8_t Alpha, const TRect& SrcRect, int Bytes) {
  Rtl::TOwned<TBitmap> holder;
  TBitmap* source = InFormatOf(Dst, Src, holder);
  ForEachCopiedRow(Dst, source, X, Y, Alpha, SrcRect, Bytes, [&](uint8_t* d, const uint8_t* s, int count) {
    if (Alpha == 255) {
      std::memcpy(d, s, size_t(count) * size_t(Bytes));
      return;
    }
    for (int i = 0; i < count; ++i, d += Bytes, s += Bytes) BlendTriple(d, s, Alpha);
  });
}

}  // namespace

void DrawBitmapRect24(TBitmap* Dst, TBitmap* Src, int X, int Y, uint8_t Alpha, const TRect& SrcRect) {
  DrawBitmapRectOf(Dst, Src, X, Y, Alpha, SrcRect, 3);
}

void DrawBitmapRect32(TBitmap* Dst, TBitmap* Src, int X, int Y, uint8_t Alpha, const TRect& SrcRect) {
  DrawBitmapRectOf(Dst, Src, X, Y, Alpha, SrcRect, 4);
}

void DrawBitmapKeyedRect(TBitmap* Dst, TBitmap* Src, int X, int Y, uint8_t Alpha, const TRect& SrcRect, TColor KeyColor) {
  if (Is32(Dst)) DrawBitmapKeyed32(Dst, Src, X, Y, Alpha, SrcRect, KeyColor);
  else DrawBitmapKeyed24(Dst, Src, X, Y, Alpha, SrcRect, KeyColor);
}

void DrawBitmapKeyed24(TBitmap* Dst, TBitmap* Src, int X, int Y, uint8_t Alpha, const TRect& SrcRect, TColor KeyColor) {
  TXRGBColor key;
  ColorToRGBTriple(KeyColor, key);
  Rtl::TOwned<TBitmap> holder;
  TBitmap* source = InFormatOf(Dst, Src, holder);
  ForEachCopiedRow(Dst, source, X, Y, Alpha, SrcRect, 3, [&](uint8_t* d, const uint8_t* s, int count) {
    for (int i = 0; i < count; ++i, d += 3, s += 3) {
      if (std::memcmp(s, &key, 3) == 0) continue;
      if (Alpha == 255) std::memcpy(d, s, 3);
      else BlendTriple(d, s, Alpha);
    }
  });
}

void DrawBitmapKeyed32(TBitmap* Dst, TBitmap* Src, int X, int Y, uint8_t Alpha, const TRect& SrcRect, TColor KeyColor) {
  uint32_t key = ColorToPixelValue(KeyColor);
  Rtl::TOwned<TBitmap> holder;
  TBitmap* source = InFormatOf(Dst, Src, holder);
  std::vector<uint32_t> blended;
  ForEachCopiedRow(Dst, source, X, Y, Alpha, SrcRect, 4, [&](uint8_t* d, const uint8_t* s, int count) {
    auto* target = reinterpret_cast<uint32_t*>(d);
    const auto* pixels = reinterpret_cast<const uint32_t*>(s);
    if (Alpha == 255) return CopyUnkeyed(target, pixels, pixels, size_t(count), key, 0xFFFFFFFFu);
    // The channels are blended bytewise first, then the non-key pixels take them.
    blended.resize(size_t(count));
    BlendBytes(reinterpret_cast<uint8_t*>(blended.data()), s, d, size_t(count) * 4, Alpha);
    CopyUnkeyed(target, pixels, blended.data(), size_t(count), key, 0x00FFFFFFu);
  });
}

void DrawBitmapAt(TBitmap* Dst, TBitmap* Src, int X, int Y, uint8_t Alpha, TColor KeyColor) {
  DrawBitmapKeyedRect(Dst, Src, X, Y, Alpha, BitmapRect(Src), KeyColor);
}

void DrawBitmapAt2(TBitmap* Dst, TBitmap* Src, int X, int Y, uint8_t Alpha, TColor KeyColor) {
  DrawBitmapAt(Dst, Src, X, Y, Alpha, KeyColor);
}

void FillRectColor(TBitmap* Bitmap, TColor Color, const TRect& Rect, uint8_t Alpha) {
  if (Is32(Bitmap)) FillRectBlend32(Bitmap, Color, Rect, Alpha);
  else FillRectBlend24(Bitmap, Color, Rect, Alpha);
}

namespace {

void FillRectBlend(TBitmap* Bitmap, TColor Color, const TRect& Rect, uint8_t Alpha, int Bytes) {
  if (Alpha == 0) return;
  TXRGBColor c;
  ColorToRGBTriple(Color, c);
  const uint8_t* source = &c.Blue;
  ForEachPixelIn(Bitmap, Rect, Bytes, [&](uint8_t* p) { BlendTriple(p, source, Alpha); });
}

}  // namespace

void FillRectBlend24(TBitmap* Bitmap, TColor Color, const TRect& Rect, uint8_t Alpha) {
  FillRectBlend(Bitmap, Color, Rect, Alpha, 3);
}

void FillRectBlend32(TBitmap* Bitmap, TColor Color, const TRect& Rect, uint8_t Alpha) {
  FillRectBlend(Bitmap, Color, Rect, Alpha, 4);
}

void FillBitmapColor(TBitmap* Bitmap, TColor Color, uint8_t Alpha) { FillRectColor(Bitmap, Color, BitmapRect(Bitmap), Alpha); }

void GradientFillRect(TBitmap* Bitmap, const TRect& Rect, TColor Color1, TColor Color2, TGradientDirection Direction) {
  TRect area;
  if (!IntersectRects(area, Rect, BitmapRect(Bitmap))) return;
  TCanvas* canvas = Bitmap->Canvas();
  if (Color1 == Color2) {
    canvas->Brush()->SetStyle(Rtl::bsSolid);
    canvas->Brush()->SetColor(Color1);
    canvas->FillRect(area);
    return;
  }
  canvas->GradientFill(area, Color1, Color2, Direction);
}

void GradientFillBitmap(TBitmap* Bitmap, TColor Color1, TColor Color2, TGradientDirection Direction) {
  GradientFillRect(Bitmap, BitmapRect(Bitmap), Color1, Color2, Direction);
}

void AddBitmap(TBitmap* Dst, TBitmap* Src, int X, int Y) {
  CombineBitmaps(Dst, Src, X, Y, [](uint8_t A, uint8_t B) { return AddClamped(A, B); });
}

void SubtractBitmap(TBitmap* Dst, TBitmap* Src, int X, int Y) {
  CombineBitmaps(Dst, Src, X, Y, [](uint8_t A, uint8_t B) { return SubFloored(A, B); });
}

void DarkenToGray(TBitmap* Bitmap, uint8_t Amount) {
  int bytes = Bitmap->PixelFormat() == pf24bit ? 3 : 4;
  ForEachPixelIn(Bitmap, BitmapRect(Bitmap), bytes, [&](uint8_t* p) { p[0] = p[1] = p[2] = SubByteFloored(p[2], Amount); });
}

// ---- Mask drawing ------------------------------------------------------------------------

uint8_t MaskCoverage(const TXRGBAColor& Mask) {
  if (Mask.Red == Mask.Green && Mask.Green == Mask.Blue) return uint8_t(255 - Mask.Red);
  return uint8_t(255 - RoundedThird(Mask));
}

TXRGBAColor BlendMaskPixel(const TXRGBAColor& Mask, const TXRGBAColor& Pixel, const TXRGBAColor& Color) {
  int coverage = 255 - RoundedThird(Mask);
  int alpha = Pixel.Alpha == 0 ? 255 : Pixel.Alpha;
  int weight;
  if (alpha == 255) {
    weight = coverage;
  } else if (alpha == coverage) {
    weight = 127;
  } else if (alpha > coverage) {
    weight = int(Rtl::Round(double(coverage) * 127 / alpha));
  } else {
    weight = 255 - int(Rtl::Round(double(alpha) * 127 / coverage));
    alpha = coverage;
  }
  TXRGBAColor result;
  result.Blue = Blend(Color.Blue, Pixel.Blue, weight);
  result.Green = Blend(Color.Green, Pixel.Green, weight);
  result.Red = Blend(Color.Red, Pixel.Red, weight);
  result.Alpha = uint8_t(alpha);
  return result;
}

void DrawMaskRow(TXRGBAColor* Dst, const TXRGBAColor* Mask, int Count, uint32_t Color) {
  for (int i = 0; i < Count; ++i) {
    uint32_t m = PixelOf(Mask[i]);
    if (m == 0x00FFFFFF) continue;
    if (m == 0) {
      Dst[i] = ColorOfPixel(Color);
    } else if (PixelOf(Dst[i]) == KeyPixelValue) {
      Dst[i] = ColorOfPixel(Color);
      Dst[i].Alpha = MaskCoverage(Mask[i]);
    } else {
      Dst[i] = BlendMaskPixel(Mask[i], Dst[i], ColorOfPixel(Color));
    }
  }
}

void DrawMetafileKeyed(TBitmap* Dst, const TRect& Rect, TColor Color, TMetafile* Metafile) {
  if (!Is32(Dst) || RectIsEmpty(Rect)) return;
  WorkBitmap->SetSize(Rect.Width(), Rect.Height());
  TCanvas* canvas = WorkBitmap->Canvas();
  canvas->Brush()->SetStyle(Rtl::bsSolid);
  canvas->Brush()->SetColor(Rtl::clWhite);
  canvas->FillRect(BitmapRect(WorkBitmap));
  canvas->StretchDraw(BitmapRect(WorkBitmap), Metafile);
  uint32_t color = ColorToPixelValue(Color);
  TRect source = BitmapRect(WorkBitmap);
  ForEachCopiedRow(Dst, WorkBitmap, Rect.Left, Rect.Top, 255, source, 4, [&](uint8_t* d, const uint8_t* s, int count) {
    DrawMaskRow(reinterpret_cast<TXRGBAColor*>(d), reinterpret_cast<const TXRGBAColor*>(s), count, color);
  });
  WorkBitmap->SetWidth(0);
}

// ---- Colour-picker strips ----------------------------------------------------------------

void FillChannelGradientRect0(TBitmap* Bitmap, const TRect& Rect, const TXFotoPixel& Pixel, TGradientDirection Direction) {
  FillChannelGradientRect(Bitmap, Rect, Pixel, &TXFotoPixel::C3, Direction);
}

void FillChannelGradientRect1(TBitmap* Bitmap, const TRect& Rect, const TXFotoPixel& Pixel, TGradientDirection Direction) {
  FillChannelGradientRect(Bitmap, Rect, Pixel, &TXFotoPixel::C2, Direction);
}

void FillChannelGradientRect2(TBitmap* Bitmap, const TRect& Rect, const TXFotoPixel& Pixel, TGradientDirection Direction) {
  FillChannelGradientRect(Bitmap, Rect, Pixel, &TXFotoPixel::C1, Direction);
}

void FillChannelGradient0(TBitmap* Bitmap, const TXFotoPixel& Pixel, TGradientDirection Direction) {
  FillChannelGradientRect0(Bitmap, BitmapRect(Bitmap), Pixel, Direction);
}

void FillChannelGradient1(TBitmap* Bitmap, const TXFotoPixel& Pixel, TGradientDirection Direction) {
  FillChannelGradientRect1(Bitmap, BitmapRect(Bitmap), Pixel, Direction);
}

void FillChannelGradient2(TBitmap* Bitmap, const TXFotoPixel& Pixel, TGradientDirection Direction) {
  FillChannelGradientRect2(Bitmap, BitmapRect(Bitmap), Pixel, Direction);
}

void FillHueStripRect(TBitmap* Bitmap, const TRect& Rect, const TXFotoPixel& Pixel, TGradientDirection Direction) {
  FillStripRect(Bitmap, Rect, Pixel, &TXFotoPixel::C1, 360, Direction);
}

void FillLightnessStripRect(TBitmap* Bitmap, const TRect& Rect, const TXFotoPixel& Pixel, TGradientDirection Direction) {
  FillStripRect(Bitmap, Rect, Pixel, &TXFotoPixel::C3, 1, Direction);
}

void FillSaturationStripRect(TBitmap* Bitmap, const TRect& Rect, const TXFotoPixel& Pixel, TGradientDirection Direction) {
  FillStripRect(Bitmap, Rect, Pixel, &TXFotoPixel::C2, 1, Direction);
}

void FillColorPlane0(TBitmap* Bitmap, const TXFotoPixel& Pixel, TGradientDirection Direction) {
  FillHueStripRect(Bitmap, BitmapRect(Bitmap), Pixel, Direction);
}

void FillColorPlane1(TBitmap* Bitmap, const TXFotoPixel& Pixel, TGradientDirection Direction) {
  FillLightnessStripRect(Bitmap, BitmapRect(Bitmap), Pixel, Direction);
}

void FillColorPlane2(TBitmap* Bitmap, const TXFotoPixel& Pixel, TGradientDirection Direction) {
  FillSaturationStripRect(Bitmap, BitmapRect(Bitmap), Pixel, Direction);
}

void PaintSpectrumBitmap(TBitmap* Bitmap, int Width, int Height) {
  Bitmap->SetPixelFormat(pf24bit);
  Bitmap->SetSize(Width, Height);
  for (int i = 0; i < Height; ++i)
    FillHueStripRect(Bitmap, {0, i, Width, i + 1}, {0, 1, float(Height - i) / float(Height)}, Rtl::gdHorizontal);
}

void InitializeGraphics() {
  WorkBitmap = Rtl::New<TBitmap>();
  WorkBitmap->SetPixelFormat(pf32bit);
}

void FinalizeGraphics() { Rtl::FreeAndNil(WorkBitmap); }

}  // namespace XGraphics
