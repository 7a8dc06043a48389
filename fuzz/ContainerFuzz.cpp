// Feeds arbitrary bytes to the container reader: open, read every resource, copy.
//
// Built only with -DFUZZ=ON and clang:
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DFUZZ=ON
//   cmake --build build-fuzz --target container_fuzz
//   mkdir -p corpus && build-fuzz/fuzz/container_fuzz corpus -max_len=4096 -max_total_time=600
#include "Foundation.Units.h"
#include "Rtl.Streams.h"
#include "XCore.Formats.XQStream.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

using namespace XCore::Formats::XStream;
using namespace XCore::Formats::XQStream;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication application(*argc, *argv);
  static Rtl::TLibrary library({&Rtl::PlatformUnits(), &Foundation::FoundationUnits()});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  Rtl::TOwned<Rtl::TBytesStream> stream =
      Rtl::MakeOwned<Rtl::TBytesStream>(QByteArray(reinterpret_cast<const char*>(Data), qsizetype(Size)));
  Rtl::TOwned<TXQStream> container = Rtl::MakeOwned<TXQStream>();
  if (!container->OpenStream(smRead, stream.get(), false, nullptr, 0)) return 0;
  for (int g = 0; g < container->Groups()->Count(); ++g) {
    TXRGroupObject* group = container->Groups()->GetItem(g);
    for (int h = 0; h < group->Headers()->Count(); ++h) {
      TXRHeaderObject* header = group->Headers()->GetItem(h);
      for (int i = 0; i < header->Count; ++i) {
        Rtl::TOwned<Rtl::TBytesStream> dest = Rtl::MakeOwned<Rtl::TBytesStream>();
        container->ReadResource(header, i, nullptr, dest.get());
      }
    }
  }
  Rtl::TOwned<Rtl::TBytesStream> copy = Rtl::MakeOwned<Rtl::TBytesStream>();
  container->CopyTo(copy.get(), nullptr, false);
  return 0;
}
