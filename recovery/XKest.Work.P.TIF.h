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
  // The picture is the embedded JPEG preview; a file without one gives none.
  bool PictureOffset(int64_t FileSize, int64_t& Offset) override;
};

// The camera raw kinds: TIFF files that differ only in id, extension and signature groups.
class TXKestScanFormatDNG : public TXKestScanFormatTIF {
  RTL_CLASS(TXKestScanFormatDNG, TXKestScanFormatTIF)
public:
  using TXKestScanFormatTIF::TXKestScanFormatTIF;
};

class TXKestScanFormatCR2 : public TXKestScanFormatTIF {
  RTL_CLASS(TXKestScanFormatCR2, TXKestScanFormatTIF)
public:
  using TXKestScanFormatTIF::TXKestScanFormatTIF;
};

class TXKestScanFormatNEF : public TXKestScanFormatTIF {
  RTL_CLASS(TXKestScanFormatNEF, TXKestScanFormatTIF)
public:
  using TXKestScanFormatTIF::TXKestScanFormatTIF;
};

class TXKestScanFormatORF : public TXKestScanFormatTIF {
  RTL_CLASS(TXKestScanFormatORF, TXKestScanFormatTIF)
public:
  using TXKestScanFormatTIF::TXKestScanFormatTIF;
};

class TXKestScanFormatPEF : public TXKestScanFormatTIF {
  RTL_CLASS(TXKestScanFormatPEF, TXKestScanFormatTIF)
public:
  using TXKestScanFormatTIF::TXKestScanFormatTIF;
};

class TXKestScanFormatARW : public TXKestScanFormatTIF {
  RTL_CLASS(TXKestScanFormatARW, TXKestScanFormatTIF)
public:
  using TXKestScanFormatTIF::TXKestScanFormatTIF;
};

class TXKestScanFormatARWTIF : public TXKestScanFormatTIF {
  RTL_CLASS(TXKestScanFormatARWTIF, TXKestScanFormatTIF)
public:
  using TXKestScanFormatTIF::TXKestScanFormatTIF;
};

class TXKestScanFormatSRF : public TXKestScanFormatTIF {
  RTL_CLASS(TXKestScanFormatSRF, TXKestScanFormatTIF)
public:
  using TXKestScanFormatTIF::TXKestScanFormatTIF;
};

class TXKestScanFormatSR2 : public TXKestScanFormatTIF {
  RTL_CLASS(TXKestScanFormatSR2, TXKestScanFormatTIF)
public:
  using TXKestScanFormatTIF::TXKestScanFormatTIF;
};

class TXKestScanFormatRAW : public TXKestScanFormatTIF {
  RTL_CLASS(TXKestScanFormatRAW, TXKestScanFormatTIF)
public:
  using TXKestScanFormatTIF::TXKestScanFormatTIF;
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
// One walk reads at most this many directories and this many bytes (and no more than a few
// times the bytes from its start to the end of the stream); past either the end is unknown.
inline constexpr int MaxDirectories = 1000;
inline constexpr int64_t MaxWalkBytes = int64_t(1) << 20;

void InitializeTIF();
void FinalizeTIF();

}  // namespace XKest::Work::P::TIF
