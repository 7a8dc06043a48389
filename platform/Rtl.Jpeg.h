// JPEG images through libjpeg: header reading, scaled decompression (1/8 to 8/8),
// grayscale and 256-colour output, quality and progressive encoding.
#pragma once

#include "Rtl.Graphics.h"

#include <QByteArray>
#include <QImage>

#include <memory>
#include <vector>

namespace Rtl {

RTL_EXCEPTION(EJPEG, EInvalidGraphic)

RTL_ENUM(TJPEGScale, jsFullSize, jsHalf, jsQuarter, jsEighth)
RTL_ENUM(TJPEGPerformance, jpBestQuality, jpBestSpeed)
RTL_ENUM(TJPEGPixelFormat, jf24Bit, jf8Bit)

// The compressed bytes of a JPEG file, decoded into a 24-bit bitmap when first drawn, and
// compressed from a bitmap when it is assigned one. A photo whose EXIF orientation tag says
// the camera stood turned or mirrored is decoded as the camera meant it (its sizes too);
// its bytes stay as they are.
class TJPEGImage : public TGraphic {
  RTL_CLASS(TJPEGImage, TGraphic)
public:
  void Destroy() override;
  // Another JPEG image (its bytes and settings) or a bitmap (compressed at once).
  void Assign(TPersistent* Source) override;
  // Into a bitmap: the decoded pixels.
  void AssignTo(TPersistent* Dest) override;

  // The size of the decoded picture at the current scale.
  int32_t Width() const override;
  int32_t Height() const override;
  bool Empty() const override { return fData.isEmpty() && !fBitmap; }
  void Draw(TCanvas* Canvas, const TRect& R) override;
  // Keeps the stream's remaining bytes after checking their header; raises EJPEG otherwise,
  // also for a picture too large to decode within the pixels and memory allowed, and for
  // bytes too few to code the picture's blocks.
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;

  // The scale set last; after SetScaleEighths, the smallest of these at least that large.
  TJPEGScale Scale() const;
  void SetScale(TJPEGScale Value);
  // Decoding at M/8 of the full size, M from 1 to 8 (SetScale sets 8, 4, 2 or 1).
  int ScaleEighths() const { return fEighths; }
  void SetScaleEighths(int Value);
  TJPEGPerformance Performance() const { return fPerformance; }
  void SetPerformance(TJPEGPerformance Value);
  TJPEGPixelFormat PixelFormat() const { return fPixelFormat; }
  void SetPixelFormat(TJPEGPixelFormat Value);
  bool Grayscale() const { return fGrayscale; }
  void SetGrayscale(bool Value);
  int CompressionQuality() const { return fQuality; }
  void SetCompressionQuality(int Value);  // 1..100
  bool ProgressiveEncoding() const { return fProgressive; }
  void SetProgressiveEncoding(bool Value) { fProgressive = Value; }
  // Whether the stored bytes hold a progressive JPEG.
  bool ProgressiveDisplay() const { return fStoredProgressive; }

  // The decoded picture (decoding on first use); EJPEG when the data is damaged, or holds
  // more scans or damage than a decode reads.
  TBitmap* Bitmap();
  void DIBNeeded() { Bitmap(); }
  // Compresses the bitmap with the current quality and progressive setting.
  void Compress();
  const QByteArray& Data() const { return fData; }

private:
  void FreeBitmap();
  // Sets a decoding option; a bitmap decoded with the old value is dropped.
  template <class T>
  void SetDecodingOption(T& Field, T Value);

  QByteArray fData;
  TBitmap* fBitmap = nullptr;
  int32_t fFullWidth = 0;  // as stored, before the orientation turns it
  int32_t fFullHeight = 0;
  int fOrientation = 1;  // the EXIF orientation tag, 1 to 8 (1: as stored)
  bool fStoredProgressive = false;
  int fEighths = 8;
  TJPEGPerformance fPerformance = jpBestQuality;
  TJPEGPixelFormat fPixelFormat = jf24Bit;
  bool fGrayscale = false;
  int fQuality = 90;
  bool fProgressive = false;
};

// The smallest DCT scale M/8 (the M) at which a FullWidth x FullHeight JPEG still covers
// Width x Height.
int JPEGEighthsCovering(int32_t FullWidth, int32_t FullHeight, int32_t Width, int32_t Height);

// JPEG decodes started ahead on worker threads. While a set lives, a JPEG image with the
// default decoding options that needs the same bytes at the same scale takes the finished
// result (waiting for it) instead of decoding again; results not taken are dropped with the
// set. One set at a time, made and used on the main thread.
class TJPEGDecodesAhead {
public:
  TJPEGDecodesAhead();
  ~TJPEGDecodesAhead();
  TJPEGDecodesAhead(const TJPEGDecodesAhead&) = delete;
  TJPEGDecodesAhead& operator=(const TJPEGDecodesAhead&) = delete;
  // Starts decoding Data at the smallest scale covering Width x Height; nothing when Data is
  // no JPEG, one LoadFromStream refuses, or the same decode was started already.
  void Start(const QByteArray& Data, int32_t Width, int32_t Height);
  // The decoded pixels started for Data at Eighths / 8, taken once; a null image when none.
  QImage Take(const QByteArray& Data, int Eighths);
  // Decodes taken from this set so far.
  int Taken() const { return fTaken; }

private:
  struct TDecode;
  std::vector<std::unique_ptr<TDecode>> fDecodes;
  int fTaken = 0;
};

}  // namespace Rtl
