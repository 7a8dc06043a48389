// Work split into strips of rows run on threads at once.
#include "Rtl.Strips.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

using namespace Rtl;

// Every item is worked on exactly once, in strips of at least the minimum size, whatever
// the number of threads; small counts stay on the calling thread.
TEST(Strips, EveryItemIsCoveredOnceInStripsOfTheMinimumSize) {
  struct TCase {
    int32_t Count, MinPerStrip;
    int Threads;
    int ExpectedStrips;
  } cases[] = {{0, 8, 4, 0}, {1, 8, 4, 1}, {15, 8, 4, 1}, {16, 8, 4, 2}, {1000, 8, 4, 4},
               {1000, 8, 1, 1}, {1000, 0, 3, 3}, {7, 1, 8, 7}};
  for (const TCase& c : cases) {
    SetStripThreads(c.Threads);
    std::vector<std::atomic<int>> seen(size_t(c.Count));
    std::atomic<int> strips{0};
    std::atomic<int> smallest{c.Count};
    ForEachStrip(c.Count, c.MinPerStrip, [&](int32_t From, int32_t To) {
      ++strips;
      int now = smallest;
      while (To - From < now && !smallest.compare_exchange_weak(now, To - From)) {
      }
      for (int32_t i = From; i < To; ++i) ++seen[size_t(i)];
    });
    EXPECT_EQ(strips, c.ExpectedStrips) << c.Count << " items, " << c.Threads << " threads";
    if (c.ExpectedStrips > 1) {
      EXPECT_GE(smallest, c.MinPerStrip);
    }
    for (int32_t i = 0; i < c.Count; ++i) ASSERT_EQ(seen[size_t(i)], 1) << "item " << i;
  }
  SetStripThreads(0);
  EXPECT_GE(StripThreads(), 1);
}

// A strip that throws lets the others finish; the error reaches the caller.
TEST(Strips, AnErrorInAStripReachesTheCallerAfterAllStripsEnd) {
  SetStripThreads(4);
  std::atomic<int> finished{0};
  EXPECT_THROW(ForEachStrip(400, 10,
                            [&](int32_t From, int32_t) {
                              if (From > 0 && From < 150) throw std::runtime_error("strip failed");
                              ++finished;
                            }),
               std::runtime_error);
  EXPECT_EQ(finished, 3);
  SetStripThreads(0);
}
