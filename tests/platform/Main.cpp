// Runs the platform tests with the runtime's units started, under a headless GUI application
// (fonts and image drawing need one).
#include "Rtl.Startup.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  Rtl::TLibrary library({&Rtl::PlatformUnits()});
  return RUN_ALL_TESTS();
}
