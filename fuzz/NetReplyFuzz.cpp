// Feeds arbitrary bytes to the reply parser and, for a reply that carries data, to the
// reader of the server list the data holds.
//
// Built only with -DFUZZ=ON and clang:
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DFUZZ=ON
//   cmake --build build-fuzz --target net_reply_fuzz
//   mkdir -p corpus && cp tests/fixtures/fuzz/net_reply/* corpus
//   build-fuzz/fuzz/net_reply_fuzz corpus -max_len=4096 -max_total_time=600 -rss_limit_mb=2048
#include "Content.Units.h"
#include "Foundation.Units.h"
#include "XCore.Strings.h"
#include "XMLFiler.h"
#include "XNet.Classes.h"
#include "XNet.Servers.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication application(*argc, *argv);
  static Rtl::TLibrary library({&Rtl::PlatformUnits(), &Foundation::FoundationUnits(), &Content::ContentUnits()});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  Rtl::TOwned<XNet::Classes::TXNetDataFiler> reply = Rtl::MakeOwned<XNet::Classes::TXNetDataFiler>();
  reply->Reply()->WriteBuffer(Data, int64_t(Size));
  if (!reply->Parse() || reply->Code != 1) return 0;
  Rtl::TOwned<XNet::Servers::TXServerCollection> servers = Rtl::MakeOwned<XNet::Servers::TXServerCollection>();
  Rtl::TOwned<XMLFiler::TXMLFiler> filer = Rtl::MakeOwned<XMLFiler::TXMLFiler>();
  filer->Prepare(servers.get(), 0, {});
  try {
    filer->LoadFromRawString(reply->Text, nullptr, true);
  } catch (const std::exception&) {
  }
  return 0;
}
