// The format registry and signature table, and the end, kind and picture of every format
// over files made by real encoders (and, for the camera raw kinds, from their byte layouts).
#include "FatCorpus.h"
#include "ScanFixtures.h"
#include "XCore.Errors.h"
#include "XCore.Intervals.Recovery.h"
#include "XCore.Streams.Containers.h"
#include "XKest.Work.P.AVI.h"
#include "XKest.Work.P.JPG.h"
#include "XKest.Work.P.MOV.h"
#include "XKest.Work.P.MRW.h"
#include "XKest.Work.P.TIF.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>

using namespace XKest::Work::P;
using ScanTest::Fixture;
using ScanTest::MakeFormat;
using ScanTest::TScan;
using XCore::Streams::Containers::TXCustomSizeStreamObject;

namespace {

// The bytes at Offset in a stream of zeros of at least Size bytes.
QByteArray Planted(const QByteArray& Bytes, int Offset, int Size = 0) {
  QByteArray stream(std::max<qsizetype>(Size, Offset + Bytes.size()), 0);
  stream.replace(Offset, Bytes.size(), Bytes);
  return stream;
}

QByteArray BigEndian32(uint32_t Value) {
  const char bytes[] = {char(Value >> 24), char(Value >> 16), char(Value >> 8), char(Value)};
  return QByteArray(bytes, 4);
}

}  // namespace

TEST(ScanFormatRegistry, GivesClassesByIdExtensionAndGroup) {
  struct Case {
    uint8_t ID;
    const char* Name;
    const char* Extension;
    uint16_t Mask;
  };
  const Case cases[] = {
      {0, "TXKestScanFormatJPG", ".jpg", 1},      {1, "TXKestScanFormatTIF", ".tif", 6},
      {2, "TXKestScanFormatDNG", ".dng", 6},      {3, "TXKestScanFormatCR2", ".cr2", 6},
      {4, "TXKestScanFormatNEF", ".nef", 6},      {5, "TXKestScanFormatORF", ".orf", 8},
      {6, "TXKestScanFormatPEF", ".pef", 6},      {7, "TXKestScanFormatARW", ".arw", 6},
      {8, "TXKestScanFormatARWTIF", ".arw", 6},   {9, "TXKestScanFormatSRF", ".srf", 6},
      {10, "TXKestScanFormatSR2", ".sr2", 6},     {11, "TXKestScanFormatRAW", ".raw", 6},
      {12, "TXKestScanFormatMRW", ".mrw", 16},    {13, "TXKestScanFormatRW2", ".rw2", 0},
      {14, "TXKestScanFormatAVI", ".avi", 32},    {15, "TXKestScanFormatMOV", ".mov", 1984},
      {16, "TXKestScanFormatMP4", ".mp4", 1984},
  };
  for (const Case& c : cases) {
    TXKestScanFormatClassRef Class = ScanFormatClass(c.ID);
    ASSERT_TRUE(Class) << int(c.ID);
    EXPECT_STREQ(Class->Name, c.Name);
    EXPECT_EQ(Class->FormatID, c.ID);
    EXPECT_STREQ(Class->Extension, c.Extension);
    EXPECT_EQ(Class->SignatureMask, c.Mask) << c.Name;
    EXPECT_EQ(MakeFormat(*Class)->ID, c.ID);
  }
  EXPECT_STREQ(ScanFormatClass(200)->Name, "TXKestScanFormatJPG");  // 200 and 127 = 72
  EXPECT_STREQ(ScanFormatClass(17)->Name, "TXKestScanFormatJPG");
  EXPECT_STREQ(ScanFormatClass(128 + 4)->Name, "TXKestScanFormatNEF");
  EXPECT_STREQ(ScanFormatByExtension(".NEF")->Name, "TXKestScanFormatNEF");
  EXPECT_STREQ(ScanFormatByExtension(".arw")->Name, "TXKestScanFormatARW");
  EXPECT_STREQ(ScanFormatByExtension(".Rw2")->Name, "TXKestScanFormatRW2");
  EXPECT_EQ(ScanFormatByExtension(".xyz"), nullptr);
  EXPECT_EQ(ScanFormatByExtension(""), nullptr);
  EXPECT_EQ(AllScanFormats().count(), 17u);

  const uint8_t formatOfGroup[] = {0, 1, 1, 5, 12, 14, 15, 15, 15, 15, 15};
  for (int group = 0; group < SignatureGroupCount; ++group) EXPECT_EQ(ScanFormatOfGroup(group), formatOfGroup[group]);
  EXPECT_EQ(ScanFormatOfGroup(11), 0);
}

TEST(ScanFormatRegistry, BuildsTheSignaturesOfTheFormatsInGroupOrder) {
  XCore::Strings::TXByteStrings signatures;
  TXSignatureTable table;
  ScanSignatures(AllScanFormats(), signatures, table);
  ASSERT_EQ(signatures.size(), SignatureGroupCount);
  for (int group = 0; group < SignatureGroupCount; ++group) {
    EXPECT_EQ(table[size_t(group)], group);
    EXPECT_EQ(signatures[group], SignatureGroupBytes(group));
    EXPECT_EQ(SignatureGroupOfIndex(table, group), group);
  }
  EXPECT_EQ(signatures[0], QByteArray("\xFF\xD8"));
  EXPECT_EQ(signatures[9], QByteArray("\0\0\x01\x18skip", 8));

  TXScanFormats some;
  some.set(fmtAVI).set(fmtORF).set(fmtRW2);
  ScanSignatures(some, signatures, table);
  EXPECT_EQ(signatures, (XCore::Strings::TXByteStrings{"IIRO", "RIFF"}));
  const TXSignatureTable expected = {-1, -1, -1, 0, -1, 1, -1, -1, -1, -1, -1};
  EXPECT_EQ(table, expected);
  EXPECT_EQ(SignatureGroupOfIndex(table, 1), 5);
  EXPECT_EQ(SignatureGroupOfIndex(table, 7), 0);
}

// Files made by cjpeg, tiffcp/tiffset and ffmpeg, and the synthetic raw kinds, each found by
// the signature search at 1024 in a stream that goes on with other bytes: the format of the
// hit finds the file's last byte and decides its kind.
TEST(ScanFormatEnds, FilesEndExactlyAtTheirSize) {
  struct Case {
    const char* File;
    uint8_t ID;
    const char* Extension;
  };
  const Case cases[] = {
      {"baseline.jpg", fmtJPG, ".jpg"},      {"progressive.jpg", fmtJPG, ".jpg"},
      {"exif-thumbnail.jpg", fmtJPG, ".jpg"}, {"little.tif", fmtTIF, ".tif"},
      {"big.tif", fmtTIF, ".tif"},           {"nikon.nef", fmtNEF, ".nef"},
      {"canon.cr2", fmtCR2, ".cr2"},         {"camera.dng", fmtDNG, ".dng"},
      {"pentax.pef", fmtPEF, ".pef"},        {"sony.srf", fmtSRF, ".srf"},
      {"olympus.orf", fmtTIF, ".tif"},       {"minolta12.mrw", fmtMRW, ".mrw"},
      {"minolta16.mrw", fmtMRW, ".mrw"},     {"clip.avi", fmtAVI, ".avi"},
      {"clip.mp4", fmtMP4, ".mp4"},          {"clip.mov", fmtMOV, ".mov"},
  };
  for (const Case& c : cases) {
    const QByteArray file = Fixture(c.File);
    ASSERT_FALSE(file.isEmpty()) << c.File;
    // Trailing bytes that end no file: a JPEG must not run into them.
    TScan scan(Planted(file, 1024) + QByteArray(3000, '\x55'));
    int64_t hit = -1;
    auto format = scan.FormatOfHit(hit);
    ASSERT_TRUE(format) << c.File;
    EXPECT_EQ(hit, 1024) << c.File;
    EXPECT_EQ(format->FindEnd(scan.Search.get(), hit), 1024 + file.size() - 1) << c.File;
    EXPECT_EQ(format->ID, c.ID) << c.File;
    EXPECT_EQ(format->ExtensionText(), c.Extension) << c.File;
    EXPECT_TRUE(format->Validate(scan.Search.get(), hit)) << c.File;
  }
}

TEST(ScanFormatEnds, MovFromCamerasAndMuxersHasA20ByteFtypAndAWideAtom) {
  const QByteArray mov = Fixture("clip.mov");
  ASSERT_EQ(mov.left(12), QByteArray("\0\0\0\x14" "ftypqt  ", 12));
  ASSERT_EQ(mov.mid(20, 8), QByteArray("\0\0\0\x08wide", 8));
}

TEST(JpegMarkerWalk, FollowsTheSegmentsToTheEndMarker) {
  const QByteArray jpeg = Fixture("baseline.jpg");
  const QByteArray cut = jpeg.left(jpeg.size() / 2);
  const QByteArray thumbnailed = Fixture("exif-thumbnail.jpg");
  const qsizetype thumbnailEnd = thumbnailed.indexOf("\xFF\xD9");
  ASSERT_LT(thumbnailEnd, thumbnailed.size() - 2);  // the thumbnail's own end comes first
  struct Case {
    const char* What;
    QByteArray Bytes;
    int64_t Start;
    int64_t End;
  };
  const Case cases[] = {
      {"a quantisation table first is no JPEG", Planted("\xFF\xD8\xFF\xDB\x00\x43", 0, 600) + "\xFF\xD9", 0, -1},
      {"no start of image", Planted("\xFF\xD9\xFF\xE0\x00\x10", 0, 600), 0, -1},
      {"a cut JPEG without any later end marker", cut, 0, -1},
      {"a cut JPEG runs to the end marker of a later file", cut + QByteArray(700, 0) + jpeg, 0,
       cut.size() + 700 + jpeg.size() - 1},
      {"the embedded thumbnail's end marker is skipped", thumbnailed, 0, thumbnailed.size() - 1},
      {"a segment length running out of the stream", QByteArray("\xFF\xD8\xFF\xE0\xFF\xF0", 6), 0, -1},
      {"a walk that never reaches the start of scan", Planted("\xFF\xD8\xFF\xE0\x00\x02", 0, 4) + QByteArray(4, 0), 0,
       -1},
  };
  for (const Case& c : cases) {
    TScan scan(c.Bytes);
    auto format = MakeFormat(JPG::ScanFormatJPG);
    EXPECT_EQ(format->FindEnd(scan.Search.get(), c.Start), c.End) << c.What;
    EXPECT_EQ(format->Validate(scan.Search.get(), c.Start),
              static_cast<JPG::TXKestScanFormatJPG*>(format.get())->WalkMarkers(scan.Search.get(), c.Start) >= 0)
        << c.What;
  }
}

TEST(JpegMarkerWalk, ACancelledWorkerEndsTheWalk) {
  TScan scan(Fixture("baseline.jpg"));
  scan.Worker->Cancel();
  EXPECT_EQ(MakeFormat(JPG::ScanFormatJPG)->FindEnd(scan.Search.get(), 0), -1);
}

namespace {

QByteArray MrwHeader(uint32_t HeaderLength, uint16_t Width, uint16_t Height, uint8_t Bits) {
  QByteArray header = Planted(QByteArray("\0MRM", 4) + BigEndian32(HeaderLength), 0, 40);
  header[24] = char(Width >> 8), header[25] = char(Width & 255), header[26] = char(Height >> 8),
  header[27] = char(Height & 255), header[32] = char(Bits);
  return header;
}

}  // namespace

TEST(MrwEnd, FollowsTheHeaderLengthTheSensorSizeAndTheBitDepth) {
  struct Case {
    uint8_t Bits;
    uint32_t HeaderLength;
    int64_t ImageSize;
  };
  const Case cases[] = {{16, 32, 120000}, {12, 32, 90000}, {12, 1000, 90000}};
  for (const Case& c : cases) {
    TScan scan(Planted(MrwHeader(c.HeaderLength, 200, 300, c.Bits), 512, 130000));
    auto format = MakeFormat(MRW::ScanFormatMRW);
    EXPECT_EQ(format->FindEnd(scan.Search.get(), 512), 512 + 8 + c.HeaderLength + c.ImageSize - 1) << int(c.Bits);
    EXPECT_EQ(format->ImageSize, (TXSize{200, 300}));
  }
  QByteArray noWidth = Planted(QByteArray("\0MRM", 4) + BigEndian32(32), 0, 40);
  TScan scan(noWidth);
  EXPECT_EQ(MakeFormat(MRW::ScanFormatMRW)->FindEnd(scan.Search.get(), 0), -1);
}

// Image data cut by the end of the stream end past it; header blocks that do not fit in the
// stream are no file.
TEST(MrwEnd, DataCutByTheEndOfTheStreamEndPastIt) {
  struct Case {
    const char* What;
    QByteArray Bytes;
    int64_t End;
  };
  // 200 x 300 at 12 bits: 90000 bytes after the 8-byte head and the 32-byte header.
  const int64_t size = 8 + 32 + 90000;
  const Case cases[] = {
      {"a header length near 4 GB", Planted(MrwHeader(0xFFFFFF00, 200, 300, 12), 0, 4096), -1},
      {"header blocks one byte past the end", Planted(MrwHeader(4096 - 8 + 1, 200, 300, 12), 0, 4096), -1},
      {"image data one byte short", Planted(MrwHeader(32, 200, 300, 12), 0, int(size) - 1), size - 1},
      {"image data cut after the header", Planted(MrwHeader(32, 200, 300, 12), 0, 40), size - 1},
      {"exactly the stream", Planted(MrwHeader(32, 200, 300, 12), 0, int(size)), size - 1},
  };
  for (const Case& c : cases) {
    XCore::Errors::ErrorReset();
    TScan scan(c.Bytes);
    EXPECT_EQ(MakeFormat(MRW::ScanFormatMRW)->FindEnd(scan.Search.get(), 0), c.End) << c.What;
    EXPECT_EQ(XCore::Errors::ErrorCode(), c.End < 0 ? 39 : 0) << c.What;
  }
}

TEST(AviEnd, IsTheRiffSizeAfterTheHeader) {
  struct Case {
    const char* What;
    QByteArray Bytes;
    int64_t End;
  };
  const Case cases[] = {
      {"RIFF size 1000", Planted(QByteArray("RIFF\xE8\x03\0\0AVI ", 12), 0, 64), 1007},
      {"RIFF size 0", Planted(QByteArray("RIFF\0\0\0\0AVI ", 12), 0, 64), -1},
      {"a WAVE file", Planted(QByteArray("RIFF\xE8\x03\0\0WAVE", 12), 0, 64), -1},
      {"the largest RIFF size", Planted(QByteArray("RIFF\xFF\xFF\xFF\xFF" "AVI ", 12), 0, 64), 4294967295 + 7},
  };
  for (const Case& c : cases) {
    TScan scan(c.Bytes);
    EXPECT_EQ(MakeFormat(AVI::ScanFormatAVI)->FindEnd(scan.Search.get(), 0), c.End) << c.What;
  }
}

namespace {

QByteArray Atom(const char* Type, uint32_t Size, const QByteArray& Body = {}) {
  QByteArray atom = BigEndian32(Size) + QByteArray(Type, 4) + Body;
  return atom.leftJustified(Size < 8 ? atom.size() : Size, '\0');
}

}  // namespace

TEST(QuickTimeEnd, AddsUpTheTopLevelAtoms) {
  const QByteArray ftyp = Atom("ftyp", 24, QByteArray("qt  \0\0\0\0qt  ", 12));
  const QByteArray ftypMp4 = Atom("ftyp", 24, QByteArray("isom\0\0\x02\0mp42", 12));
  const QByteArray body = Atom("mdat", 1000) + Atom("moov", 500);
  QByteArray large = BigEndian32(1) + "mdat" + QByteArray("\0\0\0\x01\0\0\0\x10", 8);
  struct Case {
    const char* What;
    QByteArray Bytes;
    int64_t End;
    uint8_t ID;
  };
  const Case cases[] = {
      {"ftyp, mdat and moov", ftyp + body + QByteArray(600, 0), 1523, fmtMOV},
      {"an mp4 brand", ftypMp4 + body + QByteArray(600, 0), 1523, fmtMP4},
      {"a 64-bit mdat size", ftyp + large, 24 + 0x100000010 - 1, fmtMOV},
      {"a 20-byte ftyp and a wide atom", Atom("ftyp", 20, QByteArray("qt  \0\0\x02\0qt  ", 12)) + Atom("wide", 8) + body, 1527,
       fmtMOV},
      {"pnot and PICT before the movie", ftyp + Atom("pnot", 20) + Atom("PICT", 40) + body, 1583, fmtMOV},
      {"an unknown atom ends the file before it", ftyp + body + Atom("abcd", 64) + QByteArray(64, 1), 1523, fmtMOV},
      {"a size that would pass the largest offset", ftyp + BigEndian32(1) + "mdat" + QByteArray("\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xF0", 8), -1, fmtMOV},
      {"a skip atom first", Atom("skip", 280) + body, 1779, fmtMOV},
      {"no signature", Atom("ftyp", 16, "qt  ") + body, -1, fmtMOV},
  };
  for (const Case& c : cases) {
    TScan scan(c.Bytes);
    auto format = MakeFormat(MOV::ScanFormatMOV);
    EXPECT_EQ(format->FindEnd(scan.Search.get(), 0), c.End) << c.What;
    EXPECT_EQ(format->ID, c.ID) << c.What;
  }
}

TEST(QuickTimeEnd, ACancelledWorkerEndsTheWalk) {
  TScan scan(Fixture("clip.mov"));
  scan.Worker->Cancel();
  EXPECT_EQ(MakeFormat(MOV::ScanFormatMOV)->FindEnd(scan.Search.get(), 0), -1);
}

// ---- Pictures ------------------------------------------------------------------------

namespace {

struct TPicture {
  bool Read = false;
  TXSize Dimensions;
  QString DataClass;
  TXSize ImageSize;
};

// The thumbnail or preview of a file that stands at 4096 of a medium.
TPicture ReadPicture(TXKestScanFormat* Format, const QByteArray& File, bool Preview) {
  Rtl::TOwned<Rtl::TBytesStream> medium(Rtl::New<Rtl::TBytesStream>(Planted(File, 4096, 8192)));
  XCore::Intervals::TXBlocks blocks;
  blocks.Add(4096, File.size());
  Rtl::TOwned<TXCustomSizeStreamObject> image(Rtl::New<TXCustomSizeStreamObject>());
  TPicture picture;
  picture.Read = Preview ? Format->ReadPreview(picture.Dimensions, image.get(), blocks, medium.get())
                         : Format->ReadThumbnail(picture.Dimensions, image.get(), blocks, medium.get());
  picture.DataClass = image->DataClass();
  picture.ImageSize = {image->Width(), image->Height()};
  return picture;
}

}  // namespace

TEST(ScanFormatPictures, ThumbnailsAndPreviewsFitTheirBoxes) {
  struct Case {
    const char* File;
    const TXKestScanFormatClass& Class;
    bool Preview;
    TXSize Dimensions;
    TXSize Image;
  };
  const Case cases[] = {
      {"baseline.jpg", JPG::ScanFormatJPG, false, {96, 64}, {72, 48}},
      {"progressive.jpg", JPG::ScanFormatJPG, false, {96, 64}, {72, 48}},
      {"exif-thumbnail.jpg", JPG::ScanFormatJPG, false, {96, 64}, {72, 48}},
      {"baseline.jpg", JPG::ScanFormatJPG, true, {96, 64}, {96, 64}},  // never enlarged
      {"pentax.pef", TIF::ScanFormatPEF, false, {0, 0}, {16, 12}},     // the embedded JPEG
  };
  for (const Case& c : cases) {
    auto format = MakeFormat(c.Class);
    TScan scan(Fixture(c.File));
    ASSERT_GE(format->FindEnd(scan.Search.get(), 0), 0) << c.File;
    const TPicture picture = ReadPicture(format.get(), Fixture(c.File), c.Preview);
    EXPECT_TRUE(picture.Read) << c.File;
    EXPECT_EQ(picture.Dimensions, c.Dimensions) << c.File;
    EXPECT_EQ(picture.DataClass, "TBitmap") << c.File;
    EXPECT_EQ(picture.ImageSize, c.Image) << c.File;
  }
}

TEST(ScanFormatPictures, FormatsWithoutPicturesGiveNoneAndSucceed) {
  for (const char* file : {"minolta12.mrw", "clip.avi", "clip.mov"}) {
    auto format = MakeFormat(*ScanFormatByExtension(QString::fromLatin1(file).section('.', -1).prepend('.')));
    const TPicture picture = ReadPicture(format.get(), Fixture(file), false);
    EXPECT_TRUE(picture.Read) << file;
    EXPECT_EQ(picture.Dimensions, TXSize{}) << file;
    EXPECT_TRUE(picture.DataClass.isEmpty()) << file;
  }
}

TEST(ScanFormatPictures, TiffWithoutPreviewAndDamagedJpegGiveFalse) {
  auto tif = MakeFormat(TIF::ScanFormatTIF);
  TScan scan(Fixture("little.tif"));
  ASSERT_GE(tif->FindEnd(scan.Search.get(), 0), 0);
  EXPECT_FALSE(ReadPicture(tif.get(), Fixture("little.tif"), false).Read);

  QByteArray damaged = Fixture("baseline.jpg");
  damaged.truncate(200);
  const TPicture picture = ReadPicture(MakeFormat(JPG::ScanFormatJPG).get(), damaged, false);
  EXPECT_FALSE(picture.Read);
  EXPECT_TRUE(picture.DataClass.isEmpty());
}

// Photos much wider than high: the thumbnail keeps at least one row.
TEST(ScanFormatPictures, VeryWidePhotosGetAThumbnailOfAtLeastOneRow) {
  struct Case {
    int Width, Height;
    TXSize Image;
  };
  const Case cases[] = {{10000, 60, {72, 1}}, {3000, 20, {72, 1}}, {20, 3000, {1, 72}}};
  for (const Case& c : cases) {
    const TPicture picture = ReadPicture(MakeFormat(JPG::ScanFormatJPG).get(), FatCorpus::MakeJpeg(c.Width, c.Height, 5), false);
    EXPECT_TRUE(picture.Read) << c.Width << "x" << c.Height;
    EXPECT_EQ(picture.Dimensions, (TXSize{c.Width, c.Height}));
    EXPECT_EQ(picture.ImageSize, c.Image) << c.Width << "x" << c.Height;
  }
}

namespace {

// A medium of zeros of any size that counts what is read of it.
class TZeroMedium : public Rtl::TStream {
  RTL_CLASS(TZeroMedium, Rtl::TStream)
public:
  explicit TZeroMedium(int64_t Size) : fSize(Size) {}
  int32_t Read(void* Buffer, int32_t Count) override {
    const int32_t read = int32_t(std::clamp<int64_t>(fSize - fPosition, 0, Count));
    std::memset(Buffer, 0, size_t(read));
    fPosition += read;
    BytesRead += read;
    return read;
  }
  int32_t Write(const void*, int32_t) override { return 0; }
  int64_t Seek(int64_t Offset, Rtl::TSeekOrigin Origin) override {
    fPosition = Origin == Rtl::soBeginning ? Offset : Origin == Rtl::soCurrent ? fPosition + Offset : fSize + Offset;
    return fPosition;
  }
  int64_t Size() override { return fSize; }
  int64_t BytesRead = 0;

private:
  int64_t fSize;
  int64_t fPosition = 0;
};

RTL_CLASS_IMPL(TZeroMedium)

}  // namespace

TEST(ScanFormatPictures, ThumbnailsCopyOnlyThePicturesBytesAndNoMoreThanTheBound) {
  // A TIFF preview is read from its offset on, not from the file's start.
  const QByteArray pef = Fixture("pentax.pef");
  auto format = MakeFormat(TIF::ScanFormatPEF);
  TScan scan(pef);
  ASSERT_GE(format->FindEnd(scan.Search.get(), 0), 0);
  const int64_t preview = static_cast<TIF::TXKestScanFormatTIF*>(format.get())->PreviewOffset;
  ASSERT_GT(preview, 0);
  Rtl::TOwned<ScanTest::TCountingStream> medium(Rtl::New<ScanTest::TCountingStream>(pef));
  XCore::Intervals::TXBlocks whole;
  whole.Add(0, pef.size());
  Rtl::TOwned<TXCustomSizeStreamObject> image(Rtl::New<TXCustomSizeStreamObject>());
  TXSize dimensions;
  EXPECT_TRUE(format->ReadThumbnail(dimensions, image.get(), whole, medium.get()));
  EXPECT_EQ(medium->BytesRead, pef.size() - preview);

  // A TIFF without preview, and pictures past the bound, read nothing.
  Rtl::TOwned<TZeroMedium> zeros(Rtl::New<TZeroMedium>(int64_t(2) << 30));
  XCore::Intervals::TXBlocks huge;
  huge.Add(0, int64_t(1536) << 20);
  XCore::Intervals::TXBlocks overBound;
  overBound.Add(4096, MaxPictureBytes + 1);
  const struct {
    const char* What;
    const TXKestScanFormatClass& Class;
    const XCore::Intervals::TXBlocks& Blocks;
  } cases[] = {{"a 1.5 GB TIFF without preview", TIF::ScanFormatTIF, huge},
               {"a JPEG one byte past the bound", JPG::ScanFormatJPG, overBound}};
  for (const auto& c : cases) {
    zeros->BytesRead = 0;
    EXPECT_FALSE(MakeFormat(c.Class)->ReadThumbnail(dimensions, image.get(), c.Blocks, zeros.get())) << c.What;
    EXPECT_EQ(zeros->BytesRead, 0) << c.What;
  }
}

// One picture buffer serves file after file, larger and smaller ones, in two extents each:
// it always holds exactly the file it was last given.
TEST(ScanFormatPictures, APictureBufferHoldsExactlyTheLastFileCopiedIntoIt) {
  QByteArray medium(20000, 0);
  for (int i = 0; i < medium.size(); ++i) medium[i] = char(i * 7 + i / 251);
  Rtl::TOwned<Rtl::TBytesStream> stream(Rtl::New<Rtl::TBytesStream>(medium));
  auto format = MakeFormat(JPG::ScanFormatJPG);
  TXPictureBytes picture;
  for (const int size : {6000, 1000, 6000, 3000, 9000, 500}) {
    XCore::Intervals::TXBlocks file;
    file.Add(size, size / 2);
    file.Add(3 * size / 2 + 100, size - size / 2);
    ASSERT_TRUE(format->CopyPicture(file, stream.get(), picture)) << size;
    EXPECT_EQ(picture.Bytes, medium.mid(size, size / 2) + medium.mid(3 * size / 2 + 100, size - size / 2)) << size;
  }
}

// The worker threads make thumbnails while the main thread resamples too.
TEST(ScanFormatPictures, ThumbnailsAreMadeInWorkerThreads) {
  const QByteArray jpeg = Fixture("progressive.jpg");
  TPicture pictures[2];
  std::thread workers[2];
  for (int i = 0; i < 2; ++i)
    workers[i] = std::thread([&, i] {
      auto format = MakeFormat(JPG::ScanFormatJPG);
      for (int k = 0; k < 5; ++k) pictures[i] = ReadPicture(format.get(), jpeg, k % 2 == 0);
    });
  const TPicture own = ReadPicture(MakeFormat(JPG::ScanFormatJPG).get(), jpeg, false);
  for (auto& worker : workers) worker.join();
  EXPECT_EQ(own.ImageSize, (TXSize{72, 48}));
  for (const TPicture& picture : pictures) EXPECT_EQ(picture.ImageSize, (TXSize{96, 64}));
}

TEST(ScanFormatPictures, ValidateBlocksChecksTheFileInItsExtents) {
  const QByteArray jpeg = Fixture("baseline.jpg");
  Rtl::TOwned<Rtl::TBytesStream> medium(Rtl::New<Rtl::TBytesStream>(Planted(jpeg.left(600), 512) + Planted(jpeg.mid(600), 100)));
  XCore::Intervals::TXBlocks split;
  split.Add(512, 600);
  split.Add(512 + 600 + 100, jpeg.size() - 600);
  EXPECT_TRUE(MakeFormat(JPG::ScanFormatJPG)->ValidateBlocks(medium.get(), split));
  XCore::Intervals::TXBlocks wrong;
  wrong.Add(0, 600);
  EXPECT_FALSE(MakeFormat(JPG::ScanFormatJPG)->ValidateBlocks(medium.get(), wrong));
}
