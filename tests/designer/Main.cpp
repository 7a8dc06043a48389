// Runs the designer tests with the libraries started as the program starts them, under a
// headless GUI application.
#include "Calendar.Units.h"
#include "Content.Units.h"
#include "Designer.Units.h"
#include "Foundation.Units.h"
#include "Recovery.Units.h"
#include "UI.Units.h"
#include "Wallpaper.Units.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  Rtl::TLibrary library({&Rtl::PlatformUnits(), &Foundation::FoundationUnits(), &UI::UIUnits(),
                         &Recovery::RecoveryUnits(), &Calendar::CalendarUnits(), &Content::ContentUnits(),
                         &Wallpaper::WallpaperUnits(), &Designer::DesignerUnits()});
  return RUN_ALL_TESTS();
}
