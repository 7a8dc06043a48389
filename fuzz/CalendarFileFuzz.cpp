// Feeds arbitrary bytes to the calendar file reader: the bytes as a holiday file, read
// without and with its description, then expanded into a year of months.
//
// Built only with -DFUZZ=ON and clang:
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DFUZZ=ON
//   cmake --build build-fuzz --target calendar_file_fuzz
//   mkdir -p corpus && build-fuzz/fuzz/calendar_file_fuzz corpus -max_len=8192 -max_total_time=600
// Seed the corpus with files of a calendar folder (~/.local/share/Brevane/Desktop/Calendars).
#include "Calendar.Units.h"
#include "Foundation.Units.h"
#include "Rtl.SystemTime.h"
#include "UI.Units.h"
#include "XVData.ActiveEvents.h"
#include "XVData.Classes.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace XVData::Classes;

namespace {
QTemporaryDir* gFolder = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication application(*argc, *argv);
  static Rtl::TLibrary library(
      {&Rtl::PlatformUnits(), &Foundation::FoundationUnits(), &UI::UIUnits(), &Calendar::CalendarUnits()});
  static QTemporaryDir folder;
  gFolder = &folder;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const QString fileName = gFolder->filePath(QStringLiteral("input.xholiday"));
  {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char*>(Data), qint64(Size));
  }
  Rtl::TOwned<TXVHolidayObject> holiday(Rtl::New<TXVHolidayObject>());
  holiday->SetFileName(fileName);
  holiday->LoadHeader();
  holiday->Load();
  XVData::ActiveEvents::TXDayMap map;
  Rtl::TDateTime month;
  for (int m = 1; m <= 12; ++m)
    if (Rtl::TryEncodeDate(2013, m, 1, month)) XVData::ActiveEvents::ExpandEventMonth(map, holiday.get(), month);
  return 0;
}
