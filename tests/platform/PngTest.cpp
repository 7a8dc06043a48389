// PNG images: colour types and transparency modes of files written by another encoder,
// round trips through our own writer, alpha planes, damaged data.
#include "Rtl.Png.h"
#include "Rtl.Streams.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <random>

using namespace Rtl;

namespace {

QByteArray QtPng(const QImage& Image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(Image.save(&buffer, "PNG"));
  return bytes;
}

TOwned<TPngImage> LoadPng(const QByteArray& Bytes) {
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>(Bytes);
  TOwned<TPngImage> png = MakeOwned<TPngImage>();
  png->LoadFromStream(stream.get());
  return png;
}

QByteArray SavePng(TPngImage* Png) {
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>();
  Png->SaveToStream(stream.get());
  return stream->Bytes();
}

QImage Palette(const QList<QRgb>& Colors) {
  QImage image(3, 2, QImage::Format_Indexed8);
  image.setColorTable(Colors);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) image.setPixel(x, y, uint((x + y) % Colors.size()));
  return image;
}

QImage Filled(QImage::Format Format, QRgb Color) {
  QImage image(3, 2, Format);
  image.fill(QColor::fromRgba(Color));
  return image;
}

}  // namespace

TEST(Png, ColourTypesAndTransparencyModesOfFilesFromAnotherEncoder) {
  struct TCase {
    const char* Name;
    QImage Image;
    uint8_t ColorType;
    TPNGTransparencyMode Mode;
    TColor Transparent;
  } cases[] = {
      {"rgb", Filled(QImage::Format_RGB32, qRgb(10, 20, 30)), COLOR_RGB, ptmNone, clNone},
      {"rgba", Filled(QImage::Format_ARGB32, qRgba(10, 20, 30, 128)), COLOR_RGBALPHA, ptmPartial, clNone},
      {"grey", Filled(QImage::Format_Grayscale8, qRgb(90, 90, 90)), COLOR_GRAYSCALE, ptmNone, clNone},
      {"palette", Palette({qRgb(255, 0, 0), qRgb(0, 0, 255)}), COLOR_PALETTE, ptmNone, clNone},
      {"palette, one colour clear", Palette({qRgb(255, 0, 0), qRgba(0, 255, 0, 0)}), COLOR_PALETTE, ptmBit, TColor(0x00FF00)},
      {"palette, partial", Palette({qRgb(255, 0, 0), qRgba(0, 0, 255, 100)}), COLOR_PALETTE, ptmPartial, clNone},
  };
  for (const TCase& c : cases) {
    TOwned<TPngImage> png = LoadPng(QtPng(c.Image));
    EXPECT_EQ(png->Header().ColorType, c.ColorType) << c.Name;
    EXPECT_EQ(png->TransparencyMode(), c.Mode) << c.Name;
    EXPECT_EQ(png->TransparentColor(), c.Transparent) << c.Name;
    ASSERT_EQ(png->Width(), 3);
    ASSERT_EQ(png->Height(), 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        QRgb expected = c.Image.pixel(x, y);
        TColor color = png->Pixel(x, y);
        EXPECT_EQ(qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF), expected | 0xFF000000u) << c.Name;
        EXPECT_EQ(png->PixelAlpha(x, y), qAlpha(expected)) << c.Name;
      }
  }
}

TEST(Png, ColourRowsHoldBlueGreenRedAndAlphaIsItsOwnPlane) {
  TOwned<TPngImage> png = LoadPng(QtPng(Filled(QImage::Format_ARGB32, qRgba(10, 20, 30, 40))));
  const uint8_t* row = png->Scanline(1);
  EXPECT_EQ((std::vector<int>{row[0], row[1], row[2]}), (std::vector<int>{30, 20, 10}));
  EXPECT_EQ(png->AlphaScanline(1)[2], 40);
  TOwned<TPngImage> rgb = LoadPng(QtPng(Filled(QImage::Format_RGB32, qRgb(1, 2, 3))));
  EXPECT_EQ(rgb->AlphaScanline(0), nullptr);
  rgb->CreateAlpha();
  EXPECT_EQ(rgb->Header().ColorType, COLOR_RGBALPHA);
  EXPECT_EQ(rgb->AlphaScanline(0)[0], 255);
  EXPECT_EQ(rgb->TransparencyMode(), ptmPartial);
}

TEST(Png, OurFilesReadBackWithTheSameTypePaletteAndPixels) {
  QImage sources[] = {Filled(QImage::Format_ARGB32, qRgba(200, 100, 50, 7)), Filled(QImage::Format_Grayscale8, qRgb(3, 3, 3)),
                      Palette({qRgb(1, 2, 3), qRgba(4, 5, 6, 0), qRgba(7, 8, 9, 99)}),
                      Filled(QImage::Format_RGB32, qRgb(9, 8, 7))};
  for (const QImage& source : sources) {
    TOwned<TPngImage> first = LoadPng(QtPng(source));
    TOwned<TPngImage> second = LoadPng(SavePng(first.get()));
    EXPECT_EQ(second->Header().ColorType, first->Header().ColorType);
    EXPECT_EQ(second->Header().BitDepth, first->Header().BitDepth);
    EXPECT_EQ(second->Palette(), first->Palette());
    EXPECT_EQ(second->PaletteAlpha(), first->PaletteAlpha());
    EXPECT_TRUE(second->ToImage() == first->ToImage());
  }
}

TEST(Png, BlankImagesResizeAndConvertToBitmaps) {
  TOwned<TPngImage> png = MakeOwned<TPngImage>();
  png->CreateBlank(COLOR_RGBALPHA, 8, 8, 8);
  png->Scanline(7)[21] = 99;
  png->AlphaScanline(7)[7] = 55;
  png->Resize(10, 9);
  EXPECT_EQ(png->Width(), 10);
  EXPECT_EQ(png->Scanline(7)[21], 99);
  EXPECT_EQ(png->AlphaScanline(7)[7], 55);
  EXPECT_EQ(png->AlphaScanline(8)[9], 0);
  TOwned<TBitmap> bitmap = MakeOwned<TBitmap>();
  bitmap->Assign(png.get());
  EXPECT_EQ(bitmap->PixelFormat(), pf32bit);
  EXPECT_EQ(bitmap->ScanLine(7)[7 * 4 + 3], 55);
  EXPECT_EQ(bitmap->ScanLine(7)[7 * 4], 99);
  EXPECT_THROW(png->CreateBlank(5, 8, 1, 1), EPNGError);
}

TEST(Png, DamagedFilesRaiseAndNeverCrash) {
  EXPECT_THROW(LoadPng(QByteArray("\x89PNG\r\n\x1a\n", 8)), EPNGError);
  const QByteArray good = QtPng(Palette({qRgb(1, 2, 3), qRgba(4, 5, 6, 0)}));
  std::mt19937 random(5);
  for (int round = 0; round < 400; ++round) {
    QByteArray bytes = good;
    if (round % 3 == 0) bytes.truncate(1 + int(random() % uint32_t(good.size() - 1)));
    for (int flips = 0; flips < 1 + round % 4; ++flips) bytes[int(random() % uint32_t(bytes.size()))] = char(random());
    try {
      LoadPng(bytes)->ToImage();
    } catch (const EPNGError&) {
    }
  }
}
