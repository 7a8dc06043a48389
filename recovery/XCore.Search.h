// Finds byte patterns in a stream: the signatures of the scan formats at aligned candidate
// offsets only, single patterns anywhere, runs of one byte and byte strings at an offset.
// Every byte read first asks whether the application is terminating or the search's worker
// has terminated.
#pragma once

#include "Rtl.Classes.h"
#include "Rtl.Streams.h"
#include "XCore.Strings.Recovery.h"
#include "XCore.Workers.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace XCore::Search {

inline constexpr int64_t NoStop = std::numeric_limits<int64_t>::max();

class TXSearch : public Rtl::TComponent {
  RTL_CLASS(TXSearch, Rtl::TComponent)
public:
  using TComponent::TComponent;

  Rtl::TIntf<Workers::IXWorker> Worker;  // required
  Rtl::TStream* Stream = nullptr;  // not owned

  // False when the application is terminating, the worker has terminated, or at or beyond the end of the stream; a failed
  // read gives the byte 0.
  bool ReadByte(uint8_t& Byte, int64_t Offset);
  // Whether the High + 1 bytes stand at Offset.
  bool MatchAt(const void* Bytes, int High, int64_t Offset);
  // Whether the Count bytes from Offset all equal Value.
  bool MatchRepeated(uint8_t Value, int64_t Count, int64_t Offset);
  // The first offset at or after Start where the pattern stands with its last byte at or
  // before Stop and within the stream; -1 when none or stopped.
  int64_t FindPattern(const QByteArray& Pattern, int64_t Stop, int64_t Start);
  int64_t FindBytes(const void* Buffer, int High, int64_t Start);
  // The first candidate offset Origin + k * Step at or after Start (and at most Stop) where
  // one of the signatures stands, with the lowest index standing there; -1 and Index -1
  // when none stands or the search was stopped.
  int64_t Search(const Strings::TXByteStrings& Signatures, int& Index, int64_t Start, int64_t Stop, int64_t Origin,
                 int64_t Step);

private:
  bool Terminated();
  int LowestIndexAt(const Strings::TXByteStrings& Signatures, const std::vector<char>& Alive, int Matched,
                    int64_t Candidate);
};

}  // namespace XCore::Search
