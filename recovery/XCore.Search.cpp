#include "XCore.Search.h"

#include "XCore.App.h"
#include "XCore.Streams.Recovery.h"

#include <vector>

namespace XCore::Search {

using Streams::StreamReadByteAt;

RTL_CLASS_IMPL(TXSearch)

bool TXSearch::Terminated() { return App::BVCoreApp()->Terminating() || Worker->GetTerminated(); }

bool TXSearch::ReadByte(uint8_t& Byte, int64_t Offset) {
  return !Terminated() && StreamReadByteAt(Stream, Byte, Offset);
}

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
  bool read = p <= Stop && ReadByte(byte, p);
  while (read && matched < length) {
    if (byte == uint8_t(Pattern[qsizetype(matched)])) {
      ++p;
      ++matched;
    } else {
      p = p - matched + 1;
      matched = 0;
    }
    read = p <= Stop && ReadByte(byte, p);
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
  while (ReadByte(byte, p) && p <= Stop) {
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
