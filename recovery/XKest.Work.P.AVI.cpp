#include "XKest.Work.P.AVI.h"

#include "XCore.Errors.h"
#include "XCore.Search.h"
#include "XCore.Streams.Recovery.h"

namespace XKest::Work::P::AVI {

RTL_CLASS_IMPL(TXKestScanFormatAVI)

const TXKestScanFormatClass ScanFormatAVI{"TXKestScanFormatAVI", fmtAVI, ".avi", 1 << 5,
                                          CreateScanFormat<TXKestScanFormatAVI>};

int64_t TXKestScanFormatAVI::FindEnd(TXSearch* Search, int64_t Start) {
  try {
    if (!Search->MatchAt("RIFF", 3, Start) || !Search->MatchAt("AVI ", 3, Start + 8)) return -1;
    uint8_t size[4] = {};
    if (!XCore::Streams::StreamReadAt(Search->Stream, size, 4, Start + 4)) return -1;
    // The RIFF size counts the bytes after the 8-byte header.
    const uint32_t riffSize = uint32_t(size[3]) << 24 | uint32_t(size[2]) << 16 | uint32_t(size[1]) << 8 | size[0];
    return riffSize == 0 ? -1 : Start + riffSize + 7;
  } catch (...) {
    XCore::Errors::ErrorCheck();
    return -1;
  }
}

void InitializeAVI() { RegisterScanFormat(ScanFormatAVI); }
void FinalizeAVI() { UnregisterScanFormat(ScanFormatAVI); }

}  // namespace XKest::Work::P::AVI
