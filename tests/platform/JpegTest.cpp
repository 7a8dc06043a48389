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
#include <random>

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
      TJPEGScale Scale;
      const char* Fraction;
      int Width, Height;
    } cases[] = {{jsFullSize, "1/1", 101, 75}, {jsHalf, "1/2", 51, 38}, {jsQuarter, "1/4", 26, 19}, {jsEighth, "1/8", 13, 10}};
    for (const TCase& c : cases) {
      TPpm expected = ParsePpm(RunTool(QStringLiteral("djpeg"), {QStringLiteral("-scale"), QLatin1String(c.Fraction), PathOf("photo.jpg")}));
      TOwned<TJPEGImage> jpeg = LoadJpeg(jpegBytes);
      EXPECT_EQ(jpeg->ProgressiveDisplay(), progressive);
      jpeg->SetScale(c.Scale);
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
