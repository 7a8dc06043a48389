// Runs the platform tests with the runtime's units started, under a headless GUI application
// (fonts, image drawing and the rich text documents need one).
#include "Rtl.Startup.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");  // also when listing tests
  QGuiApplication application(argc, argv);
  Rtl::TLibrary library({&Rtl::PlatformUnits()});
  return RUN_ALL_TESTS();
}
