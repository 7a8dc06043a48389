// JPEG files: the marker walk from the start of image to the start of scan, the end at the
// next end-of-image marker, and the picture decoded and shrunk into a box.
#pragma once

#include "XKest.Work.P.h"

namespace XKest::Work::P::JPG {

class TXKestScanFormatJPG : public TXKestScanFormat {
  RTL_CLASS(TXKestScanFormatJPG, TXKestScanFormat)
public:
  using TXKestScanFormat::TXKestScanFormat;

  bool HasDetails() override { return true; }
  bool ReadDetails(const TXSize& Box, TXSize& Dimensions, Rtl::TStream* Stream, TXImage* Image) override;
  int64_t FindEnd(TXSearch* Search, int64_t Start) override;
  bool Validate(TXSearch* Search, int64_t Start) override { return WalkMarkers(Search, Start) >= 0; }

  // The offset of the first byte after the start-of-scan segment header of the JPEG at
  // Start; -1 when the markers do not lead there. On the way ImageSize takes the picture's
  // size from the frame header, so that a photo too large for its picture to be read still
  // has its size.
  int64_t WalkMarkers(TXSearch* Search, int64_t Start);

private:
  struct TSegmentHeader {
    bool Read = false;
    uint8_t Marker = 0;
    int64_t Next = -1;
  };
  static TSegmentHeader ReadSegmentHeader(TXSearch* Search, int64_t Start, int64_t Offset);
  // The width and height of the frame header whose segment begins at Offset; 0 x 0 when
  // unreadable.
  static TXSize ReadFrameSize(TXSearch* Search, int64_t Start, int64_t Offset);
};

extern const TXKestScanFormatClass ScanFormatJPG;

// Decodes the JPEG at the stream's position, shrinks it to fit Box and stores it in Image
// as a 32-bit bitmap; Size becomes the picture's own size. Raises on bytes it cannot decode.
void StoreJpegPicture(Rtl::TStream* Stream, const TXSize& Box, TXImage* Image, TXSize& Size);

void InitializeJPG();
void FinalizeJPG();

}  // namespace XKest::Work::P::JPG
