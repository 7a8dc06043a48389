// The wallpaper program's shell in process: its forms and data modules made in the program's
// order, the wizard run with a data root of the test's own, a clock the test sets, a local
// server in place of the photo site, and a tray that records what it asks of the engine's
// windows and of the program starter.
#include "DataF.h"
#include "TrayF.h"
#include "vorn.UniQ.h"
#include "vorn.lg.h"

#include "../content/NetTestSupport.h"
#include "../layout/FormLayout.h"
#include "PackWriter.h"
#include "WallpaperTestSupport.h"

#include "XAdv.Classes.h"
#include "XAdv.h"
#include "XAdvPanels.h"
#include "XAppW.h"
#include "XBrindlexData.h"
#include "XBrindlexE.h"
#include "XFoto.Pack.Headers.h"
#include "XFoto.Pack.NetFiler.Wallpaper.h"
#include "XMorel.App.h"
#include "XMorel.Clock.h"
#include "XMorel.Lg.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.VCL.Dlgs.About.h"
#include "XMorel.VCL.Tray.h"
#include "Rtl.Icons.h"
#include "XPlatform.System.h"
#include "XWinUtils.h"
#include "XDesign.MonthItems.h"
#include "XDesignDef.h"
#include "XDesignFiler.h"
#include "XDoubleColorFrD.h"
#include "XFavIconFrD.h"
#include "XGraphicCtrls.h"
#include "XMedia.VCL.Graphics.h"
#include "XMorel.VCL.RichEdit.h"
#include "XStdImageD.h"
#include "XEditorFrD.h"
#include "XVCustomEditorFr.h"
#include "XVData.Classes.h"
#include "XVDataD.h"
#include "XVHolidayDetailsFr.h"
#include "XVHolidayFrD.h"
#include "XVHolidaysFrD.h"
#include "XVQNoteEditorFrD.h"
#include "XVSimpleJournalFrD.h"
#include "Rtl.Dialogs.h"
#include "Rtl.Http.h"
#include "Rtl.StringList.h"
#include "XToc.Classes.h"
#include "XToc.Dialogs.h"
#include "XFotoEditionsFrD.h"
#include "XFotoThnFrD.h"
#include "XDlg.h"

#include "Rtl.Actions.h"
#include "Rtl.Menus.h"
#include "Rtl.Registry.h"
#include "Rtl.Shell.h"
#include "Rtl.SystemTime.h"

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QMenu>
#include <QTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using TrayF::TTrayForm;
using namespace PackWriter;

// Records what the tray asks of the engine's windows and of the program starter.
class TRecordingTray : public TTrayForm {
  RTL_CLASS(TRecordingTray, TTrayForm)
public:
  using TTrayForm::TTrayForm;
  QStringList Calls;
  bool WindowOpen = false;

protected:
  void OpenSettings(int Page) override { Calls << QStringLiteral("open %1").arg(Page); }
  bool SettingsOpen() override { return WindowOpen; }
  void StopSlideShow() override { Calls << QStringLiteral("stop slides"); }
  void HideDesktopIcons() override { Calls << QStringLiteral("hide icons"); }
  void RestoreDesktopIcons() override { Calls << QStringLiteral("restore icons"); }
  void ShowJournal(const QString& Stamp) override { Calls << QStringLiteral("journal ") + Stamp; }
  bool StartProgram(const QString& Path) override {
    Calls << QStringLiteral("start ") + QDir(ProgramFolder).relativeFilePath(Path);
    return true;
  }
};
RTL_CLASS_IMPL(TRecordingTray)

using WallpaperTest::TSettableClock;

// Records the message boxes and answers with the queued answers (else the default).
struct TMessages {
  static int32_t Show(const QString& Text, const QString&, const XForms::TXMessageIcon&, int32_t DefaultTag,
                      Rtl::TClass Frame) {
    Shown << Text;
    Frames << (Frame ? Frame->Name : QString());
    return Answers.isEmpty() ? DefaultTag : Answers.takeFirst();
  }
  static inline QStringList Shown, Frames;
  static inline QList<int32_t> Answers;
};

// Records what goes to the desktop's opener.
class TLauncherDouble : public Rtl::TLauncher {
public:
  bool OpenDocument(const QString& Target, const QString&) override {
    Opened << Target;
    return true;
  }
  bool StartProgram(const QString& Program, const QStringList&, const QString&) override {
    Started << Program;
    return true;
  }
  QStringList Opened, Started;
};

// Writes the engine's posted commands into a log.
class TCommandLog : public Rtl::TObject {
  RTL_CLASS(TCommandLog, Rtl::TObject)
public:
  void Command(Rtl::TObject*, int32_t Monitor, XEngine::TXHitType, const QString&, const QString& Command,
               const QString&) {
    Log << QStringLiteral("%1 %2").arg(Monitor).arg(Command);
  }
  QStringList Log;
};
RTL_CLASS_IMPL(TCommandLog)

int DayOf(Rtl::TDateTime Value) { return int(double(Value)); }

using XMedia::Graphics::Containers::TXImageObject;

// Picture drawn on white at 16 x 16: the pixels at the given points, as $RRGGBB.
QList<uint32_t> PixelsOf(TXImageObject* Picture, std::initializer_list<QPoint> Points) {
  Rtl::TOwned<Rtl::TBitmap> canvas = Rtl::MakeOwned<Rtl::TBitmap>();
  canvas->SetPixelFormat(Rtl::pf32bit);
  canvas->SetSize(16, 16);
  canvas->Canvas()->Brush()->SetColor(Rtl::clWhite);
  canvas->Canvas()->FillRect(Rtl::Rect(0, 0, 16, 16));
  XMedia::VCL::Graphics::StretchImageObject(canvas->Canvas(), Rtl::Rect(0, 0, 16, 16), Picture, nullptr);
  QList<uint32_t> pixels;
  for (const QPoint& point : Points) {
    const uint8_t* p = canvas->ScanLine(point.y()) + 4 * point.x();
    pixels << (uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
  }
  return pixels;
}

constexpr uint32_t Accent = 0xE88C28, White = 0xFFFFFF;

class Shell : public NetTest::NetFixture {
protected:
  void SetUp() override {
    NetFixture::SetUp();
    dayPicture->Assign(XDesignDef::DefaultDayPicture());
    moreMarker->Assign(XDesignDef::MoreTextMarker());
    ASSERT_TRUE(root.isValid() && programFolder.isValid());
    previousRoot = std::exchange(XAppW::DataRoot, root.path() + QStringLiteral("/Desktop"));
    previousData = XMorel::App::BVApp()->DataFolder();
    Rtl::SetSystemClock(&clock);
    XMorel::Clock::BVClock()->UpdateTimeZone();
    clock.Set(10, 10, 3);
    XMorel::Clock::BVClock()->DoTick();
    previousMessages = std::exchange(XForms::MessageDlgProc, &TMessages::Show);
    TMessages::Shown.clear();
    TMessages::Frames.clear();
    TMessages::Answers.clear();
    previousLauncher = Rtl::SetLauncher(&launcher);
    server.Script({{"www.photo.invalid/", QJsonObject{{"status", 200}}},
                   {Editions(), QJsonObject{{"body", "<cgi_status>\r\n<code>1</code><format>0</format></cgi_status>\r\n"
                                                     "<cgi_data></cgi_data>"}}}});
  }
  void TearDown() override {
    Rtl::FreeAndNil(uniQ);
    Rtl::FreeAndNil(languages);
    Rtl::FreeAndNil(data);
    Rtl::FreeAndNil(tray);
    Rtl::SetCommonDialogHook({});
    // The month grid's shared pictures outlive the data module that fills them.
    XDesignDef::DefaultDayPicture()->Assign(dayPicture.get());
    XDesignDef::MoreTextMarker()->Assign(moreMarker.get());
    Rtl::SetLauncher(previousLauncher);
    XForms::MessageDlgProc = previousMessages;
    Rtl::SetSystemClock(nullptr);
    XMorel::Clock::BVClock()->UpdateTimeZone();
    XMorel::App::BVApp()->SetDataFolder(previousData);
    XAppW::DataRoot = previousRoot;
    Rtl::TOwned<Rtl::TRegistry> registry = Rtl::MakeOwned<Rtl::TRegistry>();
    registry->DeleteKey(QStringLiteral("Software\\Brevane\\Vorn"));
    XWinUtils::RemoveAutoStart(QCoreApplication::applicationFilePath());
    NetFixture::TearDown();
  }

  static QString Editions() { return "www.one.invalid" + XFoto::Pack::NetFiler::EditionsCgiPath; }

  // The forms and data modules in the program's order; the wizard's start.
  void Create() {
    XMorel::Lg::SuspendLanguageNotify();
    tray = Rtl::New<TRecordingTray>(nullptr);
    tray->ProgramFolder = programFolder.path();
    data = Rtl::New<DataF::TData>(nullptr);
    languages = Rtl::New<vorn::lg::TlgData>(nullptr);
    uniQ = Rtl::New<vorn::UniQ::TUniQ>(nullptr);
    XAppW::TXAppWizard* wizard = uniQ->AppWiz();
    wizard->LgAppID = vorn::lg::LanguageAppID;
    wizard->LgAppVer = vorn::lg::LanguageAppVersion;
    wizard->AddLanguageStream(languages->EnStream());
    wizard->AddLanguageStream(languages->HrStream());
    XMorel::Lg::ResumeLanguageNotify(false);
    wizard->AddLanguageMenu(tray->Languages1());
  }
  // Runs the wizard; Prepare sees the loaded settings before the data are loaded.
  void Start(const std::function<void(XBrindlexData::TXBrindlexIni*)>& Prepare = {}) {
    Create();
    ASSERT_TRUE(uniQ->AppWiz()->Execute());
    XBrindlexData::TXBrindlexIni* ini = data->Ini();
    ini->Editions()->PhotoSite = "http://www.photo.invalid/";
    for (XNet::Servers::TXServerCollection* servers :
         {ini->Editions()->FotoServers(), ini->Editions()->EditionServers(), ini->Editions()->TocServers()}) {
      servers->Clear();
      servers->Add()->Domain = "one.invalid";
    }
    uniQ->AppWiz()->FirstRun = false;
    if (Prepare) Prepare(ini);
    ASSERT_TRUE(NetTest::RunUntil([&] { return tray->Tray()->Visible(); }));
    Settle();
  }
  void Settle() {
    ASSERT_TRUE(NetTest::RunUntil([&] { return tray->NetEngine()->WrapperCount() == 0; }));
  }
  void TickTo(int Hour, int Minute) {
    clock.Set(10, Hour, Minute);
    XMorel::Clock::BVClock()->DoTick();
    Settle();
  }
  QString DataFolder() const { return XMorel::App::BVApp()->DataFolder(); }
  Rtl::TDateTime Now() const { return XMorel::Clock::BVClock()->LocalNow(); }
  int EditionsTests() const {
    int tests = 0;
    for (const QJsonObject& request : server.RequestsTo(Editions()))
      if (request.value("body").toString().contains("test=test")) ++tests;
    return tests;
  }

  QTemporaryDir root, programFolder;
  Rtl::TOwned<TXImageObject> dayPicture = Rtl::MakeOwned<TXImageObject>();
  Rtl::TOwned<TXImageObject> moreMarker = Rtl::MakeOwned<TXImageObject>();
  QString previousRoot, previousData;
  TSettableClock clock;
  XForms::TXMessageDlgProc previousMessages = nullptr;
  TLauncherDouble launcher;
  Rtl::TLauncher* previousLauncher = nullptr;
  TRecordingTray* tray = nullptr;
  DataF::TData* data = nullptr;
  vorn::lg::TlgData* languages = nullptr;
  vorn::UniQ::TUniQ* uniQ = nullptr;
};

TEST_F(Shell, StartsUpInTheProgramsOrder) {
  Create();
  EXPECT_EQ(tray->TrayClockCountdown(), 3);
  EXPECT_TRUE(tray->UpdatePromptsAllowed());
  EXPECT_TRUE(tray->Languages1()->Visible());
  EXPECT_EQ(tray->Languages1()->Count(), 2) << "one item per built-in pack";
  EXPECT_EQ(data->WEngine()->CalendarEngine, data->CalendarEngine());
  EXPECT_EQ(data->WEngine()->UpdatedFloat()->Panel()->AdvData(), data->Adv()->Data());
  for (const char* billboard : DataF::BillboardNames)
    EXPECT_GE(data->Adv()->Data()->Billboards()->IndexOfName(billboard), 0) << billboard;
  EXPECT_EQ(data->Layouts()->Items()->Count(), 48);
  EXPECT_EQ(data->PrintTemplates()->Items()->Count(), 10);
  EXPECT_EQ(data->WEImages()->Images()->Count(), 15);
  EXPECT_EQ(data->XImg()->Images()->Count(), 5);
  EXPECT_EQ(tray->TrayImages()->Images()->Count(), 4) << "the tray's frames";
  auto* antiFreeze = dynamic_cast<Rtl::TIdAntiFreeze*>(uniQ->FindComponent("AntiFreeze"));
  ASSERT_NE(antiFreeze, nullptr);
  EXPECT_EQ(Rtl::TIdAntiFreeze::Instance(), antiFreeze) << "the main thread's waits serve the windows";
  EXPECT_FALSE(antiFreeze->OnlyWhenIdle);
  EXPECT_EQ(tray->Tray()->Icon()->Width(), 16) << "the resting icon";
  for (int i = 0; i < data->Layouts()->Items()->Count(); ++i) {
    XMedia::Graphics::Containers::TXTemplateItem* layout = data->Layouts()->Items()->GetItem(i);
    EXPECT_EQ(layout->Data()->Width(), 160) << qPrintable(layout->GetDisplayName());
    EXPECT_GT(layout->TemplateData()->DataStream()->Size(), 0) << qPrintable(layout->GetDisplayName());
  }

  // The wizard's run: init-app, the data folder, the settings and the ads; no data yet.
  XAppW::TXAppWizard* wizard = uniQ->AppWiz();
  ASSERT_TRUE(wizard->Execute());
  EXPECT_EQ(wizard->AppID, "vorn");
  EXPECT_EQ(wizard->RegKey, "Brevane\\Vorn");
  EXPECT_EQ(data->Ini()->FileName, "<data>vorn.ini");
  EXPECT_EQ(QDir::cleanPath(DataFolder()).toStdString(), (root.path() + "/Desktop").toStdString());
  EXPECT_EQ(data->Adv()->Data()->AppCode, "vorn");
  EXPECT_EQ(data->WEngine()->Adv, data->Adv());
  EXPECT_FALSE(data->WEngine()->ClockStarted());
  EXPECT_FALSE(tray->Tray()->Visible());
  EXPECT_TRUE(wizard->FirstRun);

  // Once the message loop runs: the engine wired, the first wallpaper, the tray icon, the
  // tray clock's first pass and the first-run offer (declined).
  TMessages::Answers = {2};
  ASSERT_TRUE(NetTest::RunUntil([&] { return tray->Tray()->Visible(); }));
  EXPECT_TRUE(data->WEngine()->ClockStarted());
  EXPECT_EQ(data->WEngine()->Settings, data->Ini());
  EXPECT_EQ(data->WEngine()->NetEngine, tray->NetEngine());
  EXPECT_EQ(data->WEngine()->WallpaperPath, DataFolder() + "wallpaper.bmp");
  EXPECT_TRUE(QFile::exists(DataFolder() + "wallpaper.bmp"));
  EXPECT_EQ(tray->TrayClockCountdown(), 2) << "the clock fired once at the end of loading";
  EXPECT_EQ(tray->Action("actRunEnable")->Checked(), data->Ini()->RunAtStartup);
  EXPECT_EQ(TMessages::Shown.size(), 1) << "the first run offers the editions";
  EXPECT_EQ(TMessages::Frames.value(0), "TXCmdNextCancel");
  EXPECT_TRUE(QFile::exists(DataFolder() + "vorn.ini"));

  // The menu shows the actions in the language's words.
  EXPECT_EQ(tray->Action("actOpen")->Caption(), "Open");
  auto* openItem = dynamic_cast<Rtl::TMenuItem*>(tray->FindComponent("actOpenItem"));
  ASSERT_NE(openItem, nullptr);
  EXPECT_EQ(openItem->Caption(), "Open");
  EXPECT_FALSE(dynamic_cast<Rtl::TMenuItem*>(tray->FindComponent("actStopSlideShowItem"))->Visible());
  tray->Action("actJournals")->Execute();
  EXPECT_EQ(tray->Calls.filter("journal"), QStringList{"journal 20260310"}) << "today by the program's clock";
}

// Each print template draws the sheet its name promises: its orientation, its number of
// months and whether a picture sits on it.
TEST_F(Shell, EachPrintTemplateShowsTheSheetItsNameSays) {
  struct Case {
    const char* Name;
    bool Portrait;
    int Months;
    bool Picture;
  };
  const Case cases[] = {
      {"Image", false, 0, true},
      {"Desktop", false, 1, true},
      {"Image top - 1 month - portrait", true, 1, true},
      {"Image top - 1 month portrait - white", true, 1, true},
      {"Image top - 12 months - portrait", true, 12, true},
      {"Image top - 12 months - portrait - white", true, 12, true},
      {"Image left - 3 months - landscape", false, 3, true},
      {"Image left - 3 months - landscape - white", false, 3, true},
      {"1 month - landscape", false, 1, false},
      {"1 month - lanscape - white", false, 1, false},
  };
  Create();
  XMedia::Graphics::Containers::TXTemplatesBox* templates = data->PrintTemplates();
  ASSERT_EQ(templates->Items()->Count(), int(std::size(cases)));
  for (int i = 0; i < templates->Items()->Count(); ++i) {
    const Case& c = cases[i];
    XMedia::Graphics::Containers::TXTemplateItem* item = templates->Items()->GetItem(i);
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(item->GetDisplayName(), QString::fromLatin1(c.Name));
    Rtl::TOwned<XDesignFiler::TXStoredPage> stored(Rtl::New<XDesignFiler::TXStoredPage>(nullptr));
    Rtl::TMemoryStream* bytes = item->TemplateData()->DataStream();
    bytes->SetPosition(0);
    stored->LoadFromStream(bytes);
    XDesign::TXPageObject* page = stored->Page();
    EXPECT_EQ(page->Height() > page->Width(), c.Portrait);
    EXPECT_EQ(item->Data()->Height() > item->Data()->Width(), c.Portrait) << "the thumbnail keeps the sheet's aspect";
    QSet<int> months;
    bool picture = false;
    for (int j = 0; j < page->ItemList()->Count(); ++j) {
      XDesign::TXDesignItem* shown = page->ItemList()->Item(j);
      if (auto* month = dynamic_cast<XDesign::MonthItems::TXDMonthItem*>(shown)) months << month->Month();
      picture = picture || shown->ClassName() == u"TXDImageItem";
    }
    EXPECT_EQ(months.size(), c.Months) << "one item per month, each a month of its own";
    EXPECT_EQ(picture, c.Picture);
  }
}

TEST_F(Shell, TheAboutBoxShowsEveryLineAndButtonInFullUnderItsTitle) {
  Start();
  QString title;
  EXPECT_EQ(FormLayout::FaultsOfModal([&] { uniQ->AboutDlg()->Execute(); }, &title).join(u'\n').toStdString(), "");
  EXPECT_EQ(title, "About");
}

TEST_F(Shell, TheDataModulesImagesBecomeTheMonthGridsHotImageAndNoteMarker) {
  Create();
  // "hot_ex" is a disc in the middle, "note_ex" a triangle in the upper right half.
  Rtl::TOwned<XDesignDef::TXDMonthLive> month = Rtl::MakeOwned<XDesignDef::TXDMonthLive>();
  month->Clear();
  for (int day : {1, 31})
    EXPECT_EQ(PixelsOf(month->Days(day)->ImageAreas()->Image(), {{8, 8}, {0, 0}}), (QList<uint32_t>{Accent, White}))
        << "every day takes the hot image: " << day;
  EXPECT_EQ(PixelsOf(XDesignDef::MoreTextMarker(), {{11, 4}, {4, 12}}), (QList<uint32_t>{Accent, White}));
  EXPECT_FALSE(data->Calendars()->DefaultJournalImage()->IsEmpty());
}

TEST_F(Shell, TheCalendarWindowsEditThroughTheDataModulesEngineAndDialogs) {
  Start();
  XBrindlexE::TXBrindlexEngine* engine = data->WEngine();
  const struct {
    const char* Window;
    XVDataD::TXCustomVDataGear* Gear;
  } gears[] = {{"holidays", engine->HolidaysPage()->DataGear()},
               {"journal", engine->JournalWindow()->DataGear()},
               {"quick note", engine->QuickNoteWindow()->DataGear()}};
  for (const auto& g : gears) {
    EXPECT_EQ(g.Gear->pEngine(), data->CalendarEngine()) << g.Window;
    EXPECT_EQ(g.Gear->pImageDlg(), data->FavIconDlg()) << g.Window;
    EXPECT_EQ(g.Gear->pColorDlg(), data->ColorDlg()) << g.Window;
    EXPECT_EQ(g.Gear->pDoubleColorDlg(), data->DoubleColorDlg()) << g.Window;
  }

  // A holiday's colour cell runs the two-colour dialog; the chosen background is stored.
  XVHolidaysFrD::TXFotoHolidayDialog* holidays = engine->HolidaysPage();
  ASSERT_TRUE(holidays->Show());
  EXPECT_EQ(holidays->CommandFrame(), nullptr) << "the settings window's buttons close the holidays page";
  holidays->DataGear()->AddHoliday(nullptr, Now());
  auto* holiday = dynamic_cast<XVData::Classes::TXVHolidayObject*>(holidays->DataGear()->CurrentEvent());
  ASSERT_NE(holiday, nullptr);
  XDoubleColorFrD::TXDoubleColorDialog* twoColours = data->DoubleColorDlg();
  QTimer::singleShot(0, [=] {
    twoColours->Frame()->Picker()->SetColor(0x00FF00);
    twoColours->Close(1);
  });
  auto* holidayFrame = dynamic_cast<XVHolidaysFrD::TXVHolidaysFre*>(holidays->ContentFrame());
  ASSERT_NE(holidayFrame, nullptr);
  holidayFrame->HolidayFrame()->DetailsFrame()->ColorBevelClick(nullptr);
  holidays->DataGear()->CommitCurrent();
  EXPECT_EQ(holiday->ColorType, XVData::Classes::vdcCustom);
  EXPECT_EQ(holiday->BgColor, 0x00FF00);
  holidays->Close(1);

  // The quick note's colour command runs the colour dialog on the selection.
  XVQNoteEditorFrD::TXVQuickNoteDialog* quickNote = engine->QuickNoteWindow();
  ASSERT_TRUE(quickNote->Show());
  auto* editor = dynamic_cast<XVCustomEditorFr::TXVCustomEditorFre*>(quickNote->ContentFrame());
  ASSERT_NE(editor, nullptr);
  editor->EditorFrame()->Editor()->SetText(QStringLiteral("Buy flowers"));
  editor->EditorFrame()->Editor()->SelectAll();
  Rtl::SetCommonDialogHook([](QDialog& Chooser) {
    static_cast<QColorDialog&>(Chooser).setCurrentColor(Qt::red);
    Chooser.accept();
  });
  editor->EditorCommand(-50);
  EXPECT_EQ(editor->EditorFrame()->Editor()->SelAttributes()->Color(), 0x0000FF);
  quickNote->Close(1);
  Rtl::TMemoryStream* note = data->Calendars()->QuickNotes()->GetDefaultNote()->Description()->DataStream();
  const QByteArray text(static_cast<const char*>(note->Memory()), qsizetype(note->Size()));
  EXPECT_TRUE(text.contains("\\red255\\green0\\blue0")) << text.toStdString();
}

TEST_F(Shell, TheDesktopMenusItemFollowsAndRunsTheRestoreAction) {
  Start();
  ASSERT_EQ(tray->DesktopMenu()->Items()->Count(), 1);
  Rtl::TMenuItem* item = tray->DesktopMenu()->Items()->Items(0);
  EXPECT_FALSE(item->Visible()) << "nothing to restore yet";
  tray->Action("actHideDesktopIcons")->Execute();
  EXPECT_TRUE(item->Visible());
  EXPECT_EQ(item->Caption(), tray->Action("actRestoreDesktopIcons")->Caption());
  tray->Calls.clear();
  item->Click();
  EXPECT_EQ(tray->Calls.filter("icons"), QStringList{"restore icons"});
  EXPECT_FALSE(data->Ini()->Desktop()->HideIcons);
  EXPECT_FALSE(item->Visible());
}

// While a window of the program runs modally (the settings or the Print window), the tray
// menu shows the entries that act beside it: Open brings that window forward, Run at Startup,
// Languages, Plug-ins, Help and Exit; those that would open another window of the program or
// change the desktop below it wait until it closes.
TEST_F(Shell, WhileAModalWindowRunsTheMenuOffersWhatCanActBesideIt) {
  Start();
  const struct {
    const char* Item;
    bool BesideModalWindow;
  } items[] = {{"actOpenItem", true},           {"actJournalsItem", false},        {"actQuickNoteItem", false},
               {"actMyImagesItem", false},      {"actVQYItem", false},             {"actPrintItem", false},
               {"actStartSlideShowItem", false}, {"actHideDesktopIconsItem", false}, {"RunatStartupOptions1", true},
               {"actRunEnableItem", true},      {"Languages1", true},              {"actSubscribeEditionsItem", false},
               {"actCheckUpdatesItem", false},  {"actPluginsPageItem", true},      {"actHelpItem", true},
               {"actAboutItem", false},         {"actExitItem", true}};
  const auto enabled = [&](const char* Item) { return dynamic_cast<Rtl::TMenuItem*>(tray->FindComponent(Item))->Enabled(); };
  const auto shownMenu = [&] {
    tray->TrayMenu()->Popup(0, 0);
    tray->TrayMenu()->Items()->SubMenu()->close();
  };
  Rtl::TOwned<Rtl::TForm> window = Rtl::MakeOwned<Rtl::TForm>(nullptr);
  bool ran = false;
  QTimer::singleShot(0, [&] {
    shownMenu();
    for (const auto& item : items) EXPECT_EQ(enabled(item.Item), item.BesideModalWindow) << item.Item;
    tray->Calls.clear();
    tray->Action("actOpen")->Execute();
    EXPECT_EQ(tray->Calls.filter("open"), QStringList()) << "Open opened a second window";
    ran = true;
    window->SetModalResult(Rtl::mrOk);
  });
  window->ShowModal();
  ASSERT_TRUE(ran);
  shownMenu();
  for (const auto& item : items) EXPECT_TRUE(enabled(item.Item)) << item.Item << " after the window closed";
}

// Every action that stops a running slide show leaves the menu offering to start it again.
TEST_F(Shell, ActionsThatStopTheSlideShowLetTheMenuStartItAgain) {
  Start();
  auto visible = [&](const char* Item) { return dynamic_cast<Rtl::TMenuItem*>(tray->FindComponent(Item))->Visible(); };
  for (const char* action : {"actOpen", "actHideDesktopIcons", "actRestoreDesktopIcons", "actStopSlideShow"}) {
    SCOPED_TRACE(action);
    tray->Action("actStartSlideShow")->Execute();
    ASSERT_TRUE(visible("actStopSlideShowItem"));
    tray->Calls.clear();
    tray->Action(action)->Execute();
    EXPECT_EQ(tray->Calls.filter("stop slides"), QStringList{"stop slides"});
    EXPECT_TRUE(visible("actStartSlideShowItem"));
    EXPECT_FALSE(visible("actStopSlideShowItem"));
  }
}

TEST_F(Shell, AnUpdateCheckRunsThePacksTableAndKeepsWhatTheUserHid) {
  Start();
  XBrindlexE::TXBrindlexEngine* engine = data->WEngine();
  XToc::Dialogs::TXMultipleNetTocDialog* dialog = engine->UpdatesDialog();
  EXPECT_EQ(dialog->Engine(), tray->NetEngine());
  EXPECT_EQ(dialog->DlgHeight(), 500);
  Rtl::TOwned<XToc::Classes::TXTocCollection> entries(Rtl::New<XToc::Classes::TXTocCollection>(nullptr));
  entries->Add()->SetDisplayName(QStringLiteral("autumn"));
  Rtl::TOwned<Rtl::TStringList> hidden = Rtl::MakeOwned<Rtl::TStringList>();
  hidden->Add(QStringLiteral("spring"));
  bool showing = false;
  QString caption;
  QStringList shown;
  QTimer::singleShot(0, [&] {
    showing = engine->Windows->UpdatesShowing();
    caption = dialog->Form()->Caption();
    for (int i = 0; i < dialog->Items()->Count(); ++i) shown << dialog->Items()->GetItem(i)->GetDisplayName();
    dialog->Items()->HiddenNames()->Add(QStringLiteral("autumn"));  // the user hides the entry
    dialog->Close(2);
  });
  engine->Windows->RunUpdates(entries.get(), hidden.get(), QStringLiteral("Checked automatically"));
  EXPECT_TRUE(showing);
  EXPECT_FALSE(engine->Windows->UpdatesShowing());
  EXPECT_EQ(shown, QStringList{"autumn"});
  EXPECT_TRUE(caption.endsWith(" - Checked automatically")) << caption.toStdString();
  EXPECT_GE(hidden->IndexOf(QStringLiteral("spring")), 0);
  EXPECT_GE(hidden->IndexOf(QStringLiteral("autumn")), 0);
}

TEST_F(Shell, TheEnginesPopupNoticeAndEditionsPageRunInTheShellsWindows) {
  Start();
  XBrindlexE::TXBrindlexEngine* engine = data->WEngine();
  XBrindlexE::TXBrindlexWindows* windows = engine->Windows;
  ASSERT_NE(windows, nullptr);

  // The new packs' popup: its thumbnails, caption and place by the anchor, then closed.
  Rtl::TOwned<XMedia::Graphics::Containers::TXThnImageCollection> items(
      Rtl::New<XMedia::Graphics::Containers::TXThnImageCollection>(nullptr));
  for (const char* name : {"<data>Pictures/sea.zgp!one", "<data>Pictures/sea.zgp!two"})
    items->Add()->SetDisplayName(QString::fromLatin1(name));
  windows->ShowNewPacks(items.get(), {QStringLiteral("Sea"), QString()}, QStringLiteral("Vorn: New packs"), {600, 500}, 20);
  XFotoThnFrD::TXFotoThnDialog* popup = engine->ThumbnailsPopup();
  ASSERT_TRUE(popup->IsVisible());
  EXPECT_EQ(popup->Images()->Count(), 2);
  Rtl::TWinControl* pictures = popup->Frame()->ThnPanel();
  ASSERT_EQ(pictures->ControlCount(), 2);
  EXPECT_EQ(pictures->Controls(0)->Hint(), "Sea") << "the pack's title, not the photo's address";
  EXPECT_EQ(pictures->Controls(1)->Hint(), "<data>Pictures/sea.zgp!two") << "without a title, the address";
  EXPECT_EQ(popup->Form()->Caption(), "Vorn: New packs");
  Rtl::TRect bounds{};
  ASSERT_TRUE(windows->NewPacksBounds(bounds));
  EXPECT_EQ(bounds, popup->Form()->BoundsRect());
  EXPECT_LE(bounds.Right, 600) << "code 20: left of the anchor";
  EXPECT_LE(bounds.Bottom, 500) << "code 20: above the anchor";
  windows->CloseNewPacks();
  EXPECT_FALSE(popup->IsVisible());
  EXPECT_EQ(popup->Images()->Count(), 0);
  EXPECT_FALSE(windows->NewPacksBounds(bounds));

  // A photo whose pack asks for its notice: the information is asked of the engine.
  Rtl::TOwned<TCommandLog> commands(Rtl::New<TCommandLog>());
  engine->OnCommand = XEngine::TXCommandEvent(commands.get(), &TCommandLog::Command);
  windows->ShowPhotoInformation(0);
  EXPECT_TRUE(NetTest::RunUntil([&] { return commands->Log.contains("0 copyright"); }));

  // New editions: the editions page takes them, and opens on them when the window is closed.
  Rtl::TOwned<XToc::Classes::TXTocCollection> editions(Rtl::New<XToc::Classes::TXTocCollection>(nullptr));
  editions->Add()->SetDisplayName(QStringLiteral("winter"));
  windows->RefreshEditionsPage(editions.get());
  ASSERT_EQ(engine->EditionsPage()->Items()->Count(), 1);
  EXPECT_EQ(engine->EditionsPage()->Items()->GetItem(0)->GetDisplayName(), "winter");
  int openedOn = -1;
  QTimer::singleShot(0, [&] {
    openedOn = engine->SettingsWindow()->PageIndex;
    if (Rtl::TCustomForm* form = engine->SettingsWindow()->Form()) form->SetModalResult(1);
  });
  windows->OpenEditionsPage(editions.get());
  EXPECT_EQ(openedOn, 0);
  EXPECT_FALSE(engine->IsSettingsOpen());
}

TEST_F(Shell, AnOldUpdateDateAsksAtTheThirdMinuteChangeAndADeclineAsksAgainInTenDays) {
  Start([&](XBrindlexData::TXBrindlexIni* Ini) {
    Ini->Editions()->LastUpdatesDate = Rtl::TDateTime(double(Now()) - 40);
    Ini->Editions()->LastUpdateEditionsDate = Now();
    data->Adv()->LastCheck = Now();
  });
  TickTo(10, 4);
  TickTo(10, 5);
  EXPECT_TRUE(TMessages::Shown.isEmpty());
  TMessages::Answers = {2};
  TickTo(10, 6);
  ASSERT_EQ(TMessages::Shown.size(), 1) << "asked at the third change of minute";
  EXPECT_EQ(TMessages::Frames.value(0), "TXCmdCheckNowNoThanks");
  EXPECT_EQ(DayOf(data->Ini()->Editions()->LastUpdatesDate), DayOf(Now()) - 20);
  EXPECT_FALSE(tray->UpdatePromptsAllowed());
  for (int minute = 7; minute < 20; ++minute) TickTo(10, minute);
  EXPECT_EQ(TMessages::Shown.size(), 1) << "once per run";
}

TEST_F(Shell, RecentUpdatesGiveOneSilentEditionsTest) {
  Start([&](XBrindlexData::TXBrindlexIni* Ini) {
    Ini->Editions()->LastUpdatesDate = Rtl::TDateTime(double(Now()) - 5);
    Ini->Editions()->LastUpdateEditionsDate = Rtl::TDateTime(double(Now()) - 10);
    data->Adv()->LastCheck = Now();
  });
  for (int minute = 4; minute < 6; ++minute) TickTo(10, minute);
  EXPECT_EQ(EditionsTests(), 0);
  for (int minute = 6; minute < 16; ++minute) TickTo(10, minute);
  EXPECT_EQ(EditionsTests(), 1);
  EXPECT_TRUE(TMessages::Shown.isEmpty());
}

TEST_F(Shell, TheRecoveryProgramIsFoundByItsNamesOrOffered) {
  Start();
  const auto make = [&](const QString& Name) {
    QFile file(programFolder.filePath(Name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
  };
  // Nothing there: the offer, whose button opens the plug-ins page.
  TMessages::Answers = {1};
  tray->Action("actVQY")->Execute();
  ASSERT_EQ(TMessages::Shown.size(), 1);
  EXPECT_TRUE(TMessages::Shown[0].contains("\"Brevane Glimmerhold\"")) << qPrintable(TMessages::Shown[0]);
  EXPECT_EQ(TMessages::Frames[0], "TXCmdClickGetPlugin");
  EXPECT_EQ(launcher.Opened, QStringList{vorn::UniQ::PluginsURL()});
  EXPECT_TRUE(tray->Calls.filter("start").isEmpty());
  // The engine's plug-ins offers lead to the same page.
  ASSERT_NE(data->WEngine()->Windows, nullptr);
  data->WEngine()->Windows->ShowPlugInsPage();
  EXPECT_EQ(launcher.Opened.size(), 2);
  EXPECT_EQ(launcher.Opened.value(1), vorn::UniQ::PluginsURL());

  make("tarnwick5");
  make("tarnwick5.exe");
  tray->Action("actVQY")->Execute();
  EXPECT_EQ(tray->Calls.filter("start"), QStringList{"start tarnwick5"});
  make("tarnwick");
  make("etarnwick");
  tray->Action("actVQY")->Execute();
  EXPECT_EQ(tray->Calls.filter("start").value(1), "start etarnwick") << "the newest name first";
  EXPECT_EQ(TMessages::Shown.size(), 1);
}

TEST_F(Shell, PendingAdsClientsAreMergedOnceReadable) {
  using namespace XAdv::Classes;
  const QString pending = programFolder.filePath("clients.tmp");
  const auto clients = [](const QStringList& Names) {
    Rtl::TOwned<TXAdvData> ads(Rtl::New<TXAdvData>());
    for (const QString& name : Names) ads->Clients()->Add()->SetDisplayName(name);
    return ads;
  };
  const auto names = [](TXClientCollection* Clients) {
    QStringList list;
    for (int i = 0; i < Clients->Count(); ++i) list << Clients->GetItem(i)->GetDisplayName();
    return list;
  };
  struct TCase {
    const char* What;
    QByteArray Pending;  // empty: written from the clients below
    QStringList PendingClients;
    bool Stays;
    QStringList Merged;
  };
  const TCase cases[] = {
      {"new clients", {}, {"kept", "newcomer"}, false, {"kept", "newcomer"}},
      {"no clients", {}, {}, true, {"kept"}},
      {"empty file", "", {}, true, {"kept"}},
      {"unreadable", "not an ads file", {}, true, {"kept"}},
  };
  // The stream type of the clients file: the program's id and version.
  const auto clientsType = [] {
    InitVarAdvStreamType();
    VarAdvStreamType().Param1 = 6001;
    VarAdvStreamType().Param2 = 600;
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    clientsType();
    Rtl::FreeAndNil(uniQ);
    Rtl::FreeAndNil(languages);
    Rtl::FreeAndNil(data);
    Rtl::FreeAndNil(tray);
    QDir(root.path()).removeRecursively();
    QDir().mkpath(root.path() + "/Desktop");
    ASSERT_TRUE(SaveAdvDataFile(root.path() + "/Desktop/clients.adv", TXVarAdvFiler::StaticClass(),
                                clients({"kept"}).get()));
    if (c.PendingClients.isEmpty() && !c.Pending.isNull()) {
      QFile file(pending);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(c.Pending);
    } else {
      ASSERT_TRUE(SaveAdvDataFile(pending, TXAdvFiler::StaticClass(), clients(c.PendingClients).get()));
    }
    TMessages::Answers = {2};
    Start();
    EXPECT_EQ(QFile::exists(pending), c.Stays);
    EXPECT_EQ(names(data->AdvClients()->Clients()), c.Merged);
    EXPECT_EQ(names(data->Adv()->Data()->Clients()), c.Merged) << "the ads take a copy";
    clientsType();
    Rtl::TOwned<TXAdvData> stored(Rtl::New<TXAdvData>());
    ASSERT_TRUE(LoadAdvDataFile(DataFolder() + "clients.adv", TXVarAdvFiler::StaticClass(), stored.get()));
    EXPECT_EQ(names(stored->Clients()), c.Merged);
    QFile::remove(pending);
  }
}

TEST_F(Shell, RunAtStartupTwiceRestoresTheEntry) {
  Start();
  const QString path = QCoreApplication::applicationFilePath();
  const QString entry =
      QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/autostart/Vorn Wallpaper.desktop";
  ASSERT_TRUE(XWinUtils::SetAutoStart(true, TrayF::AutoStartName, path, QString()));
  QFile before(entry);
  ASSERT_TRUE(before.open(QIODevice::ReadOnly));
  const QByteArray first = before.readAll();
  ASSERT_TRUE(data->Ini()->RunAtStartup);

  Rtl::TAction* action = tray->Action("actRunEnable");
  action->Execute();
  EXPECT_FALSE(data->Ini()->RunAtStartup);
  EXPECT_FALSE(action->Checked());
  EXPECT_FALSE(QFile::exists(entry));
  action->Execute();
  EXPECT_TRUE(data->Ini()->RunAtStartup);
  EXPECT_TRUE(action->Checked());
  QFile after(entry);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), first);
}

TEST_F(Shell, TheActivationMessageRereadsThePacksThenOpensOrRefreshes) {
  TMessages::Answers = {2};
  Start();
  Rtl::TOwned<TCommandLog> commands(Rtl::New<TCommandLog>());
  XBrindlexE::TXBrindlexEngine* engine = data->WEngine();
  engine->OnCommand = XEngine::TXCommandEvent(commands.get(), &TCommandLog::Command);
  const int packs = data->Titles()->Count();

  Rtl::TMessage other{XPlatform::System::ActivateAppMessage, 1, 1, 0};
  bool handled = false;
  tray->AppWizXMessage(other, handled);
  EXPECT_FALSE(handled) << "only (0, 1) is the designer's";

  QDir().mkpath(DataFolder() + "Pictures");
  TPackSpec spec;
  spec.Photos = {Photo("one"), Photo("two")};
  ASSERT_TRUE(WritePack(DataFolder() + "Pictures/sea.zgp", spec));
  Rtl::TMessage activate{XPlatform::System::ActivateAppMessage, 0, 1, 0};
  tray->AppWizXMessage(activate, handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(tray->Calls.filter("open"), QStringList{"open 1"}) << "the images page";
  EXPECT_EQ(data->Titles()->Count(), packs + 1) << "the packs were read again first";

  tray->WindowOpen = true;
  handled = false;
  tray->AppWizXMessage(activate, handled);
  EXPECT_TRUE(handled);
  EXPECT_TRUE(NetTest::RunUntil([&] { return commands->Log.contains("0 refresh"); }));
  EXPECT_EQ(tray->Calls.filter("open").size(), 1) << "an open window is refreshed, not opened again";
}

}  // namespace
