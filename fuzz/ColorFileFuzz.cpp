// Feeds arbitrary bytes to the colour file reader, as the colours dialog's Open reads them.
//
// Built only with -DFUZZ=ON and clang:
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DFUZZ=ON
//   cmake --build build-fuzz --target color_file_fuzz
//   mkdir -p corpus && build-fuzz/fuzz/color_file_fuzz corpus -max_len=4096 -max_total_time=600
// Seed the corpus with colour files saved by the dialog (or by SaveColorsFile).
#include "Calendar.Units.h"
#include "Content.Units.h"
#include "Foundation.Units.h"
#include "Rtl.Text.h"
#include "UI.Units.h"
#include "Wallpaper.Units.h"
#include "XCalColorFrD.h"
#include "XMedia.Colors.Containers.h"

#include <QApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication application(*argc, *argv);
  static Rtl::TLibrary library({&Rtl::PlatformUnits(), &Foundation::FoundationUnits(), &UI::UIUnits(),
                                &Calendar::CalendarUnits(), &Content::ContentUnits(), &Wallpaper::WallpaperUnits()});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size > size_t(XCalColorFrD::MaxColorFileSize)) return 0;
  const QByteArray bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
  Rtl::TOwned<XMedia::Colors::Containers::TXCalendarColors> colors =
      Rtl::MakeOwned<XMedia::Colors::Containers::TXCalendarColors>();
  XCalColorFrD::ReadColorsText(Rtl::FromAnsi(bytes), colors.get());
  return 0;
}
