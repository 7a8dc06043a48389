// Runs the platform tests with the runtime's units started.
#include "Rtl.Startup.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  QCoreApplication application(argc, argv);
  Rtl::TLibrary library({&Rtl::PlatformUnits()});
  return RUN_ALL_TESTS();
}
