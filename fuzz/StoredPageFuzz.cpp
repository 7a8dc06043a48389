// Feeds arbitrary bytes to the stored page reader (page text when the first byte is "o",
// else the binary component form), then hands the items to a working page, lays it out and
// renders it into a small bitmap.
//
// Built only with -DFUZZ=ON and clang:
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DFUZZ=ON
//   cmake --build build-fuzz --target stored_page_fuzz
//   mkdir -p corpus && build-fuzz/fuzz/stored_page_fuzz corpus -max_len=16384 -max_total_time=600
// Seed the corpus with page texts (the tests' stored page, the programs' layouts) and their
// binary forms.
#include "Calendar.Units.h"
#include "Foundation.Units.h"
#include "Rtl.Graphics.h"
#include "Rtl.Streams.h"
#include "UI.Units.h"
#include "XDesignFiler.h"

#include <QApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication application(*argc, *argv);
  static Rtl::TLibrary library(
      {&Rtl::PlatformUnits(), &Foundation::FoundationUnits(), &UI::UIUnits(), &Calendar::CalendarUnits()});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  Rtl::TOwned<XDesignFiler::TXStoredPage> stored = Rtl::MakeOwned<XDesignFiler::TXStoredPage>(nullptr);
  Rtl::TOwned<Rtl::TBytesStream> stream =
      Rtl::MakeOwned<Rtl::TBytesStream>(QByteArray(reinterpret_cast<const char*>(Data), qsizetype(Size)));
  stored->LoadFromStream(stream.get());
  Rtl::TOwned<XDesign::TXPageObject> page = Rtl::MakeOwned<XDesign::TXPageObject>();
  page->Assign(stored->Page());
  page->SetPageScale(1);
  page->Layout(0, 0);
  Rtl::TOwned<Rtl::TBitmap> target = Rtl::MakeOwned<Rtl::TBitmap>();
  target->SetPixelFormat(Rtl::pf32bit);
  target->SetSize(64, 48);
  page->Render(target.get(), XDesign::dfPreview);
  return 0;
}
