// Runs the UI tests with the library started as a program starts it, under a headless GUI
// application (fonts, image drawing and widgets need one).
#include "Foundation.Units.h"
#include "UI.Units.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  Rtl::TLibrary library({&Rtl::PlatformUnits(), &Foundation::FoundationUnits(), &UI::UIUnits()});
  return RUN_ALL_TESTS();
}
