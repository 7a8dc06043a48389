// Feeds arbitrary bytes to the disk walk as a card: boot sector, table, directories, lost
// folders.
//
// Built only with -DFUZZ=ON and clang:
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DFUZZ=ON
//   cmake --build build-fuzz --target fat_walk_fuzz
//   mkdir -p corpus && build-fuzz/fuzz/fat_walk_fuzz corpus -max_len=65536 -max_total_time=600
#include "../tests/recovery/MemoryDiskIO.h"
#include "Foundation.Units.h"
#include "Recovery.Units.h"
#include "UI.Units.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication application(*argc, *argv);
  static Rtl::TLibrary library(
      {&Rtl::PlatformUnits(), &Foundation::FoundationUnits(), &UI::UIUnits(), &Recovery::RecoveryUnits()});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  WalkMedium(QByteArray(reinterpret_cast<const char*>(Data), qsizetype(Size)));
  return 0;
}
