// CRC-32 over 256 MB, timed side by side with zlib's crc32 in every iteration. Counters:
// ours_ms and zlib_ms per iteration, ratio = ours / zlib (at most 1 is the target).
#include "XCore.Registry.h"

#include <QByteArray>
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <random>

namespace {

constexpr qsizetype kDataSize = qsizetype(256) * 1024 * 1024;

const QByteArray& Data() {
  static const QByteArray data = [] {
    QByteArray bytes(kDataSize, Qt::Uninitialized);
    std::mt19937_64 random(42);
    auto* words = reinterpret_cast<uint64_t*>(bytes.data());
    for (qsizetype i = 0; i < kDataSize / 8; ++i) words[i] = random();
    return bytes;
  }();
  return data;
}

template <class Work>
double SecondsOf(Work&& Run) {
  auto start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(Run());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void CRC32(benchmark::State& State) {
  const QByteArray& data = Data();  // made outside the timings
  auto ours = [&] { return XCore::Registry::CRC32Update(0, data.constData(), size_t(data.size())); };
  auto zlib = [&] {
    // zlib takes at most 4 GB a call; 256 MB is one call.
    return crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
  };
  if (ours() != zlib()) {
    State.SkipWithError("the checksums differ");
    return;
  }
  double oursTotal = 0, zlibTotal = 0;
  for (auto _ : State) {
    double oursNow = SecondsOf(ours);
    zlibTotal += SecondsOf(zlib);
    oursTotal += oursNow;
    State.SetIterationTime(oursNow);
  }
  double iterations = double(State.iterations());
  State.counters["ours_ms"] = oursTotal * 1000 / iterations;
  State.counters["zlib_ms"] = zlibTotal * 1000 / iterations;
  State.counters["ratio"] = oursTotal / zlibTotal;
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(data.size()));
}

}  // namespace

BENCHMARK(CRC32)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
