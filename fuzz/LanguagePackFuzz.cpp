// Feeds arbitrary bytes to the language filer: the bytes as a pack, read as a header alone
// and as a whole project, as the wallpaper program reads them.
//
// Built only with -DFUZZ=ON and clang:
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DFUZZ=ON
//   cmake --build build-fuzz --target language_pack_fuzz
//   mkdir -p corpus && build-fuzz/fuzz/language_pack_fuzz corpus -max_len=65536 -max_total_time=600
// Seed the corpus with tests/fixtures/lg/deutsch.lng.
#include "Foundation.Units.h"
#include "Rtl.Streams.h"
#include "XAppW.h"
#include "XMorel.Lg.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

using XMorel::Lg::TXLgHeader;
using XMorel::Lg::TXLgProject;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication application(*argc, *argv);
  static Rtl::TLibrary library({&Rtl::PlatformUnits(), &Foundation::FoundationUnits()});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const QByteArray bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
  for (int32_t mode : {1, 0}) {
    Rtl::TOwned<TXLgHeader> target(mode == 0 ? Rtl::New<TXLgProject>() : Rtl::New<TXLgHeader>());
    target->AppID = 6001;
    target->AppVer = 600;
    Rtl::TOwned<Rtl::TBytesStream> stream = Rtl::MakeOwned<Rtl::TBytesStream>(bytes);
    XFiler::LoadObjectFromStream(stream.get(), XAppW::TXLgFiler::StaticClass(), target.get(), mode, {}, nullptr, false);
  }
  return 0;
}
