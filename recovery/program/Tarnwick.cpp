// The photo recovery program: one instance per user; the language and main data modules
// build the wizard window, and the program ends when that window closes. SIGTERM and
// SIGINT cancel the work that runs and end it the same way, settings saved.
#include "Calendar.Units.h"
#include "Content.Units.h"
#include "Foundation.Units.h"
#include "Recovery.Units.h"
#include "Rtl.Forms.h"
#include "Rtl.Signals.h"
#include "Rtl.System.h"
#include "Tarnwick.LgData.h"
#include "Tarnwick.UniQ.h"
#include "UI.Units.h"
#include "XCore.App.h"

#include <QApplication>

int main(int argc, char** argv) {
  Rtl::KeepToTheSessionBus();
  QApplication application(argc, argv);
  Rtl::TLibrary library({&Rtl::PlatformUnits(), &Foundation::FoundationUnits(), &UI::UIUnits(),
                         &Calendar::CalendarUnits(), &Content::ContentUnits(), &Recovery::RecoveryUnits()});
  const QString title = QStringLiteral("Brevane Glimmerhold");
  Rtl::Application()->SetTitle(title);
  // A second start ends at once, without a message; without a place for the mark the
  // program starts all the same and says so.
  bool heldElsewhere = false;
  if (!XCore::App::BVCoreApp()->CheckSingleInstance(title, heldElsewhere)) {
    if (heldElsewhere) return 0;
    XCore::App::WarnNoInstanceLock(title);
  }
  Tarnwick::LgData::lgData = Rtl::New<Tarnwick::LgData::TlgData>(Rtl::Application());
  auto* uniQ = Rtl::New<Tarnwick::UniQ::TUniQ>(Rtl::Application());
  Rtl::OnTerminateSignals([uniQ] { uniQ->Engine()->Quit(); });
  Rtl::Application()->Run();
  // The settings are saved and the engine goes while the libraries still run.
  uniQ->Free();
  Tarnwick::LgData::lgData->Free();
  return 0;
}
