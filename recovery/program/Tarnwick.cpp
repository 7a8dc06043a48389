// The photo recovery program: one instance per user; the language and main data modules
// build the wizard window, and the program ends when that window closes.
#include "Calendar.Units.h"
#include "Content.Units.h"
#include "Foundation.Units.h"
#include "Recovery.Units.h"
#include "Rtl.Forms.h"
#include "Tarnwick.LgData.h"
#include "Tarnwick.UniQ.h"
#include "UI.Units.h"
#include "XCore.App.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  Rtl::TLibrary library({&Rtl::PlatformUnits(), &Foundation::FoundationUnits(), &UI::UIUnits(),
                         &Calendar::CalendarUnits(), &Content::ContentUnits(), &Recovery::RecoveryUnits()});
  const QString title = QStringLiteral("Brevane Glimmerhold");
  Rtl::Application()->SetTitle(title);
  // A second start ends at once, without a message.
  if (!XCore::App::BVCoreApp()->CheckSingleInstance(title)) return 0;
  Tarnwick::LgData::lgData = Rtl::New<Tarnwick::LgData::TlgData>(Rtl::Application());
  Rtl::New<Tarnwick::UniQ::TUniQ>(Rtl::Application());
  Rtl::Application()->Run();
  return 0;
}
