// Drawing helpers: text-format flags and font-quality switching, icon entry choice, the
// wrapped copy, image objects drawn whole, in part, framed, as thumbnails and with an
// opacity, the positioning modes' geometry (sizes, centring, overflow, halves to even),
// tiling, frames, PNG opacity and the mitre masks.
#include "XMedia.VCL.Graphics.h"

#include "ImageFixtures.h"
#include "Rtl.Jpeg.h"
#include "Rtl.Png.h"
#include "Rtl.Streams.h"
#include "XMedia.Classes.h"
#include "XMedia.Graphics.Containers.h"
#include "XMedia.Graphics.Filters.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <functional>
#include <random>

using namespace ImageFixtures;
using namespace XMedia::VCL::Graphics;
using namespace Rtl;
using XMedia::Classes::TXLanczosKernel;
using XMedia::Graphics::Containers::TXImageCollection;
using XMedia::Graphics::Containers::TXThnImageCollection;
using XMedia::Types::xepEndEllipsis;
using XMedia::Types::xepNone;
using XMedia::Types::xepPathEllipsis;
using XMedia::Types::xepWordEllipsis;

namespace {

TOwned<TBitmap> SolidGraphic(int W, int H, TColor Color) { return FilledBitmap(W, H, Color, pf24bit); }

TOwned<TPngImage> PngOf(const QByteArray& Bytes) {
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>(Bytes);
  TOwned<TPngImage> png = MakeOwned<TPngImage>();
  png->LoadFromStream(stream.get());
  return png;
}

// A white 24-bit target whose canvas brush is white too, so that only the graphic shows.
TOwned<TBitmap> WhiteTarget(int W, int H) { return FilledBitmap(W, H, clWhite, pf24bit); }

int Channel(TColor Color, int Shift) { return (Color >> Shift) & 0xFF; }

}  // namespace

// ---- Text ----------------------------------------------------------------------------

TEST(TextFormat, FlagsFollowLayoutAlignmentDirectionAndEllipsis) {
  const struct {
    int Layout;
    TAlignment Alignment;
    bool RightToLeft;
    XMedia::Types::TXEllipsis Ellipsis;
    bool CalcRect;
    uint32_t Flags;
  } cases[] = {
      {0, taLeftJustify, false, xepNone, false, 0xA40 | 0x20},
      {1, taCenter, true, xepEndEllipsis, false, 0xA40 | 0x24 | 0x8000 | 1 | 0x20000},
      {2, taRightJustify, false, xepPathEllipsis, false, 0xA40 | 0x28 | 0x4000 | 2},
      {3, taLeftJustify, true, xepWordEllipsis, true, 0xA40 | 0x40000 | 2 | 0x20000 | 0x400},
      {3, taRightJustify, true, xepNone, false, 0xA40 | 0 | 0x20000},
      {0, taCenter, false, xepNone, true, 0xA40 | 0x20 | 1 | 0x400},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TextFormatFlags(c.Layout, c.Alignment, c.RightToLeft, c.Ellipsis, c.CalcRect), c.Flags)
        << c.Layout << ' ' << int(c.Alignment) << ' ' << c.RightToLeft;
}

TEST(TextFormat, RightToLeftTurnsLeftJustifiedTextToTheRightEdge) {
  for (bool rightToLeft : {false, true}) {
    TOwned<TBitmap> target = WhiteTarget(200, 24);
    target->Canvas()->Font()->SetName(QStringLiteral("DejaVu Sans"));
    target->Canvas()->Font()->SetColor(clBlack);
    TRect out;
    DrawTextQuality(target->Canvas(), Rect(0, 0, 200, 24), QStringLiteral("Text"), 0, taLeftJustify, rightToLeft,
                    xepNone, fqNonAntialiased, false, out);
    TRect painted = PaintedBounds(target.get(), clWhite);
    ASSERT_GT(painted.Width(), 0);
    if (rightToLeft) EXPECT_GT(painted.Left, 150);
    else EXPECT_LT(painted.Right, 50);
  }
}

TEST(TextFormat, TheFontQualityIsSwitchedForTheCallOnlyAndMeasuringDrawsNothing) {
  TOwned<TBitmap> target = WhiteTarget(100, 30);
  TCanvas* canvas = target->Canvas();
  canvas->Font()->SetQuality(fqDefault);
  canvas->Font()->SetColor(clBlack);
  TextOutQuality(canvas, 2, 2, QStringLiteral("ab"), fqAntialiased);
  EXPECT_EQ(canvas->Font()->Quality(), fqDefault);
  EXPECT_EQ(canvas->Brush()->Style(), bsClear);
  EXPECT_GT(PaintedBounds(target.get(), clWhite).Width(), 0);

  TOwned<TBitmap> blank = WhiteTarget(100, 30);
  TRect out;
  DrawTextQuality(blank->Canvas(), Rect(5, 6, 100, 30), QStringLiteral("Wide text"), 0, taLeftJustify, false, xepNone,
                  fqAntialiased, true, out);
  EXPECT_EQ(out.Left, 5);
  EXPECT_EQ(out.Top, 6);
  EXPECT_GT(out.Width(), 0);
  EXPECT_GT(out.Height(), 0);
  EXPECT_EQ(PaintedBounds(blank.get(), clWhite), TRect{});
}

// ---- Icons ---------------------------------------------------------------------------

TEST(Icons, TheEntryChosenIsTheClosestThatDoesNotOvershoot) {
  const struct {
    std::vector<int> Sides;
    XMedia::Types::TXSize Wanted;
    int Chosen;
    TColor Color;
  } cases[] = {
      {{16, 32}, {24, 24}, 16, clRed}, {{16, 32}, {32, 32}, 32, clLime}, {{16, 32}, {0, 0}, 32, clLime},
      {{32, 16}, {16, 16}, 16, clRed}, {{16, 32, 48}, {48, 48}, 48, clBlue}, {{32, 48}, {20, 20}, 32, clLime},
  };
  for (const auto& c : cases) {
    TOwned<TBytesStream> stream = MakeOwned<TBytesStream>(IconBytes(c.Sides));
    stream->SetPosition(5);  // the icon is read from the stream's start
    QImage icon;
    XMedia::Types::TXSize actual;
    LoadIconFromStream(stream.get(), c.Wanted, icon, actual);
    EXPECT_EQ(actual.CX, c.Chosen) << c.Wanted.CX;
    EXPECT_EQ(actual.CY, c.Chosen);
    EXPECT_EQ(icon.width(), c.Chosen);
    EXPECT_EQ(icon.pixel(c.Chosen / 2, c.Chosen / 2), ColorToQRgb(c.Color) | 0xFF000000u);
  }
}

TEST(Icons, DamagedIconFilesRaiseInvalidGraphic) {
  const QByteArray good = IconBytes({16, 32});
  std::mt19937 random(1214);
  int failures = 0;
  for (int round = 0; round < 200; ++round) {
    QByteArray damaged = good;
    if (round % 3 == 0) damaged.truncate(int(random() % uint32_t(good.size())));
    for (int i = 0; i < 3 && !damaged.isEmpty(); ++i)
      damaged[int(random() % uint32_t(std::min<qsizetype>(damaged.size(), 64)))] = char(random());
    TOwned<TBytesStream> stream = MakeOwned<TBytesStream>(damaged);
    TOwned<TBitmap> target = WhiteTarget(20, 20);
    try {
      DrawIconStream(target->Canvas(), Rect(0, 0, 20, 20), stream.get());
    } catch (const EInvalidGraphic&) {
      ++failures;
    }
  }
  EXPECT_GT(failures, 0);
}

// ---- Bitmaps -------------------------------------------------------------------------

TEST(Bitmaps, CopyBitmapTakesFormatSizeAndPixels) {
  TOwned<TBitmap> source = MakeOwned<TBitmap>();
  TOwned<TBytesStream> bytes = MakeOwned<TBytesStream>(BitmapBytes(5, 4));
  source->LoadFromStream(bytes.get());
  TOwned<TBitmap> copy = FilledBitmap(9, 9, clBlue, pf32bit);
  CopyBitmap(copy.get(), source.get());
  EXPECT_EQ(copy->PixelFormat(), pf24bit);
  ASSERT_EQ(copy->Width(), 5);
  ASSERT_EQ(copy->Height(), 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(PixelAt(copy.get(), x, y), PixelAt(source.get(), x, y));

  FillBitmap(copy.get(), clFuchsia);
  EXPECT_EQ(PaintedBounds(copy.get(), clFuchsia), TRect{});
}

TEST(Bitmaps, AWrappedCopyBringsWhatFallsOffTheTopLeftInFromTheBottomRight) {
  constexpr int W = 5, H = 4;
  TOwned<TBitmap> source = FilledBitmap(W, H, clBlack, pf24bit);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) source->ScanLine(y)[x * 3] = uint8_t(y * W + x + 1);
  const int shifts[][2] = {{0, 0}, {-1, -1}, {-3, 0}, {0, -2}, {-4, -3}, {-2, -1}};
  for (const auto& shift : shifts) {
    TOwned<TBitmap> target = FilledBitmap(W, H, clWhite, pf24bit);
    CopyBitmapWrapped(target.get(), source.get(), shift[0], shift[1]);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        int sx = (x - shift[0]) % W, sy = (y - shift[1]) % H;
        EXPECT_EQ(target->ScanLine(y)[x * 3], source->ScanLine(sy)[sx * 3]) << shift[0] << ',' << shift[1];
      }
  }
  // Moved right and down, nothing wraps: the uncovered strip keeps its pixels.
  TOwned<TBitmap> target = FilledBitmap(W, H, clWhite, pf24bit);
  CopyBitmapWrapped(target.get(), source.get(), 2, 1);
  EXPECT_EQ(PixelAt(target.get(), 1, 3), clWhite);
  EXPECT_EQ(PixelAt(target.get(), 4, 0), clWhite);
  EXPECT_EQ(target->ScanLine(1)[2 * 3], source->ScanLine(0)[0]);
}

// ---- The positioning modes -----------------------------------------------------------

using TPositioning = std::function<void(TCanvas*, const TRect&, TGraphic*, const XMedia::Classes::TXFilterKernel*)>;

TEST(Positioning, EachModePlacesTheGraphicWhereItsRulesSay) {
  TOwned<TXLanczosKernel> lanczos = MakeOwned<TXLanczosKernel>();
  const struct {
    const char* Mode;
    TPositioning Draw;
    int GW, GH;
    TRect Target;
    TRect Painted;  // within the 320 x 320 bitmap
  } cases[] = {
      {"centred", DrawGraphicCentered, 100, 50, Rect(10, 10, 310, 310), Rect(110, 135, 210, 185)},
      {"centred, shrunk", DrawGraphicCentered, 600, 150, Rect(10, 10, 310, 310), Rect(10, 122, 310, 197)},
      {"best fit", DrawGraphicBestFit, 100, 50, Rect(10, 10, 310, 310), Rect(10, 85, 310, 235)},
      {"fit width", DrawGraphicFitWidth, 100, 50, Rect(10, 10, 310, 310), Rect(10, 85, 310, 235)},
      {"fit width, taller", DrawGraphicFitWidth, 100, 400, Rect(10, 10, 310, 310), Rect(10, 0, 310, 320)},
      {"fit width, half down", DrawGraphicFitWidth, 4, 1, Rect(0, 0, 10, 40), Rect(0, 19, 10, 21)},
      {"fit width, half up", DrawGraphicFitWidth, 4, 3, Rect(0, 0, 10, 40), Rect(0, 16, 10, 24)},
      {"fit height", DrawGraphicFitHeight, 100, 50, Rect(10, 10, 310, 310), Rect(0, 10, 320, 310)},
      {"fit height, narrow", DrawGraphicFitHeight, 50, 100, Rect(10, 10, 310, 310), Rect(85, 10, 235, 310)},
      {"fill, wide", DrawGraphicFill, 400, 300, Rect(50, 50, 250, 250), Rect(17, 50, 284, 250)},
      {"fill, tall", DrawGraphicFill, 300, 400, Rect(50, 50, 250, 250), Rect(50, 17, 250, 284)},
      {"fill, same shape", DrawGraphicFill, 20, 10, Rect(0, 0, 40, 20), Rect(0, 0, 40, 20)},
  };
  for (const auto& c : cases)
    for (const XMedia::Classes::TXFilterKernel* kernel : {static_cast<const XMedia::Classes::TXFilterKernel*>(nullptr),
                                                           static_cast<const XMedia::Classes::TXFilterKernel*>(lanczos.get())}) {
      TOwned<TBitmap> target = WhiteTarget(320, 320);
      TOwned<TBitmap> graphic = SolidGraphic(c.GW, c.GH, clRed);
      c.Draw(target->Canvas(), c.Target, graphic.get(), kernel);
      EXPECT_EQ(PaintedBounds(target.get(), clWhite), c.Painted) << c.Mode << (kernel ? " resampled" : "");
      EXPECT_EQ(PixelAt(target.get(), (c.Painted.Left + c.Painted.Right) / 2, (c.Painted.Top + c.Painted.Bottom) / 2), clRed)
          << c.Mode;
    }
}

// A JPEG resampled to 7/8 of its size or less is decoded at the smallest DCT scale M/8 that
// covers the target: the result keeps its size and stays close to the resample of the full
// decode, and the graphic itself is left at full size. Above 7/8 the pixels are exactly the
// full decode's resample.
TEST(Positioning, JpegsMuchLargerThanTheTargetAreDecodedReducedAndStayClose) {
  TOwned<TXLanczosKernel> lanczos = MakeOwned<TXLanczosKernel>();
  const QByteArray bytes = JpegBytes(400, 240);
  auto load = [&] {
    TOwned<TBytesStream> stream = MakeOwned<TBytesStream>(bytes);
    TOwned<TJPEGImage> jpeg = MakeOwned<TJPEGImage>();
    jpeg->LoadFromStream(stream.get());
    return jpeg;
  };
  const struct {
    int W, H;
    bool Exact;
  } cases[] = {{351, 211, true}, {350, 210, false}, {300, 180, false}, {201, 120, false},
               {200, 120, false}, {90, 50, false}, {40, 24, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.W << "x" << c.H);
    TOwned<TJPEGImage> jpeg = load();
    TOwned<TBitmap> drawn = FilledBitmap(c.W, c.H, clWhite);
    DrawGraphicResampled(drawn->Canvas(), Rect(0, 0, c.W, c.H), jpeg.get(), lanczos.get());
    EXPECT_EQ(jpeg->Scale(), jsFullSize);
    EXPECT_EQ(jpeg->Width(), 400);
    TOwned<TJPEGImage> full = load();
    TOwned<TBitmap> expected = MakeOwned<TBitmap>();
    XMedia::Graphics::Filters::xFilters::ResampleBitmap(full->Bitmap(), expected.get(), c.W, c.H, lanczos.get());
    int worst = 0;
    double sum = 0;
    for (int y = 0; y < c.H; ++y)
      for (int x = 0; x < c.W; ++x)
        for (int shift : {0, 8, 16}) {
          const int d = std::abs(Channel(PixelAt(drawn.get(), x, y), shift) - Channel(PixelAt(expected.get(), x, y), shift));
          worst = std::max(worst, d);
          sum += d;
        }
    if (c.Exact) {
      EXPECT_EQ(worst, 0);
    }
    EXPECT_LE(worst, 16);
    EXPECT_LE(sum / (3.0 * c.W * c.H), 2.0);
  }
}

TEST(Positioning, EveryModeFillsTheRectangleWithTheBrushFirstEvenWithoutAGraphic) {
  const TPositioning modes[] = {DrawGraphicCentered, DrawGraphicBestFit, DrawGraphicFitWidth, DrawGraphicFitHeight,
                                DrawGraphicFill,
                                [](TCanvas* Canvas, const TRect& R, TGraphic* Graphic, const XMedia::Classes::TXFilterKernel*) {
                                  DrawGraphicTiled(Canvas, R, Graphic);
                                }};
  TOwned<TBitmap> empty = MakeOwned<TBitmap>();
  for (const TPositioning& draw : modes)
    for (TGraphic* graphic : {static_cast<TGraphic*>(nullptr), static_cast<TGraphic*>(empty.get())}) {
      TOwned<TBitmap> target = WhiteTarget(60, 60);
      target->Canvas()->Brush()->SetColor(clYellow);
      draw(target->Canvas(), Rect(5, 10, 45, 50), graphic, nullptr);
      EXPECT_EQ(PaintedBounds(target.get(), clWhite), Rect(5, 10, 45, 50));
      EXPECT_EQ(PixelAt(target.get(), 20, 20), clYellow);
    }
}

TEST(Positioning, TilesRepeatFromTheTopLeftAndAreCutAtTheEdges) {
  // A 30 x 20 tile, red with a blue top-left pixel.
  TOwned<TBitmap> tile = SolidGraphic(30, 20, clRed);
  tile->Canvas()->SetPixel(0, 0, clBlue);
  TOwned<TBitmap> target = WhiteTarget(120, 80);
  target->Canvas()->Brush()->SetColor(clYellow);
  DrawGraphicTiled(target->Canvas(), Rect(10, 5, 110, 75), tile.get());
  EXPECT_EQ(PaintedBounds(target.get(), clWhite), Rect(10, 5, 110, 75));
  for (int y = 5; y < 75; ++y)
    for (int x = 10; x < 110; ++x) {
      bool corner = (x - 10) % 30 == 0 && (y - 5) % 20 == 0;
      EXPECT_EQ(PixelAt(target.get(), x, y), corner ? clBlue : clRed) << x << ',' << y;
    }

  TOwned<TBitmap> sized = WhiteTarget(120, 80);
  DrawGraphicTiledSized(sized->Canvas(), Rect(0, 0, 100, 50), tile.get(), 25, 15);
  EXPECT_EQ(PaintedBounds(sized.get(), clWhite), Rect(0, 0, 100, 50));
  for (int y = 0; y < 50; y += 15)
    for (int x = 0; x < 100; x += 25) EXPECT_EQ(PixelAt(sized.get(), x, y), clBlue) << x << ',' << y;
  EXPECT_EQ(PixelAt(sized.get(), 12, 7), clRed);

  TOwned<TBitmap> zero = WhiteTarget(20, 20);
  DrawGraphicTiledSized(zero->Canvas(), Rect(0, 0, 20, 20), tile.get(), 0, 10);  // no endless loop
  EXPECT_EQ(PaintedBounds(zero.get(), clWhite), TRect{});
}

TEST(Positioning, ResamplingKeepsTheTransparencyOfPngImages) {
  TOwned<TXLanczosKernel> lanczos = MakeOwned<TXLanczosKernel>();
  TOwned<TPngImage> clear = PngOf(PngBytes(10, 10, 0));
  TOwned<TBitmap> target = WhiteTarget(60, 60);
  DrawGraphicResampled(target->Canvas(), Rect(5, 5, 35, 25), clear.get(), lanczos.get());
  EXPECT_EQ(PaintedBounds(target.get(), clWhite), TRect{});

  TOwned<TPngImage> opaque = PngOf(PngBytes(10, 10, 255));
  DrawGraphicResampled(target->Canvas(), Rect(5, 5, 35, 25), opaque.get(), lanczos.get());
  EXPECT_EQ(PaintedBounds(target.get(), clWhite), Rect(5, 5, 35, 25));
  DrawGraphicResampled(target->Canvas(), Rect(40, 40, 40, 50), opaque.get(), lanczos.get());  // empty: nothing
  EXPECT_EQ(PaintedBounds(target.get(), clWhite), Rect(5, 5, 35, 25));
}

// ---- Image objects -------------------------------------------------------------------

TEST(ImageObjects, DrawnAtTheirSizeInPartAndAsIcons) {
  TOwned<XMedia::Graphics::Containers::TXImageObject> bitmap = ImageOf(QStringLiteral("TBitmap"), BitmapBytes(20, 10));
  TOwned<TBitmap> target = WhiteTarget(60, 60);
  DrawImageObject(target->Canvas(), 7, 9, bitmap.get());
  EXPECT_EQ(PaintedBounds(target.get(), clWhite), Rect(7, 9, 27, 19));

  // The source rectangle's right half, stretched to twice its size.
  TOwned<TBitmap> part = WhiteTarget(60, 60);
  DrawImageObjectPart(part->Canvas(), Rect(0, 0, 20, 20), Rect(10, 0, 20, 10), bitmap.get());
  EXPECT_EQ(PaintedBounds(part.get(), clWhite), Rect(0, 0, 20, 20));
  EXPECT_EQ(Channel(PixelAt(part.get(), 0, 0), 0), 10 * 255 / 19);
  EXPECT_EQ(PixelAt(part.get(), 19, 19), TColor(255 | 255 << 8 | 40 << 16));

  TOwned<XMedia::Graphics::Containers::TXImageObject> icon = ImageOf(QStringLiteral("TIcon"), IconBytes({16, 32}));
  TOwned<TBitmap> icons = WhiteTarget(80, 80);
  DrawImageObject(icons->Canvas(), 5, 5, icon.get());
  EXPECT_EQ(PaintedBounds(icons.get(), clWhite), Rect(5, 5, 37, 37));
  EXPECT_EQ(PixelAt(icons.get(), 20, 20), clLime);
  StretchImageObject(icons->Canvas(), Rect(50, 50, 66, 66), icon.get(), nullptr);
  EXPECT_EQ(PixelAt(icons.get(), 58, 58), clRed);  // the 16 x 16 entry

  TOwned<XMedia::Graphics::Containers::TXImageObject> empty = MakeOwned<XMedia::Graphics::Containers::TXImageObject>();
  TOwned<TBitmap> untouched = WhiteTarget(20, 20);
  untouched->Canvas()->Brush()->SetColor(clYellow);
  DrawImageObjectFramed(untouched->Canvas(), Rect(0, 0, 20, 20), empty.get(), clBlack, clBlack, nullptr);
  DrawImageObjectCentered(untouched->Canvas(), Rect(0, 0, 20, 20), empty.get(), nullptr);
  EXPECT_EQ(PaintedBounds(untouched.get(), clWhite), TRect{});
}

TEST(ImageObjects, AFramedImageSitsCentredInsideAOnePixelBevel) {
  TOwned<XMedia::Graphics::Containers::TXImageObject> image = MakeOwned<XMedia::Graphics::Containers::TXImageObject>();
  TOwned<TBitmap> blue = SolidGraphic(10, 10, clBlue);
  ASSERT_TRUE(image->LoadFromObject(blue.get()));
  TOwned<TBitmap> target = WhiteTarget(40, 40);
  target->Canvas()->Brush()->SetColor(clYellow);
  DrawImageObjectFramed(target->Canvas(), Rect(0, 0, 40, 40), image.get(), clWhite, clBlack, nullptr);
  EXPECT_EQ(PixelAt(target.get(), 13, 13), clYellow);
  EXPECT_EQ(PixelAt(target.get(), 14, 14), clWhite);
  EXPECT_EQ(PixelAt(target.get(), 14, 20), clWhite);
  EXPECT_EQ(PixelAt(target.get(), 20, 14), clWhite);
  EXPECT_EQ(PixelAt(target.get(), 25, 20), clBlack);
  EXPECT_EQ(PixelAt(target.get(), 20, 25), clBlack);
  EXPECT_EQ(PixelAt(target.get(), 25, 25), clBlack);
  EXPECT_EQ(PixelAt(target.get(), 26, 26), clYellow);
  EXPECT_EQ(PixelAt(target.get(), 15, 15), clBlue);
  EXPECT_EQ(PixelAt(target.get(), 24, 24), clBlue);

  // A large image is shrunk to fit one pixel inside each side.
  TOwned<TBitmap> wide = SolidGraphic(100, 50, clBlue);
  ASSERT_TRUE(image->LoadFromObject(wide.get()));
  TOwned<TBitmap> framed = WhiteTarget(40, 40);
  framed->Canvas()->Brush()->SetColor(clWhite);
  DrawImageObjectFramed(framed->Canvas(), Rect(0, 0, 40, 40), image.get(), clBlack, clBlack, nullptr);
  EXPECT_EQ(PaintedBounds(framed.get(), clWhite), Rect(0, 9, 40, 30));
}

TEST(ImageObjects, ThumbnailsAreDrawnWhenPresentElseTheImage) {
  TOwned<TXThnImageCollection> items = MakeOwned<TXThnImageCollection>(nullptr);
  auto* item = items->Add();
  TOwned<TBitmap> red = SolidGraphic(10, 10, clRed), blue = SolidGraphic(10, 10, clBlue);
  item->Data()->LoadFromObject(red.get());
  TOwned<TBitmap> target = WhiteTarget(30, 30);
  DrawThumbnailCentered(target->Canvas(), Rect(0, 0, 30, 30), item, nullptr);
  EXPECT_EQ(PixelAt(target.get(), 15, 15), clRed);
  item->Thn()->LoadFromObject(blue.get());
  DrawThumbnailCentered(target->Canvas(), Rect(0, 0, 30, 30), item, nullptr);
  EXPECT_EQ(PixelAt(target.get(), 15, 15), clBlue);
  StretchThumbnail(target->Canvas(), Rect(0, 0, 30, 30), item, nullptr);
  EXPECT_EQ(PaintedBounds(target.get(), clWhite), Rect(0, 0, 30, 30));

  TOwned<TBitmap> centred = MakeOwned<TBitmap>();
  centred->Canvas()->Brush()->SetColor(clWhite);
  MakeCenteredBitmap(centred.get(), 30, 20, red.get(), nullptr);
  EXPECT_EQ(centred->Width(), 30);
  EXPECT_EQ(PaintedBounds(centred.get(), clWhite), Rect(10, 5, 20, 15));
}

TEST(ImageObjects, PngImagesAreDrawnAtAnOpacityAndOtherKindsOpaque) {
  const struct {
    QString DataClass;
    QByteArray Bytes;
  } cases[] = {
      {QStringLiteral("TPngImage"), PngBytes(10, 10)},
      {QStringLiteral("TBitmap"), BitmapBytes(10, 10)},
  };
  for (const auto& c : cases) {
    TOwned<XMedia::Graphics::Containers::TXImageObject> image = ImageOf(c.DataClass, c.Bytes);
    TOwned<TBitmap> target = WhiteTarget(10, 10);
    DrawImageObjectOpacity(target->Canvas(), Rect(0, 0, 10, 10), 128, image.get(), nullptr);
    // Bottom left: red 0, green 255, blue 40; at opacity 128 the white shows through half.
    const TColor pixel = PixelAt(target.get(), 0, 9);
    if (c.DataClass == QStringLiteral("TPngImage")) {
      EXPECT_NEAR(Channel(pixel, 0), 127, 2);
      EXPECT_NEAR(Channel(pixel, 16), 40 + (255 - 40) / 2, 2);
    } else {
      EXPECT_EQ(pixel, TColor(0 | 255 << 8 | 40 << 16));
    }
  }
}

// ---- Lines, frames and masks ---------------------------------------------------------

TEST(Lines, ADoubleLineAddsASecondColourOnePixelLower) {
  TOwned<TBitmap> target = WhiteTarget(20, 10);
  DrawDoubleLine(target->Canvas(), 2, 3, 15, 3, clGray, clWhite);
  EXPECT_EQ(PixelAt(target.get(), 8, 3), clGray);
  EXPECT_EQ(PixelAt(target.get(), 8, 4), clWhite);
  DrawDoubleLine(target->Canvas(), 2, 6, 15, 6, clGray, clBlack);
  EXPECT_EQ(PixelAt(target.get(), 8, 6), clGray);
  EXPECT_EQ(PixelAt(target.get(), 8, 7), clBlack);
}

TEST(MitreMasks, EachFillsTheTriangleAtItsEndOfTheStrip) {
  using TMitre = void (*)(TBitmap*, TColor);
  const struct {
    const char* Name;
    TMitre Mitre;
    int W, H;
    TPoint Inside, Outside;
  } cases[] = {
      {"top left", MitreTopLeft, 20, 6, {1, 4}, {4, 1}},
      {"top right", MitreTopRight, 20, 6, {18, 4}, {14, 1}},
      {"bottom left", MitreBottomLeft, 20, 6, {1, 1}, {4, 4}},
      {"bottom right", MitreBottomRight, 20, 6, {18, 1}, {15, 4}},
      {"left top", MitreLeftTop, 6, 20, {4, 1}, {1, 4}},
      {"right top", MitreRightTop, 6, 20, {1, 1}, {4, 4}},
      {"left bottom", MitreLeftBottom, 6, 20, {5, 18}, {1, 15}},
      {"right bottom", MitreRightBottom, 6, 20, {1, 18}, {4, 16}},
  };
  for (const auto& c : cases) {
    TOwned<TBitmap> strip = WhiteTarget(c.W, c.H);
    c.Mitre(strip.get(), clFuchsia);
    EXPECT_EQ(PixelAt(strip.get(), c.Inside.X, c.Inside.Y), clFuchsia) << c.Name;
    EXPECT_EQ(PixelAt(strip.get(), c.Outside.X, c.Outside.Y), clWhite) << c.Name;
    EXPECT_EQ(PixelAt(strip.get(), c.W / 2, c.H / 2), clWhite) << c.Name;
  }
}

// ---- PNG opacity ---------------------------------------------------------------------

TEST(PngOpacity, OpacitiesAreScaledByAlphaPlusOneOver256HalvesToEven) {
  const struct {
    int Opacity, Alpha, Result;
  } cases[] = {{255, 128, 128}, {1, 128, 1}, {255, 255, 255}, {0, 200, 0}, {200, 0, 1}, {128, 127, 64}, {100, 255, 100}, {1, 127, 0}, {3, 127, 2}};
  for (const auto& c : cases) {
    TOwned<TPngImage> png = PngOf(PngBytes(3, 2, c.Opacity));
    SetPngOpacity(png.get(), uint8_t(c.Alpha));
    EXPECT_EQ(png->PixelAlpha(1, 1), c.Result) << c.Opacity << " at " << c.Alpha;
  }
  TOwned<TPngImage> rgb = PngOf(PngBytes(3, 2));
  ASSERT_EQ(rgb->Header().ColorType, COLOR_RGB);
  SetPngOpacity(rgb.get(), 128);
  EXPECT_EQ(rgb->Header().ColorType, COLOR_RGBALPHA);
  EXPECT_EQ(rgb->PixelAlpha(2, 1), 128);
}

TEST(PngOpacity, PaletteImagesBecomeRgbWithAlphaKeepingTheirTransparency) {
  TOwned<TPngImage> png = PngOf(PalettePngBytes(9, 2));
  ASSERT_EQ(png->Header().ColorType, COLOR_PALETTE);
  SetPngOpacity(png.get(), 128);
  EXPECT_EQ(png->Header().ColorType, COLOR_RGBALPHA);
  EXPECT_EQ(png->Pixel(0, 0), clRed);
  EXPECT_EQ(png->PixelAlpha(0, 0), 128);  // opaque: the opacity asked for
  EXPECT_EQ(png->PixelAlpha(4, 0), 64);   // half transparent: 128 / 256 * 129 = 64.5
  EXPECT_EQ(png->PixelAlpha(8, 1), 0);    // transparent stays transparent
  EXPECT_EQ(png->Pixel(8, 1), clBlue);

  TOwned<TPngImage> keyed = PngOf(PalettePngBytes(9, 2));
  MakePngAlpha(keyed.get(), true, clRed, 200);
  EXPECT_EQ(keyed->PixelAlpha(0, 0), 0);
  EXPECT_EQ(keyed->PixelAlpha(8, 0), 0);
}
