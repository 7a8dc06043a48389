// JPEG images: pixels and scaled sizes decoded the same as the library's own command-line
// decoder does from a file made by its encoder; encoding settings; damaged data.
#include "Rtl.Jpeg.h"
#include "Rtl.Streams.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <vector>

#include <jpeglib.h>

using namespace Rtl;

namespace {

constexpr int PhotoWidth = 101;
constexpr int PhotoHeight = 75;

// A binary PPM (P6) file's pixels as red, green, blue rows.
struct TPpm {
  int Width = 0;
  int Height = 0;
  QByteArray Pixels;
};

QByteArray PatternPpm() {
  QByteArray pixels;
  for (int y = 0; y < PhotoHeight; ++y)
    for (int x = 0; x < PhotoWidth; ++x) {
      pixels.append(char(x * 255 / PhotoWidth));
      pixels.append(char((x * y) % 256));
      pixels.append(char(y * 3 + (x / 10 % 2) * 60));
    }
  return QByteArray("P6\n") + QByteArray::number(PhotoWidth) + ' ' + QByteArray::number(PhotoHeight) + "\n255\n" + pixels;
}

TPpm ParsePpm(const QByteArray& File) {
  QList<QByteArray> fields;
  int at = 0;
  while (fields.size() < 4) {
    while (at < File.size() && QChar(File[at]).isSpace()) ++at;
    int start = at;
    while (at < File.size() && !QChar(File[at]).isSpace()) ++at;
    fields.append(File.mid(start, at - start));
  }
  TPpm ppm{fields[1].toInt(), fields[2].toInt(), File.mid(at + 1)};
  return ppm;
}

bool HaveTools() {
  return !QStandardPaths::findExecutable(QStringLiteral("cjpeg")).isEmpty() &&
         !QStandardPaths::findExecutable(QStringLiteral("djpeg")).isEmpty();
}

QByteArray RunTool(const QString& Tool, const QStringList& Arguments) {
  QProcess process;
  process.start(Tool, Arguments);
  EXPECT_TRUE(process.waitForFinished(30000));
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
  return process.readAllStandardOutput();
}

TOwned<TJPEGImage> LoadJpeg(const QByteArray& Bytes) {
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>(Bytes);
  TOwned<TJPEGImage> jpeg = MakeOwned<TJPEGImage>();
  jpeg->LoadFromStream(stream.get());
  return jpeg;
}

// The bitmap's pixels as red, green, blue rows.
QByteArray RgbRows(TBitmap* Bitmap) {
  QByteArray rows;
  int bytes = Bitmap->PixelFormat() == pf24bit ? 3 : 4;
  for (int y = 0; y < Bitmap->Height(); ++y) {
    const uint8_t* p = Bitmap->ScanLine(y);
    for (int x = 0; x < Bitmap->Width(); ++x, p += bytes) {
      rows.append(char(p[2]));
      rows.append(char(p[1]));
      rows.append(char(p[0]));
    }
  }
  return rows;
}

class JpegFromEncoder : public testing::Test {
protected:
  void SetUp() override {
    if (!HaveTools()) GTEST_SKIP() << "cjpeg and djpeg are missing (package libjpeg-turbo-progs)";
    QFile ppm(fFolder.filePath(QStringLiteral("photo.ppm")));
    ASSERT_TRUE(ppm.open(QIODevice::WriteOnly));
    ppm.write(PatternPpm());
  }
  QString PathOf(const char* Name) { return fFolder.filePath(QLatin1String(Name)); }
  QByteArray Encode(const QStringList& Options) {
    return RunTool(QStringLiteral("cjpeg"), Options + QStringList{PathOf("photo.ppm")});
  }

  QTemporaryDir fFolder;
};

}  // namespace

TEST_F(JpegFromEncoder, DecodesToTheSamePixelsAsTheLibrarysDecoderAtEveryScale) {
  for (bool progressive : {false, true}) {
    QStringList options{QStringLiteral("-quality"), QStringLiteral("85")};
    if (progressive) options << QStringLiteral("-progressive");
    QByteArray jpegBytes = Encode(options);
    QFile file(PathOf("photo.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(jpegBytes);
    file.close();
    struct TCase {
      int Eighths;
      const char* Fraction;
      int Width, Height;
    } cases[] = {{8, "1/1", 101, 75}, {4, "1/2", 51, 38}, {2, "1/4", 26, 19}, {1, "1/8", 13, 10},
                 {7, "7/8", 89, 66},  {6, "6/8", 76, 57}, {3, "3/8", 38, 29}};
    for (const TCase& c : cases) {
      TPpm expected = ParsePpm(RunTool(QStringLiteral("djpeg"), {QStringLiteral("-scale"), QLatin1String(c.Fraction), PathOf("photo.jpg")}));
      TOwned<TJPEGImage> jpeg = LoadJpeg(jpegBytes);
      EXPECT_EQ(jpeg->ProgressiveDisplay(), progressive);
      jpeg->SetScaleEighths(c.Eighths);
      EXPECT_EQ(jpeg->Width(), c.Width) << c.Fraction;
      EXPECT_EQ(jpeg->Height(), c.Height) << c.Fraction;
      ASSERT_EQ(expected.Width, c.Width);
      ASSERT_EQ(expected.Height, c.Height);
      TBitmap* bitmap = jpeg->Bitmap();
      EXPECT_EQ(bitmap->PixelFormat(), pf24bit);
      EXPECT_TRUE(RgbRows(bitmap) == expected.Pixels) << c.Fraction << (progressive ? " progressive" : "");
    }
  }
}

TEST_F(JpegFromEncoder, GrayscaleOutputMatchesTheDecodersGrayscale) {
  QByteArray jpegBytes = Encode({});
  QFile file(PathOf("photo.jpg"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(jpegBytes);
  file.close();
  QByteArray gray = RunTool(QStringLiteral("djpeg"), {QStringLiteral("-grayscale"), PathOf("photo.jpg")});
  TPpm expected = ParsePpm(gray);  // a PGM: one byte per pixel
  TOwned<TJPEGImage> jpeg = LoadJpeg(jpegBytes);
  jpeg->SetGrayscale(true);
  TBitmap* bitmap = jpeg->Bitmap();
  ASSERT_EQ(expected.Pixels.size(), bitmap->Width() * bitmap->Height());
  for (int y = 0; y < bitmap->Height(); ++y)
    for (int x = 0; x < bitmap->Width(); ++x) {
      const uint8_t* p = bitmap->ScanLine(y) + x * 3;
      ASSERT_EQ(p[0], uint8_t(expected.Pixels[y * bitmap->Width() + x]));
      ASSERT_EQ(p[0], p[2]);
    }
}

TEST(Jpeg, EncodingFollowsQualityAndProgressiveSettings) {
  TOwned<TBitmap> bitmap = MakeOwned<TBitmap>();
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetSize(64, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      uint8_t* p = bitmap->ScanLine(y) + x * 4;
      p[0] = uint8_t(x * 4);
      p[1] = uint8_t(y * 8);
      p[2] = 128;
    }
  QByteArray sizes[2];
  for (int quality : {30, 100}) {
    TOwned<TJPEGImage> jpeg = MakeOwned<TJPEGImage>();
    jpeg->SetCompressionQuality(quality);
    jpeg->SetProgressiveEncoding(quality == 100);
    jpeg->Assign(bitmap.get());
    TOwned<TJPEGImage> loaded = LoadJpeg(jpeg->Data());
    EXPECT_EQ(loaded->ProgressiveDisplay(), quality == 100);
    sizes[quality == 100] = jpeg->Data();
    if (quality != 100) continue;
    TBitmap* decoded = loaded->Bitmap();
    int worst = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x)
        for (int c = 0; c < 3; ++c)
          worst = std::max(worst, std::abs(decoded->ScanLine(y)[x * 3 + c] - bitmap->ScanLine(y)[x * 4 + c]));
    EXPECT_LE(worst, 4);
  }
  EXPECT_LT(sizes[0].size(), sizes[1].size());
}

TEST(Jpeg, DamagedDataRaisesAndNeverCrashes) {
  EXPECT_THROW(LoadJpeg(QByteArray("not a jpeg at all")), EJPEG);
  EXPECT_THROW(LoadJpeg(QByteArray()), EJPEG);
  TOwned<TBitmap> bitmap = MakeOwned<TBitmap>();
  bitmap->SetSize(40, 30);
  bitmap->Canvas()->Brush()->SetColor(TColor(0x4080C0));
  bitmap->Canvas()->FillRect(Rect(0, 0, 20, 30));
  TOwned<TJPEGImage> source = MakeOwned<TJPEGImage>();
  source->Assign(bitmap.get());
  const QByteArray good = source->Data();
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    QByteArray bytes = good;
    if (round % 3 == 0) bytes.truncate(1 + int(random() % uint32_t(good.size() - 1)));
    for (int flips = 0; flips < 1 + round % 5; ++flips) bytes[int(random() % uint32_t(bytes.size()))] = char(random());
    try {
      TOwned<TJPEGImage> jpeg = LoadJpeg(bytes);
      jpeg->Bitmap();
    } catch (const EJPEG&) {
    }
  }
}

TEST_F(JpegFromEncoder, PaletteOutputUsesAtMost256ColoursAndFastDecodingKeepsTheSize) {
  QByteArray jpegBytes = Encode({});
  TOwned<TJPEGImage> jpeg = LoadJpeg(jpegBytes);
  jpeg->SetPixelFormat(jf8Bit);
  TBitmap* quantised = jpeg->Bitmap();
  QSet<uint32_t> colours;
  for (int y = 0; y < quantised->Height(); ++y)
    for (int x = 0; x < quantised->Width(); ++x) {
      const uint8_t* p = quantised->ScanLine(y) + x * 3;
      colours.insert(p[0] | p[1] << 8 | p[2] << 16);
    }
  EXPECT_LE(colours.size(), 256);
  EXPECT_GT(colours.size(), 16);
  jpeg->SetPixelFormat(jf24Bit);
  jpeg->SetPerformance(jpBestSpeed);
  EXPECT_EQ(jpeg->Bitmap()->Width(), PhotoWidth);
  EXPECT_EQ(jpeg->Bitmap()->Height(), PhotoHeight);
}

namespace {

// A 160 x 96 photo-like JPEG.
QByteArray SmoothJpeg() {
  TOwned<TBitmap> bitmap = MakeOwned<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(160, 96);
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 160; ++x) {
      uint8_t* p = bitmap->ScanLine(y) + x * 3;
      p[0] = uint8_t(x + y);
      p[1] = uint8_t(x * y / 40);
      p[2] = uint8_t(200 - y);
    }
  TOwned<TJPEGImage> jpeg = MakeOwned<TJPEGImage>();
  jpeg->Assign(bitmap.get());
  return jpeg->Data();
}

// The pixels of Bytes decoded by a JPEG image of its own at Scale.
QImage OwnDecode(const QByteArray& Bytes, TJPEGScale Scale) {
  TOwned<TJPEGImage> jpeg = LoadJpeg(Bytes);
  jpeg->SetScale(Scale);
  return jpeg->Bitmap()->Image();
}

}  // namespace

TEST(JpegScaleCovering, TakesTheSmallestEighthsWhoseRoundedUpSizeCoversTheArea) {
  struct TCase {
    int W, H;
    int Expected;
  } cases[] = {{6000, 4000, 8}, {5251, 10, 8}, {3840, 2160, 6}, {3840, 2560, 6}, {3000, 2000, 4}, {3001, 2000, 5},
               {1500, 1000, 2}, {750, 500, 1}, {1, 1, 1}, {751, 1, 2}, {10, 3001, 7}};
  for (const TCase& c : cases) EXPECT_EQ(JPEGEighthsCovering(6000, 4000, c.W, c.H), c.Expected) << c.W << "x" << c.H;
  EXPECT_EQ(JPEGEighthsCovering(6001, 4001, 751, 501), 1);  // 6001 / 8 rounds up to 751
}

// A decode started ahead gives the pixels the image's own decode gives; it is taken only by
// an image of the same bytes at the same scale with the default options, and only once.
TEST(JpegDecodesAhead, AreTakenInPlaceOfDecodingWithTheSamePixels) {
  const QByteArray bytes = SmoothJpeg();
  const QImage full = OwnDecode(bytes, jsFullSize), half = OwnDecode(bytes, jsHalf);
  TJPEGDecodesAhead decodes;
  decodes.Start(bytes, 160, 96);
  decodes.Start(bytes, 80, 48);
  decodes.Start(bytes, 80, 40);  // the same decode as the one before: not started again
  decodes.Start(QByteArray("no jpeg"), 10, 10);
  {
    TOwned<TJPEGImage> grey = LoadJpeg(bytes);
    grey->SetGrayscale(true);
    grey->Bitmap();
    TOwned<TJPEGImage> eighth = LoadJpeg(bytes);
    eighth->SetScale(jsEighth);
    eighth->Bitmap();
    EXPECT_EQ(decodes.Taken(), 0);
  }
  TOwned<TJPEGImage> jpeg = LoadJpeg(bytes);
  EXPECT_TRUE(jpeg->Bitmap()->Image() == full);
  EXPECT_EQ(decodes.Taken(), 1);
  jpeg->SetScale(jsHalf);
  EXPECT_TRUE(jpeg->Bitmap()->Image() == half);
  EXPECT_EQ(decodes.Taken(), 2);
  TOwned<TJPEGImage> again = LoadJpeg(bytes);
  EXPECT_TRUE(again->Bitmap()->Image() == full);
  EXPECT_EQ(decodes.Taken(), 2);
}

// Damaged JPEGs started ahead give what the image's own decode gives: the same pixels, or
// the same error raised by the image.
TEST(JpegDecodesAhead, DamagedDataGivesTheOutcomeOfTheImagesOwnDecode) {
  const QByteArray good = SmoothJpeg();
  const auto outcome = [](const QByteArray& Bytes) -> std::optional<QImage> {
    try {
      return LoadJpeg(Bytes)->Bitmap()->Image();
    } catch (const EJPEG&) {
      return std::nullopt;
    }
  };
  std::mt19937 random(17);
  for (int round = 0; round < 40; ++round) {
    QByteArray bytes = good;
    if (round % 2 == 0) bytes.truncate(200 + int(random() % uint32_t(good.size() - 200)));
    for (int flips = 0; flips < 1 + round % 4; ++flips) bytes[200 + int(random() % uint32_t(bytes.size() - 200))] = char(random());
    const std::optional<QImage> own = outcome(bytes);
    TJPEGDecodesAhead decodes;
    decodes.Start(bytes, 160, 96);
    const std::optional<QImage> ahead = outcome(bytes);
    ASSERT_EQ(own.has_value(), ahead.has_value()) << "round " << round;
    if (own) {
      EXPECT_TRUE(*own == *ahead) << "round " << round;
    }
  }
}

namespace {

// The JPEG with the size its first frame header declares replaced.
QByteArray WithDeclaredSize(QByteArray Jpeg, int Width, int Height) {
  for (qsizetype at = 2; at + 9 < Jpeg.size(); at += 2 + (uchar(Jpeg[at + 2]) << 8 | uchar(Jpeg[at + 3]))) {
    const uchar marker = uchar(Jpeg[at + 1]);
    if (marker != 0xC0 && marker != 0xC2 && marker != 0xC9) continue;
    Jpeg[at + 5] = char(Height >> 8), Jpeg[at + 6] = char(Height);
    Jpeg[at + 7] = char(Width >> 8), Jpeg[at + 8] = char(Width);
    return Jpeg;
  }
  ADD_FAILURE() << "no frame header";
  return Jpeg;
}

// A progressive scan script of 1 + 3 x Bands scans: the DC of all three components, then
// the AC coefficients of each component in Bands bands.
// The pattern photo encoded with one DC scan and Bands spectral bands per component, so
// 1 + 3 * Bands scans in all; the library's encoder takes more scans than its command-line
// tool lets a script give.
QByteArray EncodedInBands(int Bands) {
  const TPpm photo = ParsePpm(PatternPpm());
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = JDIMENSION(photo.Width);
  cinfo.image_height = JDIMENSION(photo.Height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  for (int i = 0; i < 3; ++i) cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
  std::vector<jpeg_scan_info> scans(1, jpeg_scan_info{3, {0, 1, 2, 0}, 0, 0, 0, 0});
  for (int component = 0; component < 3; ++component)
    for (int band = 0; band < Bands; ++band)
      scans.push_back(jpeg_scan_info{1, {component, 0, 0, 0}, 1 + band * 63 / Bands, (band + 1) * 63 / Bands, 0, 0});
  cinfo.scan_info = scans.data();
  cinfo.num_scans = int(scans.size());
  jpeg_start_compress(&cinfo, TRUE);
  for (int y = 0; y < photo.Height; ++y) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<char*>(photo.Pixels.constData() + y * photo.Width * 3));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  QByteArray bytes(reinterpret_cast<const char*>(buffer), qsizetype(size));
  free(buffer);
  return bytes;
}

constexpr int GradientWidth = 1600;
constexpr int GradientHeight = 1200;

// A smooth picture, which codes in few bytes per block: a zeroed block of its bytes spans
// many restart intervals.
QByteArray GradientPpm(int Width, int Height) {
  QByteArray row;
  for (int x = 0; x < Width; ++x) row.append(char(x * 255 / Width)).append(char(128)).append(char(60));
  return QByteArray("P6\n") + QByteArray::number(Width) + ' ' + QByteArray::number(Height) + "\n255\n" + row.repeated(Height);
}

// The warnings libjpeg's own decoder gives for the whole picture.
long LibraryDecodeWarnings(const QByteArray& Jpeg) {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  errors.output_message = [](j_common_ptr) {};
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(Jpeg.constData()), static_cast<unsigned long>(Jpeg.size()));
  jpeg_read_header(&cinfo, TRUE);
  jpeg_start_decompress(&cinfo);
  std::vector<JSAMPLE> row(size_t(cinfo.output_width) * size_t(cinfo.output_components));
  for (JSAMPROW line = row.data(); cinfo.output_scanline < cinfo.output_height;) jpeg_read_scanlines(&cinfo, &line, 1);
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return errors.num_warnings;
}

// The JPEG with its last scan sent again Times times: each copy refines coefficients that are
// refined already, which libjpeg warns of once per coefficient.
QByteArray WithLastScanRepeated(const QByteArray& Jpeg, int Times) {
  const qsizetype scan = Jpeg.lastIndexOf("\xFF\xDA"), end = Jpeg.lastIndexOf("\xFF\xD9");
  return Jpeg.left(end) + Jpeg.mid(scan, end - scan).repeated(Times) + Jpeg.mid(end);
}

}  // namespace

// A JPEG of several scans keeps every coefficient while it decodes, at any scale: one that
// would take more than the memory allowed is refused when loaded, as an oversized one is,
// and never decoded ahead. So is one whose bytes are too few to code one bit per 8 x 8
// block, whose decode would make up the missing blocks at a cost out of all proportion to
// its size; a photo cut short keeps what it has.
TEST_F(JpegFromEncoder, PicturesTooLargeToHoldOrTooShortForTheirSizeAreRefusedWhenLoaded) {
  const QByteArray progressive = Encode({QStringLiteral("-progressive")}), baseline = Encode({}),
                   arithmetic = Encode({QStringLiteral("-arithmetic")}),
                   fullColour = Encode({QStringLiteral("-progressive"), QStringLiteral("-sample"), QStringLiteral("1x1")});
  // The bytes that code one bit per block of a 4:2:0 picture: four luma blocks and two
  // chroma blocks per 16 x 16 pixels; of a 4:4:4 one, three blocks per 8 x 8 pixels.
  const auto blockBytes = [](int Width, int Height) { return ((Width + 15) / 16 * ((Height + 15) / 16) * 6 + 7) / 8; };
  const auto fullColourBytes = [](int Width, int Height) { return ((Width + 7) / 8 * ((Height + 7) / 8) * 3 + 7) / 8; };
  // The JPEG declaring Width x Height, with trailing bytes to make it Bytes long.
  const auto declaring = [](const QByteArray& Jpeg, int Width, int Height, int Bytes) {
    const QByteArray declared = WithDeclaredSize(Jpeg, Width, Height);
    return declared + QByteArray(std::max<qsizetype>(0, Bytes - declared.size()), '\0');
  };
  struct TCase {
    const char* Name;
    QByteArray Bytes;
    const char* Error;  // nullptr: loads
  };
  const TCase cases[] = {
      {"progressive photo", progressive, nullptr},
      {"progressive photo cut to a quarter", progressive.left(progressive.size() / 4), nullptr},
      {"baseline photo cut to a quarter", baseline.left(baseline.size() / 4), nullptr},
      {"progressive, 16384 x 16384", declaring(progressive, 16384, 16384, blockBytes(16384, 16384)), "too large"},
      {"progressive, 6000 x 4000", declaring(progressive, 6000, 4000, blockBytes(6000, 4000)), nullptr},
      {"progressive 4:4:4, 8256 x 5504 (45 megapixels)",
       declaring(fullColour, 8256, 5504, fullColourBytes(8256, 5504)), nullptr},
      {"progressive 4:4:4, 9568 x 6380 (61 megapixels)",
       declaring(fullColour, 9568, 6380, fullColourBytes(9568, 6380)), nullptr},
      {"progressive 4:4:4, 11648 x 8736 (102 megapixels)",
       declaring(fullColour, 11648, 8736, fullColourBytes(11648, 8736)), "too large"},
      {"progressive, 6000 x 4000 in a byte less", declaring(progressive, 6000, 4000, blockBytes(6000, 4000) - 1),
       "too short"},
      {"progressive, 4192 x 16384 in its own bytes", WithDeclaredSize(progressive, 4192, 16384), "too short"},
      {"baseline, 16384 x 16384: decoded row by row", declaring(baseline, 16384, 16384, blockBytes(16384, 16384)),
       nullptr},
      {"baseline, 16384 x 16384 in its own bytes", WithDeclaredSize(baseline, 16384, 16384), "too short"},
      {"arithmetic-coded photo", arithmetic, nullptr},
      {"arithmetic-coded, 4192 x 47104 in its own bytes", WithDeclaredSize(arithmetic, 4192, 47104), "too short"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Error) {
      TJPEGDecodesAhead decodes;
      decodes.Start(c.Bytes, 100, 75);
      try {
        LoadJpeg(c.Bytes);
        ADD_FAILURE() << "loaded";
      } catch (const EJPEG& error) {
        EXPECT_TRUE(error.Message().contains(QLatin1String(c.Error))) << error.Message().toStdString();
      }
      EXPECT_TRUE(decodes.Take(c.Bytes, 1).isNull());
      continue;
    }
    TOwned<TJPEGImage> jpeg = LoadJpeg(c.Bytes);
    EXPECT_GT(jpeg->Width(), 0);
  }
  // What is kept of a photo cut short is decoded.
  TOwned<TJPEGImage> cut = LoadJpeg(baseline.left(baseline.size() / 4));
  EXPECT_EQ(cut->Bitmap()->Width(), PhotoWidth);
}

// Decoding ends with EJPEG past the scans allowed, so a crafted photo cannot keep a redraw
// busy. Warnings cost no work: a photo with a restart marker every 4 blocks and 4 KB zeroed
// half-way (a card's unreadable block) gives hundreds of them and decodes, as libjpeg's
// own decoder does it.
TEST_F(JpegFromEncoder, DecodingEndsPastTheScansAllowedWhateverTheWarnings) {
  const QByteArray progressive = Encode({QStringLiteral("-progressive")});
  QFile gradient(PathOf("gradient.ppm"));
  ASSERT_TRUE(gradient.open(QIODevice::WriteOnly));
  gradient.write(GradientPpm(GradientWidth, GradientHeight));
  gradient.close();
  QByteArray damaged = RunTool(QStringLiteral("cjpeg"), {QStringLiteral("-restart"), QStringLiteral("4B"), gradient.fileName()});
  damaged.replace(damaged.size() / 2, 4096, QByteArray(4096, '\0'));
  ASSERT_GT(LibraryDecodeWarnings(damaged), 100);
  struct TCase {
    const char* Name;
    QByteArray Bytes;
    int Width;
    const char* Error;  // nullptr: decodes
  };
  const TCase cases[] = {
      {"100 scans", EncodedInBands(33), PhotoWidth, nullptr},
      {"103 scans", EncodedInBands(34), PhotoWidth, "JPEG image has more than 100 scans"},
      {"63 warnings", WithLastScanRepeated(progressive, 1), PhotoWidth, nullptr},
      {"126 warnings", WithLastScanRepeated(progressive, 2), PhotoWidth, nullptr},
      {"restart markers every 4 blocks, 4 KB zeroed", damaged, GradientWidth, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOwned<TJPEGImage> jpeg = LoadJpeg(c.Bytes);
    jpeg->SetScale(jsEighth);
    if (!c.Error) {
      EXPECT_EQ(jpeg->Bitmap()->Width(), (c.Width + 7) / 8);
      continue;
    }
    try {
      jpeg->Bitmap();
      ADD_FAILURE() << "decoded";
    } catch (const EJPEG& error) {
      EXPECT_TRUE(error.Message().contains(QLatin1String(c.Error))) << error.Message().toStdString();
    }
  }
}

namespace {

// The photo's bytes tagged by exiftool with the EXIF orientation Orientation, in the byte
// order Order ("II" or "MM").
QByteArray TaggedByExiftool(const QString& File, const QByteArray& Bytes, int Orientation, const char* Order) {
  QFile out(File);
  EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
  out.write(Bytes);
  out.close();
  RunTool(QStringLiteral("exiftool"), {QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                                       QStringLiteral("-ExifByteOrder=") + QLatin1String(Order),
                                       QStringLiteral("-Orientation#=%1").arg(Orientation), File});
  QFile in(File);
  return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

bool HaveExiftool() { return !QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty(); }

// Where the stored pixel lies that shows at (X, Y) of a W x H picture as stored, by its
// orientation tag (EXIF's definitions: 2 to 4 mirror, 6 and 8 turn a quarter, 5 and 7 both).
QPoint StoredPixel(int Orientation, int X, int Y, int W, int H) {
  switch (Orientation) {
    case 2: return {W - 1 - X, Y};
    case 3: return {W - 1 - X, H - 1 - Y};
    case 4: return {X, H - 1 - Y};
    case 5: return {Y, X};
    case 6: return {Y, H - 1 - X};
    case 7: return {W - 1 - Y, H - 1 - X};
    case 8: return {W - 1 - Y, X};
    default: return {X, Y};
  }
}

}  // namespace

// A photo whose EXIF orientation tag, written by a real tool in either byte order, says how
// the camera stood shows as the camera meant it: its sizes and every pixel turned or
// mirrored from the library's decode of the rows as stored, at full and half scale and when
// decoded ahead; its bytes stay as they were.
TEST_F(JpegFromEncoder, EachOrientationTagShowsThePhotoAsTheCameraMeantIt) {
  if (!HaveExiftool()) GTEST_SKIP() << "exiftool is missing (package libimage-exiftool-perl)";
  const QByteArray stored = Encode({QStringLiteral("-quality"), QStringLiteral("85")});
  QFile file(PathOf("photo.jpg"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(stored);
  file.close();
  const TPpm rows = ParsePpm(RunTool(QStringLiteral("djpeg"), {PathOf("photo.jpg")}));
  ASSERT_EQ(QSize(rows.Width, rows.Height), QSize(PhotoWidth, PhotoHeight));
  for (const char* order : {"II", "MM"})
    for (int orientation = 1; orientation <= 8; ++orientation) {
      SCOPED_TRACE(std::string(order) + " " + std::to_string(orientation));
      const QByteArray tagged = TaggedByExiftool(PathOf("tagged.jpg"), stored, orientation, order);
      ASSERT_NE(tagged, stored);
      const bool sideways = orientation >= 5;
      const QSize shown = sideways ? QSize(PhotoHeight, PhotoWidth) : QSize(PhotoWidth, PhotoHeight);
      TOwned<TJPEGImage> jpeg = LoadJpeg(tagged);
      EXPECT_EQ(QSize(jpeg->Width(), jpeg->Height()), shown);
      QByteArray expected;
      for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
          const QPoint from = StoredPixel(orientation, x, y, PhotoWidth, PhotoHeight);
          expected.append(rows.Pixels.mid((from.y() * PhotoWidth + from.x()) * 3, 3));
        }
      EXPECT_TRUE(RgbRows(jpeg->Bitmap()) == expected) << "the pixels are not turned as the tag says";
      TOwned<TBytesStream> saved = MakeOwned<TBytesStream>(QByteArray());
      jpeg->SaveToStream(saved.get());
      EXPECT_TRUE(saved->Bytes() == tagged) << "the file's bytes changed";

      TOwned<TJPEGImage> half = LoadJpeg(tagged);
      half->SetScale(jsHalf);
      const QSize halfShown((shown.width() + 1) / 2, (shown.height() + 1) / 2);
      EXPECT_EQ(QSize(half->Width(), half->Height()), halfShown);
      TJPEGDecodesAhead decodes;
      decodes.Start(tagged, halfShown.width(), halfShown.height());
      EXPECT_EQ(QSize(half->Bitmap()->Width(), half->Bitmap()->Height()), halfShown);
      EXPECT_EQ(decodes.Taken(), 1) << "the decode started ahead at the shown size's scale was not taken";
    }
}

// The orientation is read from bytes from outside: each byte of a tagged photo's EXIF segment
// changed in turn gives a picture upright or turned, or the load's or decode's own error,
// never a read past the segment (the sanitizer build sees one) or a crash.
TEST_F(JpegFromEncoder, EachChangedByteOfTheExifSegmentGivesAPictureOrAnError) {
  if (!HaveExiftool()) GTEST_SKIP() << "exiftool is missing (package libimage-exiftool-perl)";
  const QByteArray tagged =
      TaggedByExiftool(PathOf("tagged.jpg"), Encode({QStringLiteral("-quality"), QStringLiteral("85")}), 6, "II");
  const qsizetype segment = tagged.indexOf("\xFF\xE1");
  ASSERT_GT(segment, 0);
  const qsizetype length = (uchar(tagged[segment + 2]) << 8) | uchar(tagged[segment + 3]);
  const QList<QSize> sizes = {QSize(PhotoWidth, PhotoHeight), QSize(PhotoHeight, PhotoWidth)};
  int turned = 0;
  for (qsizetype at = segment + 4; at < segment + 2 + length; ++at)
    for (const char change : {'\xFF', '\x01'}) {
      QByteArray bytes = tagged;
      bytes[at] = char(bytes[at] ^ change);
      try {
        TOwned<TJPEGImage> jpeg = LoadJpeg(bytes);
        TBitmap* bitmap = jpeg->Bitmap();
        EXPECT_TRUE(sizes.contains(QSize(bitmap->Width(), bitmap->Height()))) << at;
        EXPECT_EQ(QSize(bitmap->Width(), bitmap->Height()), QSize(jpeg->Width(), jpeg->Height())) << at;
        turned += bitmap->Width() == PhotoHeight;
      } catch (const EJPEG&) {
      }
    }
  EXPECT_GT(turned, 0);
}
