// The TIFF walk: the largest end of what the directories point at, in either byte order, the
// kind from maker and model, the preview offset, and the guards against damaged directories.
#include "ScanFixtures.h"
#include "XCore.Errors.h"
#include "XKest.Work.P.TIF.h"

#include <gtest/gtest.h>

#include <vector>

using namespace XKest::Work::P;
using ScanTest::MakeFormat;
using ScanTest::TScan;

namespace {

struct TEntry {
  uint16_t Tag;
  uint16_t Type;
  uint32_t Count;
  uint32_t Value;
};

// A TIFF file with its directories at the given offsets (each chained to the next unless
// Next says otherwise) and data bytes planted where the entries point.
class TTiffBuilder {
public:
  explicit TTiffBuilder(bool BigEndian, int Size = 4096) : fBig(BigEndian), fBytes(Size, 0) {
    Put(0, fBig ? QByteArray("MM\0*", 4) : QByteArray("II*\0", 4));
  }
  void Directory(uint32_t Offset, std::vector<TEntry> Entries, uint32_t Next = 0) {
    if (fFirst) Put32(4, Offset);
    fFirst = false;
    Put16(Offset, uint16_t(Entries.size()));
    uint32_t at = Offset + 2;
    for (const TEntry& e : Entries) {
      Put16(at, e.Tag);
      Put16(at + 2, e.Type);
      Put32(at + 4, e.Count);
      if (e.Type == 3 && e.Count == 1) Put16(at + 8, uint16_t(e.Value));  // a short in the entry
      else Put32(at + 8, e.Value);
      at += 12;
    }
    Put32(at, Next);
  }
  void Text(uint32_t Offset, const char* Text) { Put(Offset, QByteArray(Text)); }
  void Put32(uint32_t Offset, uint32_t Value) {
    for (int i = 0; i < 4; ++i) fBytes[Offset + i] = char(Value >> (fBig ? 24 - 8 * i : 8 * i));
  }
  void Put16(uint32_t Offset, uint16_t Value) {
    for (int i = 0; i < 2; ++i) fBytes[Offset + i] = char(Value >> (fBig ? 8 - 8 * i : 8 * i));
  }
  QByteArray Bytes() const { return fBytes; }

private:
  void Put(uint32_t Offset, const QByteArray& Bytes) { fBytes.replace(Offset, Bytes.size(), Bytes); }

  bool fBig;
  bool fFirst = true;
  QByteArray fBytes;
};

struct TResult {
  int64_t End;
  uint8_t ID;
  int64_t PreviewOffset;
};

TResult Walk(const QByteArray& Bytes, int64_t Start = 0) {
  TScan scan(Bytes);
  auto format = MakeFormat(TIF::ScanFormatTIF);
  const int64_t end = format->FindEnd(scan.Search.get(), Start);
  return {end, format->ID, static_cast<TIF::TXKestScanFormatTIF*>(format.get())->PreviewOffset};
}

// One strip (offset 1000, 5000 bytes), a maker text at 200 and an optional JPEG preview.
QByteArray OneStrip(bool BigEndian, const char* Make, uint32_t JpegOffset = 0) {
  TTiffBuilder tiff(BigEndian, 8000);
  std::vector<TEntry> entries = {{271, 2, uint32_t(strlen(Make)) + 1, 200}, {273, 4, 1, 1000}, {279, 4, 1, 5000}};
  if (JpegOffset) entries.push_back({513, 4, 1, JpegOffset}), entries.push_back({514, 4, 1, 100});
  tiff.Directory(8, entries);
  tiff.Text(200, Make);
  return tiff.Bytes();
}

}  // namespace

TEST(TiffWalk, FindsTheEndAndTheKind) {
  TTiffBuilder sonySrf(false, 7000200);  // the raw data follow the directories
  sonySrf.Directory(8, {{271, 2, 5, 100}, {272, 2, 9, 120}, {279, 4, 1, 7000000}});
  sonySrf.Text(100, "SONY");
  sonySrf.Text(120, "DSC-F828");

  TTiffBuilder a100(false, int(TIF::DslrA100End));
  a100.Directory(8, {{271, 2, 5, 100}, {272, 2, 10, 120}, {330, 4, 1, 30000000}, {273, 4, 1, 300}, {279, 4, 1, 100}});
  a100.Text(100, "SONY");
  a100.Text(120, "DSLR-A100");

  TTiffBuilder dng(true, 600);
  dng.Directory(8, {{273, 4, 1, 300}, {279, 4, 1, 100}, {50706, 1, 4, 0x01040000}});

  TTiffBuilder shorts(true, 600);  // 16-bit strip offsets and counts in big-endian entries
  shorts.Directory(8, {{273, 3, 1, 300}, {279, 3, 1, 100}});

  TTiffBuilder strips(false, 600);  // arrays of two strips, and a text outside the entry
  strips.Directory(8, {{273, 4, 2, 100}, {279, 3, 2, 50 | 30 << 16}, {305, 2, 20, 400}});
  strips.Put32(100, 500), strips.Put32(104, 200);

  TTiffBuilder subAndExif(false, 1500);
  subAndExif.Directory(8, {{330, 4, 1, 100}, {34665, 4, 1, 200}});
  subAndExif.Directory(100, {{273, 4, 1, 300}, {279, 4, 1, 1000}}, 500);  // its next is not followed
  subAndExif.Directory(200, {{273, 4, 1, 300}, {279, 4, 1, 1200}});
  subAndExif.Directory(500, {{273, 4, 1, 300}, {279, 4, 1, 9999}});

  struct Case {
    const char* What;
    QByteArray Bytes;
    int64_t Start;
    TResult Expected;
  };
  const Case cases[] = {
      {"one strip", OneStrip(false, "SOMEONE"), 0, {5999, fmtTIF, 0}},
      {"one strip, big endian", OneStrip(true, "SOMEONE"), 0, {5999, fmtTIF, 0}},
      {"at an offset", QByteArray(512, 0) + OneStrip(false, "SOMEONE"), 512, {512 + 5999, fmtTIF, 0}},
      {"Nikon without preview", OneStrip(false, "NIKON CORPORATION"), 0, {5999, fmtNEF, 0}},
      {"Nikon with preview", OneStrip(true, "Nikon", 7000), 0, {7099, fmtNEF, 7000}},
      {"Pentax", OneStrip(false, "PENTAX", 6500), 0, {6599, fmtPEF, 6500}},
      {"Canon keeps the first strip as preview", OneStrip(false, "Canon"), 0, {5999, fmtCR2, 1000}},
      {"Sony without strip offsets", sonySrf.Bytes(), 0, {7000000 + 129 - 1, fmtSRF, 0}},
      {"Sony DSLR-A100", a100.Bytes(), 0, {TIF::DslrA100End - 1, fmtARW, 300}},
      {"DNG version", dng.Bytes(), 0, {399, fmtDNG, 0}},
      {"short values", shorts.Bytes(), 0, {399, fmtTIF, 0}},
      {"strip arrays", strips.Bytes(), 0, {549, fmtTIF, 0}},
      {"sub-directory and EXIF directory", subAndExif.Bytes(), 0, {1499, fmtTIF, 0}},
  };
  for (const Case& c : cases) {
    const TResult result = Walk(c.Bytes, c.Start);
    EXPECT_EQ(result.End, c.Expected.End) << c.What;
    EXPECT_EQ(result.ID, c.Expected.ID) << c.What;
    EXPECT_EQ(result.PreviewOffset, c.Expected.PreviewOffset) << c.What;
  }
}

TEST(TiffWalk, DamagedDirectoriesEndTheWalk) {
  TTiffBuilder beyond(false, 600);
  beyond.Directory(8, {{273, 4, 1, 300}, {279, 4, 1, 100}}, 100000);

  TTiffBuilder chainLoop(false, 600);  // the second directory points back at the first
  chainLoop.Directory(8, {{273, 4, 1, 300}, {279, 4, 1, 100}}, 100);
  chainLoop.Directory(100, {{273, 4, 1, 300}, {279, 4, 1, 150}}, 8);

  TTiffBuilder subLoop(false, 600);  // a sub-directory that holds itself
  subLoop.Directory(8, {{330, 4, 1, 100}});
  subLoop.Directory(100, {{330, 4, 2, 200}, {273, 4, 1, 300}, {279, 4, 1, 100}});
  subLoop.Put32(200, 100), subLoop.Put32(204, 8);

  TTiffBuilder hugeArray(false, 600);  // four billion strips
  hugeArray.Directory(8, {{273, 4, 0xFFFFFFFF, 100}, {279, 4, 0xFFFFFFFF, 200}});

  TTiffBuilder sums(false, 600);  // offset + size above 32 bits, far past the stream
  sums.Directory(8, {{273, 4, 1, 0xFFFFFF00}, {279, 4, 1, 0x200}});

  TTiffBuilder laterStripBeyond(false, 600);  // a second strip far past the end, none reaching it
  laterStripBeyond.Directory(8, {{273, 4, 2, 100}, {279, 4, 2, 200}});
  laterStripBeyond.Put32(100, 300), laterStripBeyond.Put32(104, 5000);
  laterStripBeyond.Put32(200, 100), laterStripBeyond.Put32(204, 100);

  TTiffBuilder stripToEnd(false, 600);
  stripToEnd.Directory(8, {{273, 4, 1, 300}, {279, 4, 1, 300}});

  struct Case {
    const char* What;
    QByteArray Bytes;
    int64_t End;
  };
  const Case cases[] = {
      {"a next directory beyond the stream", beyond.Bytes(), -1},
      {"a chain back to an earlier directory", chainLoop.Bytes(), 449},
      {"a sub-directory loop", subLoop.Bytes(), 399},
      {"an array beyond the stream", hugeArray.Bytes(), -1},
      {"an end far past the stream", sums.Bytes(), -1},
      {"a strip far past the end, the stream's end inside no piece", laterStripBeyond.Bytes(), -1},
      {"an end at the stream's last byte", stripToEnd.Bytes(), 599},
      {"neither II nor MM", QByteArray("XX*\0\x08\0\0\0", 8), -1},
      {"no directory", QByteArray("II*\0\0\0\0\0", 8), -1},
  };
  for (const Case& c : cases) EXPECT_EQ(Walk(c.Bytes).End, c.End) << c.What;

  XCore::Errors::ErrorReset();
  EXPECT_EQ(Walk(sums.Bytes()).End, -1);
  EXPECT_EQ(XCore::Errors::ErrorCode(), 39) << "read at or beyond the end of the stream";
}

// A file cut by the end of the medium keeps its kind and its end past the stream's end: the
// scan lists the bytes that are there.
TEST(TiffWalk, AFileCutByTheStreamsEndEndsPastIt) {
  TTiffBuilder onePast(false, 600);  // one byte too many
  onePast.Directory(8, {{273, 4, 1, 300}, {279, 4, 1, 301}});

  TTiffBuilder atTheEnd(false, 600);  // the strip begins where the stream ends
  atTheEnd.Directory(8, {{273, 4, 1, 600}, {279, 4, 1, 100}});

  TTiffBuilder strips(true, 600);  // the first strip runs past the end, the second lies beyond
  strips.Directory(8, {{271, 2, 6, 300}, {273, 4, 2, 100}, {279, 4, 2, 200}});
  strips.Text(300, "Nikon");
  strips.Put32(100, 400), strips.Put32(104, 900);
  strips.Put32(200, 500), strips.Put32(204, 100);

  TTiffBuilder sony(false, 600);  // raw data after the directories, longer than what is left
  sony.Directory(8, {{271, 2, 5, 100}, {279, 4, 1, 7000000}});
  sony.Text(100, "SONY");

  struct Case {
    const char* What;
    QByteArray Bytes;
    int64_t End;
    uint8_t ID;
  };
  const Case cases[] = {
      {"a strip one byte past the end", onePast.Bytes(), 600, fmtTIF},
      {"a strip that begins at the end", atTheEnd.Bytes(), 699, fmtTIF},
      {"strips past the end, big endian", strips.Bytes(), 999, fmtNEF},
      {"raw data after the directories", sony.Bytes(), 105 + 7000000 - 1, fmtSRF},
  };
  for (const Case& c : cases) {
    XCore::Errors::ErrorReset();
    const TResult result = Walk(c.Bytes);
    EXPECT_EQ(result.End, c.End) << c.What;
    EXPECT_EQ(result.ID, c.ID) << c.What;
    EXPECT_EQ(XCore::Errors::ErrorCode(), 0) << c.What;
  }
}

namespace {

// A file whose first directory names Count sub-directories, one every two bytes of a region
// filled with Fill: each reads as a directory of Fill x 257 harmless entries.
QByteArray OverlappingDirectories(int Count, uint8_t Fill) {
  const int region = 4096, entries = Fill * 257;
  TTiffBuilder tiff(false, region + 2 * Count + 12 * entries + 16);
  tiff.Directory(8, {{330, 4, uint32_t(Count), 100}});
  for (int k = 0; k < Count; ++k) tiff.Put32(100 + 4 * k, uint32_t(region + 2 * k));
  QByteArray bytes = tiff.Bytes();
  bytes.replace(region, bytes.size() - region, QByteArray(bytes.size() - region, char(Fill)));
  return bytes;
}

int64_t BytesReadByWalk(const QByteArray& Bytes) {
  TScan scan(Bytes);
  MakeFormat(TIF::ScanFormatTIF)->FindEnd(scan.Search.get(), 0);
  return scan.Stream->BytesRead;
}

}  // namespace

// Twice the directories with twice the entries each: the walk's work must not grow fourfold.
TEST(TiffWalk, WorkOnOverlappingDirectoriesGrowsLinearly) {
  const QByteArray small = OverlappingDirectories(600, 1), large = OverlappingDirectories(1200, 2);
  const int64_t smallWork = BytesReadByWalk(small), largeWork = BytesReadByWalk(large);
  EXPECT_LE(largeWork, 3 * smallWork) << smallWork << " bytes read, then " << largeWork;
  EXPECT_LE(largeWork, 16 * large.size() + 65536);
  EXPECT_EQ(Walk(large).End, -1) << "past the bound the end is unknown";
}

TEST(TiffWalk, EveryRawKindIsAClassOverTheTiffFormat) {
  const TXKestScanFormatClass* kinds[] = {&TIF::ScanFormatDNG, &TIF::ScanFormatCR2, &TIF::ScanFormatNEF,
                                          &TIF::ScanFormatORF, &TIF::ScanFormatPEF, &TIF::ScanFormatARW,
                                          &TIF::ScanFormatARWTIF, &TIF::ScanFormatSRF, &TIF::ScanFormatSR2,
                                          &TIF::ScanFormatRAW};
  for (const TXKestScanFormatClass* kind : kinds) {
    auto format = MakeFormat(*kind);
    EXPECT_EQ(format->ClassName(), QString::fromLatin1(kind->Name));
    EXPECT_TRUE(format->InheritsFrom(TIF::TXKestScanFormatTIF::StaticClass())) << kind->Name;
    EXPECT_EQ(Rtl::FindClass(kind->Name), format->ClassType()) << kind->Name;
  }
}

TEST(TiffWalk, ACancelledWorkerEndsTheWalk) {
  TScan scan(OneStrip(false, "NIKON"));
  scan.Worker->Cancel();
  EXPECT_EQ(MakeFormat(TIF::ScanFormatTIF)->FindEnd(scan.Search.get(), 0), -1);
}
