// Runs the platform tests with the runtime's units started, inside a GUI application on the
// offscreen screen.
#include "Rtl.Startup.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  Rtl::TLibrary library({&Rtl::PlatformUnits()});
  return RUN_ALL_TESTS();
}
