#include "XKest.Work.P.MOV.h"

#include "Rtl.Exceptions.h"
#include "XCore.Errors.h"
#include "XCore.Search.h"
#include "XCore.Streams.Recovery.h"

#include <limits>

namespace XKest::Work::P::MOV {

RTL_CLASS_IMPL(TXKestScanFormatMOV)

namespace {

// Groups 6 to 9 and the 20-byte "ftyp" of QuickTime files.
constexpr uint16_t QuickTimeGroups = (1 << 6) | (1 << 7) | (1 << 8) | (1 << 9) | (1 << 10);

// The top-level atoms a walk goes over; any other type ends the file before it.
bool KnownAtom(const QByteArray& Type) {
  static const char* const types[] = {"ftyp", "skip", "mdat", "moov", "free", "uuid", "wide", "pnot", "PICT"};
  for (const char* type : types)
    if (Type == type) return true;
  return false;
}

uint64_t BigEndian(const uint8_t* Bytes, int Count) {
  uint64_t value = 0;
  for (int i = 0; i < Count; ++i) value = value << 8 | Bytes[i];
  return value;
}

}  // namespace

const TXKestScanFormatClass ScanFormatMOV{"TXKestScanFormatMOV", fmtMOV, ".mov", QuickTimeGroups,
                                          CreateScanFormat<TXKestScanFormatMOV>};
const TXKestScanFormatClass ScanFormatMP4{"TXKestScanFormatMP4", fmtMP4, ".mp4", QuickTimeGroups,
                                          CreateScanFormat<TXKestScanFormatMOV>};

int64_t TXKestScanFormatMOV::ReadAtom(TXSearch* Search, int64_t Start, int64_t Offset) {
  Rtl::TStream* stream = Search->Stream;
  uint8_t head[8] = {};
  XCore::Streams::StreamReadAt(stream, head, 4, Start + Offset);
  bool read = XCore::Streams::StreamReadAt(stream, head + 4, 4, Start + Offset + 4);
  uint64_t size = BigEndian(head, 4);
  if (size == 1) {
    uint8_t large[8] = {};
    read = XCore::Streams::StreamReadAt(stream, large, 8, Start + Offset + 8);
    size = BigEndian(large, 8);
  }
  const QByteArray type = read ? QByteArray(reinterpret_cast<const char*>(head + 4), 4) : QByteArray();
  if (!KnownAtom(type) || size > uint64_t(std::numeric_limits<int64_t>::max())) return 0;
  if (type == "ftyp" && size > 8) {
    QByteArray brands(qsizetype(std::min<uint64_t>(size - 8, MaxBrandBytes)), 0);
    XCore::Streams::StreamReadAt(stream, brands.data(), int32_t(brands.size()), Start + Offset + 8);
    if (brands.contains("mp4")) ID = fmtMP4;
  }
  return int64_t(size);
}

int64_t TXKestScanFormatMOV::FindEnd(TXSearch* Search, int64_t Start) {
  try {
    ID = fmtMOV;
    bool signature = false;
    for (int group = 6; group < SignatureGroupCount && !signature; ++group) {
      const QByteArray& bytes = SignatureGroupBytes(group);
      signature = Search->MatchAt(bytes.constData(), int(bytes.size()) - 1, Start);
    }
    if (!signature) return -1;
    int64_t total = 0;
    int64_t size = 0;
    do {
      if (ScanStopped(Search)) throw Rtl::EAbort(QString());
      size = ReadAtom(Search, Start, total);
      // A size that would carry the end past the largest offset is no file.
      if (size > std::numeric_limits<int64_t>::max() - Start - total) return -1;
      total += size;
    } while (size != 0);
    return Start + total - 1;
  } catch (...) {
    XCore::Errors::ErrorCheck();
    return -1;
  }
}

void InitializeMOV() {
  RegisterScanFormat(ScanFormatMOV);
  RegisterScanFormat(ScanFormatMP4);
}

void FinalizeMOV() {
  UnregisterScanFormat(ScanFormatMP4);
  UnregisterScanFormat(ScanFormatMOV);
}

}  // namespace XKest::Work::P::MOV
