// Runs the foundation tests with the library started as a program starts it.
#include "Foundation.Units.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  QCoreApplication application(argc, argv);
  Rtl::TLibrary library({&Rtl::PlatformUnits(), &Foundation::FoundationUnits()});
  return RUN_ALL_TESTS();
}
