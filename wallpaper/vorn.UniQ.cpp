#include "vorn.UniQ.h"

#include "TrayF.h"
#include "XAppW.h"
#include "XCore.App.h"
#include "XCore.Engine.Aspects.h"
#include "XDesignDef.h"
#include "XMorel.App.h"
#include "XMorel.Dlgs.About.h"
#include "XMorel.Lg.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Composer.h"
#include "XMorel.VCL.Dlgs.About.h"
#include "XMorel.VCL.Dlgs.Help.h"
#include "XMorel.VCL.Labels.h"
#include "XNet.Servers.h"
#include "XToc.Dialogs.h"
#include "vorn.Texts.h"

#include "Rtl.ComponentParts.h"
#include "Rtl.Http.h"

namespace vorn::UniQ {

using XMorel::VCL::Composer::Composable;
using XMorel::VCL::Labels::TXComposableDividerLabel;
using XMorel::VCL::Labels::TXComposableLabel;
using XMorel::VCL::Labels::TXComposableLinkLabel;

TUniQ* UniQ = nullptr;

QString SiteURL() { return QStringLiteral(VORN_SITE_URL); }
QString HelpURL() { return QStringLiteral(VORN_HELP_URL); }
QString PluginsURL() { return QStringLiteral(VORN_PLUGINS_URL); }
QString PhotoPublisherURL() { return QStringLiteral(VORN_PHOTO_SITE_URL); }

namespace {

XCore::Engine::TXObservable* ApplicationEngine() {
  XCore::App::TXBVCoreApp* app = XCore::App::BVCoreApp();
  return app ? app->Engine() : nullptr;
}

TrayF::TTrayForm* Tray() { return TrayF::TrayForm; }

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
XToc::Dialogs::TXNetTocDialog* TUniQ::TocDlg() const { return Part<XToc::Dialogs::TXNetTocDialog>("TocDlg"); }

XCore::Types::TXAnyProcedure TUniQ::LanguageListener() {
  return XCore::Types::TXAnyProcedure::Create<&TUniQ::InitializeLg>(this);
}

void TUniQ::DataModuleCreate(Rtl::TObject*) {
  if (!UniQ) UniQ = this;
  XMorel::Lg::AddLanguageListener(LanguageListener());
  if (XCore::Engine::TXObservable* engine = ApplicationEngine())
    engine->Subscribe(XCore::Engine::Aspects::TXActionAspect::StaticClass(),
                      XCore::Engine::TXNotificationMethod::Create<&TUniQ::ActionExecute>(this));
}

void TUniQ::DataModuleDestroy(Rtl::TObject*) {
  XMorel::Lg::RemoveLanguageListener(LanguageListener());
  if (XCore::Engine::TXObservable* engine = ApplicationEngine()) engine->UnsubscribeObject(this);
  if (UniQ == this) UniQ = nullptr;
}

void TUniQ::AppWizStartApp(Rtl::TObject*) {}

void TUniQ::AppWizInitApp(Rtl::TObject* Sender) {
  if (Tray()) Tray()->AppWizInitApp(Sender);
}

void TUniQ::AppWizModalChanged(Rtl::TObject* Sender) {
  if (Tray()) Tray()->AppWizModalChanged(Sender);
}

void TUniQ::AppWizLoadIni(Rtl::TObject* Sender) {
  if (Tray()) Tray()->AppWizLoadIni(Sender);
}

void TUniQ::AppWizLoadData(Rtl::TObject* Sender) {
  if (Tray()) Tray()->AppWizLoadData(Sender);
}

void TUniQ::AppWizSaveIni(Rtl::TObject* Sender) {
  if (Tray()) Tray()->AppWizSaveIni(Sender);
}

void TUniQ::AppWizTerminate(Rtl::TObject* Sender) {
  if (Tray()) Tray()->AppWizTerminate(Sender);
}

void TUniQ::AppWizXMessage(Rtl::TMessage& Message, bool& Handled) {
  if (Tray()) Tray()->AppWizXMessage(Message, Handled);
}

void TUniQ::InitializeLg() {
  using namespace vorn::Texts;
  LicenseDlg()->Options()->Caption = XDesignDef::LgText(LicenseAgreement, "License Agreement");
  LicenseDlg()->LoadLanguageItem(QStringLiteral("license"));
  XMorel::Dlgs::About::TXAboutDialogOptions* about = AboutDlg()->Options();
  about->Compose = [this](XMorel::VCL::Composer::IXComposer* Composer) { ComposeAbout(Composer); };
  about->ShowUpdates = true;
}

void TUniQ::ComposeAbout(XMorel::VCL::Composer::IXComposer* Composer) {
  using namespace vorn::Texts;
  // The maker's and publisher's names follow the language.
  const bool local = XMorel::Lg::CurrentLgID() == 1050;
  const QString maker = QStringLiteral("Brevane");
  const QString publisher = local ? QStringLiteral("Brevane Foto") : QStringLiteral("Brevane Photo");
  const QString version = XMorel::App::BVApp() ? XMorel::App::BVApp()->VersionText() : QString();
  Composer->Add(Composable<TXComposableLabel>(Rtl::Application()->Title(), XMorel::VCL::Buttons::TitleFont));
  Composer->NewLineScaled();
  Composer->Add(Composable<TXComposableLabel>(XDesignDef::LgText(Version, "Version") + QStringLiteral(": ") + version));
  Composer->NewLineScaled();
  Composer->Add(Composable<TXComposableLabel>(maker));
  Composer->Add(Composable<TXComposableLinkLabel>(SiteURL(), SiteURL()));
  Composer->NewLineScaled();
  Composer->Add(Composable<TXComposableLabel>(publisher));
  Composer->Add(Composable<TXComposableLinkLabel>(PhotoPublisherURL(), PhotoPublisherURL()));
  Composer->NewLineScaled();
  Composer->Add(Composable<TXComposableLabel>(QStringLiteral("\u00A9 2026 ") + maker));
  Composer->NewLineScaled();
  Composer->Add(Composable<TXComposableDividerLabel>(QString(), 260));
  Composer->NewLineScaled();
  Composer->Add(Composable<TXComposableLabel>(XDesignDef::LgText(IconCredits, "Icons"), XMorel::VCL::Buttons::TitleFont));
  Composer->NewLineScaled();
  Composer->Add(Composable<TXComposableLabel>(XDesignDef::LgText(IconCreditsLine, "Drawn for this program by its makers")));
  Composer->Add(Composable<TXComposableLinkLabel>(SiteURL(), SiteURL()));
}

void TUniQ::UpdateQuery() {
  XToc::Dialogs::TXNetTocDialog* toc = TocDlg();
  if (Tray()) toc->SetEngine(Tray()->NetEngine());
  toc->RequestToc(XNet::Servers::GlobalServers(), AppWiz()->AppRelease, QString());
}

void TUniQ::ActionExecute(XCore::Engine::Interfaces::IXNotification<>* Notification) {
  auto* action = dynamic_cast<XCore::Engine::Aspects::TXActionAspect*>(Notification->GetAspect());
  if (!action) return;
  switch (action->Action) {
    case ActionAbout:
      AboutDlg()->Execute();
      break;
    case ActionUpdateQuery:
      UpdateQuery();
      break;
    case ActionLicense:
      LicenseDlg()->Execute();
      break;
    default:
      break;
  }
}

void InitializeUniQ() {
  Rtl::RegisterClasses({TUniQ::StaticClass(), XAppW::TXAppWizard::StaticClass(), Rtl::TIdAntiFreeze::StaticClass()});
}

void FinalizeUniQ() {
  Rtl::UnRegisterClasses({TUniQ::StaticClass(), XAppW::TXAppWizard::StaticClass(), Rtl::TIdAntiFreeze::StaticClass()});
}

RTL_CLASS_IMPL(TUniQ,
  .Method("DataModuleCreate", &TUniQ::DataModuleCreate)
  .Method("DataModuleDestroy", &TUniQ::DataModuleDestroy)
  .Method("AppWizStartApp", &TUniQ::AppWizStartApp)
  .Method("AppWizInitApp", &TUniQ::AppWizInitApp)
  .Method("AppWizLoadIni", &TUniQ::AppWizLoadIni)
  .Method("AppWizLoadData", &TUniQ::AppWizLoadData)
  .Method("AppWizSaveIni", &TUniQ::AppWizSaveIni)
  .Method("AppWizTerminate", &TUniQ::AppWizTerminate)
  .Method("AppWizModalChanged", &TUniQ::AppWizModalChanged)
  .Method("AppWizXMessage", &TUniQ::AppWizXMessage))

}  // namespace vorn::UniQ
