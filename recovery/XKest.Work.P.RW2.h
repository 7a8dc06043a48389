// RW2 camera raw files, known by their extension only: no signature, no end finder, no
// picture; directory entries with the extension are taken as they are.
#pragma once

#include "XKest.Work.P.h"

namespace XKest::Work::P::RW2 {

extern const TXKestScanFormatClass ScanFormatRW2;

void InitializeRW2();
void FinalizeRW2();

}  // namespace XKest::Work::P::RW2
