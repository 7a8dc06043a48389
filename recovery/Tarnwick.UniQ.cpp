#include "Tarnwick.UniQ.h"

#include "Tarnwick.LgData.h"
#include "XAppW.h"
#include "XCommandFr.h"
#include "XCore.App.h"
#include "XCore.Engine.Aspects.h"
#include "XForms.h"
#include "XKest.Dlgs.Action.h"
#include "XKest.Dlgs.Disk.h"
#include "XKest.Dlgs.FileTypes.h"
#include "XKest.Dlgs.Finish.h"
#include "XKest.Dlgs.ImageFile.h"
#include "XKest.Dlgs.Images.h"
#include "XKest.Dlgs.VQY.h"
#include "XKest.Dlgs.Welcome.h"
#include "XKest.Frames.VQYShare.h"
#include "XKest.Gears.Work.I.h"
#include "XKest.Ini.h"
#include "XKest.Texts.h"
#include "XKest.View.Skin.VQY.h"
#include "XMorel.App.h"
#include "XMorel.Dlgs.About.h"
#include "XMorel.Lg.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Composer.Ctrls.h"
#include "XMorel.VCL.Composer.h"
#include "XMorel.VCL.Dlgs.About.h"
#include "XMorel.VCL.Dlgs.Help.h"
#include "XMorel.VCL.Labels.h"
#include "XNet.Engine.h"
#include "XNet.Servers.h"
#include "XToc.Dialogs.h"
#include "XToc.Filer.h"
#include "Rtl.ComponentParts.h"

namespace Tarnwick::UniQ {

using XKest::Gears::Work::I::LgText;
using XMorel::VCL::Composer::Composable;
using XMorel::VCL::Labels::TXComposableLabel;
using XMorel::VCL::Labels::TXComposableLinkLabel;
using namespace XKest::Texts;

QString SiteURL() { return QStringLiteral(TARNWICK_SITE_URL); }

QString SupportURL() { return QStringLiteral(TARNWICK_SUPPORT_URL); }

namespace {

constexpr uint32_t LanguageAppID = 7000, LanguageAppVersion = 500;

XCore::Engine::TXObservable* ApplicationEngine() {
  XCore::App::TXBVCoreApp* app = XCore::App::BVCoreApp();
  return app ? app->Engine() : nullptr;
}

}  // namespace

template <class T>
T* TUniQ::Part(const char* Name) const {
  return Rtl::RequiredComponent<T>(this, QString::fromLatin1(Name));
}

XAppW::TXAppWizard* TUniQ::AppWiz() const { return Part<XAppW::TXAppWizard>("AppWiz"); }
XMorel::VCL::Dlgs::About::TXAboutDialog* TUniQ::AboutDlg() const {
  return Part<XMorel::VCL::Dlgs::About::TXAboutDialog>("AboutDlg");
}
XMorel::VCL::Dlgs::Help::TXHelpDialog* TUniQ::LicenseDlg() const {
  return Part<XMorel::VCL::Dlgs::Help::TXHelpDialog>("LicenseDlg");
}
XMorel::VCL::Dlgs::Help::TXHelpDialog* TUniQ::HelpDlg() const {
  return Part<XMorel::VCL::Dlgs::Help::TXHelpDialog>("HelpDlg");
}
XNet::Engine::TXNetEngine* TUniQ::NetEngine() const { return Part<XNet::Engine::TXNetEngine>("NetEngine"); }
XToc::Dialogs::TXNetTocDialog* TUniQ::TocDlg() const { return Part<XToc::Dialogs::TXNetTocDialog>("TocDlg"); }

XCore::Types::TXAnyProcedure TUniQ::LanguageListener() {
  return XCore::Types::TXAnyProcedure::Create<&TUniQ::InitializeLg>(this);
}

void TUniQ::DataModuleCreate(Rtl::TObject*) {
  if (XCore::Engine::TXObservable* engine = ApplicationEngine())
    engine->Subscribe(XCore::Engine::Aspects::TXActionAspect::StaticClass(),
                      XCore::Engine::TXNotificationMethod::Create<&TUniQ::ActionExecute>(this));

  // The news of this program: updates are told by their "version" alone, and the message
  // for an empty table is the one of the language current when the reply comes.
  TocDlg()->UpdateFilter = XToc::Filer::TXUpdateFilter::VersionOnly;
  TocDlg()->EmptyMessageOnReply = true;

  XAppW::TXAppWizard* wizard = AppWiz();
  wizard->LgAppID = LanguageAppID;
  wizard->LgAppVer = LanguageAppVersion;
  if (LgData::lgData) wizard->AddLanguageStream(LgData::lgData->LanguageStream());
  wizard->SelectCurrentLanguage();

  fIni = Rtl::New<XKest::Ini::TXVQYIni>(nullptr);
  fIni->Clear();
  fIni->LoadFromRegistry(QString::fromLatin1(XKest::Ini::RegistryKey));

  fSkinData = Rtl::New<XKest::View::Skin::VQY::TXVQYSkinData>(this);
  // The wizard window composes the share bar into its command bar.
  fSkinData->AddComposeMethod(QStringLiteral("Main"), [](XMorel::VCL::Composer::IXComposer* Composer) {
    Composer->Add(Composable<XMorel::VCL::Composer::Ctrls::TXComposableFrame>(
        XKest::Frames::VQYShare::TXVQYShareFrm::StaticClass()));
  });

  fEngine = Rtl::New<TXVQYEngine>();
  auto* view = static_cast<XKest::View::Pages::TXVQYViewGear*>(fEngine->ViewGear());
  view->Classes = {[this](XKest::Engine::TXKestEngine* Engine) { return OpenWizard(Engine); },
                   XKest::Dlgs::Welcome::TXKestWelcomeFrm::StaticClass(),
                   XKest::Dlgs::Action::TXKestActionFrm::StaticClass(),
                   XKest::Dlgs::Disk::TXKestDiskFrm::StaticClass(),
                   XKest::Dlgs::ImageFile::TXKestImageFileFrm::StaticClass(),
                   XKest::Dlgs::FileTypes::TXKestFileTypesFrm::StaticClass(),
                   XKest::Dlgs::Images::TXKestImagesFrm::StaticClass(),
                   XKest::Dlgs::Images::TXKestRestoringFrm::StaticClass(),
                   XKest::Dlgs::Finish::TXKestFinishFrm::StaticClass()};
  fEngine->Setup(Rtl::TIntf<XKest::Engine::IXKestIni>(fIni), Rtl::TIntf<XKest::Engine::IXKestSkin>(fSkinData));
  fEngine->NoFilesAction = [this] { NoFilesMessage(); };

  XMorel::Lg::AddLanguageListener(LanguageListener());
}

void TUniQ::DataModuleDestroy(Rtl::TObject*) {
  if (fIni) fIni->SaveToRegistry(QString::fromLatin1(XKest::Ini::RegistryKey));
  if (XCore::Engine::TXObservable* engine = ApplicationEngine()) engine->UnsubscribeObject(this);
  XMorel::Lg::RemoveLanguageListener(LanguageListener());
  // The wizard outlives the engine until the program ends.
  if (fWizardDialog) fWizardDialog->LinkEngine(nullptr);
  Rtl::FreeAndNil(fEngine);
  Rtl::FreeAndNil(fIni);
}

Rtl::TForm* TUniQ::OpenWizard(XKest::Engine::TXKestEngine* Engine) {
  fWizardDialog = Rtl::New<XKest::Dlgs::VQY::TXVQYDialog>(Rtl::Application(), Engine);
  fWizardDialog->FreeNotification(this);
  fWizardDialog->Show();
  return fWizardDialog->Form();
}

void TUniQ::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == Rtl::opRemove && AComponent == fWizardDialog) fWizardDialog = nullptr;
}

void TUniQ::AppWizTerminate(Rtl::TObject*) {
  if (Rtl::TCustomForm* main = Rtl::Application()->MainForm()) main->Close();
}

void TUniQ::InitializeLg() {
  LicenseDlg()->Options()->Caption = LgText(TextLicenseAgreement);
  LicenseDlg()->LoadLanguageItem(QStringLiteral("vqylicense"));
  HelpDlg()->LoadLanguageItem(QStringLiteral("vqyhelp"));
  XMorel::Dlgs::About::TXAboutDialogOptions* about = AboutDlg()->Options();
  about->Compose = [this](XMorel::VCL::Composer::IXComposer* Composer) { ComposeAbout(Composer); };
  about->ShowUpdates = true;
}

void TUniQ::ComposeAbout(XMorel::VCL::Composer::IXComposer* Composer) {
  Composer->Add(Composable<TXComposableLabel>(QStringLiteral("Brevane Glimmerhold\u2122"), XMorel::VCL::Buttons::TitleFont));
  Composer->NewLineScaled();
  Composer->Add(Composable<TXComposableLabel>(QStringLiteral("for damaged Memory Cards")));
  Composer->NewLineScaled();
  const QString version = XMorel::App::BVApp() ? XMorel::App::BVApp()->VersionText() : QString();
  Composer->Add(Composable<TXComposableLabel>(u'(' + LgText(TextVersion) + QStringLiteral(": ") + version + u')'));
  Composer->NewLineScaled();
  Composer->Add(Composable<TXComposableLabel>(LgText(TextMakerLine)));
  Composer->Add(Composable<TXComposableLinkLabel>(SiteURL(), SiteURL()));
  Composer->NewLineScaled();
  Composer->Add(Composable<TXComposableLinkLabel>(LgText(TextSupport), ActionSupport));
  Composer->Add(Composable<TXComposableLabel>(QStringLiteral("/")));
  Composer->Add(Composable<TXComposableLinkLabel>(LgText(TextLicenseAgreement), ActionLicense));
}

void TUniQ::NoFilesMessage() {
  if (XForms::MessageDlgProc)
    XForms::MessageDlgProc(LgText(TextNoFilesFound), QString(), XForms::IconWarning, 1,
                           XCommandFr::TXCmdOK::StaticClass());
}

void TUniQ::UpdateQuery() {
  XToc::Dialogs::TXNetTocDialog* toc = TocDlg();
  toc->optShowEmpty = false;
  toc->SetEngine(NetEngine());
  AppWiz()->AppRelease = QStringLiteral("bv");
  AppWiz()->AppID = QStringLiteral("vqy");
  toc->RequestToc(XNet::Servers::GlobalServers(), AppWiz()->AppRelease, QString());
}

void TUniQ::ActionExecute(IXNotification<>* Notification) {
  auto* action = dynamic_cast<XCore::Engine::Aspects::TXActionAspect*>(Notification->GetAspect());
  if (!action) return;
  switch (action->Action) {
    case ActionHelp:
      HelpDlg()->Execute();
      break;
    case ActionAbout:
      AboutDlg()->Execute();
      break;
    case ActionUpdateQuery:
      UpdateQuery();
      break;
    case ActionSupport:
      XForms::OpenURL(SupportURL());
      break;
    case ActionLicense:
      LicenseDlg()->Execute();
      break;
    default:
      break;
  }
}

void InitializeUniQ() {
  Rtl::RegisterClasses({XAppW::TXAppWizard::StaticClass(), XNet::Engine::TXNetEngine::StaticClass()});
}

void FinalizeUniQ() {
  Rtl::UnRegisterClasses({XAppW::TXAppWizard::StaticClass(), XNet::Engine::TXNetEngine::StaticClass()});
}

RTL_CLASS_IMPL(TUniQ,
  .Method("DataModuleCreate", &TUniQ::DataModuleCreate)
  .Method("DataModuleDestroy", &TUniQ::DataModuleDestroy)
  .Method("AppWizTerminate", &TUniQ::AppWizTerminate))

}  // namespace Tarnwick::UniQ
