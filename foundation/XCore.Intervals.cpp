#include "XCore.Intervals.h"

namespace XCore::Intervals {

namespace {

int Sign(int64_t Left, int64_t Right) { return Left < Right ? -1 : (Left > Right ? 1 : 0); }

}  // namespace

int TXBlockComparer::Compare(const TXBlock& Left, const TXBlock& Right) const {
  if (int order = Sign(Left.Start, Right.Start)) return order;
  return Sign(Left.Size, Right.Size);
}

}  // namespace XCore::Intervals
