// Runs the wallpaper tests with the libraries and the program's own units started as the
// program starts them, under a headless GUI application.
#include "Calendar.Units.h"
#include "Content.Units.h"
#include "Foundation.Units.h"
#include "UI.Units.h"
#include "Vorn.Units.h"
#include "Wallpaper.Units.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // The settings, registry and log-on entries the program's shell writes go to a home of
  // the tests' own.
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) qunsetenv(name);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  Rtl::TLibrary library({&Rtl::PlatformUnits(), &Foundation::FoundationUnits(), &UI::UIUnits(),
                         &Calendar::CalendarUnits(), &Content::ContentUnits(), &Wallpaper::WallpaperUnits(),
                         &Vorn::VornUnits()});
  return RUN_ALL_TESTS();
}
