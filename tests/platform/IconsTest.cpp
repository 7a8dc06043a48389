// Icon files: the choice of the image for a wanted size and screen, decoding of palette,
// 32-bit and PNG images with their masks, and damaged files that raise instead of crashing.
#include "Rtl.Icons.h"
#include "Rtl.Streams.h"
#include "../support/LittleEndianBytes.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <random>

using namespace Rtl;

namespace {

using LittleEndianBytes::PutDWord;
using LittleEndianBytes::PutWord;

// A bitmap image: 8-bit with a two-colour palette (red, blue; blue in the left half), or
// 32-bit green with the given alpha; the mask makes the top row transparent.
QByteArray DibImage(int Side, int Bits, int Alpha = 0) {
  QByteArray image;
  PutDWord(image, 40);
  PutDWord(image, uint32_t(Side));
  PutDWord(image, uint32_t(Side * 2));
  PutWord(image, 1);
  PutWord(image, Bits);
  for (int i = 0; i < 6; ++i) PutDWord(image, 0);
  if (Bits == 8) {
    PutDWord(image, 0x00FF0000);  // red, stored blue, green, red, 0
    PutDWord(image, 0x000000FF);  // blue
    for (int i = 2; i < 256; ++i) PutDWord(image, 0);
  }
  int colorStride = (Side * Bits + 31) / 32 * 4, maskStride = (Side + 31) / 32 * 4;
  for (int y = 0; y < Side; ++y) {
    QByteArray row(colorStride, '\0');
    for (int x = 0; x < Side; ++x) {
      if (Bits == 8) row[x] = char(x < Side / 2 ? 1 : 0);
      else {
        row[x * 4 + 1] = char(255);
        row[x * 4 + 3] = char(Alpha);
      }
    }
    image.append(row);
  }
  for (int y = 0; y < Side; ++y) image.append(QByteArray(maskStride, y == Side - 1 ? char(0xFF) : '\0'));
  return image;
}

QByteArray PngImage(int Side) {
  QImage image(Side, Side, QImage::Format_ARGB32);
  image.fill(qRgba(0, 0, 255, 128));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

struct TImage {
  int Side;
  int Colors;
  int Bits;
  QByteArray Bytes;
};

QByteArray IconFile(const std::vector<TImage>& Images) {
  QByteArray file;
  PutWord(file, 0);
  PutWord(file, 1);
  PutWord(file, int(Images.size()));
  uint32_t offset = uint32_t(6 + 16 * Images.size());
  for (const TImage& image : Images) {
    file.append(char(image.Side == 256 ? 0 : image.Side));
    file.append(char(image.Side == 256 ? 0 : image.Side));
    file.append(char(image.Colors));
    file.append('\0');
    PutWord(file, 1);
    PutWord(file, image.Bits);
    PutDWord(file, uint32_t(image.Bytes.size()));
    PutDWord(file, offset);
    offset += uint32_t(image.Bytes.size());
  }
  for (const TImage& image : Images) file.append(image.Bytes);
  return file;
}

TOwned<TIcon> LoadIcon(const QByteArray& Bytes) {
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>(Bytes);
  TOwned<TIcon> icon = MakeOwned<TIcon>();
  icon->LoadFromStream(stream.get());
  return icon;
}

}  // namespace

TEST(IconChoice, TakesTheEntryThatFitsWithoutOvershootingOnTheScreensColours) {
  QByteArray file = IconFile({{16, 0, 8, DibImage(16, 8)}, {32, 0, 8, DibImage(32, 8)}});
  TIconDirectory directory = ReadIconDirectory(file);
  directory.Entries[0].ColorCount = directory.Entries[1].ColorCount = 0;  // 256 colours is written as 0
  struct TCase {
    int Wanted;
    int64_t ScreenColors;
    int Expected;
  } cases[] = {{24, ScreenColorCount(32), 0}, {32, ScreenColorCount(32), 1}, {16, ScreenColorCount(32), 0},
               {48, ScreenColorCount(32), 1}, {32, ScreenColorCount(8), 0}};
  for (const TCase& c : cases)
    EXPECT_EQ(ChooseIconEntry(directory, c.Wanted, c.Wanted, c.ScreenColors), c.Expected) << c.Wanted;
}

TEST(IconChoice, MoreColoursWinOnlyUpToTheScreensAndTrueColourCountsAsTheLargest) {
  TIconDirectory directory;
  directory.Entries = {{32, 32, 16, 0, 1, 4}, {32, 32, 0, 0, 1, 32}, {32, 32, 0, 0, 1, 24}};
  EXPECT_EQ(IconEntryColorCount(directory.Entries[1]), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(IconEntryColorCount(directory.Entries[2]), 65536);
  EXPECT_EQ(ChooseIconEntry(directory, 32, 32, ScreenColorCount(32)), 1);
  EXPECT_EQ(ChooseIconEntry(directory, 32, 32, ScreenColorCount(16)), 2);
  EXPECT_EQ(ChooseIconEntry(directory, 32, 32, ScreenColorCount(4)), 0);
  EXPECT_EQ(ScreenColorCount(8), 256);
}

TEST(Icon, DecodesPaletteImagesWithTheirMask) {
  TOwned<TIcon> icon = LoadIcon(IconFile({{16, 0, 8, DibImage(16, 8)}, {32, 0, 8, DibImage(32, 8)}}));
  EXPECT_EQ(icon->Width(), 32);
  EXPECT_EQ(icon->Image().pixel(0, 5), qRgba(0, 0, 255, 255));
  EXPECT_EQ(icon->Image().pixel(31, 5), qRgba(255, 0, 0, 255));
  EXPECT_EQ(qAlpha(icon->Image().pixel(3, 0)), 0);
  icon->SetSize(16, 16);
  EXPECT_EQ(icon->Width(), 16);
}

TEST(Icon, ThirtyTwoBitImagesUseTheirAlphaAndPngImagesDecode) {
  TOwned<TIcon> alpha = LoadIcon(IconFile({{16, 0, 32, DibImage(16, 32, 90)}}));
  EXPECT_EQ(alpha->Image().pixel(4, 0), qRgba(0, 255, 0, 90));
  TOwned<TIcon> masked = LoadIcon(IconFile({{16, 0, 32, DibImage(16, 32, 0)}}));
  EXPECT_EQ(qAlpha(masked->Image().pixel(4, 0)), 0);
  EXPECT_EQ(masked->Image().pixel(4, 1), qRgba(0, 255, 0, 255));
  TOwned<TIcon> png = LoadIcon(IconFile({{256, 0, 32, PngImage(256)}}));
  EXPECT_EQ(png->Width(), 256);
  EXPECT_EQ(png->Image().pixel(100, 100), qRgba(0, 0, 255, 128));
}

TEST(Icon, DamagedFilesRaise) {
  QByteArray good = IconFile({{16, 0, 8, DibImage(16, 8)}});
  auto patched = [&](int At, QByteArray Bytes) { return good.left(At) + Bytes + good.mid(At + Bytes.size()); };
  struct TCase {
    const char* Name;
    QByteArray Bytes;
  } cases[] = {
      {"empty", QByteArray()},
      {"not an icon", patched(2, QByteArray("\x05\x00", 2))},
      {"no images", patched(4, QByteArray("\x00\x00", 2))},
      {"count beyond the file", patched(4, QByteArray("\xFF\x00", 2))},
      {"size beyond the file", patched(14, QByteArray("\xFF\xFF\x00\x00", 4))},
      {"offset beyond the file", patched(18, QByteArray("\x00\x00\x01\x00", 4))},
      {"image inside the directory", patched(18, QByteArray("\x02\x00\x00\x00", 4))},
      {"unsupported bit count", patched(22 + 14, QByteArray("\x07\x00", 2))},
      {"compressed image", patched(22 + 16, QByteArray("\x01", 1))},
      {"huge width", patched(22 + 4, QByteArray("\x00\x00\x01\x00", 4))},
      {"truncated pixels", good.left(good.size() - 10)},
  };
  for (const TCase& c : cases) EXPECT_THROW(LoadIcon(c.Bytes), EInvalidGraphic) << c.Name;
}

TEST(Icon, RandomDamageNeverCrashes) {
  const QByteArray good = IconFile({{16, 0, 8, DibImage(16, 8)}, {32, 0, 32, DibImage(32, 32, 7)}, {48, 0, 32, PngImage(48)}});
  std::mt19937 random(3);
  for (int round = 0; round < 500; ++round) {
    QByteArray bytes = good;
    if (round % 4 == 0) bytes.truncate(1 + int(random() % uint32_t(good.size() - 1)));
    for (int flips = 0; flips < 1 + round % 3; ++flips) {
      int at = round % 2 ? int(random() % 60u) : int(random() % uint32_t(bytes.size()));
      if (at < bytes.size()) bytes[at] = char(random());
    }
    for (int wanted : {16, 32, 48}) {
      try {
        TOwned<TIcon> icon = MakeOwned<TIcon>();
        icon->SetSize(wanted, wanted);
        TOwned<TBytesStream> stream = MakeOwned<TBytesStream>(bytes);
        icon->LoadFromStream(stream.get());
      } catch (const EInvalidGraphic&) {
      }
    }
  }
}
