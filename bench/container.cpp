// Writing and reading back a 100 MB resource through the container, compressed and raw,
// beside the bare zlib work on the same bytes (compress2 / uncompress, memcpy for raw).
// The counters report the container's time as a ratio of the bare work's time.
#include "Foundation.Units.h"
#include "Rtl.Streams.h"
#include "XCore.Formats.XQStream.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <QCoreApplication>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <random>

using namespace XCore::Formats::XStream;
using namespace XCore::Formats::XQStream;

namespace {

constexpr int ResourceSize = 100 * 1024 * 1024;

// Text-like bytes that deflate about three to one.
const QByteArray& Resource() {
  static const QByteArray bytes = [] {
    QByteArray b(ResourceSize, Qt::Uninitialized);
    std::mt19937 random(7);
    static const char words[][8] = {"alpha ", "beta ", "gamma ", "delta ", "north ", "south ", "\r\n", "wall "};
    for (int at = 0; at < ResourceSize;) {
      const char* word = words[random() % 8];
      for (const char* c = word; *c && at < ResourceSize; ++c) b[at++] = (random() % 16 == 0) ? char('a' + random() % 26) : *c;
    }
    return b;
  }();
  return bytes;
}

double Seconds(const std::function<void()>& Work) {
  auto start = std::chrono::steady_clock::now();
  Work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One container round trip of the resource, raw (id 1) or compressed (id -1).
void ContainerRoundTrip(bool Compressed) {
  Rtl::TOwned<Rtl::TMemoryStream> file = Rtl::MakeOwned<Rtl::TMemoryStream>();
  {
    Rtl::TOwned<TXQStream> q = Rtl::MakeOwned<TXQStream>();
    q->OpenStream(smCreate | smWrite, file.get(), false, nullptr, 0);
    q->AddGroupString(QStringLiteral("Bench"), {}, false, nullptr);
    q->BeginGroupHeader(QStringLiteral("Bench"), 1, false, nullptr, 1);
    q->WriteResourceBuffer(Compressed ? -1 : 1, Resource().constData(), nullptr, ResourceSize);
    q->EndGroupHeader(nullptr, false);
  }
  Rtl::TOwned<TXQStream> q = Rtl::MakeOwned<TXQStream>();
  q->OpenStream(smRead, file.get(), false, nullptr, 0);
  Rtl::TOwned<Rtl::TMemoryStream> back = Rtl::MakeOwned<Rtl::TMemoryStream>();
  if (!q->ReadResourceByIndex(QStringLiteral("Bench"), 0, false, nullptr, back.get(), 0) || back->Size() != ResourceSize)
    throw std::runtime_error("container round trip failed");
}

// The bare work: deflate and inflate (or copy twice) with a CRC-32 of the bytes each way,
// as any checked store of the block would do.
void BareRoundTrip(bool Compressed) {
  const QByteArray& data = Resource();
  // Fresh buffers each time, as the container's streams are; not zero-filled, since the
  // work writes every byte.
  uLongf storedSize = compressBound(uLong(ResourceSize));
  auto stored = std::make_unique_for_overwrite<Bytef[]>(storedSize);
  auto back = std::make_unique_for_overwrite<Bytef[]>(ResourceSize);
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(ResourceSize));
  if (Compressed) {
    compress2(stored.get(), &storedSize, reinterpret_cast<const Bytef*>(data.constData()), uLong(ResourceSize),
              Z_DEFAULT_COMPRESSION);
    uLongf backSize = ResourceSize;
    uncompress(back.get(), &backSize, stored.get(), storedSize);
  } else {
    std::memcpy(stored.get(), data.constData(), ResourceSize);
    std::memcpy(back.get(), stored.get(), ResourceSize);
  }
  if (crc32(0, back.get(), uInt(ResourceSize)) != crc) throw std::runtime_error("bare round trip failed");
}

void RoundTrip(benchmark::State& State) {
  const bool compressed = State.range(0) != 0;
  Resource();
  double container = 0, bare = 0;
  for (auto _ : State) {
    container += Seconds([&] { ContainerRoundTrip(compressed); });
    bare += Seconds([&] { BareRoundTrip(compressed); });
  }
  State.counters["container_s"] = container / double(State.iterations());
  State.counters["bare_s"] = bare / double(State.iterations());
  State.counters["ratio"] = container / bare;
  State.SetBytesProcessed(int64_t(State.iterations()) * ResourceSize);
}

}  // namespace

BENCHMARK(RoundTrip)->ArgName("compressed")->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  Rtl::TLibrary library({&Rtl::PlatformUnits(), &Foundation::FoundationUnits()});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
