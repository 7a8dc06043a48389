// Extents: a start and a size, ordered by start, then by size.
#pragma once

#include "Rtl.Lists.h"

#include <cstdint>

namespace XCore::Intervals {

struct TXBlock {
  int64_t Start = 0;
  int64_t Size = 0;
  bool operator==(const TXBlock&) const = default;
};

// Orders blocks by start, then by size, answering -1, 0 or 1.
class TXBlockComparer : public Rtl::TComparer<TXBlock> {
public:
  int Compare(const TXBlock& Left, const TXBlock& Right) const override;
};

}  // namespace XCore::Intervals
