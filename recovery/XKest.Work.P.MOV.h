// QuickTime MOV and MP4 files: the walk over the top-level atoms adds up their sizes; an
// "ftyp" brand text with "mp4" makes the file an MP4.
#pragma once

#include "XKest.Work.P.h"

namespace XKest::Work::P::MOV {

class TXKestScanFormatMOV : public TXKestScanFormat {
  RTL_CLASS(TXKestScanFormatMOV, TXKestScanFormat)
public:
  using TXKestScanFormat::TXKestScanFormat;

  int64_t FindEnd(TXSearch* Search, int64_t Start) override;
  bool Validate(TXSearch* Search, int64_t Start) override { return FindEnd(Search, Start) >= 0; }

private:
  // The size of the top-level atom at Start + Offset; 0 ends the walk.
  int64_t ReadAtom(TXSearch* Search, int64_t Start, int64_t Offset);
};

extern const TXKestScanFormatClass ScanFormatMOV;
extern const TXKestScanFormatClass ScanFormatMP4;

// The brand text of an "ftyp" atom is read up to this many bytes.
inline constexpr int64_t MaxBrandBytes = 4096;

void InitializeMOV();
void FinalizeMOV();

}  // namespace XKest::Work::P::MOV
