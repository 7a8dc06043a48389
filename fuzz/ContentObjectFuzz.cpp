// Feeds arbitrary bytes to the readers of content object files (HTML, simple map, map).
//
// Built only with -DFUZZ=ON and clang:
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DFUZZ=ON
//   cmake --build build-fuzz --target content_object_fuzz
//   mkdir -p corpus && cp tests/fixtures/fuzz/content_object/* corpus
//   build-fuzz/fuzz/content_object_fuzz corpus -max_len=16384 -max_total_time=600 -rss_limit_mb=2048
#include "Calendar.Units.h"
#include "Content.Units.h"
#include "Foundation.Units.h"
#include "UI.Units.h"
#include "XCore.Errors.h"
#include "XMaps.h"
#include "XMedia.Html.Containers.h"
#include "XMedia.h"

#include <QApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication application(*argc, *argv);
  static Rtl::TLibrary library({&Rtl::PlatformUnits(), &Foundation::FoundationUnits(), &UI::UIUnits(),
                                &Calendar::CalendarUnits(), &Content::ContentUnits()});
  return 0;
}

template <class Object, class Filer>
void Read(const QByteArray& Bytes) {
  Rtl::TOwned<Object> object = Rtl::MakeOwned<Object>();
  XFiler::LoadObjectFromRawString(Bytes, Filer::StaticClass(), object.get(), 0, {}, nullptr, false);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const QByteArray bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
  Read<XMedia::Html::Containers::TXHtmlObject, XMedia::TXRHtmlObjectFiler>(bytes);
  Read<XMaps::TXSimpleMapObject, XMedia::TXRSimpleMapObjectFiler>(bytes);
  Read<XMaps::TXMapObject, XMedia::TXRMapObjectFiler>(bytes);
  XCore::Errors::ErrorReset();
  return 0;
}
