// TIFF files and the TIFF-based camera raw kinds: the end of a file is the largest end of
// anything its directories point at; the kind is decided from the camera maker and model;
// the picture is the embedded JPEG preview, where the file has one.
#pragma once

#include "XKest.Work.P.h"

namespace XKest::Work::P::TIF {

class TXKestScanFormatTIF : public TXKestScanFormat {
  RTL_CLASS(TXKestScanFormatTIF, TXKestScanFormat)
public:
  using TXKestScanFormat::TXKestScanFormat;

  // The offset of the embedded JPEG preview from the start of the file; 0 when none.
  int64_t PreviewOffset = 0;

  bool HasDetails() override { return true; }
  bool ReadDetails(const TXSize& Box, TXSize& Dimensions, Rtl::TStream* Stream, TXImage* Image) override;
  int64_t FindEnd(TXSearch* Search, int64_t Start) override;
  bool Validate(TXSearch* Search, int64_t Start) override { return FindEnd(Search, Start) >= 0; }
};

extern const TXKestScanFormatClass ScanFormatTIF;
extern const TXKestScanFormatClass ScanFormatDNG;
extern const TXKestScanFormatClass ScanFormatCR2;
extern const TXKestScanFormatClass ScanFormatNEF;
extern const TXKestScanFormatClass ScanFormatORF;
extern const TXKestScanFormatClass ScanFormatPEF;
extern const TXKestScanFormatClass ScanFormatARW;
extern const TXKestScanFormatClass ScanFormatARWTIF;
extern const TXKestScanFormatClass ScanFormatSRF;
extern const TXKestScanFormatClass ScanFormatSR2;
extern const TXKestScanFormatClass ScanFormatRAW;

// The end the DSLR-A100 raw kind is given when its sub-directory value lies beyond everything.
inline constexpr int64_t DslrA100End = 20534752;

void InitializeTIF();
void FinalizeTIF();

}  // namespace XKest::Work::P::TIF
