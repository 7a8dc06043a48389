// The table-of-contents dialogs offscreen, against the local server through the proxy: a
// received table shown in its groups once the request has ended; a table with nothing to
// show gives the empty message instead of a dialog; no server gives the request's message
// and no dialog; the packs table starts the ticked downloads of the shown entries in one
// request when closed with Download, and nothing otherwise.
#include "XToc.Dialogs.h"

#include "ContentFixtures.h"
#include "NetTestSupport.h"
#include "TocPanelsView.h"
#include "../support/LauncherDouble.h"
#include "Rtl.Dialogs.h"
#include "Rtl.StringList.h"
#include "XCommandFr.h"
#include "XCore.App.Info.h"
#include "XExtCtrls.h"
#include "XFoto.Pack.NetFiler.h"
#include "XINetTocPanels.h"
#include "XImageCtrls.h"
#include "XMorel.App.h"
#include "XMorel.Lg.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Labels.h"
#include "XNet.Dialogs.h"
#include "XToc.Classes.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

using namespace XToc::Dialogs;
using namespace XToc::Classes;
using namespace XNet::Engine;
using XITocPanels::TXITocPanel;
using XMorel::VCL::Buttons::TXButton;
using XMorel::VCL::Buttons::TXCheckBox;

namespace {

constexpr uint32_t TextTocCaption = 0x4120, TextTocEmpty = 0x4121, TextHiddenEntries = 0x4122,
                   TextFailed = 0x4110;

// The message boxes, recorded and answered with the last button (Cancel where asked).
struct TMessages {
  static inline QStringList Texts;
  static int32_t Show(const QString& Text, const QString&, const XForms::TXMessageIcon&, int32_t, Rtl::TClass) {
    Texts << Text;
    return 2;
  }
};

TXTocItem* AddEntry(TXTocCollection* Entries, const QString& Name, const QString& Group, double Date = 0) {
  TXTocItem* entry = Entries->Add();
  entry->SetDisplayName(Name);
  entry->SetGroupName(Group);
  entry->SetTocDate(Rtl::TDateTime(Date));
  entry->Caption()->SetText(0, Name);
  return entry;
}

TXTocActionItem* AddAction(TXTocItem* Entry, const QString& Name, int ControlType, XEngine::TXHitType Hit,
                           const QString& Argument = QString()) {
  TXTocActionItem* action = Entry->Actions()->Add();
  action->SetDisplayName(Name);
  action->SetControlType(ControlType);
  action->SetHit(Hit);
  action->Caption()->SetText(0, Name);
  action->Argument()->SetText(0, Argument);
  return action;
}

using TocPanelsView::PanelOf;
using TocPanelsView::Shown;

TXCheckBox* CheckBoxOf(TXITocPanel* Panel) {
  for (int i = 0; i < Panel->ActionControlCount(); ++i)
    if (auto* box = dynamic_cast<TXCheckBox*>(Panel->ActionControl(i))) return box;
  return nullptr;
}

void Click(Rtl::TWinControl* Control) { QTest::mouseClick(Control->Widget(), Qt::LeftButton); }

// A click on a graphic control: on its parent's window at the control's place.
void ClickGraphic(Rtl::TControl* Control) {
  QTest::mouseClick(Control->Parent()->Widget(), Qt::LeftButton, {},
                    QPoint(Control->Left() + 3, Control->Top() + Control->Height() / 2));
}

// The command frame's button that stands for Result, pressed.
void Press(XDlg::TXCustomDialog* Dialog, intptr_t Result) {
  XCommandFr::TXCommandFrame* frame = Dialog->CommandFrame();
  for (int i = 0; i < frame->ControlCount(); ++i)
    if (auto* button = dynamic_cast<TXButton*>(frame->Controls(i)); button && button->Tag() == Result) {
      Click(button);
      return;
    }
  ADD_FAILURE() << "no button for " << Result;
}

// Watches for the dialog's modal runs: each time one starts, Steps runs inside it (and
// should end it); counts the runs.
class TModalWatch {
public:
  TModalWatch(XDlg::TXCustomDialog* Dialog, std::function<void()> Steps) : fSteps(std::move(Steps)) {
    fTimer.setInterval(5);
    QObject::connect(&fTimer, &QTimer::timeout, [this, Dialog] {
      const bool modal = Dialog->IsModal();
      if (modal && !fInside) {
        fInside = true;
        ++Runs;
        if (fSteps) fSteps();
      }
      if (!modal) fInside = false;
    });
    fTimer.start();
  }
  int Runs = 0;

private:
  QTimer fTimer;
  std::function<void()> fSteps;
  bool fInside = false;
};

class TocDialogs : public NetTest::NetFixture {
protected:
  void SetUp() override {
    NetFixture::SetUp();
    fMessage = std::exchange(XForms::MessageDlgProc, &TMessages::Show);
    TMessages::Texts.clear();
    NetTest::LoadWords({{TextTocCaption, "News"},
                        {TextTocEmpty, "Nothing new"},
                        {TextHiddenEntries, "Hidden"},
                        {TextFailed, "No connection"}});
    servers->Add()->Domain = "toc.invalid";
    fVersion = XCore::App::Info::ThisApp()->Version();
    XCore::App::Info::ThisApp()->SetVersion("6.1.0.0");
  }
  void TearDown() override {
    dialog.reset();
    multiple.reset();
    XForms::MessageDlgProc = fMessage;
    Rtl::SetCommonDialogHook(nullptr);
    XMorel::Lg::CurrentLg->Clear();
    XCore::App::Info::ThisApp()->SetVersion(fVersion);
    NetFixture::TearDown();
  }
  void ServeToc(TXTocCollection* Entries) {
    const QByteArray reply = ContentFixtures::TocReply(Entries);
    server.Script({{"www.toc.invalid" + XFoto::Pack::NetFiler::TocCgiPath,
                    QJsonObject{{"body64", QString::fromLatin1(reply.toBase64())}}}});
  }
  // The dialog asks for the table; true once Seen holds, the request has gone and no
  // dialog is shown.
  bool RequestUntil(const std::function<bool()>& Seen) {
    dialog->RequestToc(servers.get(), "bv", QString());
    return NetTest::RunUntil([&] { return Seen() && engine->WrapperCount() == 0 && !dialog->IsVisible(); });
  }
  static bool Told() { return !TMessages::Texts.isEmpty(); }

  Rtl::TOwned<XNet::Servers::TXServerCollection> servers = Rtl::MakeOwned<XNet::Servers::TXServerCollection>();
  Rtl::TOwned<TXNetTocDialog> dialog = Rtl::MakeOwned<TXNetTocDialog>(nullptr);
  Rtl::TOwned<TXMultipleNetTocDialog> multiple = Rtl::MakeOwned<TXMultipleNetTocDialog>(nullptr);
  TLauncherDouble launcher;  // nothing downloaded is ever opened

private:
  XForms::TXMessageDlgProc fMessage = nullptr;
  QString fVersion;
};

}  // namespace

TEST(TocFrames, TheFramesAreReadFromTheirDefinitions) {
  const struct {
    Rtl::TClass Frame;
    Rtl::TClass Box;
    const char* GlyphSkin;
    int32_t GlyphSize;
  } cases[] = {
      {TXTocFre::StaticClass(), XITocPanels::TXITocPanelsBox::StaticClass(), "TocGlyphGroup", 23},
      {TXNetTocFre::StaticClass(), XINetTocPanels::TXINetTocPanelsBox::StaticClass(), "GlyphGroup", 24},
      {TXMultipleNetTocFre::StaticClass(), XINetTocPanels::TXINetTocPanelsBox::StaticClass(), "GlyphGroup", 24},
  };
  for (const auto& c : cases) {
    Rtl::TOwned<Rtl::TComponent> made(c.Frame->NewComponent(nullptr));
    auto* frame = dynamic_cast<TXTocFre*>(made.get());
    ASSERT_NE(frame, nullptr) << c.Frame->Name.toStdString();
    ASSERT_NE(frame->TocBox(), nullptr) << c.Frame->Name.toStdString();
    EXPECT_EQ(frame->TocBox()->ClassType(), c.Box) << c.Frame->Name.toStdString();
    XITocPanels::TXITocPanels* groups = frame->TocBox()->Groups();
    EXPECT_EQ(groups->LinkAlign(), XITocPanels::talText);
    EXPECT_TRUE(groups->FullWidth());
    EXPECT_EQ(groups->GlyphGroup()->SkinDataName(), QString::fromLatin1(c.GlyphSkin));
    EXPECT_EQ(groups->GlyphGroup()->Width(), c.GlyphSize);
    EXPECT_EQ(groups->GlyphGroup()->Height(), c.GlyphSize);
  }
}

TEST_F(TocDialogs, AReceivedTableIsShownInItsGroupsOnceTheRequestHasEnded) {
  dialog->optShowGroups = true;
  dialog->SetEngine(engine.get());
  Rtl::TOwned<TXTocCollection> entries = Rtl::MakeOwned<TXTocCollection>();
  AddEntry(entries.get(), "News", GroupEntryName, 45100)->Caption()->SetText(0, "Latest news");
  AddEntry(entries.get(), "Packs", GroupEntryName, 45000)->Caption()->SetText(0, "Photo packs");
  AddEntry(entries.get(), "story", "news", 45050);
  AddEntry(entries.get(), "winter", "Packs", 45010);
  ServeToc(entries.get());
  QStringList shown;
  QString caption;
  int32_t runningInside = -1;
  TModalWatch watch(dialog.get(), [&] {
    shown = Shown(dialog->Panels());
    caption = dialog->Form()->Caption();
    runningInside = engine->RunningCount();
    Press(dialog.get(), 1);
  });
  ASSERT_TRUE(RequestUntil([&] { return watch.Runs == 1; }));
  EXPECT_EQ(shown, (QStringList{"Latest news: story", "Photo packs: winter"}));
  EXPECT_EQ(caption, "News");
  EXPECT_EQ(runningInside, 0) << "the request has ended before the dialog runs";
  EXPECT_EQ(dialog->ModalResult(), 1);
  EXPECT_TRUE(TMessages::Texts.isEmpty());
  const QUrlQuery fields(server.RequestsTo("www.toc.invalid" + XFoto::Pack::NetFiler::TocCgiPath).value(0)["body"].toString());
  EXPECT_EQ(fields.queryItemValue("ids"), "bv");
  EXPECT_FALSE(fields.hasQueryItem("idw"));
}

TEST_F(TocDialogs, ATableOfOnlyInapplicableUpdatesGivesTheEmptyMessageInsteadOfADialog) {
  Rtl::TOwned<TXTocCollection> entries = Rtl::MakeOwned<TXTocCollection>();
  AddEntry(entries.get(), "update", "News")->SetTocData("<version>6.0.0.0</version>");
  ServeToc(entries.get());
  for (bool grouped : {true, false}) {
    TMessages::Texts.clear();
    dialog = Rtl::MakeOwned<TXNetTocDialog>(nullptr);
    dialog->SetEngine(engine.get());
    dialog->optShowGroups = grouped;
    dialog->optShowEmpty = true;  // the reply clears it
    TModalWatch watch(dialog.get(), [&] { Press(dialog.get(), 1); });
    ASSERT_TRUE(RequestUntil(Told));
    EXPECT_EQ(dialog->Items()->Count(), 0);
    EXPECT_EQ(TMessages::Texts, QStringList{"Nothing new"}) << "grouped " << grouped;
    EXPECT_EQ(dialog->ModalResult(), 2);
    EXPECT_FALSE(dialog->optShowEmpty);
    EXPECT_EQ(watch.Runs, 0) << "grouped " << grouped;

    // Asked to, the dialog opens with nothing in it.
    TMessages::Texts.clear();
    dialog->optShowEmpty = true;
    EXPECT_EQ(dialog->ExecuteModal(), 1);
    EXPECT_EQ(watch.Runs, 1);
    EXPECT_TRUE(TMessages::Texts.isEmpty());
  }
}

TEST_F(TocDialogs, TheRecoveryProgramsVariantsFilterByVersionAloneAndTakeTheMessageWithTheReply) {
  // An update for a later version range: the range removes it, the version alone keeps it.
  const struct {
    XToc::Filer::TXUpdateFilter Filter;
    bool OnReply;
    QStringList Shown;
  } cases[] = {
      {XToc::Filer::TXUpdateFilter::VersionRange, false, {}},
      {XToc::Filer::TXUpdateFilter::VersionOnly, true, {"Updates: update"}},
  };
  Rtl::TOwned<TXTocCollection> entries = Rtl::MakeOwned<TXTocCollection>();
  AddEntry(entries.get(), "update", "Updates")->SetTocData("<version>7.0.0.0</version><fversion>7.0.0.0</fversion>");
  ServeToc(entries.get());
  for (const auto& c : cases) {
    TMessages::Texts.clear();
    dialog = Rtl::MakeOwned<TXNetTocDialog>(nullptr);
    dialog->SetEngine(engine.get());
    dialog->optShowGroups = true;
    dialog->UpdateFilter = c.Filter;
    dialog->EmptyMessageOnReply = c.OnReply;
    dialog->EmptyMessage.clear();
    NetTest::LoadWords({{TextTocCaption, "News"}, {TextTocEmpty, "Nothing new"}});
    XMorel::Lg::NotifyLanguageListeners();
    EXPECT_EQ(dialog->EmptyMessage, c.OnReply ? QString() : QString("Nothing new"));
    QStringList shown;
    TModalWatch watch(dialog.get(), [&] {
      shown = Shown(dialog->Panels());
      Press(dialog.get(), 1);
    });
    ASSERT_TRUE(RequestUntil([&] { return watch.Runs == 1 || Told(); }));
    EXPECT_EQ(shown, c.Shown);
    EXPECT_EQ(dialog->EmptyMessage, "Nothing new");
  }
}

TEST_F(TocDialogs, WithNoServerTheRequestsMessageIsShownAndNothingKeepsRunning) {
  XNet::Servers::GlobalProxySettings()->ProxyPort = NetTest::ClosedPort();
  dialog->SetEngine(engine.get());
  TModalWatch watch(dialog.get(), [&] { Press(dialog.get(), 1); });
  ASSERT_TRUE(RequestUntil(Told));
  EXPECT_EQ(TMessages::Texts, QStringList{"No connection"});
  EXPECT_EQ(watch.Runs, 0);
  EXPECT_EQ(engine->RunningCount(), 0);
  EXPECT_FALSE(dialog->HasForm());
  // A second request while none runs goes out again.
  ASSERT_TRUE(RequestUntil([] { return TMessages::Texts.size() == 2; }));
}

namespace {

// Three packs on the server; "b" hides itself.
class PackDialog : public TocDialogs {
protected:
  void SetUp() override {
    TocDialogs::SetUp();
    previousData = XMorel::App::BVApp()->DataFolder();
    XMorel::App::BVApp()->SetDataFolder(folder.path() + "/");
    engine->OnDownloadComplete = OnComplete();
    multiple->SetEngine(engine.get());
    multiple->optShowGroups = true;
    QJsonObject answers;
    double date = 45003;
    for (const char* name : {"a", "b", "c"}) {
      const QString file = QString::fromLatin1(name) + ".zgt";
      answers["packs.invalid/" + file] = QJsonObject{{"body", "pack " + file}};
      TXTocItem* entry = AddEntry(multiple->Items(), QString::fromLatin1(name), "Packs", date--);
      AddAction(entry, "download", 1, XEngine::xhtDownload,
                "<url>http://packs.invalid/" + file + "</url><file><data>" + file + "</file>");
      AddAction(entry, "hide", 0, XEngine::xhtCustom);
    }
    server.Script(answers);
  }
  void TearDown() override {
    XMorel::App::BVApp()->SetDataFolder(previousData);
    TocDialogs::TearDown();
  }
  XITocPanels::TXITocPanels* Panels() const { return multiple->Panels(); }
  // A click on the entry's check box, where its box is drawn.
  void Tick(const QString& Name) {
    TXCheckBox* box = CheckBoxOf(PanelOf(Panels(), Name));
    QTest::mouseClick(box->Widget(), Qt::LeftButton, {}, QPoint(7, box->Height() / 2));
  }
  // The run's request: its dialog flags, then the files it fetched once it has ended.
  struct TDownloads {
    int Requests = 0;
    uint8_t Flags = 0;
    QStringList Fetched;
  };
  TDownloads Downloads() {
    TDownloads downloads;
    downloads.Requests = engine->WrapperCount();
    if (downloads.Requests == 0) return downloads;
    auto* dialog = dynamic_cast<XNet::Dialogs::TXNetDownloadDialog*>(engine->Wrapper(0)->Dialog());
    downloads.Flags = dialog ? dialog->Flags : 0;
    EXPECT_TRUE(NetTest::RunUntil([&] { return !recorder->Completions.isEmpty(); }));
    if (engine->WrapperCount() && engine->Wrapper(0)->Dialog()) engine->Wrapper(0)->Dialog()->Close(2);
    EXPECT_TRUE(Settle());
    for (const QJsonObject& request : server.Requests())
      if (request["method"].toString() == "GET") downloads.Fetched << request["path"].toString();
    return downloads;
  }

  QTemporaryDir folder;
  QString previousData;
};

}  // namespace

TEST_F(PackDialog, CancelOrDownloadWithNothingTickedStartsNothing) {
  const struct {
    const char* Name;
    std::function<void()> Steps;
    intptr_t Button;
  } cases[] = {
      {"cancel with ticks", [&] { Tick("a"); }, 2},
      {"download, nothing ticked", [] {}, 1},
      {"download, ticks taken back", [&] {
         Tick("a");
         Tick("a");
       }, 1},
  };
  for (const auto& c : cases) {
    TModalWatch watch(multiple.get(), [&] {
      c.Steps();
      Press(multiple.get(), c.Button);
    });
    EXPECT_EQ(multiple->ExecuteModal(), int32_t(c.Button)) << c.Name;
    EXPECT_EQ(watch.Runs, 1) << c.Name;
    EXPECT_EQ(engine->WrapperCount(), 0) << c.Name;
  }
  EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_F(PackDialog, DownloadFetchesTheTickedEntriesThatAreNotHidden) {
  QStringList unticked, shownAfterHide, hiddenLabel;
  TModalWatch watch(multiple.get(), [&] {
    for (const char* name : {"a", "b", "c"}) {
      TXCheckBox* box = CheckBoxOf(PanelOf(Panels(), name));
      if (!box->Checked()) unticked << name;
    }
    Click(multiple->TocFrame()->MarkAllBtn());
    // "b" is ticked, then hidden.
    TXITocPanel* b = PanelOf(Panels(), "b");
    ClickGraphic(b->ActionControl(1));
    NetTest::RunUntil([&] { return PanelOf(Panels(), "b") == nullptr; }, 2000);
    shownAfterHide = Shown(Panels());
    hiddenLabel << multiple->TocFrame()->HiddenLabel()->Caption();
    Press(multiple.get(), 1);
  });
  EXPECT_EQ(multiple->ExecuteModal(), 1);
  EXPECT_EQ(unticked, (QStringList{"a", "b", "c"})) << "every download starts unticked";
  EXPECT_EQ(shownAfterHide, QStringList{"Packs: a,c"});
  EXPECT_EQ(hiddenLabel, QStringList{"Hidden: 1"});
  const TDownloads downloads = Downloads();
  EXPECT_EQ(downloads.Requests, 1);
  EXPECT_EQ(downloads.Flags, 1 + 4);
  EXPECT_EQ(downloads.Fetched, (QStringList{"/a.zgt", "/c.zgt"}));
  EXPECT_EQ(NetTest::ReadAll(folder.filePath("c.zgt")), "pack c.zgt");
}

TEST_F(PackDialog, MarksOfRenameAndOpenSetTheRequestsFlags) {
  const struct {
    const char* Extra;
    uint8_t Flags;
  } cases[] = {
      {"", 1 + 4},
      {"<open>1</open>", 1 + 32},
      {"<rename>1</rename>", 1 + 16 + 4},
      {"<rename>T</rename><open>1</open>", 1 + 16 + 32},
  };
  int run = 0;
  Rtl::SetCommonDialogHook([&](QDialog& Dialog) { Rtl::AnswerFileDialog(Dialog, folder.filePath(QString("named%1.zgt").arg(run))); });
  TXTocActionItem* download = multiple->Items()->FindItem("a")->Actions()->FindItem("download");
  for (const auto& c : cases) {
    // A new target each time: nothing asks about replacing a file.
    download->Argument()->SetText(0, QString("<url>http://packs.invalid/a.zgt</url><file><data>a%1.zgt</file>").arg(++run) +
                                         QString::fromLatin1(c.Extra));
    recorder->Completions.clear();
    TModalWatch watch(multiple.get(), [&] {
      Tick("a");
      Press(multiple.get(), 1);
    });
    multiple->ExecuteModal();
    EXPECT_EQ(Downloads().Flags, c.Flags) << c.Extra;
  }
}

TEST_F(PackDialog, TheFrameButtonsTickUntickAndBringHiddenEntriesBack) {
  multiple->Items()->HiddenNames()->Add("c");
  QStringList steps;
  auto state = [&] {
    QString ticks;
    for (const char* name : {"a", "b", "c"}) {
      TXITocPanel* panel = PanelOf(Panels(), name);
      ticks += !panel ? '-' : CheckBoxOf(panel)->Checked() ? 'x' : 'o';
    }
    return ticks + " " + multiple->TocFrame()->HiddenLabel()->Caption();
  };
  TModalWatch watch(multiple.get(), [&] {
    steps << state();
    Click(multiple->TocFrame()->MarkAllBtn());
    steps << state();
    Click(multiple->TocFrame()->UnMarkAllBtn());
    Tick("b");
    steps << state();
    Click(multiple->TocFrame()->ShowHiddenBtn());
    steps << state();
    Press(multiple.get(), 2);
  });
  multiple->ExecuteModal();
  EXPECT_EQ(steps, (QStringList{"oo- Hidden: 1", "xx- Hidden: 1", "ox- Hidden: 1", "ooo Hidden: 0"}));
  EXPECT_EQ(multiple->Items()->FindItem("a")->Actions()->FindItem("download")->Checked(), false);
}

namespace {

// A frame that carries the table frame inside it, as a page of a bigger dialog would.
class TOuterFrame : public Rtl::TFrame {
  RTL_CLASS(TOuterFrame, Rtl::TFrame)
public:
  using TFrame::TFrame;
  void Construct() override {
    inherited::Construct();
    SetBounds(0, 0, 400, 300);
    auto* inner = Rtl::New<TXTocFre>(this);
    inner->SetName("TocFrame");
    inner->SetParent(this);
    inner->SetAlign(Rtl::alClient);
  }
};

class TOuterDialog : public TXCustomTocDialog {
  RTL_CLASS(TOuterDialog, TXCustomTocDialog)
public:
  using TXCustomTocDialog::TXCustomTocDialog;

protected:
  void InitDialog() override {
    inherited::InitDialog();
    fFrameClass = TOuterFrame::StaticClass();
    fCommandFrameClass = XCommandFr::TXCmdClose::StaticClass();
  }
};

class TTocEvents : public Rtl::TObject {
public:
  void Action(Rtl::TObject*, TXITocPanel*, TXTocItem* Entry, TXTocActionItem* Action) {
    Seen << Entry->GetDisplayName() + "/" + Action->GetDisplayName();
  }
  void Hidden(Rtl::TObject*) { Seen << "hidden"; }
  QStringList Seen;
};

}  // namespace

RTL_CLASS_IMPL(TOuterFrame)
RTL_CLASS_IMPL(TOuterDialog)

TEST(TocDialog, ANestedTableFrameIsBoundAndItsActionsAndHidesReachTheEvents) {
  Rtl::TOwned<TOuterDialog> dialog = Rtl::MakeOwned<TOuterDialog>(nullptr);
  Rtl::TOwned<TTocEvents> events = Rtl::MakeOwned<TTocEvents>();
  dialog->OnTocAction = TXTocActionEvent(events.get(), &TTocEvents::Action);
  dialog->OnTocHide = Rtl::TNotifyEvent(events.get(), &TTocEvents::Hidden);
  dialog->optSaveLog = true;
  dialog->Items()->DefaultLog()->Add("old=line");
  TXTocItem* entry = AddEntry(dialog->Items(), "story", "News");
  AddAction(entry, "custom", 0, XEngine::xhtCustom);
  AddAction(entry, "hide", 0, XEngine::xhtCustom);
  QStringList shown;
  TModalWatch watch(dialog.get(), [&] {
    shown = Shown(dialog->Panels());
    TXITocPanel* panel = PanelOf(dialog->Panels(), "story");
    ClickGraphic(panel->ActionControl(0));
    ClickGraphic(panel->ActionControl(1));
    NetTest::RunUntil([&] { return events->Seen.contains("hidden"); }, 2000);
    Press(dialog.get(), 1);
  });
  EXPECT_EQ(dialog->ExecuteModal(), 1);
  EXPECT_EQ(shown, QStringList{": story"}) << "ungrouped: one list";
  EXPECT_EQ(events->Seen, (QStringList{"story/custom", "story/hide", "hidden"}));
  EXPECT_TRUE(dialog->Items()->LogActions());
  EXPECT_EQ(dialog->Items()->DefaultLog()->Count(), 0);
  EXPECT_EQ(dialog->Items()->HiddenNames()->Text(), QStringLiteral("story\r\n"));
  EXPECT_EQ(dialog->Panels(), nullptr) << "the panels went with the form";
}
