#include "XKest.Work.P.RW2.h"

namespace XKest::Work::P::RW2 {

const TXKestScanFormatClass ScanFormatRW2{"TXKestScanFormatRW2", fmtRW2, ".rw2", 0, CreateScanFormat<TXKestScanFormat>};

void InitializeRW2() { RegisterScanFormat(ScanFormatRW2); }
void FinalizeRW2() { UnregisterScanFormat(ScanFormatRW2); }

}  // namespace XKest::Work::P::RW2
