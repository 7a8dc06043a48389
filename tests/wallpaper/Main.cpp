// Runs the wallpaper tests with the libraries started as a program starts them, under a
// headless GUI application.
#include "Calendar.Units.h"
#include "Content.Units.h"
#include "Foundation.Units.h"
#include "UI.Units.h"
#include "Wallpaper.Units.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  Rtl::TLibrary library({&Rtl::PlatformUnits(), &Foundation::FoundationUnits(), &UI::UIUnits(),
                         &Calendar::CalendarUnits(), &Content::ContentUnits(), &Wallpaper::WallpaperUnits()});
  return RUN_ALL_TESTS();
}
