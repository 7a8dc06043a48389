// Feeds arbitrary bytes to the reader of table-of-contents lists (tag text whose items
// carry entry files) and to the reader of one entry file.
//
// Built only with -DFUZZ=ON and clang:
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DFUZZ=ON
//   cmake --build build-fuzz --target toc_list_fuzz
//   mkdir -p corpus && cp tests/fixtures/fuzz/toc_list/* tests/fixtures/content/toc_*.tag corpus
//   build-fuzz/fuzz/toc_list_fuzz corpus -max_len=8192 -max_total_time=600 -rss_limit_mb=2048
#include "Calendar.Units.h"
#include "Content.Units.h"
#include "Foundation.Units.h"
#include "UI.Units.h"
#include "XCore.Errors.h"
#include "XToc.Classes.h"
#include "XToc.Filer.h"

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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const QByteArray bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
  Rtl::TOwned<XToc::Classes::TXTocCollection> entries = Rtl::MakeOwned<XToc::Classes::TXTocCollection>();
  Rtl::TOwned<XToc::Filer::TXTocItemTagFiler> filer = Rtl::MakeOwned<XToc::Filer::TXTocItemTagFiler>();
  filer->Prepare(entries.get(), 0, {});
  filer->LoadFromRawString(bytes, nullptr, false);
  XFiler::LoadObjectFromRawString(bytes, XToc::Filer::TXTocItemFiler::StaticClass(), entries->Add(), 0, {}, nullptr,
                                  false);
  XCore::Errors::ErrorReset();
  return 0;
}
