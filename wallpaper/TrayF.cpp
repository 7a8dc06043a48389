#include "TrayF.h"

#include "DataF.h"
#include "XAdv.Classes.h"
#include "XAdv.h"
#include "XAppW.h"
#include "XBrindlexData.h"
#include "XBrindlexE.h"
#include "XCommandFr.h"
#include "XCore.App.h"
#include "XCore.Desktop.Win.h"
#include "XCore.Engine.Aspects.h"
#include "XDesignDef.h"
#include "XFavIconFrD.h"
#include "XFoto.Pack.Headers.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.App.h"
#include "XMorel.Clock.h"
#include "XMorel.Lg.h"
#include "XMorel.VCL.Tray.h"
#include "XNet.Engine.h"
#include "XNet.Servers.h"
#include "XPlatform.System.h"
#include "XSlideShowOptionsD.h"
#include "XToc.Classes.h"
#include "XToc.Dialogs.h"
#include "XFotoEditionsFrD.h"
#include "XFotoThnFrD.h"
#include "XVData.Classes.h"
#include "XWinUtils.h"
#include "vorn.Texts.h"
#include "vorn.UniQ.h"
#include "vorn.lg.h"
#include "XCore.Engine.Notifications.h"

#include "Rtl.Actions.h"
#include "Rtl.ComponentParts.h"
#include "Rtl.ImgList.h"
#include "Rtl.Icons.h"
#include "Rtl.Menus.h"
#include "Rtl.Shell.h"
#include "Rtl.Streams.h"
#include "Rtl.SystemTime.h"
#include "Rtl.Timers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace TrayF {

using namespace vorn::Texts;
using XDesignDef::LgText;

TTrayForm* TrayForm = nullptr;

namespace {

// The one-button frame of the missing-program offer.
class TXCmdClickGetPlugin : public XCommandFr::TXCmdOK {
  RTL_CLASS(TXCmdClickGetPlugin, XCommandFr::TXCmdOK)
public:
  using TXCmdOK::TXCmdOK;

protected:
  void UpdateLanguage() override {
    SetButton(0, GetPlugin, 1, false);
    ArrangeButtons();
  }
};

// The menu's actions with their caption texts ("-" rows of the menu have none), and whether
// each acts while a window of the program runs modally (the settings or the Print window):
// those that neither open a window of the program nor change the desktop below it.
struct TActionText {
  const char* Action;
  uint32_t Text;
  const char* Fallback;
  bool BesideModalWindow;
};

constexpr TActionText ActionTexts[] = {
    {"actOpen", MenuOpen, "Open", true},  // brings the modal window forward
    {"actJournals", MenuJournals, "Journal", false},
    {"actQuickNote", MenuQuickNote, "Quick Note", false},
    {"actMyImages", MenuMyImages, "My Images", false},
    {"actVQY", MenuVQY, "Recover Photos", false},
    {"actPrint", MenuPrint, "Print", false},
    {"actSlideShowOptions", MenuSlideShowOptions, "Slide Show Options...", false},
    {"actStartSlideShow", MenuStartSlideShow, "Start Slide Show", false},
    {"actStopSlideShow", MenuStopSlideShow, "Stop Slide Show", false},
    {"actHideDesktopIcons", MenuHideDesktopIcons, "Hide Desktop Icons", false},
    {"actRestoreDesktopIcons", MenuRestoreDesktopIcons, "Restore Desktop Icons", false},
    {"actRunEnable", MenuRunEnable, "Run at Startup", true},
    {"actSubscribeEditions", MenuSubscribeEditions, "Subscribe to Editions", false},
    {"actCheckUpdates", MenuCheckUpdates, "Check for Updates", false},
    {"actPluginsPage", MenuPluginsPage, "Plug-ins", true},
    {"actHelp", MenuHelp, "Help", true},
    {"actAbout", MenuAbout, "About", false},
    {"actExit", MenuExit, "Exit", true},
};

bool ModalWindowRuns() { return Rtl::Application()->ModalLevel() > 0; }

// Whether the action can act now: always, or beside a window that runs modally.
bool CanActNow(const Rtl::TAction* Action) {
  if (!ModalWindowRuns()) return true;
  for (const TActionText& text : ActionTexts)
    if (Action->Name() == QLatin1String(text.Action)) return text.BesideModalWindow;
  return false;
}

QString ProgramPath() { return QCoreApplication::applicationFilePath(); }

// The engine's own windows, and those that belong to the tray: its plug-ins page.
class TTrayWindows : public XBrindlexE::TXEngineWindows {
public:
  TTrayWindows(TTrayForm* Tray, XBrindlexE::TXCustomBrindlexEngine* Engine) : TXEngineWindows(Engine), fTray(Tray) {}
  void ShowPlugInsPage() override { fTray->actPluginsPageExecute(fTray); }

private:
  TTrayForm* fTray;
};

bool IsDateDue(Rtl::TDateTime Last, int Days, Rtl::TDateTime Now) {
  return int(double(Last)) + Days <= int(double(Now));
}

Rtl::TDateTime LocalNow() { return XMorel::Clock::BVClock()->LocalNow(); }

void ForEachItem(Rtl::TMenuItem* Item, const std::function<void(Rtl::TMenuItem*)>& Proc) {
  for (int i = 0; i < Item->Count(); ++i) {
    Proc(Item->Items(i));
    ForEachItem(Item->Items(i), Proc);
  }
}

}  // namespace

QString FindSiblingProgram(const QString& Folder, const QStringList& Names, const QString& Sibling) {
  for (const QString& folder : {Folder, Folder + QStringLiteral("/../") + Sibling})
    for (const QString& name : Names) {
      const QFileInfo file(QDir(folder).filePath(name));
      if (file.isFile() && file.isExecutable()) return file.canonicalFilePath();
    }
  return {};
}

template <class T>
T* TTrayForm::Part(const char* Name) const {
  return Rtl::RequiredComponent<T>(this, QString::fromLatin1(Name));
}

Rtl::TAction* TTrayForm::Action(const QString& Name) const { return dynamic_cast<Rtl::TAction*>(FindComponent(Name)); }
Rtl::TPopupMenu* TTrayForm::TrayMenu() const { return Part<Rtl::TPopupMenu>("TrayMenu"); }
Rtl::TPopupMenu* TTrayForm::DesktopMenu() const { return Part<Rtl::TPopupMenu>("DesktopMenu"); }
Rtl::TMenuItem* TTrayForm::Languages1() const { return Part<Rtl::TMenuItem>("Languages1"); }
XMorel::VCL::Tray::TXTrayIcon* TTrayForm::Tray() const { return Part<XMorel::VCL::Tray::TXTrayIcon>("Tray"); }
XNet::Engine::TXNetEngine* TTrayForm::NetEngine() const { return Part<XNet::Engine::TXNetEngine>("NetEngine"); }
XMorel::Clock::TXClockGear* TTrayForm::Clock() const { return Part<XMorel::Clock::TXClockGear>("Clock"); }
Rtl::TTimer* TTrayForm::HideTimer() const { return Part<Rtl::TTimer>("HideTimer"); }
XMedia::Graphics::Containers::TXImagesBox* TTrayForm::TrayImages() const {
  return Part<XMedia::Graphics::Containers::TXImagesBox>("TrayImages");
}

XBrindlexE::TXBrindlexEngine* TTrayForm::Engine() const { return DataF::Data ? DataF::Data->WEngine() : nullptr; }
XBrindlexData::TXBrindlexIni* TTrayForm::Ini() const { return DataF::Data ? DataF::Data->Ini() : nullptr; }

// ---- Creation and closing ----------------------------------------------------------------

void TTrayForm::FormCreate(Rtl::TObject*) {
  if (!TrayForm) TrayForm = this;
  ProgramFolder = QCoreApplication::applicationDirPath();
  fCountdown = 3;
  fUpdatePrompts = true;
  Languages1()->SetVisible(true);
  SetShowInTaskBar(false);

  // The tray's frames: the first is the resting icon, all of them the animation.
  XMedia::Graphics::Containers::TXImagesBox* frames = TrayImages();
  DataF::LoadImages(frames, QStringLiteral("Tray"));
  auto* list = Rtl::New<Rtl::TImageList>(this, 16, 16);
  for (int i = 0; i < frames->Images()->Count(); ++i) {
    Rtl::TOwned<Rtl::TIcon> icon = Rtl::MakeOwned<Rtl::TIcon>();
    Rtl::TMemoryStream* bytes = frames->Images()->GetItem(i)->Data()->DataStream();
    bytes->SetPosition(0);
    icon->LoadFromStream(bytes);
    list->AddIcon(icon.get());
    if (i == 0) Tray()->Icon()->Assign(icon.get());
  }
  Tray()->SetIcons(list);
  Tray()->SetHint(Rtl::Application()->Title());
  UpdateMenu();
}

void TTrayForm::FormCloseQuery(Rtl::TObject*, bool& CanClose) {
  CanClose = true;
  if (XBrindlexE::TXBrindlexEngine* engine = Engine()) engine->KeepNotes();
  if (XBrindlexData::TXBrindlexIni* ini = Ini())
    XWinUtils::SetAutoStart(ini->RunAtStartup, AutoStartName, ProgramPath(), QString());
}

void TTrayForm::FormDestroy(Rtl::TObject*) {
  // The demonstration's own folder goes with its wallpaper; no other folder is removed.
  const QString data = XMorel::App::BVApp() ? XMorel::App::BVApp()->DataFolder() : QString();
  if (XCore::App::DemoModeActive && data.contains(QStringLiteral("/demo/"))) {
    XCore::Desktop::Win::DesktopWin()->SetWallpaper(QString(), 0);
    QDir(data).removeRecursively();
  }
  if (DataF::Data && DataF::Data->WEngine()->Windows == fWindows) DataF::Data->WEngine()->Windows = nullptr;
  delete std::exchange(fWindows, nullptr);
  if (TrayForm == this) TrayForm = nullptr;
}

// ---- The wizard ------------------------------------------------------------------------

void TTrayForm::AppWizInitApp(Rtl::TObject* Sender) {
  auto* wizard = dynamic_cast<XAppW::TXAppWizard*>(Sender);
  if (!wizard || !Ini()) return;
  wizard->AppID = QStringLiteral("vorn");
  wizard->RegKey = QStringLiteral("Brevane\\Vorn");
  wizard->CompressIni = false;
  wizard->AppRelease = QStringLiteral("bv");
  Ini()->FileName = QStringLiteral("<data>vorn.ini");
  wizard->SetIni(Ini());
}

void TTrayForm::AppWizLoadIni(Rtl::TObject*) {
  if (!DataF::Data) return;
  XAdv::Classes::InitVarAdvStreamType();
  XAdv::Classes::VarAdvStreamType().Param1 = vorn::lg::LanguageAppID;
  XAdv::Classes::VarAdvStreamType().Param2 = vorn::lg::LanguageAppVersion;
  DataF::Data->Adv()->Data()->AppCode = QStringLiteral("vorn");
  MergeAdvClients();
  LoadAds();
  Engine()->Adv = DataF::Data->Adv();
}

void TTrayForm::MergeAdvClients() {
  using namespace XAdv::Classes;
  TXAdvData* clients = DataF::Data->AdvClients();
  const QString data = XMorel::App::BVApp()->DataFolder();
  LoadAdvDataFile(data + QStringLiteral("clients.adv"), TXVarAdvFiler::StaticClass(), clients);
  const QString pending = ProgramFolder + QStringLiteral("/clients.tmp");
  if (!QFileInfo::exists(pending)) return;
  Rtl::TOwned<TXAdvData> added(Rtl::New<TXAdvData>());
  if (!LoadAdvDataFile(pending, TXAdvFiler::StaticClass(), added.get()) || added->Clients()->Count() == 0) return;
  clients->MergeClients(added->Clients());
  if (SaveAdvDataFile(data + QStringLiteral("clients.adv"), TXVarAdvFiler::StaticClass(), clients))
    QFile::remove(pending);
}

void TTrayForm::LoadAds() {
  XBrindlexData::TXBrindlexIni* ini = Ini();
  ini->BeginUpdate();
  XAdv::Classes::VarAdvStreamType().Param2 = 601;
  XAdv::AdvFileName = XMorel::App::BVApp()->DataFolder() + QStringLiteral("vorn.adv");
  XAdv::TXAdv* adv = DataF::Data->Adv();
  Rtl::TMemoryStream* builtIn = DataF::Data->AdvStream()->Data()->DataStream();
  builtIn->SetPosition(0);
  XAdv::LoadAdvData(builtIn, XAdv::AdvFileName, adv->Data(), ini->AdvIni());
  adv->Data()->Clients()->Assign(DataF::Data->AdvClients()->Clients());
  ini->EndUpdate();
}

void TTrayForm::AdsDownloaded(Rtl::TObject*) { LoadAds(); }

void TTrayForm::AppWizSaveIni(Rtl::TObject*) {
  if (DataF::Data && Ini()) Ini()->AdvIni()->AssignBillboards(DataF::Data->Adv()->Data());
}

void TTrayForm::AppWizLoadData(Rtl::TObject*) {
  XBrindlexE::TXBrindlexEngine* engine = Engine();
  if (!engine) return;
  DataF::Data->FavIconDlg()->SetImageGroup(DataF::Data->FavIcons()->Images());
  engine->NetEngine = NetEngine();
  engine->UpdatesDialog()->SetEngine(NetEngine());
  if (!engine->Windows) {
    fWindows = new TTrayWindows(this, engine);
    engine->Windows = fWindows;
  }
  NetEngine()->OnDownloadComplete = XNet::Engine::TXNetWrapperEvent(engine, &XBrindlexE::TXCustomBrindlexEngine::DownloadComplete);

  engine->WallpaperPath = XMorel::App::BVApp()->DataFolder() + QStringLiteral("wallpaper.bmp");
  engine->Settings = Ini();
  engine->Layouts = DataF::Data->Layouts();
  engine->ControlImages = DataF::Data->WEImages();
  engine->SlideLayout = DataF::Data->SlideLayout();
  engine->StopAction = Action(QStringLiteral("actStopSlideShow"));
  engine->OnCommand = XEngine::TXCommandEvent(this, &TTrayForm::WEngineCommand);
  engine->OnIntCommand = XEngine::TXIntCommandEvent(this, &TTrayForm::WEngineIntCommand);

  ReadPackHeaders();
  EngineDataLoaded();
  // The hot keys of every monitor's controls.
  engine->AttachOwnWindow();
  Action(QStringLiteral("actRunEnable"))->SetChecked(Ini()->RunAtStartup);

  engine->SettingsWindow()->OnHide = Rtl::TNotifyEvent(this, &TTrayForm::SettingsWindowHide);
  DataF::Data->Calendars()->Open(XMorel::App::BVApp()->DataFolder() + QStringLiteral("Calendars/"));
  engine->StartClock();
  DataF::Data->Adv()->OnDownloadComplete = Rtl::TNotifyEvent(this, &TTrayForm::AdsDownloaded);
  Clock()->FireAll();
  if (Ini()->Desktop()->HideIcons) actHideDesktopIconsExecute(this);
  Tray()->SetVisible(true);
  if (vorn::UniQ::UniQ)
    vorn::UniQ::UniQ->AppWiz()->OnLanguageChanged = Rtl::TNotifyEvent(this, &TTrayForm::LanguageChanged);
  UpdateMenu();
  if (vorn::UniQ::UniQ && vorn::UniQ::UniQ->AppWiz()->FirstRun) engine->OfferEditions();
}

void TTrayForm::AppWizTerminate(Rtl::TObject*) { actExitExecute(this); }

void TTrayForm::AppWizXMessage(Rtl::TMessage& Message, bool& Handled) {
  if (Message.Msg != XPlatform::System::ActivateAppMessage || Message.WParam != 0 || Message.LParam != 1) return;
  ReadPackHeaders();
  if (SettingsOpen()) Engine()->PostCommand(nullptr, 0, XEngine::xhtCustom, QString(), QStringLiteral("refresh"), {});
  else actOpenExecute(this);
  Handled = true;
}

void TTrayForm::LanguageChanged(Rtl::TObject*) {
  if (Engine()) Engine()->Redraw();
}

void TTrayForm::ReadPackHeaders() {
  if (DataF::Data) DataF::Data->Titles()->ScanAll(nullptr);
}

// ---- The tray clock ------------------------------------------------------------------

void TTrayForm::ClockMinute(Rtl::TObject*) {
  if (XCore::App::DemoModeActive || !fUpdatePrompts || SettingsOpen() || !Ini()) return;
  if (--fCountdown >= 0) return;
  CheckAds();
  CheckUpdatePolicy();
}

bool TTrayForm::SiteReachable() const {
  return XNet::Servers::IsUrlReachable(Ini()->Editions()->PhotoSite, XNet::Servers::GlobalProxySettings());
}

void TTrayForm::CheckAds() {
  XAdv::TXAdv* adv = DataF::Data->Adv();
  if (!IsDateDue(adv->LastCheck, adv->Data()->Ping()->Interval, LocalNow()) || !SiteReachable()) return;
  fCountdown = 6;
  Rtl::TOwned<XAdv::Classes::TXClientCollection> clients(Rtl::New<XAdv::Classes::TXClientCollection>());
  DataF::Data->Titles()->AddAdvClients(clients.get());
  Rtl::TMemoryStream* builtIn = DataF::Data->AdvStream()->Data()->DataStream();
  builtIn->SetPosition(0);
  XAdv::UpdateAdvData(builtIn, XAdv::AdvFileName, NetEngine(), 0, Ini()->AdvIni(), adv,
                      XNet::Servers::GlobalServers(), clients.get());
  SettingsChanged();
}

void TTrayForm::CheckUpdatePolicy() {
  XBrindlexData::TXFotoEditionsIniObject* editions = Ini()->Editions();
  const Rtl::TDateTime now = LocalNow();
  if (IsDateDue(editions->LastUpdatesDate, 30, now)) {
    fCountdown = 6;
    if (!SiteReachable()) return;
    fUpdatePrompts = false;
    const int32_t answer =
        XForms::MessageDlgProc
            ? XForms::MessageDlgProc(LgText(UpdatesQuestion, "Check for updates now?"), QString(),
                                     XForms::TXMessageIcon(0x7F00), 1, XCommandFr::TXCmdCheckNowNoThanks::StaticClass())
            : 0;
    if (answer == 1) {
      Engine()->CheckUpdates(false);
      return;
    }
    editions->LastUpdatesDate = Rtl::TDateTime(double(now) - 20);
    SettingsChanged();
  } else if (IsDateDue(editions->LastUpdateEditionsDate, 7, now)) {
    fCountdown = 6;
    if (!SiteReachable()) return;
    fUpdatePrompts = false;
    Engine()->CheckEditions(true);
  } else {
    fUpdatePrompts = false;
  }
}

void TTrayForm::SettingsChanged() {
  Ini()->BeginUpdate();
  Ini()->EndUpdate();
}

// ---- Engine commands --------------------------------------------------------------------

void TTrayForm::WEngineCommand(Rtl::TObject*, int32_t, XEngine::TXHitType Hit, const QString&, const QString& Command,
                               const QString&) {
  if (Hit != XEngine::xhtCustom) return;
  if (Command == u"toc") {
    fUpdatePrompts = false;
    Ini()->Editions()->LastUpdatesDate = LocalNow();
    SettingsChanged();
  } else if (Command == u"vqy") {
    actVQYExecute(this);
  } else if (Command == u"toggle_icons") {
    if (Ini()->Desktop()->HideIcons) actRestoreDesktopIconsExecute(this);
    else actHideDesktopIconsExecute(this);
  }
}

void TTrayForm::WEngineIntCommand(Rtl::TObject*, int32_t, XEngine::TXHitType, const QString&, int32_t, const QString&) {}

void TTrayForm::SettingsWindowHide(Rtl::TObject*) {
  HideTimer()->SetEnabled(true);
  Rtl::Application()->ProcessMessages();
}

void TTrayForm::HideTimerTimer(Rtl::TObject*) {
  HideTimer()->SetEnabled(false);
  Rtl::Application()->ProcessMessages();
}

void TTrayForm::NetEngineActivate(Rtl::TObject*) { Tray()->SetAnimate(true); }
void TTrayForm::NetEngineDeactivate(Rtl::TObject*) { Tray()->SetAnimate(false); }
void TTrayForm::TrayClick(Rtl::TObject*) { actOpenExecute(this); }

// ---- The menu ----------------------------------------------------------------------------

Rtl::TAction* TTrayForm::ActionOfItem(Rtl::TMenuItem* Item) const {
  QString name = Item->Name();
  while (!name.isEmpty() && name.back().isDigit()) name.chop(1);
  return name.endsWith(QStringLiteral("Item")) ? Action(name.chopped(4)) : nullptr;
}

void TTrayForm::MenuItemClick(Rtl::TObject* Sender) {
  auto* item = dynamic_cast<Rtl::TMenuItem*>(Sender);
  if (Rtl::TAction* action = item ? ActionOfItem(item) : nullptr) action->Execute();
  UpdateMenu();
}

// The menu offers what can act while a window runs modally before it is opened, not while.
void TTrayForm::AppWizModalChanged(Rtl::TObject*) { UpdateMenu(); }

void TTrayForm::UpdateMenu() {
  for (Rtl::TPopupMenu* menu : {TrayMenu(), DesktopMenu()})
    ForEachItem(menu->Items(), [this](Rtl::TMenuItem* Item) {
      if (Rtl::TAction* action = ActionOfItem(Item)) {
        Item->SetCaption(action->Caption());
        Item->SetVisible(action->Visible());
        Item->SetChecked(action->Checked());
        Item->SetEnabled(action->Enabled() && CanActNow(action));
      }
    });
}

void TTrayForm::SetActionVisible(const char* Name, bool Visible) {
  if (Rtl::TAction* action = Action(QString::fromLatin1(Name))) action->SetVisible(Visible);
  UpdateMenu();
}

void TTrayForm::UpdateLanguage() {
  for (const TActionText& text : ActionTexts)
    if (Rtl::TAction* action = Action(QString::fromLatin1(text.Action)))
      action->SetCaption(LgText(text.Text, text.Fallback));
  if (auto* options = dynamic_cast<Rtl::TMenuItem*>(FindComponent(QStringLiteral("RunatStartupOptions1"))))
    options->SetCaption(LgText(MenuRunAtStartupOptions, "Run at Startup Options"));
  Languages1()->SetCaption(LgText(MenuLanguages, "Languages"));
  UpdateMenu();
}

// ---- Actions -------------------------------------------------------------------------------

// The actions that stop the slide show stop it as its menu item does, so the menu offers to
// start it again.
void TTrayForm::actOpenExecute(Rtl::TObject*) {
  if (ModalWindowRuns()) {
    XMorel::App::AppBringToFront();
    return;
  }
  actStopSlideShowExecute(this);
  OpenSettings(1);
}

void TTrayForm::actExitExecute(Rtl::TObject*) {
  actStopSlideShowExecute(this);
  Close();
}

void TTrayForm::actJournalsExecute(Rtl::TObject*) {
  uint16_t year = 0, month = 0, day = 0;
  Rtl::DecodeDate(LocalNow(), year, month, day);
  const QChar zero(u'0');
  ShowJournal(QStringLiteral("%1%2%3").arg(int(year), 4, 10, zero).arg(int(month), 2, 10, zero).arg(int(day), 2, 10, zero));
}

void TTrayForm::actQuickNoteExecute(Rtl::TObject*) { ShowQuickNote(); }
void TTrayForm::actMyImagesExecute(Rtl::TObject*) { OpenDesigner(); }

void TTrayForm::actVQYExecute(Rtl::TObject*) {
  const QString program = FindSiblingProgram(ProgramFolder, RecoveryProgramNames, QStringLiteral("recovery"));
  if (!program.isEmpty()) {
    StartProgram(program);
    return;
  }
  if (!XForms::MessageDlgProc) return;
  const QString name = u'"' + LgText(RecoveryName, "Brevane Glimmerhold") + u'"';
  const QString text = LgText(RecoveryMissing, "%s is not installed.").replace(QStringLiteral("%s"), name);
  if (XForms::MessageDlgProc(text, QString(), XForms::TXMessageIcon(0x7F04), 1, TXCmdClickGetPlugin::StaticClass()) == 1)
    actPluginsPageExecute(this);
}

void TTrayForm::actPrintExecute(Rtl::TObject*) {
  Engine()->PostCommand(nullptr, XWinUtils::PrimaryMonitorIndex(), XEngine::xhtCustom, QString(),
                        QStringLiteral("active_print"), {});
}

void TTrayForm::actSlideShowOptionsExecute(Rtl::TObject*) {
  XSlideShowOptionsD::TXSlideShowOptionsDialog* dialog = DataF::Data->SlideShowOptionsDlg();
  dialog->SlideInterval = Ini()->Desktop()->SlideInterval;
  const int32_t result = dialog->ExecuteModal();
  if (result != 1 && result != 6) return;
  Ini()->BeginUpdate();
  Ini()->Desktop()->SlideInterval = dialog->SlideInterval;
  Ini()->EndUpdate();
  if (result == 6) actStartSlideShowExecute(this);
}

void TTrayForm::actStartSlideShowExecute(Rtl::TObject*) {
  StartSlideShow();
  SetActionVisible("actStartSlideShow", false);
  SetActionVisible("actStopSlideShow", true);
}

void TTrayForm::actStopSlideShowExecute(Rtl::TObject*) {
  StopSlideShow();
  SetActionVisible("actStartSlideShow", true);
  SetActionVisible("actStopSlideShow", false);
}

void TTrayForm::actHideDesktopIconsExecute(Rtl::TObject*) {
  Ini()->BeginUpdate();
  actStopSlideShowExecute(this);
  SetActionVisible("actHideDesktopIcons", false);
  SetActionVisible("actRestoreDesktopIcons", true);
  Action(QStringLiteral("actRestoreDesktopIcons"))->SetCaption(LgText(MenuRestoreDesktopIcons, "Restore Desktop Icons"));
  HideDesktopIcons();
  Ini()->Desktop()->HideIcons = true;
  Ini()->EndUpdate();
  UpdateMenu();
}

void TTrayForm::actRestoreDesktopIconsExecute(Rtl::TObject*) {
  Ini()->BeginUpdate();
  actStopSlideShowExecute(this);
  SetActionVisible("actRestoreDesktopIcons", false);
  SetActionVisible("actHideDesktopIcons", true);
  RestoreDesktopIcons();
  Ini()->Desktop()->HideIcons = false;
  Ini()->EndUpdate();
}

void TTrayForm::actRunEnableExecute(Rtl::TObject*) {
  Ini()->BeginUpdate();
  XWinUtils::RemoveAutoStart(ProgramPath());
  XWinUtils::ToggleAutoStart(Ini()->RunAtStartup, AutoStartName, ProgramPath(), QString());
  Action(QStringLiteral("actRunEnable"))->SetChecked(Ini()->RunAtStartup);
  Ini()->EndUpdate();
  UpdateMenu();
}

void TTrayForm::actSubscribeEditionsExecute(Rtl::TObject*) { OpenSettings(0); }

void TTrayForm::actCheckUpdatesExecute(Rtl::TObject*) {
  fUpdatePrompts = false;
  Engine()->CheckUpdates(false);
}

void TTrayForm::actPluginsPageExecute(Rtl::TObject*) { XForms::OpenURL(vorn::UniQ::PluginsURL()); }
void TTrayForm::actHelpExecute(Rtl::TObject*) { XForms::OpenURL(vorn::UniQ::HelpURL()); }

void TTrayForm::actAboutExecute(Rtl::TObject*) {
  if (XCore::App::TXBVCoreApp* app = XCore::App::BVCoreApp())
    app->Engine()->Notify(Rtl::New<XCore::Engine::Notifications::TXNotification<XCore::Engine::Aspects::TXActionAspect>>(
        XCore::Classes::cmPlain, this, Rtl::New<XCore::Engine::Aspects::TXActionAspect>(vorn::UniQ::ActionAbout)));
}

// ---- What the engine's windows do -------------------------------------------------------------

void TTrayForm::OpenSettings(int Page) { Engine()->OpenSettings(Page); }
bool TTrayForm::SettingsOpen() { return Engine() && Engine()->IsSettingsOpen(); }
void TTrayForm::ShowJournal(const QString& Stamp) { Engine()->ShowJournal(Stamp); }
void TTrayForm::ShowQuickNote() { Engine()->ShowQuickNote(); }
void TTrayForm::OpenDesigner() { Engine()->OpenDesigner(); }
void TTrayForm::StartSlideShow() { Engine()->StartSlideShow(); }
void TTrayForm::StopSlideShow() { Engine()->StopSlideShow(); }
void TTrayForm::HideDesktopIcons() { Engine()->HideDesktopIcons(); }
void TTrayForm::RestoreDesktopIcons() { Engine()->RestoreDesktopIcons(); }
void TTrayForm::EngineDataLoaded() { Engine()->DataLoaded(); }

bool TTrayForm::StartProgram(const QString& Path) {
  return Rtl::Launcher().StartProgram(Path, {}, QFileInfo(Path).path());
}

void InitializeTrayF() {
  Rtl::RegisterClasses({TTrayForm::StaticClass(), Rtl::TTimer::StaticClass(), XMorel::VCL::Tray::TXTrayIcon::StaticClass(),
                        XNet::Engine::TXNetEngine::StaticClass(), XMorel::Clock::TXClockGear::StaticClass()});
}

void FinalizeTrayF() {
  Rtl::UnRegisterClasses({TTrayForm::StaticClass(), Rtl::TTimer::StaticClass(), XMorel::VCL::Tray::TXTrayIcon::StaticClass(),
                          XNet::Engine::TXNetEngine::StaticClass(), XMorel::Clock::TXClockGear::StaticClass()});
}

RTL_CLASS_IMPL(TXCmdClickGetPlugin)

RTL_CLASS_IMPL(TTrayForm,
  .Method("FormCreate", &TTrayForm::FormCreate)
  .Method("FormCloseQuery", &TTrayForm::FormCloseQuery)
  .Method("FormDestroy", &TTrayForm::FormDestroy)
  .Method("ClockMinute", &TTrayForm::ClockMinute)
  .Method("HideTimerTimer", &TTrayForm::HideTimerTimer)
  .Method("NetEngineActivate", &TTrayForm::NetEngineActivate)
  .Method("NetEngineDeactivate", &TTrayForm::NetEngineDeactivate)
  .Method("TrayClick", &TTrayForm::TrayClick)
  .Method("MenuItemClick", &TTrayForm::MenuItemClick)
  .Method("actOpenExecute", &TTrayForm::actOpenExecute)
  .Method("actExitExecute", &TTrayForm::actExitExecute)
  .Method("actJournalsExecute", &TTrayForm::actJournalsExecute)
  .Method("actQuickNoteExecute", &TTrayForm::actQuickNoteExecute)
  .Method("actMyImagesExecute", &TTrayForm::actMyImagesExecute)
  .Method("actVQYExecute", &TTrayForm::actVQYExecute)
  .Method("actPrintExecute", &TTrayForm::actPrintExecute)
  .Method("actSlideShowOptionsExecute", &TTrayForm::actSlideShowOptionsExecute)
  .Method("actStartSlideShowExecute", &TTrayForm::actStartSlideShowExecute)
  .Method("actStopSlideShowExecute", &TTrayForm::actStopSlideShowExecute)
  .Method("actHideDesktopIconsExecute", &TTrayForm::actHideDesktopIconsExecute)
  .Method("actRestoreDesktopIconsExecute", &TTrayForm::actRestoreDesktopIconsExecute)
  .Method("actRunEnableExecute", &TTrayForm::actRunEnableExecute)
  .Method("actSubscribeEditionsExecute", &TTrayForm::actSubscribeEditionsExecute)
  .Method("actCheckUpdatesExecute", &TTrayForm::actCheckUpdatesExecute)
  .Method("actPluginsPageExecute", &TTrayForm::actPluginsPageExecute)
  .Method("actHelpExecute", &TTrayForm::actHelpExecute)
  .Method("actAboutExecute", &TTrayForm::actAboutExecute))

}  // namespace TrayF
