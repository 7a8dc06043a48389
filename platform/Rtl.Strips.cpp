#include "Rtl.Strips.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace Rtl {

namespace {

constexpr int MaxStrips = 8;
std::atomic<int> ChosenThreads{0};

}  // namespace

int StripThreads() {
  const int chosen = ChosenThreads.load();
  if (chosen > 0) return chosen;
  return std::clamp(int(std::thread::hardware_concurrency()), 1, MaxStrips);
}

void SetStripThreads(int Value) { ChosenThreads.store(std::max(Value, 0)); }

void ForEachStrip(int32_t Count, int32_t MinPerStrip, const std::function<void(int32_t From, int32_t To)>& Work) {
  if (Count <= 0) return;
  const int32_t strips = std::clamp<int32_t>(Count / std::max<int32_t>(MinPerStrip, 1), 1, StripThreads());
  if (strips == 1) return Work(0, Count);
  const auto from = [Count, strips](int32_t Strip) { return int32_t(int64_t(Count) * Strip / strips); };
  std::exception_ptr failure;
  std::mutex failureLock;
  const auto run = [&](int32_t Strip) {
    try {
      Work(from(Strip), from(Strip + 1));
    } catch (...) {
      std::lock_guard<std::mutex> guard(failureLock);
      if (!failure) failure = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(size_t(strips - 1));
  for (int32_t s = 1; s < strips; ++s) threads.emplace_back(run, s);
  run(0);
  for (std::thread& thread : threads) thread.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace Rtl
