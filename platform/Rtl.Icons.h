// Icon files: the directory of images, the choice of the image that best fits a wanted size
// and colour depth, and the decoding of an image (device-independent bitmap with its mask,
// or PNG). Every count, offset and size is checked against the file's bytes: a damaged file
// raises EInvalidGraphic.
#pragma once

#include "Rtl.Graphics.h"

#include <QByteArray>
#include <QImage>
#include <vector>

namespace Rtl {

struct TIconDirEntry {
  uint8_t Width = 0;  // 0 stands for 256
  uint8_t Height = 0;
  uint8_t ColorCount = 0;
  uint8_t Reserved = 0;
  uint16_t Planes = 0;
  uint16_t BitCount = 0;
  uint32_t BytesInRes = 0;
  uint32_t ImageOffset = 0;
  int PixelWidth() const { return Width ? Width : 256; }
  int PixelHeight() const { return Height ? Height : 256; }
};

struct TIconDirectory {
  uint16_t Type = 1;  // 1 icon, 2 cursor
  std::vector<TIconDirEntry> Entries;
};

TIconDirectory ReadIconDirectory(const QByteArray& Bytes);
// The image of Entry as a 32-bit picture with straight alpha.
QImage DecodeIconImage(const QByteArray& Bytes, const TIconDirEntry& Entry);

// The colours of a screen with BitsPerPixel bits: 2^b up to 8 bits, 65,536 up to 16, else
// the largest integer.
int64_t ScreenColorCount(int BitsPerPixel);
// The colours of an entry: its colour count, or when 0 the largest integer for 32 bits per
// pixel and 65,536 otherwise.
int64_t IconEntryColorCount(const TIconDirEntry& Entry);
// The entry that best fits: entry 0 first; a later entry replaces it when its colours are at
// most ScreenColors and at least the chosen one's, and neither side is worse (no farther
// from the wanted length, and not overshooting unless the chosen one overshoots more).
int ChooseIconEntry(const TIconDirectory& Directory, int WantedWidth, int WantedHeight, int64_t ScreenColors);

// An icon file: keeps its bytes and shows the image that best fits its size (32 x 32 unless
// set otherwise) on a 32-bit screen.
class TIcon : public TGraphic {
  RTL_CLASS(TIcon, TGraphic)
public:
  void Assign(TPersistent* Source) override;
  int32_t Width() const override { return fImage.width(); }
  int32_t Height() const override { return fImage.height(); }
  void Draw(TCanvas* Canvas, const TRect& R) override;
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;
  // Chooses the image for this size again.
  void SetSize(int32_t W, int32_t H);
  const QImage& Image() const { return fImage; }

private:
  void ChooseImage();

  QByteArray fBytes;
  TIconDirectory fDirectory;
  QImage fImage;
  int32_t fWantedWidth = 32;
  int32_t fWantedHeight = 32;
};

}  // namespace Rtl
