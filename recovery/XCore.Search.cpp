#include "XCore.Search.h"

#include "XCore.App.h"
#include "XCore.Streams.Recovery.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace XCore::Search {

using Streams::StreamReadByteAt;

RTL_CLASS_IMPL(TXSearch)

bool TXSearch::Terminated() { return App::BVCoreApp()->Terminating() || Worker->GetTerminated(); }

bool TXSearch::ReadByte(uint8_t& Byte, int64_t Offset) {
  return !Terminated() && StreamReadByteAt(Stream, Byte, Offset);
}

namespace {

// ReadByte for a walk forward through the stream: the bytes come from a window read in one
// piece, a small one first and larger ones as the walk goes on, and the search's stop is
// looked at whenever the window moves. A window that cannot be read in one piece is read
// byte by byte, so that an unreadable byte still reads as 0.
class TByteWindow {
public:
  TByteWindow(Rtl::TStream* Stream, const std::function<bool()>& Stopped) : fStream(Stream), fStopped(Stopped) {}

  bool ReadByte(uint8_t& Byte, int64_t Offset) {
    if (Offset < fBase || Offset >= fBase + int64_t(fBytes.size())) {
      if (!Move(Offset)) return false;
    }
    Byte = fBytes[size_t(Offset - fBase)];
    return true;
  }

  // The first offset from Offset on, and not beyond Stop, where Value stands within the window
  // that holds Offset; the end of that window (or Stop + 1) when it holds no such byte.
  int64_t SkipTo(uint8_t Value, int64_t Offset, int64_t Stop) const {
    const int64_t end = std::min(fBase + int64_t(fBytes.size()), Stop + 1);
    if (Offset < fBase || Offset >= end) return Offset;
    const uint8_t* from = fBytes.data() + (Offset - fBase);
    const auto* found = static_cast<const uint8_t*>(std::memchr(from, Value, size_t(end - Offset)));
    return found ? Offset + (found - from) : end;
  }

private:
  static constexpr int64_t FirstWindow = 4096;
  static constexpr int64_t LargestWindow = 262144;

  bool Move(int64_t Offset) {
    if (fStopped()) return false;
    const int64_t size = fStream->Size();
    if (Offset < 0 || Offset >= size) {
      // Outside the stream: as StreamReadByteAt answers.
      uint8_t single = 0;
      if (!StreamReadByteAt(fStream, single, Offset)) return false;
      fBytes.assign(1, single);
      fBase = Offset;
      return true;
    }
    fWindow = std::min(fWindow * 2, LargestWindow);
    const int64_t count = std::min(fWindow, size - Offset);
    fBytes.resize(size_t(count));
    fBase = Offset;
    try {
      fStream->SetPosition(Offset);
      fStream->ReadBuffer(fBytes.data(), int32_t(count));
    } catch (...) {
      for (int64_t i = 0; i < count; ++i) StreamReadByteAt(fStream, fBytes[size_t(i)], Offset + i);
    }
    return true;
  }
  Rtl::TStream* fStream;
  const std::function<bool()>& fStopped;
  std::vector<uint8_t> fBytes;
  int64_t fBase = 0;
  int64_t fWindow = FirstWindow / 2;
};

}  // namespace

bool TXSearch::MatchAt(const void* Bytes, int High, int64_t Offset) {
  const auto* bytes = static_cast<const uint8_t*>(Bytes);
  uint8_t byte = 0;
  for (int i = 0; i <= High; ++i)
    if (!StreamReadByteAt(Stream, byte, Offset + i) || byte != bytes[i]) return false;
  return true;
}

bool TXSearch::MatchRepeated(uint8_t Value, int64_t Count, int64_t Offset) {
  uint8_t byte = 0;
  for (int64_t i = 0; i < Count; ++i)
    if (!StreamReadByteAt(Stream, byte, Offset + i) || byte != Value) return false;
  return true;
}

int64_t TXSearch::FindPattern(const QByteArray& Pattern, int64_t Stop, int64_t Start) {
  Stop = std::min(Stop, Stream->Size());
  const int64_t length = Pattern.size();
  int64_t matched = 0;
  int64_t p = Start;
  uint8_t byte = 0;
  const std::function<bool()> stopped = [this] { return Terminated(); };
  TByteWindow window(Stream, stopped);
  bool read = p <= Stop && window.ReadByte(byte, p);
  while (read && matched < length) {
    if (byte == uint8_t(Pattern[qsizetype(matched)])) {
      ++p;
      ++matched;
    } else {
      p = p - matched + 1;
      matched = 0;
    }
    // No pattern can start at a byte other than its first: those are passed over at once.
    if (matched == 0) p = window.SkipTo(uint8_t(Pattern[0]), p, Stop);
    read = p <= Stop && window.ReadByte(byte, p);
  }
  return matched == length ? p - length : -1;
}

int64_t TXSearch::FindBytes(const void* Buffer, int High, int64_t Start) {
  return FindPattern(Strings::BytesOfBuffer(Buffer, High), NoStop, Start);
}

// The first signature still alive below Matched, in index order, that stands complete at
// Candidate; Matched when none does.
int TXSearch::LowestIndexAt(const Strings::TXByteStrings& Signatures, const std::vector<char>& Alive, int Matched,
                            int64_t Candidate) {
  for (int s = 0; s < Matched; ++s)
    if (Alive[size_t(s)] && MatchAt(Signatures[s].constData(), int(Signatures[s].size()) - 1, Candidate)) return s;
  return Matched;
}

int64_t TXSearch::Search(const Strings::TXByteStrings& Signatures, int& Index, int64_t Start, int64_t Stop,
                         int64_t Origin, int64_t Step) {
  Index = -1;
  int64_t remainder = ((Start - Origin) % Step + Step) % Step;
  int64_t candidate = remainder > 0 ? Start + Step - remainder : Start;
  if (candidate > Stop) return -1;
  const int count = int(Signatures.size());
  std::vector<char> alive(size_t(count), 1);
  int64_t j = 0;
  int64_t p = candidate;
  uint8_t byte = 0;
  const std::function<bool()> stopped = [this] { return Terminated(); };
  TByteWindow window(Stream, stopped);
  while (window.ReadByte(byte, p) && p <= Stop) {
    bool matched = false;
    for (int s = 0; s < count; ++s) {
      const QByteArray& signature = Signatures[s];
      if (!alive[size_t(s)] || signature.size() <= j) continue;
      if (uint8_t(signature[qsizetype(j)]) != byte) {
        alive[size_t(s)] = 0;
        continue;
      }
      matched = true;
      if (j == signature.size() - 1) {
        Index = LowestIndexAt(Signatures, alive, s, candidate);
        return candidate;
      }
    }
    if (matched) {
      ++p;
      ++j;
    } else {
      candidate += Step;
      p = candidate;
      j = 0;
      std::fill(alive.begin(), alive.end(), 1);
    }
  }
  return -1;
}

}  // namespace XCore::Search
