// Runs the recovery tests with the library started as a program starts it.
#include "Calendar.Units.h"
#include "Content.Units.h"
#include "Foundation.Units.h"
#include "Recovery.Units.h"
#include "UI.Units.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  Rtl::TLibrary library(
      {&Rtl::PlatformUnits(), &Foundation::FoundationUnits(), &UI::UIUnits(), &Calendar::CalendarUnits(),
       &Content::ContentUnits(), &Recovery::RecoveryUnits()});
  return RUN_ALL_TESTS();
}
