#include "XCore.Intervals.h"

#include <algorithm>

namespace XCore::Intervals {

namespace {

int Sign(int64_t Left, int64_t Right) { return Left < Right ? -1 : (Left > Right ? 1 : 0); }

}  // namespace

void TXBlock::Union(int64_t OtherStart, int64_t OtherSize) {
  int64_t last = std::max(Last(), OtherStart + OtherSize - 1);
  Start = std::min(Start, OtherStart);
  Size = last < Start ? 0 : last - Start + 1;
}

int TXBlockComparer::Compare(const TXBlock& Left, const TXBlock& Right) const {
  if (int order = Sign(Left.Start, Right.Start)) return order;
  return Sign(Left.Size, Right.Size);
}

}  // namespace XCore::Intervals
