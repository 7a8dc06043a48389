#include "XMedia.VCL.Graphics.h"

#include "Rtl.Icons.h"
#include "Rtl.Jpeg.h"
#include "Rtl.Math.h"
#include "Rtl.Png.h"
#include "Rtl.Screen.h"
#include "Rtl.Streams.h"
#include "XMedia.Graphics.Containers.h"
#include "XMedia.Graphics.Converters.h"
#include "XMedia.Graphics.Filters.h"

#include <array>
#include <cstring>

namespace XMedia::VCL::Graphics {

using Rtl::Bounds;
using Rtl::TOwned;
using Rtl::TPicture;
using Rtl::TPoint;
using XMedia::Graphics::Containers::TXThnImageItem;
using XMedia::Graphics::Converters::CanDecode;
using XMedia::Graphics::Filters::xFilters;

namespace {

int32_t NonNegative(int32_t Value) { return std::max(Value, 0); }

// W x H centred in R, the offsets rounded toward zero.
TRect CenteredIn(const TRect& R, int32_t W, int32_t H) {
  return Bounds(R.Left + (NonNegative(R.Width()) - W) / 2, R.Top + (NonNegative(R.Height()) - H) / 2, W, H);
}

bool IsBlank(const TGraphic* Graphic) { return !Graphic || Graphic->Empty(); }

bool IsEmptyRect(const TRect& R) { return R.Width() <= 0 || R.Height() <= 0; }

// Runs Draw with the canvas font at Quality, restoring the former quality afterwards.
template <class Draw>
void WithFontQuality(TCanvas* Canvas, TFontQuality Quality, Draw&& Run) {
  Rtl::TFont* font = Canvas->Font();
  const TFontQuality saved = font->Quality();
  if (saved == Quality) return Run();
  font->SetQuality(Quality);
  try {
    Run();
  } catch (...) {
    font->SetQuality(saved);
    throw;
  }
  font->SetQuality(saved);
}

// The image object decoded into a new picture (empty when decoding fails).
TOwned<TPicture> DecodedPicture(TXImageObject* Image) {
  TOwned<TPicture> picture = Rtl::MakeOwned<TPicture>();
  XMedia::Graphics::Converters::ConvertToPicture(Image, picture.get());
  return picture;
}

TXImageObject* ThumbnailOf(TXImageItem* Item) {
  auto* thn = dynamic_cast<TXThnImageItem*>(Item);
  return thn && !thn->Thn()->IsEmpty() ? thn->Thn() : Item->Data();
}

// A strip bitmap of the canvas's brush, for tiling.
TOwned<TBitmap> BrushStrip(TCanvas* Canvas, int32_t W, int32_t H) {
  TOwned<TBitmap> strip = Rtl::MakeOwned<TBitmap>();
  strip->SetPixelFormat(Rtl::pf24bit);
  strip->SetSize(W, H);
  strip->Canvas()->Brush()->Assign(Canvas->Brush());
  strip->Canvas()->FillRect(Rtl::Rect(0, 0, W, H));
  return strip;
}

// Copies the strip's first TileH rows down the rest of the strip.
void RepeatFirstRow(TBitmap* Strip, int32_t TileH) {
  const int32_t w = Strip->Width();
  for (int32_t y = TileH; y < Strip->Height(); y += TileH)
    Strip->Canvas()->CopyRect(Rtl::Rect(0, y, w, y + TileH), Strip->Canvas(), Rtl::Rect(0, 0, w, TileH));
}

void FillMitre(TBitmap* Strip, TColor Color, const std::vector<TPoint>& Points) {
  TCanvas* canvas = Strip->Canvas();
  canvas->Brush()->SetStyle(Rtl::bsSolid);
  canvas->Brush()->SetColor(Color);
  canvas->Pen()->SetStyle(Rtl::psSolid);
  canvas->Pen()->SetWidth(1);
  canvas->Pen()->SetColor(Color);
  canvas->Polygon(Points);
}

uint8_t ScaledOpacity(uint8_t Opacity, uint8_t Alpha) { return uint8_t(Rtl::Round(Opacity / 256.0 * (Alpha + 1))); }

}  // namespace

// ---- Text ----------------------------------------------------------------------------

uint32_t TextFormatFlags(int Layout, TAlignment Alignment, bool RightToLeft, TXEllipsis Ellipsis, bool CalcRect) {
  using namespace Rtl;
  static constexpr std::array<uint32_t, 4> layouts = {DT_SINGLELINE | DT_TOP, DT_SINGLELINE | DT_VCENTER,
                                                      DT_SINGLELINE | DT_BOTTOM, 0};
  static constexpr std::array<uint32_t, 4> ellipses = {0, DT_PATH_ELLIPSIS, DT_END_ELLIPSIS, DT_WORD_ELLIPSIS};
  static constexpr std::array<uint32_t, 3> leftToRight = {DT_LEFT, DT_RIGHT, DT_CENTER};
  static constexpr std::array<uint32_t, 3> rightToLeft = {DT_RIGHT | DT_RTLREADING, DT_LEFT | DT_RTLREADING,
                                                          DT_CENTER | DT_RTLREADING};
  uint32_t flags = DT_NOPREFIX | DT_EXTERNALLEADING | DT_EXPANDTABS;
  if (Layout >= 0 && Layout < int(layouts.size())) flags |= layouts[size_t(Layout)];
  flags |= ellipses[size_t(Ellipsis)];
  flags |= (RightToLeft ? rightToLeft : leftToRight)[size_t(Alignment)];
  if (CalcRect) flags |= DT_CALCRECT;
  return flags;
}

void TextOutQuality(TCanvas* Canvas, int32_t X, int32_t Y, const QString& Text, TFontQuality Quality) {
  Canvas->Brush()->SetStyle(Rtl::bsClear);
  WithFontQuality(Canvas, Quality, [&] { Canvas->TextOut(X, Y, Text); });
}

void DrawTextQuality(TCanvas* Canvas, const TRect& Rect, const QString& Text, int Layout, TAlignment Alignment,
                     bool RightToLeft, TXEllipsis Ellipsis, TFontQuality Quality, bool CalcRect, TRect& OutRect) {
  Canvas->Brush()->SetStyle(Rtl::bsClear);
  OutRect = Rect;
  const uint32_t flags = TextFormatFlags(Layout, Alignment, RightToLeft, Ellipsis, CalcRect);
  if (CalcRect) {
    Canvas->DrawText(Text, OutRect, flags);
    return;
  }
  WithFontQuality(Canvas, Quality, [&] { Canvas->DrawText(Text, OutRect, flags); });
}

// ---- Icons ---------------------------------------------------------------------------

void LoadIconFromStream(Rtl::TStream* Stream, const TXSize& Size, QImage& Icon, TXSize& ActualSize) {
  TOwned<Rtl::TBytesStream> copy = Rtl::MakeOwned<Rtl::TBytesStream>();
  copy->CopyFrom(Stream, 0);
  const QByteArray bytes = copy->Bytes();
  const Rtl::TIconDirectory directory = Rtl::ReadIconDirectory(bytes);
  const bool systemSize = Size.CX == 0 && Size.CY == 0;
  const int wantedW = systemSize ? Rtl::SystemMetric(Rtl::TSystemMetric::IconX) : Size.CX;
  const int wantedH = systemSize ? Rtl::SystemMetric(Rtl::TSystemMetric::IconY) : Size.CY;
  const int64_t screenColors = Rtl::ScreenColorCount(Rtl::ScreenBitsPerPixel());
  const Rtl::TIconDirEntry& entry =
      directory.Entries[size_t(Rtl::ChooseIconEntry(directory, wantedW, wantedH, screenColors))];
  ActualSize = {entry.PixelWidth(), entry.PixelHeight()};
  QImage image = Rtl::DecodeIconImage(bytes, entry);
  const QSize actual(ActualSize.CX, ActualSize.CY);
  Icon = image.size() == actual ? image : image.scaled(actual, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

void DrawIconStream(TCanvas* Canvas, const TRect& Rect, Rtl::TStream* Stream) {
  QImage icon;
  TXSize actual;
  LoadIconFromStream(Stream, {Rect.Width(), Rect.Height()}, icon, actual);
  Rtl::DrawImageOnCanvas(Canvas, Rect, icon);
}

// ---- Bitmaps -------------------------------------------------------------------------

void FillBitmap(TBitmap* Bitmap, TColor Color) {
  TCanvas* canvas = Bitmap->Canvas();
  canvas->Brush()->SetStyle(Rtl::bsSolid);
  canvas->Brush()->SetColor(Color);
  canvas->FillRect(Rtl::Rect(0, 0, Bitmap->Width(), Bitmap->Height()));
}

void CopyBitmap(TBitmap* Dst, TBitmap* Src) {
  if (Dst == Src) return;
  Dst->SetPixelFormat(Src->PixelFormat());
  Dst->SetSize(Src->Width(), Src->Height());
  const size_t rowBytes = size_t(Src->Image().bytesPerLine());
  for (int32_t y = 0; y < Src->Height(); ++y) std::memcpy(Dst->ScanLine(y), Src->ScanLine(y), rowBytes);
}

void CopyBitmapWrapped(TBitmap* Dst, TBitmap* Src, int32_t DX, int32_t DY) {
  const int32_t w = Dst->Width(), h = Dst->Height();
  const TRect moved = Types::RectOffset(Rtl::Rect(0, 0, Src->Width(), Src->Height()), DX, DY);
  struct TPiece {
    TRect Region;
    int32_t ShiftX, ShiftY;
  };
  const TPiece pieces[] = {{Rtl::Rect(-w, -h, 0, 0), w, h},
                           {Rtl::Rect(0, -h, w, 0), 0, h},
                           {Rtl::Rect(-w, 0, 0, h), w, 0},
                           {Rtl::Rect(0, 0, w, h), 0, 0}};
  for (const TPiece& piece : pieces) {
    TRect part;
    if (!Types::IntersectRects(part, moved, piece.Region)) continue;
    Dst->Canvas()->CopyRect(Types::RectOffset(part, piece.ShiftX, piece.ShiftY), Src->Canvas(),
                            Types::RectOffset(part, -DX, -DY));
  }
}

// ---- Image objects -------------------------------------------------------------------

void DrawImageObject(TCanvas* Canvas, int32_t X, int32_t Y, TXImageObject* Image) {
  if (!CanDecode(Image)) return;
  if (Image->IsIcon()) return DrawIconStream(Canvas, Bounds(X, Y, Image->Width(), Image->Height()), Image->DataStream());
  Canvas->Draw(X, Y, DecodedPicture(Image)->Graphic());
}

void DrawImageObjectPart(TCanvas* Canvas, const TRect& DstRect, const TRect& SrcRect, TXImageObject* Image) {
  if (!CanDecode(Image)) return;
  if (Image->IsIcon()) return DrawIconStream(Canvas, DstRect, Image->DataStream());
  TOwned<TBitmap> bitmap = Rtl::MakeOwned<TBitmap>();
  bitmap->SetPixelFormat(Rtl::pf32bit);
  XMedia::Graphics::Converters::ConvertToBitmap(Image, bitmap.get());
  Canvas->CopyRect(DstRect, bitmap->Canvas(), SrcRect);
}

void StretchImageObject(TCanvas* Canvas, const TRect& Rect, TXImageObject* Image, const TXFilterKernel* Kernel) {
  if (!CanDecode(Image)) return;
  if (Image->IsIcon()) return DrawIconStream(Canvas, Rect, Image->DataStream());
  DrawGraphicResampled(Canvas, Rect, DecodedPicture(Image)->Graphic(), Kernel);
}

void DrawImageObjectCentered(TCanvas* Canvas, const TRect& Rect, TXImageObject* Image, const TXFilterKernel* Kernel) {
  if (!CanDecode(Image)) return;
  DrawGraphicCentered(Canvas, Rect, DecodedPicture(Image)->Graphic(), Kernel);
}

void DrawThumbnailCentered(TCanvas* Canvas, const TRect& Rect, TXImageItem* Item, const TXFilterKernel* Kernel) {
  if (Item) DrawImageObjectCentered(Canvas, Rect, ThumbnailOf(Item), Kernel);
}

void StretchThumbnail(TCanvas* Canvas, const TRect& Rect, TXImageItem* Item, const TXFilterKernel* Kernel) {
  if (Item) StretchImageObject(Canvas, Rect, ThumbnailOf(Item), Kernel);
}

void DrawImageObjectFramed(TCanvas* Canvas, const TRect& Rect, TXImageObject* Image, TColor TopLeftColor,
                           TColor BottomRightColor, const TXFilterKernel* Kernel) {
  if (!CanDecode(Image)) return;
  Canvas->FillRect(Rect);
  int32_t w = 0, h = 0;
  Types::ShrinkSizeToFit(w, h, Image->Width(), Image->Height(), NonNegative(Rect.Width()) - 2,
                         NonNegative(Rect.Height()) - 2);
  const TRect inner = CenteredIn(Rect, w, h);
  DrawBevelFrame(Canvas, Types::RectInflate(inner, 1, 1), TopLeftColor, BottomRightColor);
  StretchImageObject(Canvas, inner, Image, Kernel);
}

void DrawImageObjectOpacity(TCanvas* Canvas, const TRect& Rect, uint8_t Alpha, TXImageObject* Image,
                            const TXFilterKernel* Kernel) {
  if (!CanDecode(Image)) return;
  if (Image->IsIcon()) return DrawIconStream(Canvas, Rect, Image->DataStream());
  TOwned<TPicture> picture = DecodedPicture(Image);
  if (auto* png = dynamic_cast<TPngImage*>(picture->Graphic())) SetPngOpacity(png, Alpha);
  DrawGraphicResampled(Canvas, Rect, picture->Graphic(), Kernel);
}

void MakeCenteredBitmap(TBitmap* Bitmap, int32_t W, int32_t H, TGraphic* Graphic, const TXFilterKernel* Kernel) {
  Bitmap->SetSize(W, H);
  DrawGraphicCentered(Bitmap->Canvas(), Rtl::Rect(0, 0, W, H), Graphic, Kernel);
}

// ---- Graphics in a rectangle ---------------------------------------------------------

namespace {

// The smallest DCT scale M/8 of a full-size JPEG whose decoded size still covers W x H.
int EighthsCovering(const Rtl::TJPEGImage* Jpeg, int32_t W, int32_t H) {
  if (Jpeg->ScaleEighths() != 8) return Jpeg->ScaleEighths();
  return Rtl::JPEGEighthsCovering(Jpeg->Width(), Jpeg->Height(), W, H);
}

// The pixels a resample to W x H starts from. A JPEG gives its decoded rows as they are,
// decoded at the smallest DCT scale M/8 that still covers W x H (a copy in Reduced); any
// other graphic is drawn into a 32-bit bitmap held by Drawn.
TBitmap* SourcePixels(TGraphic* Graphic, int32_t W, int32_t H, TOwned<Rtl::TJPEGImage>& Reduced, TOwned<TBitmap>& Drawn) {
  if (auto* jpeg = dynamic_cast<Rtl::TJPEGImage*>(Graphic)) {
    const int eighths = EighthsCovering(jpeg, W, H);
    if (eighths == jpeg->ScaleEighths()) return jpeg->Bitmap();
    Reduced = Rtl::MakeOwned<Rtl::TJPEGImage>();
    Reduced->Assign(jpeg);
    Reduced->SetScaleEighths(eighths);
    return Reduced->Bitmap();
  }
  Drawn = Rtl::MakeOwned<TBitmap>();
  Drawn->SetPixelFormat(Rtl::pf32bit);
  Drawn->SetSize(Graphic->Width(), Graphic->Height());
  Drawn->Canvas()->Draw(0, 0, Graphic);
  return Drawn.get();
}

}  // namespace

void DrawGraphicResampled(TCanvas* Canvas, const TRect& Rect, TGraphic* Graphic, const TXFilterKernel* Kernel) {
  if (IsBlank(Graphic) || IsEmptyRect(Rect)) return;
  const int32_t w = Rect.Width(), h = Rect.Height();
  if (w == Graphic->Width() && h == Graphic->Height()) return Canvas->StretchDraw(Rect, Graphic);
  if (!Kernel) {
    // Nearest pixels, from a JPEG decoded at the smallest scale that covers the rectangle.
    TOwned<Rtl::TJPEGImage> reduced;
    TOwned<TBitmap> drawn;
    auto* jpeg = dynamic_cast<Rtl::TJPEGImage*>(Graphic);
    return Canvas->StretchDraw(Rect, jpeg ? SourcePixels(jpeg, w, h, reduced, drawn) : Graphic);
  }
  if (auto* png = dynamic_cast<TPngImage*>(Graphic); png && png->TransparencyMode() != Rtl::ptmNone) {
    TOwned<TPngImage> resampled = Rtl::MakeOwned<TPngImage>();
    resampled->CreateBlank(Rtl::COLOR_RGBALPHA, 8, 8, 8);
    xFilters::ResamplePng(png, resampled.get(), w, h, Kernel);
    return Canvas->Draw(Rect.Left, Rect.Top, resampled.get());
  }
  TOwned<Rtl::TJPEGImage> reduced;
  TOwned<TBitmap> drawn;
  TOwned<TBitmap> resampled = Rtl::MakeOwned<TBitmap>();
  xFilters::ResampleBitmap(SourcePixels(Graphic, w, h, reduced, drawn), resampled.get(), w, h, Kernel);
  Canvas->Draw(Rect.Left, Rect.Top, resampled.get());
}

void DrawGraphicCentered(TCanvas* Canvas, const TRect& Rect, TGraphic* Graphic, const TXFilterKernel* Kernel) {
  Canvas->FillRect(Rect);
  if (IsBlank(Graphic)) return;
  int32_t w = 0, h = 0;
  Types::ShrinkSizeToFit(w, h, Graphic->Width(), Graphic->Height(), NonNegative(Rect.Width()), NonNegative(Rect.Height()));
  DrawGraphicResampled(Canvas, CenteredIn(Rect, w, h), Graphic, Kernel);
}

void DrawGraphicBestFit(TCanvas* Canvas, const TRect& Rect, TGraphic* Graphic, const TXFilterKernel* Kernel) {
  Canvas->FillRect(Rect);
  if (IsBlank(Graphic)) return;
  int32_t w = 0, h = 0;
  Types::ScaleSizeToFit(w, h, Graphic->Width(), Graphic->Height(), NonNegative(Rect.Width()), NonNegative(Rect.Height()));
  DrawGraphicResampled(Canvas, CenteredIn(Rect, w, h), Graphic, Kernel);
}

void DrawGraphicFitWidth(TCanvas* Canvas, const TRect& Rect, TGraphic* Graphic, const TXFilterKernel* Kernel) {
  Canvas->FillRect(Rect);
  DrawGraphicFillWidth(Canvas, Rect, Graphic, Kernel);
}

void DrawGraphicFitHeight(TCanvas* Canvas, const TRect& Rect, TGraphic* Graphic, const TXFilterKernel* Kernel) {
  Canvas->FillRect(Rect);
  DrawGraphicFillHeight(Canvas, Rect, Graphic, Kernel);
}

void DrawGraphicFill(TCanvas* Canvas, const TRect& Rect, TGraphic* Graphic, const TXFilterKernel* Kernel) {
  Canvas->FillRect(Rect);
  if (IsBlank(Graphic) || IsEmptyRect(Rect)) return;
  // Rect.Width() / Rect.Height() >= Graphic->Width() / Graphic->Height(), exactly.
  if (int64_t(Rect.Width()) * Graphic->Height() >= int64_t(Graphic->Width()) * Rect.Height())
    DrawGraphicFillWidth(Canvas, Rect, Graphic, Kernel);
  else
    DrawGraphicFillHeight(Canvas, Rect, Graphic, Kernel);
}

void DrawGraphicFillWidth(TCanvas* Canvas, const TRect& Rect, TGraphic* Graphic, const TXFilterKernel* Kernel) {
  if (IsBlank(Graphic)) return;
  const int32_t w = NonNegative(Rect.Width());
  const auto h = int32_t(Rtl::Round(double(w) * Graphic->Height() / Graphic->Width()));
  const TRect centred = CenteredIn(Rect, w, h);
  DrawGraphicResampled(Canvas, Bounds(Rect.Left, centred.Top, w, h), Graphic, Kernel);
}

void DrawGraphicFillHeight(TCanvas* Canvas, const TRect& Rect, TGraphic* Graphic, const TXFilterKernel* Kernel) {
  if (IsBlank(Graphic)) return;
  const int32_t h = NonNegative(Rect.Height());
  const auto w = int32_t(Rtl::Round(double(h) * Graphic->Width() / Graphic->Height()));
  const TRect centred = CenteredIn(Rect, w, h);
  DrawGraphicResampled(Canvas, Bounds(centred.Left, Rect.Top, w, h), Graphic, Kernel);
}

void DrawGraphicTiled(TCanvas* Canvas, const TRect& Rect, TGraphic* Graphic) {
  Canvas->FillRect(Rect);
  if (IsBlank(Graphic) || IsEmptyRect(Rect)) return;
  const int32_t w = Rect.Width(), tileH = Graphic->Height();
  TOwned<TBitmap> strip = BrushStrip(Canvas, w, std::min(Rect.Height(), tileH));
  TileGraphicStrip(strip.get(), Graphic);
  Canvas->Draw(Rect.Left, Rect.Top, strip.get());
  for (int32_t y = Rect.Top + tileH; y < Rect.Bottom; y += tileH) {
    const int32_t rows = std::min(tileH, Rect.Bottom - y);
    Canvas->CopyRect(Bounds(Rect.Left, y, w, rows), strip->Canvas(), Rtl::Rect(0, 0, w, rows));
  }
}

void DrawGraphicTiledSized(TCanvas* Canvas, const TRect& Rect, TGraphic* Graphic, int32_t TileW, int32_t TileH) {
  Canvas->FillRect(Rect);
  if (IsBlank(Graphic) || IsEmptyRect(Rect) || TileW <= 0 || TileH <= 0) return;
  const int32_t w = Rect.Width();
  TOwned<TBitmap> strip = BrushStrip(Canvas, w, std::min(Rect.Height(), TileH));
  TileGraphicStripSized(strip.get(), Graphic, TileW, TileH);
  Canvas->Draw(Rect.Left, Rect.Top, strip.get());
  for (int32_t y = Rect.Top + TileH; y < Rect.Bottom; y += TileH) {
    const int32_t rows = std::min(TileH, Rect.Bottom - y);
    Canvas->CopyRect(Bounds(Rect.Left, y, w, rows), Canvas, Bounds(Rect.Left, Rect.Top, w, rows));
  }
}

void TileGraphicStrip(TBitmap* Strip, TGraphic* Graphic) {
  if (IsBlank(Graphic)) return;
  for (int32_t x = 0; x < Strip->Width(); x += Graphic->Width()) Strip->Canvas()->Draw(x, 0, Graphic);
  RepeatFirstRow(Strip, Graphic->Height());
}

void TileGraphicStripSized(TBitmap* Strip, TGraphic* Graphic, int32_t TileW, int32_t TileH) {
  if (IsBlank(Graphic) || TileW <= 0 || TileH <= 0) return;
  for (int32_t x = 0; x < Strip->Width(); x += TileW) Strip->Canvas()->StretchDraw(Bounds(x, 0, TileW, TileH), Graphic);
  RepeatFirstRow(Strip, TileH);
}

// ---- Lines and frames ----------------------------------------------------------------

void DrawDoubleLine(TCanvas* Canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, TColor Color1, TColor Color2) {
  Canvas->Pen()->SetColor(Color1);
  Canvas->MoveTo(X1, Y1);
  Canvas->LineTo(X2, Y2);
  if (Color2 == Color1) return;
  Canvas->Pen()->SetColor(Color2);
  Canvas->MoveTo(X1, Y1 + 1);
  Canvas->LineTo(X2, Y2 + 1);
}

void DrawBevelFrame(TCanvas* Canvas, const TRect& Rect, TColor Color1, TColor Color2) {
  Canvas->Pen()->SetStyle(Rtl::psSolid);
  Canvas->Pen()->SetColor(Color1);
  Canvas->MoveTo(Rect.Left, Rect.Bottom - 1);
  Canvas->LineTo(Rect.Left, Rect.Top);
  Canvas->LineTo(Rect.Right - 1, Rect.Top);
  Canvas->Pen()->SetColor(Color2);
  Canvas->LineTo(Rect.Right - 1, Rect.Bottom - 1);
  Canvas->LineTo(Rect.Left, Rect.Bottom - 1);
}

// ---- PNG opacity ---------------------------------------------------------------------

void SetPngOpacity(TPngImage* Png, uint8_t Alpha) {
  const Rtl::TPNGTransparencyMode mode = Png->TransparencyMode();
  const TColor key = Png->TransparentColor();
  const uint8_t type = Png->Header().ColorType;
  if (type == Rtl::COLOR_PALETTE || type == Rtl::COLOR_GRAYSCALE) return MakePngAlpha(Png, mode == Rtl::ptmBit, key, Alpha);
  if (type == Rtl::COLOR_RGB) Png->CreateAlpha();
  const bool keyed = mode == Rtl::ptmBit;
  for (int32_t y = 0; y < Png->Height(); ++y) {
    uint8_t* alpha = Png->AlphaScanline(y);
    if (!alpha) return;
    for (int32_t x = 0; x < Png->Width(); ++x)
      alpha[x] = keyed && Png->Pixel(x, y) == key ? 0 : ScaledOpacity(alpha[x], Alpha);
  }
}

void MakePngAlpha(TPngImage* Png, bool UseKey, TColor KeyColor, uint8_t Alpha) {
  TOwned<TPngImage> result = Rtl::MakeOwned<TPngImage>();
  result->CreateBlank(Rtl::COLOR_RGBALPHA, 8, Png->Width(), Png->Height());
  for (int32_t y = 0; y < Png->Height(); ++y) {
    uint8_t* colour = result->Scanline(y);
    uint8_t* alpha = result->AlphaScanline(y);
    for (int32_t x = 0; x < Png->Width(); ++x, colour += 3) {
      const TColor c = Png->Pixel(x, y);
      colour[0] = uint8_t(c >> 16);
      colour[1] = uint8_t(c >> 8);
      colour[2] = uint8_t(c);
      const uint8_t opacity = Png->PixelAlpha(x, y);
      alpha[x] = UseKey && c == KeyColor ? 0 : opacity == 255 ? Alpha : ScaledOpacity(opacity, Alpha);
    }
  }
  Png->Assign(result.get());
}

// ---- Mitre masks ---------------------------------------------------------------------

void MitreTopLeft(TBitmap* Strip, TColor Color) {
  const int32_t h = Strip->Height();
  FillMitre(Strip, Color, {{0, 0}, {0, h - 1}, {h - 1, h - 1}});
}

void MitreTopRight(TBitmap* Strip, TColor Color) {
  const int32_t w = Strip->Width(), h = Strip->Height();
  FillMitre(Strip, Color, {{w - 1, 0}, {w - 1, h}, {w - h - 1, h}});
}

void MitreBottomLeft(TBitmap* Strip, TColor Color) {
  const int32_t h = Strip->Height();
  FillMitre(Strip, Color, {{0, 0}, {h - 1, 0}, {0, h - 1}});
}

void MitreBottomRight(TBitmap* Strip, TColor Color) {
  const int32_t w = Strip->Width(), h = Strip->Height();
  FillMitre(Strip, Color, {{w - h, 0}, {w, 0}, {w, h}});
}

void MitreLeftTop(TBitmap* Strip, TColor Color) {
  const int32_t w = Strip->Width();
  FillMitre(Strip, Color, {{1, 0}, {w - 1, 0}, {w - 1, w - 2}});
}

void MitreRightTop(TBitmap* Strip, TColor Color) {
  const int32_t w = Strip->Width();
  FillMitre(Strip, Color, {{0, 0}, {w - 2, 0}, {0, w - 2}});
}

void MitreLeftBottom(TBitmap* Strip, TColor Color) {
  const int32_t w = Strip->Width(), h = Strip->Height();
  FillMitre(Strip, Color, {{w, h - w}, {w, h}, {0, h}});
}

void MitreRightBottom(TBitmap* Strip, TColor Color) {
  const int32_t w = Strip->Width(), h = Strip->Height();
  FillMitre(Strip, Color, {{0, h - w + 1}, {w - 1, h}, {0, h}});
}

}  // namespace XMedia::VCL::Graphics
