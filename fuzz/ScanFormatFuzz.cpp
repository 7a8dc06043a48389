// Feeds arbitrary bytes to one family of scan formats, chosen at build time by SCAN_FORMAT
// (a format id): the file stands at offset 512 of the searched stream; its end is found and
// checked (within the stream, but for files other than JPEGs cut short by it), and formats
// with pictures read their thumbnail.
//
// Built only with -DFUZZ=ON and clang:
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DFUZZ=ON
//   cmake --build build-fuzz --target scan_jpeg_fuzz
//   mkdir -p corpus && cp tests/fixtures/scan/*.jpg corpus/
//   build-fuzz/fuzz/scan_jpeg_fuzz corpus -max_len=16384 -max_total_time=60
#include "Foundation.Units.h"
#include "Recovery.Units.h"
#include "Rtl.Streams.h"
#include "UI.Units.h"
#include "XCore.Intervals.Recovery.h"
#include "XCore.Search.h"
#include "XCore.Streams.Containers.h"
#include "XCore.Workers.h"
#include "XKest.Work.P.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace XKest::Work::P;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication application(*argc, *argv);
  static Rtl::TLibrary library(
      {&Rtl::PlatformUnits(), &Foundation::FoundationUnits(), &UI::UIUnits(), &Recovery::RecoveryUnits()});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  constexpr int64_t Start = 512;
  const QByteArray bytes = QByteArray(Start, 0) + QByteArray(reinterpret_cast<const char*>(Data), qsizetype(Size));
  Rtl::TOwned<XCore::Workers::TXCustomWorker> worker(Rtl::New<XCore::Workers::TXCustomWorker>());
  Rtl::TOwned<Rtl::TBytesStream> stream(Rtl::New<Rtl::TBytesStream>(bytes));
  Rtl::TOwned<XCore::Search::TXSearch> search(Rtl::New<XCore::Search::TXSearch>(nullptr));
  search->Worker = worker.get();
  search->Stream = stream.get();

  const TXKestScanFormatClass* formatClass = ScanFormatClass(SCAN_FORMAT);
  Rtl::TOwned<TXKestScanFormat> format(formatClass->Create(*formatClass));
  const int64_t end = format->FindEnd(search.get(), Start);
  if (end != -1 && end < Start) std::abort();
  // A JPEG ends at a marker in the stream; other files may be cut short by its end.
  if (end >= stream->Size() && format->ID == fmtJPG) std::abort();
  if (end >= Start && format->HasDetails()) {
    XCore::Intervals::TXBlocks blocks;
    blocks.Add(Start, std::min<int64_t>(end + 1, stream->Size()) - Start);
    Rtl::TOwned<XCore::Streams::Containers::TXCustomSizeStreamObject> image(
        Rtl::New<XCore::Streams::Containers::TXCustomSizeStreamObject>());
    TXSize dimensions;
    format->ReadThumbnail(dimensions, image.get(), blocks, stream.get());
  }
  search.reset();
  return 0;
}
