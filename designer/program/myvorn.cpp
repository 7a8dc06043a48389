// The photo-set designer: one instance at a time, its data module, window and language
// packs, the application wizard, then the message loop. SIGTERM and SIGINT close the main
// window as its Exit command does (the open set and the settings are saved), without message
// boxes.
#include "Calendar.Units.h"
#include "Content.Units.h"
#include "Designer.Units.h"
#include "Foundation.Units.h"
#include "MainF.h"
#include "Recovery.Units.h"
#include "UI.Units.h"
#include "Wallpaper.Units.h"
#include "XAppW.h"
#include "XForms.h"
#include "XMessageDlg.h"
#include "lgDataF.h"
#include "myvorn.Instance.h"
#include "myvorn.UniQ.h"

#include "Rtl.Forms.h"
#include "Rtl.Signals.h"
#include "Rtl.System.h"

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char** argv) {
  Rtl::KeepToTheSessionBus();
  QApplication application(argc, argv);
  Rtl::TLibrary library({&Rtl::PlatformUnits(), &Foundation::FoundationUnits(), &UI::UIUnits(),
                         &Recovery::RecoveryUnits(), &Calendar::CalendarUnits(), &Content::ContentUnits(),
                         &Wallpaper::WallpaperUnits(), &Designer::DesignerUnits()});
  const QString title = QStringLiteral("Brevane My Vorn");
  Rtl::TApplication* app = Rtl::Application();
  app->SetShowMainForm(false);
  app->SetTitle(title);
  Rtl::SetApplicationTitle(title);
  if (!myvorn::Instance::CheckSingleInstanceActivate(title, QString())) return 0;

  Rtl::New<myvorn::UniQ::TUniQ>(app);
  auto* mainForm = app->CreateForm<MainF::TMainForm>();
  auto* languages = Rtl::New<lgDataF::TlgData>(app);
  const std::unique_ptr<Rtl::TIpcWindow> applicationWindow = myvorn::Instance::PublishApplicationWindow();

  XAppW::TXAppWizard* wizard = mainForm->AppWiz();
  wizard->LgAppID = lgDataF::DesignerAppID;
  wizard->LgAppVer = lgDataF::DesignerAppVer;
  wizard->AddLanguageStream(languages->lgEnStream());
  wizard->AddLanguageStream(languages->lgHrStream());
  wizard->AddLanguageFiles(QCoreApplication::applicationDirPath(), QStringLiteral("*zrt.xlg"));
  XAppW::DataRoot =
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Brevane/Desktop");
  // Nobody answers a message box at a signal's end: what went wrong goes to the standard
  // error and to the next start.
  Rtl::OnTerminateSignals([mainForm, wizard] {
    XMessageDlg::AnswerMessagesUnattended([wizard](const QString& Text) { wizard->KeepForNextStart(Text); });
    mainForm->actExitExecute(mainForm);
  });
  const bool started = wizard->Execute();
  if (!wizard->StartNotice.isEmpty()) XForms::ShowWarning(wizard->StartNotice);
  if (!started) return 1;
  app->Run();
  return 0;
}
