// MRW camera raw files: the end follows from the fixed header (its length, the sensor size
// and the bit depth).
#pragma once

#include "XKest.Work.P.h"

namespace XKest::Work::P::MRW {

class TXKestScanFormatMRW : public TXKestScanFormat {
  RTL_CLASS(TXKestScanFormatMRW, TXKestScanFormat)
public:
  using TXKestScanFormat::TXKestScanFormat;

  int64_t FindEnd(TXSearch* Search, int64_t Start) override;
  bool Validate(TXSearch* Search, int64_t Start) override { return FindEnd(Search, Start) >= 0; }
};

extern const TXKestScanFormatClass ScanFormatMRW;

void InitializeMRW();
void FinalizeMRW();

}  // namespace XKest::Work::P::MRW
