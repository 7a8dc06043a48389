// A small program that starts as the programs do: two built-in language packs, a settings
// object, the application wizard on the real event loop. It prints one line per event
// ("event ELAPSED-MS DETAIL") and ends after load-data; exit code 1 when start-up stopped.
#include "Foundation.Units.h"
#include "Rtl.Startup.h"
#include "Rtl.Streams.h"
#include "XAppW.h"
#include "XCore.Strings.h"
#include "XIni.h"
#include "XMorel.App.h"
#include "XMorel.Lg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTextStream>

namespace {

QElapsedTimer Clock;

void Say(const QString& Event, const QString& Detail = {}) {
  QTextStream(stdout) << Event << " " << Clock.elapsed() << " " << Detail << Qt::endl;
}

// A built-in pack: name, language id and one text (id 0x10).
Rtl::TMemoryStream* BuiltInPack(const QString& Name, uint32_t LgID, const QString& Text) {
  Rtl::TOwned<XMorel::Lg::TXLgProject> project = Rtl::MakeOwned<XMorel::Lg::TXLgProject>();
  project->SetName(Name);
  project->LgID = LgID;
  project->AppID = 6001;
  project->AppVer = 600;
  const QByteArray words = "1=" + XCore::Strings::xStr::BytesToDigits(QByteArray::number(LgID), 36).toLatin1() +
                           "\r\n10=" + XCore::Strings::xStr::BytesToDigits(Text.toUtf8(), 36).toLatin1() + "\r\n";
  project->WordStream()->WriteBuffer(words.constData(), words.size());
  Rtl::TMemoryStream* stream = Rtl::New<Rtl::TMemoryStream>();
  XFiler::SaveObjectToStream(stream, XAppW::TXLgFiler::StaticClass(), project.get(), 0, {}, nullptr, true);
  return stream;
}

class TProgram : public Rtl::TObject {
  RTL_CLASS(TProgram, Rtl::TObject)
public:
  void StartApp(Rtl::TObject*) { Say("start-app"); }
  void InitApp(Rtl::TObject*) {
    Say("init-app");
    XIni::TXIni* settings = Rtl::New<XIni::TXIni>(XAppW::AppWizard);
    settings->FileName = QStringLiteral("<data>settings.ini");
    XAppW::AppWizard->SetIni(settings);
  }
  void LoadIni(Rtl::TObject*) {
    Say("data-folder", XMorel::App::BVApp()->DataFolder());
    Say("load-settings", XAppW::AppWizard->FirstRun ? "first-run" : "");
  }
  void LanguageChanged(Rtl::TObject*) { Say("language-changed", QString::number(XMorel::Lg::CurrentLgID())); }
  void Listener() { Say("listener", XMorel::Lg::CurrentLg->GetText(0x10)); }
  void LoadData(Rtl::TObject*) {
    Say("load-data");
    QCoreApplication::quit();
  }
};

}  // namespace

RTL_CLASS_IMPL(TProgram)

int main(int argc, char** argv) {
  Clock.start();
  QApplication application(argc, argv);
  Rtl::TLibrary library({&Rtl::PlatformUnits(), &Foundation::FoundationUnits()});
  Rtl::TOwned<TProgram> program = Rtl::MakeOwned<TProgram>();
  Rtl::TOwned<Rtl::TMemoryStream> german(BuiltInPack("Deutsch", 7, "Hallo")), english(BuiltInPack("English", 9, "Hello"));

  Rtl::TOwned<XAppW::TXAppWizard> wizard = Rtl::MakeOwned<XAppW::TXAppWizard>(nullptr);
  wizard->RegKey = QStringLiteral("Brevane\\WizardDemo");
  wizard->DataExt = qEnvironmentVariable("DEMO_DATA_EXT", QStringLiteral("WizardDemo"));
  wizard->LgAppID = 6001;
  wizard->LgAppVer = 600;
  wizard->OnStartApp = Rtl::TNotifyEvent(program.get(), &TProgram::StartApp);
  wizard->OnInitApp = Rtl::TNotifyEvent(program.get(), &TProgram::InitApp);
  wizard->OnLoadIni = Rtl::TNotifyEvent(program.get(), &TProgram::LoadIni);
  wizard->OnLanguageChanged = Rtl::TNotifyEvent(program.get(), &TProgram::LanguageChanged);
  wizard->OnLoadData = Rtl::TNotifyEvent(program.get(), &TProgram::LoadData);

  XMorel::Lg::SuspendLanguageNotify();
  wizard->AddLanguageStream(german.get());
  wizard->AddLanguageStream(english.get());
  XMorel::Lg::AddLanguageListener(XMorel::Lg::TXAnyProcedure::Create<&TProgram::Listener>(program.get()));
  XMorel::Lg::ResumeLanguageNotify(false);
  wizard->RebuildLanguages();

  XAppW::DataRoot = qEnvironmentVariable("DEMO_DATA_ROOT",
                                         QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Brevane/Desktop");
  wizard->Start();
  if (!wizard->StartNotice.isEmpty()) Say("notice", wizard->StartNotice);
  if (XMorel::App::BVApp()->DataFolder().isEmpty()) {
    Say("stopped");
    return 1;
  }
  const int result = application.exec();
  wizard->Finish();
  XMorel::Lg::RemoveLanguageListener(XMorel::Lg::TXAnyProcedure::Create<&TProgram::Listener>(program.get()));
  return result;
}
