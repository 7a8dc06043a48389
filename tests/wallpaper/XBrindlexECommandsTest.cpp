// The desktop engine's command table, its photo, pack, print and information actions, the
// hot spots' hints and the hot keys bound to them, on an engine and shell windows that
// record what they are asked to do.
#include "../support/FileModes.h"
#include "AdsFixture.h"
#include "EngineCommands.h"
#include "Rtl.TypInfo.h"
#include "PackWriter.h"
#include "Rtl.Actions.h"
#include "Rtl.Desktop.h"
#include "Rtl.GlobalHotKeys.h"
#include "Rtl.Forms.h"
#include "Rtl.Shell.h"
#include "WallpaperTestSupport.h"
#include "XBrindlexData.h"
#include "XBrindlexE.h"
#include "XAdv.h"
#include "XAdvPanels.h"
#include "XControls.h"
#include "XDesignDef.h"
#include "XFoto.Pack.Headers.h"
#include "XForms.h"
#include "XMedia.Graphics.Containers.h"
#include "XFotoConfirmPackDeleteFrD.h"
#include "XFotoInfoFrD.h"
#include "XFotoPrintD.h"
#include "XFotoThnFrD.h"
#include "XVData.Classes.h"
#include "XVQNoteEditorFrD.h"
#include "XVSimpleJournalFrD.h"
#include "XVTreeFrD.h"
#include "XMorel.Lg.h"
#include "XMorel.VCL.Images.h"
#include "XPlatform.System.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <QTimer>
#include <gtest/gtest.h>

using namespace PackWriter;
using namespace XBrindlexData;
using namespace XBrindlexE;
using XEngine::xhtCustom;

namespace {

// What the engine and the shell's windows were asked, in order.
QStringList gLog;

QString Flags(TXPreviewUpdates Flags) {
  static const char* Names[] = {"layout", "styles", "colors", "formats", "images", "photo"};
  QStringList names;
  for (int i = 0; i <= int(puReloadPhoto); ++i)
    if (Flags.Contains(TXPreviewUpdate(i))) names << QString::fromLatin1(Names[i]);
  return names.join(u',');
}

class TRecordingEngine : public TXBrindlexEngine {
  RTL_CLASS(TRecordingEngine, TXBrindlexEngine)
public:
  using TXBrindlexEngine::TXBrindlexEngine;
  void Redraw() override { gLog << "redraw"; }
  bool IsSettingsOpen() override { return SettingsShown; }
  void OpenSettings(int Page) override { gLog << QStringLiteral("settings %1").arg(Page); }
  void CloseSettings() override { gLog << "close settings"; }
  void UpdateMonitorPreview(int Monitor, TXPreviewUpdates Update) override {
    gLog << QStringLiteral("preview %1 %2").arg(Monitor).arg(Flags(Update));
  }
  void RefillImagesPage(int Monitor) override { gLog << QStringLiteral("refill %1").arg(Monitor); }
  QString DesignerProgram() const override { return Designer; }
  QString Designer;
  void SaveSettingsForDesigner() override { gLog << "save for designer"; }
  bool SettingsShown = false;
};
RTL_CLASS_IMPL(TRecordingEngine)

class TRecordingWindows : public TXBrindlexWindows {
public:
  void CloseNewPacks() override { gLog << "close new packs"; }
  int32_t ConfirmPackDelete(XFoto::Pack::TXFotoPack* Pack) override {
    gLog << QStringLiteral("confirm delete %1").arg(Pack->Header()->FotoNames()->Count());
    return DeleteAnswer;
  }
  // The user changes the look, then cancels.
  int32_t RunPrintDialog(XFotoPrintD::TXFotoPrintDialog* Dialog) override {
    gLog << QStringLiteral("print alpha %1").arg(Dialog->Alpha()->Alpha);
    Dialog->Alpha()->Alpha = 77;
    Dialog->MonthStyle()->DayShadow = 3;
    return 2;
  }
  void ShowPlugInsPage() override { gLog << "plug-ins"; }
  int32_t DeleteAnswer = 6;
};

class TRecordingLauncher : public Rtl::TLauncher {
public:
  bool OpenDocument(const QString& Target, const QString&) override {
    gLog << "open " + Target;
    return true;
  }
  bool StartProgram(const QString& Program, const QStringList& Arguments, const QString& Folder) override {
    gLog << QStringLiteral("start %1 [%2] in %3").arg(Program, Arguments.join(u','), Folder);
    return true;
  }
};

// Records the message boxes and gives the set answer.
struct TBoxes {
  static int32_t Show(const QString& Text, const QString&, const XForms::TXMessageIcon& Icon, int32_t DefaultTag,
                      Rtl::TClass Frame) {
    gLog << QStringLiteral("box %1 %2 default %3: %4")
                .arg(Icon.Number, 0, 16)
                .arg(Frame ? Frame->Name : QStringLiteral("-"))
                .arg(DefaultTag)
                .arg(Text);
    return Answer;
  }
  static inline int32_t Answer = 1;
};

Rtl::TMonitor Screen() {
  return {QStringLiteral("M"), {}, QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 1000), true};
}

class Commands : public WallpaperTest::DataFolderTest {
protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    gLog.clear();
    TBoxes::Answer = 1;
    previousBox = std::exchange(XForms::MessageDlgProc, &TBoxes::Show);
    Rtl::SetDesktopMonitors(QList<Rtl::TMonitor>{Screen()});
    settings->Editions()->PhotoSite = QStringLiteral("http://127.0.0.1:1/");
    headers->Folders()->Clear();
    headers->Folders()->Add(QStringLiteral("<data>Pictures/"));
    WritePackAt("a", {"a1", "a2"});
    WritePackAt("b", {"b1", "b2"});
    headers->ScanAll(nullptr);
    engine->SetHeaders(headers.get());
    engine->SetInitFotoPacks(initPacks.get());
    engine->Settings = settings.get();
    engine->Windows = &windows;
    engine->SetupMonitors();
    engine->OnCommand = XEngine::TXCommandEvent(commands.get(), &TCommandLog::Command);
    SetActive(Address("a", "a1"));
  }
  void TearDown() override {
    Settle();
    engine->DetachWindow();
    engine.reset();
    Rtl::SetDesktopMonitors(std::nullopt);
    XForms::MessageDlgProc = previousBox;
    DataFolderTest::TearDown();
  }
  TRecordingEngine* Engine() const { return engine.get(); }
  // Runs the event loop until the command event saw Count commands.
  bool WaitForCommands(int Count) {
    return Rtl::ProcessMessagesUntil([&] { return commands->Lines.size() >= Count; }, 10000);
  }
  static QString Address(const char* Pack, const char* Photo) {
    return QStringLiteral("<data>Pictures/%1.zgp!%2").arg(QLatin1String(Pack), QLatin1String(Photo));
  }
  void WritePackAt(const char* Name, std::initializer_list<const char*> Photos, bool Info = false,
                   XFoto::Pack::TXFotoPackType Type = XFoto::Pack::fpFoto, bool ForceCopyright = false) {
    TPackSpec spec;
    spec.Title = QString::fromLatin1(Name);
    spec.Type = Type;
    spec.ForceCopyright = ForceCopyright;
    for (const char* photo : Photos) spec.Photos.push_back(Photo(QString::fromLatin1(photo), Info));
    ASSERT_TRUE(WritePack(DataPath(QStringLiteral("Pictures/%1.zgp").arg(QLatin1String(Name))), spec));
  }
  TXFotoPackIniObject* Rotation() const { return settings->Desktop()->Monitors()->GetItem(0)->FotoPack(); }
  QString Active() const { return Rotation()->ActiveImage; }
  void SetActive(const QString& Address) { Rotation()->ActiveImage = Address; }
  void HideOnFirstMonitor(const QString& Address) {
    TXBrindlexIniItem* item = settings->Desktop()->Fotos()->Add();
    item->SetDisplayName(Address);
    item->Hidden.Include(XFoto::Ini::m0);
  }
  void Run(const char* Command, const QString& Args = {}, XEngine::TXHitType Hit = xhtCustom) {
    Engine()->Command(nullptr, 0, Hit, QString::fromLatin1(Command), QString::fromLatin1(Command), Args);
  }
  // Lets posted commands arrive.
  void Settle() { Rtl::ProcessMessagesFor(150); }

  Rtl::TOwned<TXBrindlexIni> settings{Rtl::New<TXBrindlexIni>(nullptr)};
  Rtl::TOwned<XFoto::Pack::Headers::TXFotoPackHeaders> headers{Rtl::New<XFoto::Pack::Headers::TXFotoPackHeaders>(nullptr)};
  Rtl::TOwned<XFotoPackE::TXWInitFotoPacks> initPacks{Rtl::New<XFotoPackE::TXWInitFotoPacks>(nullptr)};
  Rtl::TOwned<TRecordingEngine> engine{Rtl::New<TRecordingEngine>(nullptr)};
  TRecordingWindows windows;
  Rtl::TOwned<TCommandLog> commands = Rtl::MakeOwned<TCommandLog>();  // what the command event sees
  XForms::TXMessageDlgProc previousBox = nullptr;
};

}  // namespace

TEST_F(Commands, EachCommandOfTheTableDoesItsActionAndNothingElseDoesAnything) {
  const QString noConnection = QStringLiteral("box 7f03 TXCmdOK default 1: No connection to the photo site.");
  using TShown = bool (*)(TRecordingEngine* Engine);
  const struct {
    const char* Command;
    QString Args;
    QStringList Expected;
    TShown Shown = nullptr;  // the window the command shows
  } rows[] = {
      {"color", {}, {"preview 0 colors"}},
      {"style", {}, {"preview 0 styles"}},
      {"image_style", {}, {"preview 0 colors,formats,images"}},
      {"image", {}, {"redraw"}},
      {"image", Address("b", "b1"), {"redraw"}},
      {"layout", {}, {"preview 0 layout,styles,colors,formats,images,photo"}},
      {"refresh", {}, {"refill 0"}},
      {"copyright", Address("a", "a1"), {}},  // no information record: nothing to show
      {"print", Address("b", "b2"), {"print alpha 255"}},
      {"active_print", {}, {"print alpha 77"}},
      {"delete", Address("x", "x1"), {}},  // no such pack
      {"photo", {}, {}, [](TRecordingEngine* E) {
         XFotoThnFrD::TXFotoThnDialog* popup = E->ThumbnailsPopup();
         QStringList names;
         for (int i = 0; i < popup->Images()->Count(); ++i) names << popup->Images()->GetItem(i)->GetDisplayName();
         return popup->IsVisible() && popup->Caption() == u"vorn tests " &&
                names == QStringList{Address("a", "a1"), Address("a", "a2"), Address("b", "b1"), Address("b", "b2")};
       }},
      {"calendar_day", "20260310T101500", {}, [](TRecordingEngine* E) {
         return E->JournalWindow()->IsVisible() &&
                E->JournalWindow()->Date() == XVData::Classes::StampToDateTime(QStringLiteral("20260310T101500"));
       }},
      {"quick_note", {}, {}, [](TRecordingEngine* E) { return E->QuickNoteWindow()->IsVisible(); }},
      {"calendar_holiday", {}, {"settings 4"}},
      {"prev", {}, {"redraw"}},
      {"next", {}, {"redraw"}},
      {"toggle_calendar", {}, {"redraw"}},
      {"toggle_notes", {}, {"redraw"}},
      {"menu", {}, {"settings 1"}},
      {"my_images", {}, {"save for designer", "box 7f04 TXCmdOKCancel default 1: \"MyVorn\" is not installed. Find it "
                                              "among the plug-ins?", "plug-ins"}},
      {"editions", {}, {noConnection}},
      {"video", {}, {}},
      {"featured", {}, {}},
      {"radio", {}, {}},
      {"toggle_icons", {}, {}},
      {"vqy", {}, {}},
      {"toc", {}, {}},
      {"no_such_command", {}, {}},
  };
  Rtl::Application()->SetTitle(QStringLiteral("vorn tests"));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Command);
    gLog.clear();
    Run(row.Command, row.Args);
    EXPECT_EQ(gLog, row.Expected);
    if (row.Shown) {
      EXPECT_TRUE(row.Shown(Engine()));
    }
  }
  const struct {
    int32_t Command;
    XEngine::TXHitType Hit;
    QStringList Expected;
  } integers[] = {{-50, xhtCustom, {"preview 0 colors"}},
                  {105, xhtCustom, {"close new packs"}},
                  {7, xhtCustom, {}},
                  {-50, XEngine::xhtWeb, {}},
                  {105, XEngine::xhtTray, {}}};
  for (const auto& row : integers) {
    SCOPED_TRACE(row.Command);
    gLog.clear();
    Engine()->IntCommand(nullptr, 0, row.Hit, QStringLiteral("custom"), row.Command, {});
    EXPECT_EQ(gLog, row.Expected);
  }
  for (const char* command : {"menu", "next", "color", "toggle_calendar"}) {
    SCOPED_TRACE(command);
    gLog.clear();
    Run(command, {}, XEngine::xhtWeb);
    EXPECT_TRUE(gLog.isEmpty()) << gLog.join(u'|').toStdString();
  }
}

TEST_F(Commands, ToggleCommandsFlipTheMonitorsCalendarAndNotesAndFollowThePreviewWhenSettingsAreOpen) {
  TXFotoDesignIniObject* design = settings->Desktop()->Monitors()->GetItem(0)->Design();
  const bool calendar = design->ShowCalendar()->Visible, notes = design->ShowNotes()->Visible;
  Engine()->SettingsShown = true;
  Run("toggle_calendar");
  EXPECT_EQ(design->ShowCalendar()->Visible, !calendar);
  EXPECT_EQ(design->ShowNotes()->Visible, notes);
  Run("toggle_notes");
  Run("toggle_notes");
  EXPECT_EQ(design->ShowNotes()->Visible, notes);
  EXPECT_EQ(gLog, QStringList(3, "preview 0 styles,colors,formats,images"));
}

TEST_F(Commands, NextAndPrevWalkThePacksRoundSkippingHiddenPhotos) {
  HideOnFirstMonitor(Address("a", "a1"));
  const struct {
    const char* Command;
    QString From, To;
  } steps[] = {{"next", Address("b", "b2"), Address("a", "a2")},
               {"next", Address("a", "a2"), Address("b", "b1")},
               {"prev", Address("b", "b1"), Address("a", "a2")},
               {"prev", Address("a", "a2"), Address("b", "b2")}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Command + (" from " + step.From.toStdString()));
    SetActive(step.From);
    Run(step.Command);
    EXPECT_EQ(Active(), step.To);
  }
}

TEST_F(Commands, AHiddenPhotoOffersTheDesignerAndKeepsTheActiveImage) {
  HideOnFirstMonitor(Address("b", "b2"));
  for (int32_t answer : {1, 2}) {
    SCOPED_TRACE(answer);
    gLog.clear();
    TBoxes::Answer = answer;
    Run("image", Address("b", "b2"));
    Settle();
    EXPECT_EQ(Active(), Address("a", "a1"));
    ASSERT_FALSE(gLog.isEmpty());
    EXPECT_TRUE(gLog[0].startsWith(QStringLiteral("box 7f01 TXCmdOpenMyVorn default 1: "))) << gLog[0].toStdString();
    EXPECT_EQ(gLog.contains(QStringLiteral("save for designer")), answer == 1) << "my_images was posted";
  }
  gLog.clear();
  Run("image", Address("b", "b1"));
  EXPECT_EQ(Active(), Address("b", "b1"));
  EXPECT_EQ(gLog, QStringList{"redraw"});
}

TEST_F(Commands, DeleteRemovesARegularPackOnYesAndKeepsListPacks) {
  WritePackAt("list", {"l1"}, false, XFoto::Pack::fpList);
  headers->ScanAll(nullptr);
  const QString regular = DataPath(QStringLiteral("Pictures/b.zgp")), list = DataPath(QStringLiteral("Pictures/list.zgp"));
  ASSERT_GE(headers->IndexOfFile(list), 0);

  Run("delete", Address("list", "l1"));
  EXPECT_TRUE(QFile::exists(list));
  ASSERT_EQ(gLog.size(), 1);
  EXPECT_TRUE(gLog[0].startsWith(QStringLiteral("box 7f03 TXCmdOK default 1: "))) << gLog[0].toStdString();

  windows.DeleteAnswer = 7;
  gLog.clear();
  Run("delete", Address("b", "b1"));
  Settle();
  EXPECT_TRUE(QFile::exists(regular));
  EXPECT_EQ(gLog, QStringList{"confirm delete 2"});

  windows.DeleteAnswer = 6;
  gLog.clear();
  Run("delete", Address("b", "b1"));
  EXPECT_FALSE(QFile::exists(regular));
  EXPECT_LT(headers->IndexOfFile(regular), 0) << "the headers were read again";
  Settle();
  EXPECT_EQ(gLog, (QStringList{"confirm delete 2", "refill 0"})) << "refresh was posted to the engine";
  ASSERT_TRUE(WaitForCommands(4));
  EXPECT_EQ(commands->Lines.last(), "0 refresh ");
}

// A pack in a folder the user may not write stays, and the message names it and the
// system's reason.
TEST_F(Commands, APackThatCannotBeDeletedStaysAndTheMessageNamesItAndTheReason) {
  const QString regular = DataPath(QStringLiteral("Pictures/b.zgp"));
  TReadOnlyFolder readOnly(QFileInfo(regular).absolutePath());
  ASSERT_TRUE(readOnly.Made);
  TModesBindTheThread bound;
  windows.DeleteAnswer = 6;
  gLog.clear();
  Run("delete", Address("b", "b1"));
  Settle();
  EXPECT_TRUE(QFile::exists(regular));
  EXPECT_GE(headers->IndexOfFile(regular), 0);
  ASSERT_EQ(gLog.size(), 2) << gLog.join(u'|').toStdString();
  EXPECT_EQ(gLog[0], QStringLiteral("confirm delete 2"));
  EXPECT_TRUE(gLog[1].startsWith(QStringLiteral("box 7f03 TXCmdOK default 1: ")) && gLog[1].contains(regular) &&
              gLog[1].contains(QString::fromLocal8Bit(std::strerror(EACCES))))
      << gLog[1].toStdString();
}

TEST_F(Commands, TheProgramsDeleteQuestionListsThePacksPhotosAndItsAnswerDecides) {
  TXBrindlexWindows programWindows;  // the question the program itself asks
  Engine()->Windows = &programWindows;
  const QString regular = DataPath(QStringLiteral("Pictures/b.zgp"));
  for (int32_t answer : {7, 6}) {
    int listed = -1;
    QList<int64_t> pictures;  // the bytes of each thumbnail's picture
    QTimer::singleShot(0, [&] {
      for (int i = 0; i < Rtl::Screen()->FormCount(); ++i) {
        Rtl::TCustomForm* form = Rtl::Screen()->Forms(i);
        if (!form->IsModal()) continue;
        for (int c = 0; c < form->ControlCount(); ++c)
          if (auto* frame = dynamic_cast<XFotoConfirmPackDeleteFrD::TXFotoConfirmPackDeleteFrm*>(form->Controls(c))) {
            listed = frame->ThnPanel()->ControlCount();
            for (int p = 1; p < listed; ++p) {
              auto* picture = dynamic_cast<XMorel::VCL::Images::TXImage*>(frame->ThnPanel()->Controls(p));
              const XMedia::Graphics::Containers::TXImageObject* image = picture ? picture->Image() : nullptr;
              pictures << (image ? image->DataStream()->Size() : 0);
            }
          }
        form->SetModalResult(answer);
      }
    });
    Run("delete", Address("b", "b1"));
    EXPECT_EQ(listed, 1 + 2) << "the spacer before a short row, then one thumbnail per photo of the pack";
    for (int64_t picture : pictures) EXPECT_GT(picture, 0) << "a thumbnail without its picture";
    EXPECT_EQ(QFile::exists(regular), answer == 7) << answer;
  }
  Engine()->Windows = &windows;
}

TEST_F(Commands, PrintKeepsTheDialogsLookAfterCancel) {
  TXFotoPrintDesignIniObject* print = settings->PrintDesign();
  print->prnMonthAlpha()->Alpha = 200;
  print->prnMonthStyle()->DayShadow = 0;
  Run("print", Address("a", "a2"));
  EXPECT_EQ(gLog, QStringList{"print alpha 200"}) << "the dialog starts from the print design";
  EXPECT_EQ(print->prnMonthAlpha()->Alpha, 77);
  EXPECT_EQ(print->prnMonthStyle()->DayShadow, 3);
  Engine()->SettingsShown = true;
  gLog.clear();
  Run("active_print");
  EXPECT_EQ(gLog, (QStringList{"print alpha 77", "preview 0 colors,formats,images,photo"}));
}

namespace {

// The information dialog and its float centred as one block in the work area, the float
// above the dialog; "" when they are, else their places.
QString InfoBlockOffCentre(const TXBrindlexMonitor& Monitor) {
  const Rtl::TRect dialog = Monitor.InfoDialog->Form()->BoundsRect();
  const Rtl::TRect shown = Monitor.InfoFloat->Window()->BoundsRect();
  const Rtl::TRect& work = Monitor.WorkArea;
  const int32_t floatTop = work.Top + (work.Height() - dialog.Height() - shown.Height() - 8) / 2;
  const QList<int32_t> expected{work.Left + (work.Width() - shown.Width()) / 2, floatTop,
                                work.Left + (work.Width() - dialog.Width()) / 2, floatTop + shown.Height() + 8};
  const QList<int32_t> actual{shown.Left, shown.Top, dialog.Left, dialog.Top};
  if (actual == expected) return {};
  QStringList words;
  for (int32_t value : actual) words << QString::number(value);
  return words.join(u',');
}

}  // namespace

TEST_F(Commands, PhotoInfoKeepsDialogAndFloatCentredAsOneBlockWhileItShows) {
  WritePackAt("c", {"c1"}, true, XFoto::Pack::fpFoto, true);
  WritePackAt("d", {"d1", "d2"}, true);
  headers->ScanAll(nullptr);
  Rtl::TOwned<XAdv::TXAdv> adv(Rtl::New<XAdv::TXAdv>(nullptr));
  AdsFixture::Billboard(adv->Data(), QStringLiteral("InfoFloat"), {{"note", "Standard", 300, 100}});
  Engine()->Adv = adv.get();
  Run("copyright", Address("c", "c1"));
  const TXBrindlexMonitor& monitor = Engine()->Monitors()[0];
  ASSERT_NE(monitor.InfoDialog, nullptr);
  ASSERT_NE(monitor.InfoFloat->Window(), nullptr);
  EXPECT_TRUE(Engine()->PhotoInfoShowing(0));
  EXPECT_TRUE(monitor.InfoFloat->Window()->Visible());
  EXPECT_EQ(monitor.InfoDialog->FotoItem()->GetDisplayName(), "c1");
  EXPECT_EQ(InfoBlockOffCentre(monitor), "");
  TXBrindlexIniItem* started = settings->Desktop()->FindFoto(Address("c", "c1"));
  ASSERT_NE(started, nullptr);
  EXPECT_TRUE(started->Started);

  // Stepping on while it shows: the next photo's information, placed again.
  SetActive(Address("d", "d1"));
  Run("next");
  EXPECT_EQ(Active(), Address("d", "d2"));
  EXPECT_EQ(monitor.InfoDialog->FotoItem()->GetDisplayName(), "d2");
  EXPECT_EQ(InfoBlockOffCentre(monitor), "");
  EXPECT_EQ(settings->Desktop()->FindFoto(Address("d", "d2")), nullptr) << "no forced copyright";

  // A changed work area while it shows: the block moves into the new one.
  Rtl::TMonitor lower = Screen();
  lower.WorkareaRect = QRect(0, 100, 1280, 900);
  Rtl::SetDesktopMonitors(QList<Rtl::TMonitor>{lower});
  Engine()->SetupMonitors();
  Run("copyright", Address("d", "d2"));
  const TXBrindlexMonitor& moved = Engine()->Monitors()[0];
  EXPECT_EQ(moved.WorkArea.Top, 100);
  EXPECT_EQ(InfoBlockOffCentre(moved), "");

  // Closing the dialog takes the float down; showing it again brings the float back.
  moved.InfoDialog->Close(2);
  EXPECT_FALSE(Engine()->PhotoInfoShowing(0));
  EXPECT_FALSE(moved.InfoFloat->Window()->Visible());
  Run("copyright", Address("c", "c1"));
  EXPECT_TRUE(moved.InfoFloat->Window()->Visible());
  EXPECT_EQ(InfoBlockOffCentre(moved), "");

  moved.InfoDialog->Close(2);
  Run("copyright", Address("a", "a1"));
  EXPECT_FALSE(Engine()->PhotoInfoShowing(0)) << "a photo without information shows nothing";

  QPoint floatAt;
  EXPECT_EQ(TXCustomBrindlexEngine::InfoBlockPlace(Rtl::Rect(1280, 24, 2560, 1024), {400, 300}, {0, 0}, floatAt),
            QPoint(1720, 24 + 346 + 8));
  EXPECT_EQ(floatAt, QPoint(1920, 24 + 346)) << "an empty float keeps the spacing above the dialog";
}

// The Photos popup offers each photo with its thumbnail picture, and Escape closes it.
TEST_F(Commands, ThePhotosPopupShowsTheThumbnailsAndEscapeClosesIt) {
  Run("photo");
  XFotoThnFrD::TXFotoThnDialog* popup = Engine()->ThumbnailsPopup();
  ASSERT_TRUE(popup->IsVisible());
  ASSERT_EQ(popup->Images()->Count(), 4);
  for (int i = 0; i < popup->Images()->Count(); ++i) {
    XMedia::Graphics::Containers::TXImageObject* picture = popup->Images()->GetItem(i)->Data();
    EXPECT_EQ(picture->DataClass(), QStringLiteral("TJPEGImage")) << i;
    EXPECT_EQ(picture->DataStream()->Size(), ThumbJpeg(i % 2).size()) << i;
  }

  QTest::keyClick(popup->Form()->Widget(), Qt::Key_Escape);
  EXPECT_FALSE(popup->IsVisible());
}

TEST_F(Commands, ALanguageChangeRenamesEveryHint) {
  XControls::TXHitCollection* spots = Engine()->HotSpots();
  QStringList names;
  for (int i = 0; i < spots->Count(); ++i) names << spots->GetItem(i)->GetDisplayName();
  EXPECT_EQ(names, (QStringList{"menu", "photo", "toggle_calendar", "toggle_notes", "toggle_icons", "vqy", "next", "prev",
                                "active_print", "active_home", "copyright"}));
  QList<QPair<uint32_t, QString>> words;
  for (uint32_t id = TextID::HintMenu; id <= TextID::HintCopyright; ++id)
    words << qMakePair(id, QStringLiteral("word %1").arg(id - TextID::HintMenu));
  WallpaperTest::LoadWords(words);
  XMorel::Lg::NotifyLanguageListeners();
  QStringList hints;
  for (int i = 0; i < spots->Count(); ++i) hints << spots->GetItem(i)->Hint();
  WallpaperTest::LoadWords({});
  XMorel::Lg::NotifyLanguageListeners();
  for (int i = 0; i < spots->Count(); ++i) EXPECT_EQ(hints[i], QStringLiteral("word %1").arg(i)) << i;
  EXPECT_EQ(spots->GetItem(5)->Hint(), "Recover lost photos") << "back in English";
}

TEST_F(Commands, TheDesignerStartsAsAProgramOrTheBoxOffersThePlugIns) {
  TRecordingLauncher launcher;
  Rtl::TLauncher* previous = Rtl::SetLauncher(&launcher);
  Engine()->Designer = QStringLiteral("/opt/brevane/myvorn");
  gLog.clear();
  Run("my_images");
  EXPECT_EQ(gLog, (QStringList{"save for designer", "start /opt/brevane/myvorn [] in /opt/brevane"}));
  Engine()->Designer.clear();
  TBoxes::Answer = 2;
  gLog.clear();
  Run("my_images");
  ASSERT_EQ(gLog.size(), 2);
  EXPECT_TRUE(gLog[1].startsWith(QStringLiteral("box 7f04 "))) << gLog[1].toStdString();
  Rtl::SetLauncher(previous);
}

namespace {

// Hot keys from a test key source while the engine's window is attached.
class HotKeys : public Commands {
protected:
  void SetUp() override {
    Commands::SetUp();
    previousSource = Rtl::SetHotKeySource(&source);
    Controls()->Clear();  // the monitors' set-up synchronised them already
  }
  void TearDown() override {
    Commands::TearDown();
    Rtl::SetHotKeySource(previousSource);
  }
  TXBrindlexIconItem* AddControl(const char* Name, Rtl::TShortCut Key, bool Visible = true) {
    TXBrindlexIconItem* item = Controls()->Add();
    item->SetDisplayName(QString::fromLatin1(Name));
    item->HotKey = Key;
    item->Visible = Visible;
    return item;
  }
  TXBrindlexIconCollection* Controls() const {
    return settings->Desktop()->Monitors()->GetItem(0)->DeskIcons()->Controls();
  }
  Rtl::TTestHotKeySource source;
  Rtl::THotKeySource* previousSource = nullptr;
};

constexpr Rtl::TShortCut CtrlF5 = Rtl::scCtrl | 0x74;
constexpr Rtl::TShortCut AltShiftH = Rtl::scAlt | Rtl::scShift | 'H';

}  // namespace

TEST_F(HotKeys, AttachingSyncsTheControlsWithTheHotSpotsAndRegistersTheirKeys) {
  AddControl("copyright", 0);
  AddControl("music", 0);
  AddControl("next", CtrlF5);
  AddControl("menu", 0, false);
  Engine()->SetupMonitors();  // takes the keys again after rebuilding the monitors
  QStringList names;
  for (int i = 0; i < Controls()->Count(); ++i) names << Controls()->GetItem(i)->GetDisplayName();
  EXPECT_EQ(names, (QStringList{"menu", "photo", "toggle_calendar", "toggle_notes", "toggle_icons", "vqy", "next", "prev",
                                "active_print", "active_home", "copyright"}));
  TXBrindlexIconItem* next = Controls()->FindItem(QStringLiteral("next"));
  EXPECT_EQ(next->HotKey, CtrlF5);
  EXPECT_EQ(next->Hint, "Next photo");
  EXPECT_FALSE(Controls()->FindItem(QStringLiteral("menu"))->Visible);
  for (int i = 0; i < Controls()->Count(); ++i) {
    TXBrindlexIconItem* item = Controls()->GetItem(i);
    EXPECT_NE(item->HotKeyAtom, 0) << names[i].toStdString();
    EXPECT_EQ(item->Flag, item->GetDisplayName() == u"active_home" || item->GetDisplayName() == u"copyright")
        << names[i].toStdString();
  }
  EXPECT_EQ(source.Grabbed, (std::set<Rtl::TTestHotKeySource::TKey>{{Rtl::MOD_CONTROL, 0x74}}));

  // A second attach (a close query attaches too) takes the keys once.
  Engine()->AttachOwnWindow();
  const QString atomName = next->HotKeyAtomName();
  Engine()->DetachWindow();
  EXPECT_TRUE(source.Grabbed.empty());
  EXPECT_EQ(Rtl::GlobalFindAtomW(atomName), 0) << "every atom was let go";
}

TEST_F(HotKeys, APressedKeyPostsItsHotSpotsCommandAndTheHomeKeyDoesNothing) {
  AddControl("next", CtrlF5);
  AddControl("active_home", AltShiftH);
  source.Held.insert({Rtl::MOD_SHIFT, 'Q'});
  AddControl("prev", Rtl::scShift | 'Q');
  Engine()->AttachOwnWindow();
  EXPECT_EQ(source.Grabbed.size(), 2u) << "a held key stays unregistered";

  source.Press(Rtl::MOD_ALT | Rtl::MOD_SHIFT, 'H');
  Settle();
  EXPECT_EQ(Active(), Address("a", "a1"));
  EXPECT_TRUE(gLog.isEmpty()) << gLog.join(u'|').toStdString();

  source.Press(Rtl::MOD_CONTROL, 0x74);
  ASSERT_TRUE(WaitForCommands(2));
  EXPECT_EQ(commands->Lines, (QStringList{"0  ", "0 next "}));
  EXPECT_EQ(commands->Hits, (QList<XEngine::TXHitType>{XEngine::xhtWeb, xhtCustom}));
  Settle();
  EXPECT_EQ(Active(), Address("a", "a2"));
  EXPECT_EQ(gLog, QStringList{"redraw"});
}

TEST_F(Commands, ARestartedShellHasTheWallpaperDrawnAgain) {
  ASSERT_NE(XPlatform::System::TaskbarCreatedMessage, 0u);
  gLog.clear();
  Rtl::BroadcastMessage(XPlatform::System::TaskbarCreatedMessage, 0, 0);
  EXPECT_EQ(gLog, QStringList{"redraw"});
}

// The journal window keeps where the user left its splitters: the width of the list beside
// the editor and the height of the list above the calendar come back at the next showing.
TEST_F(Commands, TheJournalWindowComesBackWithItsSplittersWhereTheyWereLeft) {
  using XVSimpleJournalFrD::TXVSimpleJournalFre;
  const auto frameOf = [&] { return dynamic_cast<TXVSimpleJournalFre*>(Engine()->JournalWindow()->ContentFrame()); };
  Run("calendar_day", QStringLiteral("20260310T101500"));
  ASSERT_TRUE(Engine()->JournalWindow()->IsVisible());
  TXVSimpleJournalFre* frame = frameOf();
  ASSERT_NE(frame, nullptr);
  const int32_t designedWidth = frame->LeftPanel()->Width(), designedTree = frame->TreeFrame()->Height();
  frame->LeftPanel()->SetWidth(designedWidth + 40);
  frame->SetTreeHeight(designedTree - 30);
  ASSERT_EQ(frame->TreeFrame()->Height(), designedTree - 30);
  Engine()->JournalWindow()->Close(2);
  EXPECT_EQ(settings->Desktop()->JournalState()->MainSplitter, designedWidth + 40);
  EXPECT_EQ(settings->Desktop()->JournalState()->TreeSplitter, designedTree - 30);

  // Shown again, in a frame made anew.
  Run("calendar_day", QStringLiteral("20260311T101500"));
  ASSERT_TRUE(Engine()->JournalWindow()->IsVisible());
  frame = frameOf();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->LeftPanel()->Width(), designedWidth + 40);
  EXPECT_EQ(frame->TreeFrame()->Height(), designedTree - 30);
  Engine()->JournalWindow()->Close(2);
}
