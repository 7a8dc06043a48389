// Runs the calendar tests with the libraries started as a program starts them, under a
// headless widget application (pictures and rendered notes need one).
#include "Calendar.Units.h"
#include "Foundation.Units.h"
#include "UI.Units.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  Rtl::TLibrary library(
      {&Rtl::PlatformUnits(), &Foundation::FoundationUnits(), &UI::UIUnits(), &Calendar::CalendarUnits()});
  return RUN_ALL_TESTS();
}
