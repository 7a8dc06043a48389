// AVI files: a RIFF file of the form "AVI " whose end the RIFF size gives.
#pragma once

#include "XKest.Work.P.h"

namespace XKest::Work::P::AVI {

class TXKestScanFormatAVI : public TXKestScanFormat {
  RTL_CLASS(TXKestScanFormatAVI, TXKestScanFormat)
public:
  using TXKestScanFormat::TXKestScanFormat;

  int64_t FindEnd(TXSearch* Search, int64_t Start) override;
  bool Validate(TXSearch* Search, int64_t Start) override { return FindEnd(Search, Start) >= 0; }
};

extern const TXKestScanFormatClass ScanFormatAVI;

void InitializeAVI();
void FinalizeAVI();

}  // namespace XKest::Work::P::AVI
