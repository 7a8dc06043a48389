#include "ImageFixtures.h"

#include "../support/LittleEndianBytes.h"
#include "Rtl.Jpeg.h"
#include "Rtl.Metafiles.h"
#include "Rtl.Png.h"
#include "Rtl.Streams.h"

#include <QBuffer>
#include <QImage>

using namespace Rtl;
using XMedia::Graphics::Containers::TXImageObject;
using XMedia::Graphics::Containers::TXStreamObject;

namespace ImageFixtures {

namespace {

QByteArray Saved(TGraphic* Graphic) {
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>();
  Graphic->SaveToStream(stream.get());
  return stream->Bytes();
}

TOwned<TBitmap> PatternBitmap(int W, int H) {
  TOwned<TBitmap> bitmap = MakeOwned<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(W, H);
  for (int y = 0; y < H; ++y) {
    uint8_t* p = bitmap->ScanLine(y);
    for (int x = 0; x < W; ++x, p += 3) {
      p[0] = 40;
      p[1] = uint8_t(y * 255 / std::max(H - 1, 1));
      p[2] = uint8_t(x * 255 / std::max(W - 1, 1));
    }
  }
  return bitmap;
}

using LittleEndianBytes::PutDWord;
using LittleEndianBytes::PutWord;

// An 8-bit bitmap image of one palette colour, fully opaque.
QByteArray SolidDib(int Side, QRgb Color) {
  QByteArray image;
  PutDWord(image, 40);
  PutDWord(image, uint32_t(Side));
  PutDWord(image, uint32_t(Side * 2));
  PutWord(image, 1);
  PutWord(image, 8);
  for (int i = 0; i < 6; ++i) PutDWord(image, 0);
  PutDWord(image, uint32_t(qBlue(Color) | (qGreen(Color) << 8) | (qRed(Color) << 16)));
  for (int i = 1; i < 256; ++i) PutDWord(image, 0);
  const int colorStride = (Side * 8 + 31) / 32 * 4, maskStride = (Side + 31) / 32 * 4;
  image.append(QByteArray(colorStride * Side, '\0'));
  image.append(QByteArray(maskStride * Side, '\0'));
  return image;
}

QRgb IconColor(int Side) {
  switch (Side) {
    case 16: return qRgb(255, 0, 0);
    case 32: return qRgb(0, 255, 0);
    case 48: return qRgb(0, 0, 255);
    default: return qRgb(128, 128, 128);
  }
}

}  // namespace

QByteArray PngBytes(int W, int H, int Alpha) {
  TOwned<TPngImage> png = MakeOwned<TPngImage>();
  TOwned<TBitmap> pattern = PatternBitmap(W, H);
  png->Assign(pattern.get());
  if (Alpha != 255) {
    png->CreateAlpha();
    for (int y = 0; y < H; ++y) std::fill_n(png->AlphaScanline(y), W, uint8_t(Alpha));
  }
  return Saved(png.get());
}

QByteArray PalettePngBytes(int W, int H) {
  QImage image(W, H, QImage::Format_Indexed8);
  image.setColorTable({qRgba(255, 0, 0, 255), qRgba(0, 0, 255, 0), qRgba(0, 255, 0, 128)});
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) image.setPixel(x, y, x == W / 2 ? 2 : x < W / 2 ? 0 : 1);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

QByteArray JpegBytes(int W, int H) {
  TOwned<TJPEGImage> jpeg = MakeOwned<TJPEGImage>();
  TOwned<TBitmap> pattern = PatternBitmap(W, H);
  jpeg->Assign(pattern.get());
  return Saved(jpeg.get());
}

QByteArray BitmapBytes(int W, int H) {
  TOwned<TBitmap> pattern = PatternBitmap(W, H);
  return Saved(pattern.get());
}

QByteArray IconBytes(const std::vector<int>& Sides) {
  QByteArray file;
  PutWord(file, 0);
  PutWord(file, 1);
  PutWord(file, int(Sides.size()));
  std::vector<QByteArray> images;
  for (int side : Sides) images.push_back(SolidDib(side, IconColor(side)));
  uint32_t offset = uint32_t(6 + 16 * Sides.size());
  for (size_t i = 0; i < Sides.size(); ++i) {
    file.append(char(Sides[i]));
    file.append(char(Sides[i]));
    file.append(char(0));  // 256 colours
    file.append(char(0));
    PutWord(file, 1);
    PutWord(file, 8);
    PutDWord(file, uint32_t(images[i].size()));
    PutDWord(file, offset);
    offset += uint32_t(images[i].size());
  }
  for (const QByteArray& image : images) file.append(image);
  return file;
}

QByteArray MetafileBytes() {
  TOwned<TMetafile> metafile = MakeOwned<TMetafile>();
  metafile->SetWidth(40);
  metafile->SetHeight(20);
  TMetafileCanvas* canvas = New<TMetafileCanvas>(metafile.get());
  canvas->Brush()->SetColor(clBlack);
  canvas->FillRect(Rect(20, 0, 40, 20));
  canvas->Free();
  return Saved(metafile.get());
}

TOwned<TXImageObject> ImageOf(const QString& DataClass, const QByteArray& Bytes) {
  TOwned<TXImageObject> image = MakeOwned<TXImageObject>();
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>(Bytes);
  image->LoadFromStream(DataClass, stream.get());
  return image;
}

QByteArray BytesOf(TXStreamObject* Object) {
  return QByteArray(static_cast<const char*>(Object->DataStream()->Memory()), qsizetype(Object->DataStream()->Size()));
}

TOwned<TBitmap> FilledBitmap(int W, int H, TColor Color, TPixelFormat Format) {
  TOwned<TBitmap> bitmap = MakeOwned<TBitmap>();
  bitmap->SetPixelFormat(Format);
  bitmap->SetSize(W, H);
  bitmap->Canvas()->Brush()->SetStyle(bsSolid);
  bitmap->Canvas()->Brush()->SetColor(Color);
  bitmap->Canvas()->FillRect(Rect(0, 0, W, H));
  return bitmap;
}

TColor PixelAt(TBitmap* Bitmap, int X, int Y) {
  const uint8_t* p = Bitmap->ScanLine(Y) + X * (Bitmap->PixelFormat() == pf24bit ? 3 : 4);
  return TColor(p[2] | (p[1] << 8) | (p[0] << 16));
}

TRect PaintedBounds(TBitmap* Bitmap, TColor Background) {
  int left = Bitmap->Width(), top = Bitmap->Height(), right = 0, bottom = 0;
  for (int y = 0; y < Bitmap->Height(); ++y)
    for (int x = 0; x < Bitmap->Width(); ++x)
      if (PixelAt(Bitmap, x, y) != Background) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
      }
  return left < right ? Rect(left, top, right, bottom) : TRect{};
}

}  // namespace ImageFixtures
