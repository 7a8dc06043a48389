// The order of extents.
#include "XCore.Intervals.h"

#include <gtest/gtest.h>

#include <limits>

using namespace XCore::Intervals;

TEST(BlockComparer, OrdersByStartThenBySize) {
  constexpr int64_t lowest = std::numeric_limits<int64_t>::min();
  constexpr int64_t highest = std::numeric_limits<int64_t>::max();
  struct Case {
    TXBlock Left, Right;
    int Expected;
  };
  const Case cases[] = {
      {{0, 10}, {0, 10}, 0},
      {{0, 10}, {1, 0}, -1},
      {{5, 3}, {5, 10}, -1},
      {{5, 10}, {5, 3}, 1},
      {{lowest, 0}, {highest, 0}, -1},  // no overflow in the difference
      {{0, highest}, {0, lowest}, 1},
  };
  TXBlockComparer comparer;
  for (const Case& c : cases) {
    EXPECT_EQ(comparer.Compare(c.Left, c.Right), c.Expected) << c.Left.Start << "," << c.Left.Size;
    EXPECT_EQ(comparer.Compare(c.Right, c.Left), -c.Expected);
  }
}
