// Damaged files from a card: every fixture, mutated with a fixed seed, goes through the
// signature search, every format's end finder and validation, and the picture reader. Each
// ends with -1 or an end from its start to the end of the stream (all but JPEG, whose end is
// a marker in it, may be cut short by it), reads no more than a few times the stream, and
// never crashes, hangs or allocates without bound.
#include "Rtl.Graphics.h"
#include "Rtl.Jpeg.h"
#include "ScanFixtures.h"
#include "XCore.Intervals.Recovery.h"
#include "XCore.Streams.Containers.h"

#include <QDir>
#include <gtest/gtest.h>

#include <random>

using namespace XKest::Work::P;
using ScanTest::MakeFormat;
using ScanTest::TScan;

namespace {

constexpr int MutationsPerFixture = 300;
constexpr int FileOffset = 512;

// Values that damaged sizes and offsets like to take.
constexpr uint32_t Extremes[] = {0, 1, 8, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFF, 0x10000};

void Mutate(QByteArray& File, std::mt19937& Random) {
  auto at = [&](qsizetype Size) { return Size > 0 ? qsizetype(Random() % uint32_t(Size)) : 0; };
  switch (Random() % 5) {
    case 0:
      for (int i = 1 + int(Random() % 4); i > 0 && !File.isEmpty(); --i) File[at(File.size())] = char(Random());
      break;
    case 1:
      if (File.size() >= 4) {
        const uint32_t value = Extremes[Random() % std::size(Extremes)];
        const qsizetype p = at(File.size() - 3);
        for (int i = 0; i < 4; ++i) File[p + i] = char(value >> (8 * (Random() % 2 ? i : 3 - i)));
      }
      break;
    case 2:
      File.truncate(at(File.size() + 1));
      break;
    case 3: {
      const qsizetype from = at(File.size());
      File.insert(at(File.size()), File.mid(from, 64));
      break;
    }
    default:
      File.remove(at(File.size()), 1 + at(64));
  }
}

// Every format but JPEG, whose end is a marker found in the stream, may be cut by its end.
bool MayBeCut(uint8_t ID) { return ID != fmtJPG; }

void CheckAllFormats(const QByteArray& Stream, const QString& What) {
  TScan scan(Stream);
  for (uint8_t id = 0; id < ScanFormatCount; ++id) {
    auto format = MakeFormat(*ScanFormatClass(id));
    scan.Stream->BytesRead = 0;
    const int64_t end = format->FindEnd(scan.Search.get(), FileOffset);
    ASSERT_TRUE(end == -1 || (end >= FileOffset && (end < Stream.size() || MayBeCut(format->ID))))
        << qPrintable(What) << " format " << int(id) << " end " << end;
    format->Validate(scan.Search.get(), FileOffset);
    ASSERT_LE(scan.Stream->BytesRead, 16 * Stream.size() + 65536) << qPrintable(What) << " format " << int(id);
  }
}

// A smooth picture, as cameras take them, made by the JPEG encoder.
QByteArray Photo(int Width, int Height) {
  Rtl::TOwned<Rtl::TBitmap> bitmap(Rtl::New<Rtl::TBitmap>());
  bitmap->SetPixelFormat(Rtl::pf24bit);
  bitmap->SetSize(Width, Height);
  for (int y = 0; y < Height; ++y) {
    uint8_t* row = bitmap->ScanLine(y);
    for (int x = 0; x < Width * 3; ++x) row[x] = uint8_t((x / 3 * 255 / Width + y * 255 / Height + x % 3 * 60) & 0xFF);
  }
  Rtl::TOwned<Rtl::TJPEGImage> jpeg(Rtl::New<Rtl::TJPEGImage>());
  jpeg->Assign(bitmap.get());
  return jpeg->Data();
}

void CheckHitAndPicture(const QByteArray& Stream, bool WithPicture, const QString& What) {
  TScan scan(Stream);
  int64_t hit = -1;
  auto format = scan.FormatOfHit(hit);
  if (!format) return;
  const int64_t end = format->FindEnd(scan.Search.get(), hit);
  ASSERT_TRUE(end == -1 || end >= hit) << qPrintable(What);
  ASSERT_TRUE(end == -1 || end < Stream.size() || MayBeCut(format->ID)) << qPrintable(What);
  if (end < 0 || !WithPicture || !format->HasDetails()) return;
  XCore::Intervals::TXBlocks blocks;
  blocks.Add(hit, std::min<int64_t>(end + 1, Stream.size()) - hit);
  Rtl::TOwned<XCore::Streams::Containers::TXCustomSizeStreamObject> image(
      Rtl::New<XCore::Streams::Containers::TXCustomSizeStreamObject>());
  TXSize dimensions;
  if (format->ReadThumbnail(dimensions, image.get(), blocks, scan.Stream.get()) && !image->DataClass().isEmpty()) {
    EXPECT_LE(image->Width(), ThumbnailBox.CX) << qPrintable(What);
    EXPECT_LE(image->Height(), ThumbnailBox.CY) << qPrintable(What);
  }
}

}  // namespace

TEST(ScanFormatBadInput, MutatedFixturesNeverCrashOrHang) {
  const QStringList files =
      QDir(QStringLiteral(BREVANE_FIXTURES "/scan")).entryList({"*.jpg", "*.tif", "*.nef", "*.cr2", "*.dng", "*.pef",
                                                                "*.srf", "*.arw", "*.orf", "*.mrw", "*.avi", "*.mp4",
                                                                "*.mov"},
                                                               QDir::Files, QDir::Name);
  ASSERT_GE(files.size(), 17);
  // A photo large enough that its thumbnail is decoded scaled, and two very wide ones.
  QList<std::pair<QString, QByteArray>> inputs = {{"photo-1600.jpg", Photo(1600, 1200)},
                                                  {"wide-10000.jpg", Photo(10000, 60)},
                                                  {"wide-3000.jpg", Photo(3000, 20)}};
  for (const QString& name : files) inputs.append({name, ScanTest::Fixture(name)});
  std::mt19937 random(14);
  for (const auto& [name, original] : inputs) {
    const int mutations = name.startsWith("photo-") || name.startsWith("wide-") ? MutationsPerFixture / 10 : MutationsPerFixture;
    for (int i = 0; i < mutations; ++i) {
      QByteArray file = original;
      for (uint32_t damage = 1 + random() % 3; damage > 0; --damage) Mutate(file, random);
      QByteArray tail(int(random() % 2048), 0);
      for (char& byte : tail) byte = char(random());
      const QByteArray stream = QByteArray(FileOffset, 0) + file + tail;
      const QString what = name + QStringLiteral(" #%1").arg(i);
      CheckAllFormats(stream, what);
      CheckHitAndPicture(stream, i % 5 == 0, what);
    }
  }
}
