// Extents: a start and a size, ordered by start, then by size.
#pragma once

#include "Rtl.Lists.h"

#include <cstdint>

namespace XCore::Intervals {

struct TXBlock {
  int64_t Start = 0;
  int64_t Size = 0;

  void Init(int64_t AStart, int64_t ASize) {
    Start = AStart;
    Size = ASize;
  }
  // The offset of the last byte.
  int64_t Last() const { return Start + Size - 1; }
  // Widens the block to cover the other one and any gap between them; the size becomes 0
  // when the new last byte lies before the new start.
  void Union(int64_t OtherStart, int64_t OtherSize);
  void Union(const TXBlock& Other) { Union(Other.Start, Other.Size); }
  bool operator==(const TXBlock&) const = default;
};

// Orders blocks by start, then by size, answering -1, 0 or 1.
class TXBlockComparer : public Rtl::TComparer<TXBlock> {
public:
  int Compare(const TXBlock& Left, const TXBlock& Right) const override;
};

}  // namespace XCore::Intervals
