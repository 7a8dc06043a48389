// Feeds arbitrary bytes to the container filer's thumbnail image group: the items, their
// image and thumbnail blocks, as a stored image file would be loaded.
//
// Built only with -DFUZZ=ON and clang:
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DFUZZ=ON
//   cmake --build build-fuzz --target image_filer_fuzz
//   mkdir -p corpus && build-fuzz/fuzz/image_filer_fuzz corpus -max_len=8192 -max_total_time=600
#include "Foundation.Units.h"
#include "Rtl.Streams.h"
#include "UI.Units.h"
#include "XImageFiler.h"
#include "XMedia.Graphics.Containers.h"

#include <QApplication>

#include <cstddef>
#include <cstdint>

using namespace XMedia::Graphics::Containers;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication application(*argc, *argv);
  static Rtl::TLibrary library({&Rtl::PlatformUnits(), &Foundation::FoundationUnits(), &UI::UIUnits()});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  Rtl::TOwned<Rtl::TBytesStream> stream =
      Rtl::MakeOwned<Rtl::TBytesStream>(QByteArray(reinterpret_cast<const char*>(Data), qsizetype(Size)));
  Rtl::TOwned<TXThnImageCollection> items = Rtl::MakeOwned<TXThnImageCollection>(nullptr);
  Rtl::TOwned<XStreamFiler::TXRStreamFiler> filer = Rtl::MakeOwned<XStreamFiler::TXRStreamFiler>();
  filer->Prepare(items.get(), 0, {});
  filer->Groups()->AddGroup(filer.get(), XImageFiler::TXRThnImageFilerGroup::StaticClass(), items.get(), nullptr);
  filer->LoadFromStream(stream.get(), nullptr, false);
  return 0;
}
