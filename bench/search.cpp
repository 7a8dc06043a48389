// The signature search over a 1 GB card image of random bytes with planted signatures
// (read from the page cache through the image stream), timed side by side with memchr
// counting one byte value over the same bytes in memory, and with reading the image through
// the same stream in whole buffers (the floor). Counters: search_MBps, memchr_MBps,
// read_MBps, hits, ratio = search time / memchr time.
#include "Foundation.Units.h"
#include "XCore.Search.h"
#include "XCore.Streams.Recovery.h"
#include "XKest.Work.P.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

using namespace XCore::Search;
using XCore::Strings::TXByteStrings;

namespace {

constexpr int64_t kImageSize = int64_t(1) << 30;

// The signature groups of the scan formats, in group order.
const TXByteStrings& Signatures() {
  static const TXByteStrings signatures = [] {
    TXByteStrings all;
    for (int group = 0; group < XKest::Work::P::SignatureGroupCount; ++group)
      all.append(XKest::Work::P::SignatureGroupBytes(group));
    return all;
  }();
  return signatures;
}

// Random bytes with every signature planted at a sector start once per 64 MB.
const QByteArray& Image() {
  static const QByteArray image = [] {
    QByteArray bytes(kImageSize, Qt::Uninitialized);
    uint64_t state = 0x9E3779B97F4A7C15ull;
    auto* words = reinterpret_cast<uint64_t*>(bytes.data());
    for (int64_t i = 0; i < kImageSize / 8; ++i) {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      words[i] = state;
    }
    int64_t offset = 512 * 977;
    for (int n = 0; offset < kImageSize; ++n, offset += 64 << 20) {
      const QByteArray& signature = Signatures()[n % Signatures().size()];
      std::memcpy(bytes.data() + offset, signature.constData(), size_t(signature.size()));
    }
    return bytes;
  }();
  return image;
}

// The image as a file, read once so that the page cache holds it.
const QString& ImageFile() {
  static QTemporaryDir folder;
  static const QString name = [] {
    const QString file = folder.filePath("card.bin");
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(Image()) != kImageSize) qFatal("cannot write the image");
    out.close();
    QFile in(file);
    in.open(QIODevice::ReadOnly);
    QByteArray piece(1 << 20, 0);
    while (in.read(piece.data(), piece.size()) > 0) {}
    return file;
  }();
  return name;
}

int64_t SearchAll(Rtl::TStream* Stream, TXSearch* Search) {
  int64_t hits = 0;
  int index = -1;
  for (int64_t start = 0;; ++hits) {
    int64_t hit = Search->Search(Signatures(), index, start, NoStop, 0, 512);
    if (hit < 0) return hits;
    start = hit + 1;
  }
}

int64_t CountByte(const QByteArray& Bytes, char Value) {
  int64_t count = 0;
  const char* p = Bytes.constData();
  const char* end = p + Bytes.size();
  while ((p = static_cast<const char*>(std::memchr(p, Value, size_t(end - p))))) {
    ++count;
    ++p;
  }
  return count;
}

int64_t ReadAll(const QString& File) {
  Rtl::TOwned<XCore::Streams::TXBufFileStream> stream(
      Rtl::New<XCore::Streams::TXBufFileStream>(File, 262144, XCore::Streams::ioRead));
  QByteArray buffer(262144, 0);
  int64_t total = 0;
  for (int32_t got; (got = stream->Read(buffer.data(), int32_t(buffer.size()))) > 0;) total += got;
  return total;
}

template <class Work>
double SecondsOf(Work&& Run) {
  auto start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(Run());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SignatureSearch(benchmark::State& State) {
  const QString& file = ImageFile();
  Rtl::TOwned<XCore::Workers::TXCustomWorker> worker(Rtl::New<XCore::Workers::TXCustomWorker>());
  double search = 0, memchrSeconds = 0, readSeconds = 0;
  int64_t hits = 0;
  for (auto _ : State) {
    Rtl::TOwned<XCore::Streams::TXBufFileStream> stream(
        Rtl::New<XCore::Streams::TXBufFileStream>(file, 262144, XCore::Streams::ioRead));
    Rtl::TOwned<TXSearch> finder(Rtl::New<TXSearch>(nullptr));
    finder->Worker = worker.get();
    finder->Stream = stream.get();
    double now = SecondsOf([&] { return hits = SearchAll(stream.get(), finder.get()); });
    search += now;
    memchrSeconds += SecondsOf([] { return CountByte(Image(), '\x5A'); });
    readSeconds += SecondsOf([&] { return ReadAll(file); });
    State.SetIterationTime(now);
  }
  const double megabytes = double(kImageSize) / 1e6 * double(State.iterations());
  State.counters["search_MBps"] = megabytes / search;
  State.counters["memchr_MBps"] = megabytes / memchrSeconds;
  State.counters["read_MBps"] = megabytes / readSeconds;
  State.counters["hits"] = double(hits);
  State.counters["ratio"] = search / memchrSeconds;
  State.SetBytesProcessed(int64_t(State.iterations()) * kImageSize);
}

BENCHMARK(BM_SignatureSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  Rtl::TLibrary library({&Rtl::PlatformUnits(), &Foundation::FoundationUnits()});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
