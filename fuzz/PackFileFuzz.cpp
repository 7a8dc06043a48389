// Feeds arbitrary bytes to the photo pack reader: the bytes as one pack file, read with
// every part code, then each photograph with both single-photo readers.
//
// Built only with -DFUZZ=ON and clang:
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DFUZZ=ON
//   cmake --build build-fuzz --target pack_file_fuzz
//   mkdir -p corpus && build-fuzz/fuzz/pack_file_fuzz corpus -max_len=65536 -max_total_time=600
// Seed the corpus with ".zgp" files (the wallpaper test program writes some under its
// temporary folders; copy one out while a test runs, or write one with tests/wallpaper/PackWriter.h).
#include "Calendar.Units.h"
#include "Content.Units.h"
#include "Foundation.Units.h"
#include "Rtl.StringList.h"
#include "Rtl.Streams.h"
#include "UI.Units.h"
#include "Wallpaper.Units.h"
#include "XFiler.h"
#include "XFoto.Pack.Filer.h"
#include "XFoto.Pack.h"

#include <QApplication>

#include <cstddef>
#include <cstdint>

using namespace XFoto::Pack;
using namespace XFoto::Pack::Filer;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication application(*argc, *argv);
  static Rtl::TLibrary library({&Rtl::PlatformUnits(), &Foundation::FoundationUnits(), &UI::UIUnits(),
                                &Calendar::CalendarUnits(), &Content::ContentUnits(), &Wallpaper::WallpaperUnits()});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const QByteArray bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
  Rtl::TOwned<TXFotoPack> pack(Rtl::New<TXFotoPack>(nullptr));
  int photos = 0;
  for (int32_t code : {PartAll, PartHeader, PartThumbnails, PartVorn, PartAsStored}) {
    Rtl::TOwned<Rtl::TBytesStream> stream(Rtl::New<Rtl::TBytesStream>(bytes));
    XFiler::LoadObjectFromStream(stream.get(), TXFotoPackFiler::StaticClass(), pack.get(), code, {}, nullptr, false);
    photos = std::max(photos, pack->Fotos()->Count());
  }
  for (int position = -1; position <= std::min(photos, 4); ++position) {
    for (Rtl::TClass filer : {TXFotoPackImageFiler::StaticClass(), TXFotoPackDisplayImageFiler::StaticClass()}) {
      Rtl::TOwned<Rtl::TBytesStream> stream(Rtl::New<Rtl::TBytesStream>(bytes));
      Rtl::TOwned<TXtmpFotoCollection> fotos(Rtl::New<TXtmpFotoCollection>(nullptr));
      XFiler::LoadObjectFromStream(stream.get(), filer, fotos.get(), position, {}, nullptr, false);
    }
  }
  return 0;
}
