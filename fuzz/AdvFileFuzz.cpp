// Feeds arbitrary bytes to the reader of ads files and to the reader of the ads reply.
//
// Built only with -DFUZZ=ON and clang:
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DFUZZ=ON
//   cmake --build build-fuzz --target adv_file_fuzz
//   mkdir -p corpus && cp tests/fixtures/fuzz/adv_file/* tests/fixtures/content/ads_reply*.xml corpus
//   build-fuzz/fuzz/adv_file_fuzz corpus -max_len=16384 -max_total_time=600 -rss_limit_mb=2048
#include "Calendar.Units.h"
#include "Content.Units.h"
#include "Foundation.Units.h"
#include "Rtl.Streams.h"
#include "UI.Units.h"
#include "XAdv.Classes.h"
#include "XAdv.h"
#include "XMLFiler.h"
#include "XCore.Errors.h"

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
  Rtl::TOwned<XAdv::Classes::TXAdvData> data = Rtl::MakeOwned<XAdv::Classes::TXAdvData>();
  Rtl::TOwned<Rtl::TBytesStream> stream =
      Rtl::MakeOwned<Rtl::TBytesStream>(QByteArray(reinterpret_cast<const char*>(Data), qsizetype(Size)));
  XAdv::Classes::ReadAdvDataRecord(stream.get(), data.get(), XAdv::Classes::TXAdvFiler::StaticClass());
  data->PrepareAds();
  Rtl::TOwned<XAdv::TXMLAdvData> reply = Rtl::MakeOwned<XAdv::TXMLAdvData>();
  Rtl::TOwned<XMLFiler::TXMLFiler> filer = Rtl::MakeOwned<XMLFiler::TXMLFiler>();
  filer->Prepare(reply.get(), 0, {});
  filer->LoadFromRawString(stream->Bytes(), nullptr, false);
  XCore::Errors::ErrorReset();
  return 0;
}
