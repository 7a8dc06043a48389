#include "XKest.Work.P.MRW.h"

#include "XCore.Errors.h"
#include "XCore.Search.h"
#include "XCore.Streams.Recovery.h"

namespace XKest::Work::P::MRW {

RTL_CLASS_IMPL(TXKestScanFormatMRW)

const TXKestScanFormatClass ScanFormatMRW{"TXKestScanFormatMRW", fmtMRW, ".mrw", 1 << 4,
                                          CreateScanFormat<TXKestScanFormatMRW>};

namespace {

// The block head: "\0MRM" and the 32-bit length of the header blocks that follow it.
constexpr int64_t BlockHeadSize = 8;
constexpr int32_t ReadBeyondEnd = 39;

bool ReadBigEndian(TXSearch* Search, int64_t Offset, int Count, uint32_t& Value) {
  uint8_t bytes[4] = {};
  if (!XCore::Streams::StreamReadAt(Search->Stream, bytes, Count, Offset)) return false;
  Value = 0;
  for (int i = 0; i < Count; ++i) Value = Value << 8 | bytes[i];
  return true;
}

}  // namespace

int64_t TXKestScanFormatMRW::FindEnd(TXSearch* Search, int64_t Start) {
  try {
    if (!Search->MatchAt("\0MRM", 3, Start)) return -1;
    uint32_t headerLength = 0, width = 0, height = 0, bits = 0;
    if (!ReadBigEndian(Search, Start + 4, 4, headerLength)) return -1;
    ReadBigEndian(Search, Start + 24, 2, width);
    ReadBigEndian(Search, Start + 26, 2, height);
    if (width == 0 || height == 0) return -1;
    ReadBigEndian(Search, Start + 32, 1, bits);
    ImageSize = {int32_t(width), int32_t(height)};
    const int64_t pairs = (width * height) / 2;
    const int64_t imageSize = pairs * (bits == 16 ? 4 : 3);
    // The image data begin after the block head and the header blocks. Data that run past
    // the end of the stream are cut by it; header blocks that do not fit in it are no file.
    const int64_t data = Start + BlockHeadSize + headerLength;
    if (data > Search->Stream->Size()) {
      XCore::Errors::ErrorSet(ReadBeyondEnd, 0, QString(), 0);
      return -1;
    }
    return data + imageSize - 1;
  } catch (...) {
    XCore::Errors::ErrorCheck();
    return -1;
  }
}

void InitializeMRW() { RegisterScanFormat(ScanFormatMRW); }
void FinalizeMRW() { UnregisterScanFormat(ScanFormatMRW); }

}  // namespace XKest::Work::P::MRW
