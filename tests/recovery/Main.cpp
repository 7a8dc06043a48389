// Runs the recovery tests with the library started as a program starts it.
#include "Foundation.Units.h"
#include "Recovery.Units.h"
#include "UI.Units.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  Rtl::TLibrary library(
      {&Rtl::PlatformUnits(), &Foundation::FoundationUnits(), &UI::UIUnits(), &Recovery::RecoveryUnits()});
  return RUN_ALL_TESTS();
}
