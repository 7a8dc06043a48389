#include "myvorn.UniQ.h"

#include "XCalColorFrD.h"
#include "XCore.Engine.Aspects.h"
#include "XForms.h"
#include "XMedia.Colors.Containers.h"
#include "XMorel.App.h"
#include "XMorel.Dlgs.About.h"
#include "XMorel.Lg.h"
#include "XMorel.VCL.Dlgs.About.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Composer.h"
#include "XMorel.VCL.Dlgs.Help.h"
#include "XMorel.VCL.Labels.h"
#include "XNet.Engine.h"
#include "XNet.Servers.h"
#include "XToc.Dialogs.h"

#include "Rtl.ComponentParts.h"
#include "Rtl.ComponentStreaming.h"
#include "Rtl.IpcWindows.h"
#include "Rtl.Streams.h"

namespace myvorn::UniQ {

TXMyVornIni* MyVornIni = nullptr;
TUniQ* UniQ = nullptr;

namespace {

constexpr uint32_t TextLicenseCaption = 0x00704001;
constexpr uint32_t TextProductName = 0x00704002;
constexpr uint32_t TextProductLine = 0x00704003;
constexpr uint32_t TextVersion = 0x8100117B;
// The action of the about box's licence link.
constexpr int32_t ActionLicense = -230;
// The release code the update entries are asked for.
constexpr const char* UpdateRelease = "bv";

QString LgText(uint32_t ID) { return XMorel::Lg::CurrentLg ? XMorel::Lg::CurrentLg->GetText(ID) : QString(); }

}  // namespace

// ---- TXStoredStream ------------------------------------------------------------------

void TXStoredStream::Construct() {
  inherited::Construct();
  fStream = Rtl::New<Rtl::TMemoryStream>();
}

void TXStoredStream::Destroy() {
  Rtl::FreeAndNil(fStream);
  inherited::Destroy();
}

void TXStoredStream::DefineProperties(Rtl::TFiler* Filer) {
  inherited::DefineProperties(Filer);
  Filer->DefineBinaryProperty(
      QStringLiteral("Data"), [this](Rtl::TStream* Stream) { fStream->LoadFromStream(Stream); },
      [this](Rtl::TStream* Stream) {
        fStream->SetPosition(0);
        Stream->CopyFrom(fStream, fStream->Size());
      },
      fStream->Size() > 0);
}

// ---- Settings ------------------------------------------------------------------------

bool TXMyVornProjectIniObject::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* source = dynamic_cast<TXMyVornProjectIniObject*>(Source)) ThnSize = source->ThnSize;
  return inherited::AssignFrom(Source);
}

void TXMyVornIni::Construct() {
  fProject = Rtl::New<TXMyVornProjectIniObject>();
  fMainState = Rtl::New<XForms::TXWindowScreenState>();
  inherited::Construct();
}

void TXMyVornIni::Destroy() {
  Rtl::FreeAndNil(fMainState);
  Rtl::FreeAndNil(fProject);
  inherited::Destroy();
}

void TXMyVornIni::Clear() {
  inherited::Clear();
  fProject->Clear();
  fMainState->Clear();
}

// ---- TUniQ ---------------------------------------------------------------------------

void TUniQ::DataModuleCreate(Rtl::TObject*) {
  UniQ = this;
  MyVornIni = Rtl::New<TXMyVornIni>(this);
  TocDlg()->SetEngine(NetEngine());
  fAboutDlg = Rtl::New<XMorel::VCL::Dlgs::About::TXAboutDialog>(this);
  fAboutDlg->Options()->ShowUpdates = true;
  fAboutDlg->Options()->Compose = [this](XMorel::VCL::Composer::IXComposer* Composer) { ComposeAbout(Composer); };
  XMorel::App::AppEngine()->Subscribe(XCore::Engine::Aspects::TXActionAspect::StaticClass(),
                                      XCore::Engine::TXNotificationMethod::Create<&TUniQ::ActionExecute>(this));
  XMorel::Lg::AddLanguageListener(XCore::Types::TXAnyProcedure::Create<&TUniQ::UpdateLanguage>(this));
}

void TUniQ::DataModuleDestroy(Rtl::TObject*) {
  XMorel::App::AppEngine()->UnsubscribeObject(this);
  XMorel::Lg::RemoveLanguageListener(XCore::Types::TXAnyProcedure::Create<&TUniQ::UpdateLanguage>(this));
  MyVornIni = nullptr;
  if (UniQ == this) UniQ = nullptr;
}

XMorel::VCL::Dlgs::Help::TXHelpDialog* TUniQ::LicenseDlg() const {
  return Rtl::RequiredComponent<XMorel::VCL::Dlgs::Help::TXHelpDialog>(this, QStringLiteral("LicenseDlg"));
}

void TUniQ::UpdateLanguage() {
  LicenseDlg()->Options()->Caption = LgText(TextLicenseCaption);
  LicenseDlg()->LoadLanguageItem(QStringLiteral("bvlicense"));
}

void TUniQ::ComposeAbout(XMorel::VCL::Composer::IXComposer* Composer) {
  using namespace XMorel::VCL::Labels;
  using XMorel::VCL::Composer::Composable;
  const QString version = XMorel::App::BVApp() ? XMorel::App::BVApp()->VersionText() : QString();
  const QString site = QStringLiteral(MYVORN_SITE_URL);
  Composer->Add(Composable<TXComposableLabel>(LgText(TextProductName), XMorel::VCL::Buttons::TitleFont));
  Composer->NewLineScaled();
  Composer->Add(Composable<TXComposableLabel>(LgText(TextProductLine)));
  Composer->NewLineScaled();
  Composer->Add(Composable<TXComposableLabel>(LgText(TextVersion) + QStringLiteral(": ") + version));
  Composer->NewLineScaled();
  Composer->NewLine5();
  Composer->Add(Composable<TXComposableLabel>(QStringLiteral("\u00A9 2026 Brevane. All rights reserved.")));
  Composer->NewLineScaled();
  Composer->Add(Composable<TXComposableLabel>(QStringLiteral("Brevane")));
  Composer->Add(Composable<TXComposableLinkLabel>(site, site));
  Composer->NewLineScaled();
  Composer->Add(Composable<TXComposableLinkLabel>(LgText(TextLicenseCaption), ActionLicense));
}

void TUniQ::AboutDlgCheckUpdates(Rtl::TObject*) {
  TocDlg()->RequestToc(XNet::Servers::GlobalServers(), QString::fromLatin1(UpdateRelease), QString());
}

void TUniQ::ActionExecute(IXNotification<>* Notification) {
  auto* action = dynamic_cast<XCore::Engine::Aspects::TXActionAspect*>(Notification->GetAspect());
  if (!action) return;
  if (action->Action == XMorel::VCL::Dlgs::About::CheckForUpdatesAction) AboutDlgCheckUpdates(this);
  if (action->Action == ActionLicense) LicenseDlg()->Execute();
}

XNet::Engine::TXNetEngine* TUniQ::NetEngine() const {
  return Rtl::RequiredComponent<XNet::Engine::TXNetEngine>(this, QStringLiteral("NetEngine"));
}

XToc::Dialogs::TXNetTocDialog* TUniQ::TocDlg() const {
  return Rtl::RequiredComponent<XToc::Dialogs::TXNetTocDialog>(this, QStringLiteral("TocDlg"));
}

bool TUniQ::LoadDefaultColors(XMedia::Colors::Containers::TXCalendarColors* Colors) const {
  auto* stored = dynamic_cast<TXStoredStream*>(FindComponent(QStringLiteral("DefaultColors")));
  if (!stored || stored->Stream()->Size() == 0) return false;
  const QByteArray bytes(static_cast<const char*>(stored->Stream()->Memory()), int(stored->Stream()->Size()));
  return XCalColorFrD::ReadColorsText(QString::fromUtf8(bytes), Colors);
}

void TUniQ::ShowAbout() {
  if (fAboutDlg) fAboutDlg->Execute();
}

// ---- Between the programs -------------------------------------------------------------

bool PostToWindows(const QString& ClassName, const QString& Caption, const QString& Message, int64_t WParam,
                   int64_t LParam) {
  try {
    bool posted = false;
    for (const QString& address : Rtl::FindIpcWindows(ClassName, Caption))
      if (!Rtl::IsOwnIpcWindow(address)) posted = Rtl::PostIpcMessage(address, Message, WParam, LParam) || posted;
    return posted;
  } catch (...) {
    return false;
  }
}

void NotifyWallpaperProgram() {
  for (const char* caption : WallpaperCaptions)
    PostToWindows(QString::fromLatin1(WallpaperWindowClass), QString::fromLatin1(caption),
                  QString::fromLatin1(ActivateMessageName), 0, 1);
}

// ---- Registration --------------------------------------------------------------------

namespace {
const std::initializer_list<Rtl::TClass>& Classes() {
  static const std::initializer_list<Rtl::TClass> classes = {
      TXManifestInvoker::StaticClass(), TXStoredStream::StaticClass(), TXMyVornProjectIniObject::StaticClass(),
      TXMyVornIni::StaticClass(), TUniQ::StaticClass(), XMorel::VCL::Dlgs::Help::TXHelpDialog::StaticClass(),
      XNet::Engine::TXNetEngine::StaticClass()};
  return classes;
}
}  // namespace

void InitializeUniQ() { Rtl::RegisterClasses(Classes()); }
void FinalizeUniQ() { Rtl::UnRegisterClasses(Classes()); }

RTL_CLASS_IMPL(TXManifestInvoker)
RTL_CLASS_IMPL(TXStoredStream)
RTL_CLASS_IMPL(TXMyVornProjectIniObject,
  .Property("ThnSize", &TXMyVornProjectIniObject::ThnSize).Default(XMedia::Types::thnSmall))
RTL_CLASS_IMPL(TXMyVornIni,
  .Property("Project", &TXMyVornIni::Project, nullptr)
  .Property("MainState", &TXMyVornIni::MainState, nullptr))
RTL_CLASS_IMPL(TUniQ,
  .Method("DataModuleCreate", &TUniQ::DataModuleCreate)
  .Method("DataModuleDestroy", &TUniQ::DataModuleDestroy)
  .Method("AboutDlgCheckUpdates", &TUniQ::AboutDlgCheckUpdates))

}  // namespace myvorn::UniQ
