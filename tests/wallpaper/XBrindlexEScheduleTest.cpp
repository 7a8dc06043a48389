// The desktop engine's schedule on a replaced clock, the photo walk, and the online checks
// against the local test server.
#include "../content/NetTestSupport.h"
#include "AdsFixture.h"
#include "PackWriter.h"
#include "Rtl.Desktop.h"
#include "Rtl.Forms.h"
#include "Rtl.Messages.h"
#include "Rtl.StringList.h"
#include "Rtl.SystemTime.h"
#include "WallpaperTestSupport.h"
#include "XAdvPanels.h"
#include "XBrindlexData.h"
#include "XBrindlexE.h"
#include "XCore.Locale.h"
#include "XFoto.Pack.Headers.h"
#include "XFoto.Pack.NetFiler.Wallpaper.h"
#include "XFoto.Pack.NetFiler.h"
#include "XForms.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.Clock.h"
#include "XToc.Classes.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QFile>
#include <gtest/gtest.h>

using namespace PackWriter;
using namespace XBrindlexData;
using namespace XBrindlexE;
using XFoto::Pack::fpList;
using XFoto::Pack::Headers::TXFotoPackHeaders;

namespace {

using WallpaperTest::TSettableClock;

// Counts redraws instead of composing.
class TScheduleEngine : public TXBrindlexEngine {
  RTL_CLASS(TScheduleEngine, TXBrindlexEngine)
public:
  using TXBrindlexEngine::TXBrindlexEngine;
  void Redraw() override { ++Redraws; }
  int Redraws = 0;
};
RTL_CLASS_IMPL(TScheduleEngine)

// Records what the engine asks of the shell's windows.
class TWindowsDouble : public TXBrindlexWindows {
public:
  void RunUpdates(XToc::Classes::TXTocCollection* Entries, Rtl::TStringList* Hidden, const QString& Note) override {
    QStringList names;
    for (int i = 0; i < Entries->Count(); ++i) names << Entries->GetItem(i)->GetDisplayName();
    Calls << "updates " + names.join(',') + " note:" + Note;
    Hidden->Add(QStringLiteral("hidden-by-user"));
  }
  void ShowNewPacks(XMedia::Graphics::Containers::TXThnImageCollection* Items, const QStringList& Titles,
                    const QString& Caption, const Rtl::TPoint& Anchor, int32_t Placement) override {
    QStringList names;
    for (int i = 0; i < Items->Count(); ++i) names << Items->GetItem(i)->GetDisplayName();
    Calls << QStringLiteral("popup %1 at %2,%3 code %4 [%5]")
                 .arg(names.join(','))
                 .arg(Anchor.X)
                 .arg(Anchor.Y)
                 .arg(Placement)
                 .arg(Caption);
    PopupTitles = Titles;
  }
  QStringList PopupTitles;
  void CloseNewPacks() override { Calls << "close popup"; }
  void OpenEditionsPage(XToc::Classes::TXTocCollection* Entries) override {
    Calls << QStringLiteral("editions page %1").arg(Entries->Count());
  }
  QStringList Calls;
};

// Records the message boxes; answers DefaultTag.
struct TMessages {
  static int32_t Show(const QString& Text, const QString&, const XForms::TXMessageIcon& Icon, int32_t DefaultTag,
                      Rtl::TClass) {
    Shown << Text;
    Icons << Icon.Number;
    return DefaultTag;
  }
  static inline QStringList Shown;
  static inline QList<uint16_t> Icons;
};

Rtl::TMonitor Screen(int Left, int Width, bool Primary) {
  return {QStringLiteral("M"), {}, QRect(Left, 0, Width, 1024), QRect(Left, 0, Width, 1000), Primary};
}

TPackSpec Spec(const QString& Title, double Date, QStringList Photos, const QString& Group = QString()) {
  TPackSpec spec;
  spec.Title = Title;
  spec.PackDate = Date;
  spec.GroupName = Group;
  for (const QString& name : Photos) spec.Photos.push_back(Photo(name));
  return spec;
}

class Schedule : public NetTest::NetFixture {
protected:
  void SetUp() override {
    NetFixture::SetUp();
    ASSERT_TRUE(temp.isValid());
    previousData = XMorel::App::BVApp()->DataFolder();
    data = temp.path() + u'/';
    XMorel::App::BVApp()->SetDataFolder(data);
    Rtl::SetSystemClock(&system);
    XMorel::Clock::BVClock()->UpdateTimeZone();
    system.Set(10, 10, 3);
    Rtl::SetDesktopMonitors(QList<Rtl::TMonitor>{Screen(0, 1280, true)});
    previousMessage = XForms::MessageDlgProc;
    XForms::MessageDlgProc = TMessages::Show;
    TMessages::Shown.clear();
    TMessages::Icons.clear();

    headers.reset(Rtl::New<TXFotoPackHeaders>(nullptr));
    headers->Folders()->Clear();
    headers->Folders()->Add("<data>Pictures/");
    headers->Folders()->Add("<data>MyPictures/");
    settings->Editions()->PhotoSite = "http://www.photo.invalid/";
    settings->Editions()->FotoServers()->Clear();
    settings->Editions()->FotoServers()->Add()->Domain = "one.invalid";
    settings->Editions()->EditionServers()->Assign(settings->Editions()->FotoServers());
    settings->Editions()->TocServers()->Assign(settings->Editions()->FotoServers());
    NewEngine();
  }
  void TearDown() override {
    engine_.reset();
    headers.reset();
    XForms::MessageDlgProc = previousMessage;
    Rtl::SetDesktopMonitors(std::nullopt);
    Rtl::SetSystemClock(nullptr);
    XMorel::Clock::BVClock()->UpdateTimeZone();
    XMorel::App::BVApp()->SetDataFolder(previousData);
    NetFixture::TearDown();
  }
  void NewEngine() {
    engine_.reset();
    engine_.reset(Rtl::New<TScheduleEngine>(nullptr));
    engine_->SetHeaders(headers.get());
    engine_->SetInitFotoPacks(initPacks.get());
    engine_->Settings = settings.get();
    engine_->NetEngine = engine.get();
    engine_->Windows = &windows;
    engine_->SetupMonitors();
  }
  TScheduleEngine* Engine() { return engine_.get(); }
  QString Write(const QString& Relative, const TPackSpec& Spec) {
    const QString path = data + Relative;
    QDir().mkpath(QFileInfo(path).path());
    EXPECT_TRUE(WritePack(path, Spec));
    return path;
  }
  void Scan() { headers->ScanAll(nullptr); }
  // Ticks the clock to the minute and lets the requests it starts finish.
  void TickTo(int Day, int Hour, int Minute) {
    system.Set(Day, Hour, Minute);
    XMorel::Clock::BVClock()->DoTick();
    ASSERT_TRUE(NetTest::RunUntil([&] { return engine->WrapperCount() == 0; }));
  }
  int SiteChecks() const { return int(server.RequestsTo("www.photo.invalid/").size()); }
  void SubscribeEdition(const QString& Name) {
    XToc::Classes::TXTocIniItem* edition = settings->Editions()->Editions()->Add();
    edition->SetDisplayName(Name);
    XToc::Classes::TXTocActionIniItem* check = edition->Actions()->Add();
    check->SetDisplayName("check");
    check->SetChecked(true);
  }
  TXFotoPackIniObject* Rotation(int Monitor = 0) {
    return settings->Desktop()->Monitors()->GetItem(Monitor)->FotoPack();
  }

  QTemporaryDir temp;
  QString data, previousData;
  TSettableClock system;
  XForms::TXMessageDlgProc previousMessage = nullptr;
  TWindowsDouble windows;
  Rtl::TOwned<TXBrindlexIni> settings{Rtl::New<TXBrindlexIni>(nullptr)};
  Rtl::TOwned<TXFotoPackHeaders> headers;
  Rtl::TOwned<XFotoPackE::TXWInitFotoPacks> initPacks{Rtl::New<XFotoPackE::TXWInitFotoPacks>(nullptr)};
  Rtl::TOwned<TScheduleEngine> engine_;
};

QString Reply(const QString& Data) {
  return "<cgi_status>\r\n<code>1</code><format>0</format></cgi_status>\r\n<cgi_data>" + Data + "</cgi_data>";
}

TEST_F(Schedule, ChecksBeginWithTheFifthMinuteInStepsOfFiveAndStopAfterFiveFailures) {
  SubscribeEdition("coasts");
  server.Script({{"www.photo.invalid/", QJsonObject{{"status", 200}}},
                 {"www.one.invalid" + XFoto::Pack::NetFiler::FotoCgiPath, QJsonObject{{"status", 500}}}});
  Engine()->StartClock();  // 10:03
  QStringList checkedAt;
  for (int minute = 4; minute <= 40; ++minute) {
    const int before = SiteChecks();
    TickTo(10, 10, minute);
    if (SiteChecks() > before) checkedAt << QString::number(minute);
  }
  EXPECT_EQ(checkedAt.join(','), "7,12,17,22,27");
  EXPECT_EQ(Engine()->FailureBudget(), 0);
}

TEST_F(Schedule, RepliesSpendTheFailureBudgetOnlyOnRealErrors) {
  const struct {
    const char* Name;
    int32_t Result;
    int32_t Budget;
  } cases[] = {{"auto_editions", 1000, 4}, {"auto_editions", -1, 5}, {"sea", 1003, 4}, {"sea", 0, 5}, {"sea", -1, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(c.Result));
    NewEngine();
    Rtl::TOwned<XNet::Engine::TXNetWrapper> reply(Rtl::New<XNet::Engine::TXNetWrapper>(nullptr));
    reply->RequestName = c.Name;
    reply->Result = c.Result;
    Engine()->PackDownloadReply(nullptr, reply.get());
    EXPECT_EQ(Engine()->FailureBudget(), c.Budget);
  }
}

TEST_F(Schedule, ANewDayWithoutADuePhotoRecomposesWithTheSamePhoto) {
  Write("Pictures/sea.zgp", Spec("Sea", 46000, {"a", "b"}));
  Scan();
  Rotation()->Frequency = XFoto::Ini::wfMonthly;
  Engine()->StartClock();
  EXPECT_EQ(Engine()->Redraws, 1) << "the first check after start always recomposes";
  const QString photo = Rotation()->ActiveImage;
  EXPECT_EQ(photo, "<data>Pictures/sea.zgp!b") << "due at once: the photo after the first";
  TickTo(10, 23, 59);
  EXPECT_EQ(Engine()->Redraws, 1);
  TickTo(11, 0, 0);
  EXPECT_EQ(Engine()->Redraws, 2) << "one redraw for the day, none more for its minute";
  EXPECT_EQ(Rotation()->ActiveImage, photo);
  Rotation()->Frequency = XFoto::Ini::wfHourly;
  TickTo(11, 1, 0);
  EXPECT_EQ(Rotation()->ActiveImage, "<data>Pictures/sea.zgp!a") << "a due photo moves on, round to the first";
}

TEST_F(Schedule, AClockSetToAnotherDayRunsTheDayAndTheMinuteAtOnce) {
  Write("Pictures/sea.zgp", Spec("Sea", 46000, {"a"}));
  Write("Pictures/alps.zgt", Spec("Alps", 46092, {"p"}));  // its day is 11 March
  Scan();
  const auto clockSet = [&] { Rtl::SendMessage(Engine()->OwnWindow(), Rtl::WM_TIMECHANGE, 0, 0); };
  clockSet();
  EXPECT_FALSE(Engine()->ClockStarted()) << "the schedule waits for the data";
  EXPECT_EQ(Engine()->Redraws, 0);
  XMorel::Clock::BVClock()->DoTick();  // the clock's own minute is 10:03 too
  Engine()->StartClock();  // 10 March, 10:03
  ASSERT_EQ(Engine()->Redraws, 1);
  ASSERT_EQ(Engine()->StartDelay(), 4);
  EXPECT_TRUE(QFile::exists(data + "Pictures/alps.zgt"));

  system.Set(11, 9, 0);  // set forward; the clock has not ticked since
  clockSet();
  EXPECT_EQ(Engine()->Redraws, 2) << "the new day recomposes";
  EXPECT_EQ(settings->Desktop()->LastComposedDay, 11);
  EXPECT_TRUE(QFile::exists(data + "Pictures/alps.zgp")) << "the day's timed pack became active";
  // The clock's own tick may add its minute while the day event lets messages through.
  EXPECT_LE(Engine()->StartDelay(), 3) << "the minute event ran";
  EXPECT_EQ(windows.Calls.filter(QRegularExpression("^popup <data>Pictures/alps.zgp!p ")).size(), 1);

  system.Set(11, 9, 30);
  clockSet();
  EXPECT_EQ(Engine()->Redraws, 2) << "the same day and no photo due: nothing to recompose";
}

TEST_F(Schedule, RandomModeWithOneUsablePhotoKeepsIt) {
  Write("Pictures/sea.zgp", Spec("Sea", 46000, {"a", "b", "c"}));
  Scan();
  for (const char* hidden : {"a", "c"}) {
    TXBrindlexIniItem* item = settings->Desktop()->Fotos()->Add();
    item->SetDisplayName(QStringLiteral("<data>Pictures/sea.zgp!") + hidden);
    item->Hidden.Include(XFoto::Ini::m0);
  }
  Rotation()->RandomImages = true;
  Rotation()->Frequency = XFoto::Ini::wf5min;
  Rotation()->ActiveImage = "<data>Pictures/sea.zgp!b";
  EXPECT_EQ(Engine()->ResolvePhoto(0, "<data>Pictures/sea.zgp!c", true), "<data>Pictures/sea.zgp!b")
      << "round from the last photo of the only pack";
  for (int minute = 4; minute < 30; minute += 5) {
    TickTo(10, 10, minute);
    EXPECT_TRUE(Engine()->CheckMonitorSchedule(0));
    EXPECT_EQ(Rotation()->ActiveImage, "<data>Pictures/sea.zgp!b");
  }
}

class PhotoWalk : public Schedule {
protected:
  void SetUp() override {
    Schedule::SetUp();
    // Newest first: sea, empty, birds, list.
    Write("Pictures/sea.zgp", Spec("Sea", 46004, {"s0", "s1"}));
    Write("Pictures/empty.zgp", Spec("Empty", 46003, {}));
    Write("Pictures/birds.zgp", Spec("Birds", 46002, {"b0"}, "BirdGroup"));
    TPackSpec list = Spec("Mine", 46001, {data + "img/l0.jpg", data + "img/l1.jpg"});
    list.Type = fpList;
    Write("MyPictures/mine.zgl", list);
    QDir().mkpath(data + "img");
    QFile l0(data + "img/l0.jpg");
    ASSERT_TRUE(l0.open(QIODevice::WriteOnly));
    l0.write(PhotoJpeg(1));
    l0.close();
    Scan();
    ASSERT_EQ(headers->Count(), 4);
  }
  void Hide(const QString& Address) {
    TXBrindlexIniItem* item = settings->Desktop()->Fotos()->Add();
    item->SetDisplayName(Address);
    item->Hidden.Include(XFoto::Ini::m0);
  }
};

TEST_F(PhotoWalk, ResolveSkipsWhatIsNotUsableAndEndsAfterOneRound) {
  const QString s0 = "<data>Pictures/sea.zgp!s0", s1 = "<data>Pictures/sea.zgp!s1", b0 = "<data>Pictures/birds.zgp!b0";
  const QString l0 = "<data>MyPictures/mine.zgl!" + data + "img/l0.jpg";
  const QString l1 = "<data>MyPictures/mine.zgl!" + data + "img/l1.jpg";
  Hide(s1);
  EXPECT_EQ(Engine()->ResolvePhoto(0, s1, true), b0) << "hidden";
  EXPECT_EQ(Engine()->ResolvePhoto(1, s1, true), s1) << "hidden on another monitor only";
  EXPECT_EQ(Engine()->ResolvePhoto(0, s1, false), s0);
  Rotation()->UnCheckedGroups()->Add("BirdGroup");
  EXPECT_EQ(Engine()->ResolvePhoto(0, b0, true), l0) << "group unchecked";
  EXPECT_EQ(Engine()->ResolvePhoto(0, l1, true), s0) << "list-pack photo file missing";
  EXPECT_EQ(Engine()->ResolvePhoto(0, "<data>Pictures/empty.zgp!x", true), l0) << "from a pack without photos";
  ASSERT_TRUE(QFile::remove(data + "MyPictures/mine.zgl"));
  EXPECT_EQ(Engine()->ResolvePhoto(0, l0, true), s0) << "pack file missing";
  Hide(s0);
  EXPECT_EQ(Engine()->ResolvePhoto(0, s0, true), "") << "nothing usable";
  EXPECT_EQ(Engine()->ResolvePhoto(0, "<data>Pictures/empty.zgp!x", true), "") << "nothing usable, from nowhere";
  EXPECT_EQ(Engine()->ResolvePhoto(0, "<data>Pictures/empty.zgp!x", false), "");
  headers->Clear();
  EXPECT_EQ(Engine()->ResolvePhoto(0, s0, true), "") << "no packs";
}

TEST_F(PhotoWalk, EnsurePackCheckedTicksOnlyTheGroupOfAVisibleExistingPhoto) {
  Rotation()->UnCheckedGroups()->SetCommaText("BirdGroup,<data>Pictures/sea.zgp");
  Hide("<data>Pictures/sea.zgp!s0");
  Engine()->EnsurePackChecked(0, "<data>Pictures/sea.zgp!s0");
  Engine()->EnsurePackChecked(0, "<data>Pictures/birds.zgp!b0");
  EXPECT_EQ(Rotation()->UnCheckedGroups()->CommaText(), "<data>Pictures/sea.zgp");
}

class Online : public Schedule {
protected:
  void Answer(const QJsonObject& Extra) {
    QJsonObject script{{"www.photo.invalid/", QJsonObject{{"status", 200}}}};
    for (auto it = Extra.begin(); it != Extra.end(); ++it) script.insert(it.key(), it.value());
    server.Script(script);
  }
  QString Foto() const { return "www.one.invalid" + XFoto::Pack::NetFiler::FotoCgiPath; }
  QString PackBody(const QString& Name) const {
    PackWriter::TPackSpec spec = Spec(Name, 46000, {"p"});
    const QString file = temp.path() + "/" + Name + ".bin";
    EXPECT_TRUE(WritePack(file, spec));
    QFile in(file);
    in.open(QIODevice::ReadOnly);
    return "<zgp>\r\n<zgp_item>\r\n<file>" + Name + "</file>\r\n<bin>" + QString::fromLatin1(in.readAll()) +
           "</bin>\r\n</zgp_item>\r\n</zgp>";
  }
};

TEST_F(Online, TheDailyListFillsThePendingPacksWhichLandAsTimedPacksAndActivateOnTheirDay) {
  SubscribeEdition("coasts");
  Write("Pictures/old.zgt", Spec("Old", 46500, {"p"}));  // not yet due: stays
  Answer({{Foto(), QJsonArray{QJsonObject{{"body", Reply("alps\r\nold\r\nsea\r\n")}},
                             QJsonObject{{"body64", QString::fromLatin1(Reply(PackBody("alps")).toLatin1().toBase64())}},
                             QJsonObject{{"body64", QString::fromLatin1(Reply(PackBody("sea")).toLatin1().toBase64())}}}}});
  Rtl::TOwned<XAdv::Classes::TXAdvData> ads(Rtl::New<XAdv::Classes::TXAdvData>());
  AdsFixture::Billboard(ads.get(), "UpdatedFloat", {{"notice", "Default", 120, 40}});
  Engine()->UpdatedFloat()->Panel()->SetAdvData(ads.get());
  Engine()->StartClock();
  for (int minute = 4; minute <= 7; ++minute) TickTo(10, 10, minute);
  ASSERT_TRUE(NetTest::RunUntil([&] { return engine->WrapperCount() == 0 && Engine()->PendingPacks()->Count() == 0; }));
  const QList<QJsonObject> asked = server.RequestsTo(Foto());
  ASSERT_EQ(asked.size(), 3) << "the list, then one request per pack not present";
  EXPECT_TRUE(asked[1]["body"].toString().contains("idw=alps"));
  EXPECT_TRUE(asked[2]["body"].toString().contains("idw=sea"));
  EXPECT_EQ(int(double(settings->Editions()->LastEditionsDate)), int(double(XMorel::Clock::BVClock()->LocalNow())));
  // Pack day 46000 has come: both landed as timed packs and became active packs.
  EXPECT_TRUE(QFile::exists(data + "Pictures/alps.zgp"));
  EXPECT_TRUE(QFile::exists(data + "Pictures/sea.zgp"));
  EXPECT_TRUE(QFile::exists(data + "Pictures/old.zgt"));
  EXPECT_EQ(Engine()->NewPacks()->CommaText(), "<data>Pictures/alps.zgp,<data>Pictures/sea.zgp");
  ASSERT_FALSE(windows.Calls.isEmpty());
  EXPECT_EQ(windows.Calls.filter(QRegularExpression("^popup ")).value(0),
            "popup <data>Pictures/alps.zgp!p,<data>Pictures/sea.zgp!p at 0,0 code 20 [" + Rtl::Application()->Title() +
                ": New photo packs]");
  EXPECT_EQ(windows.PopupTitles, (QStringList{"alps", "sea"})) << "the thumbnails' hints name their packs";
  // The ad float stands just above the popup, at its left edge.
  XForms::TXForm* adWindow = Engine()->UpdatedFloat()->Window();
  EXPECT_TRUE(adWindow->Visible());
  EXPECT_EQ(adWindow->BoundsRect(), Rtl::Rect(0, -8 - 40, 120, -8));
  const int checks = SiteChecks();
  TickTo(10, 10, 12);
  EXPECT_EQ(SiteChecks(), checks) << "checked today and nothing pending: no request";
  Engine()->CloseNewPacksPopup();
  EXPECT_FALSE(adWindow->Visible());
}

TEST_F(Online, AnUnreachableSiteWarnsOnlyWhenTheUserAsked) {
  server.Script({{"www.photo.invalid/", QJsonObject{{"status", 404}}}});
  Engine()->CheckUpdates(true);
  Engine()->CheckEditions(true);
  EXPECT_TRUE(TMessages::Shown.isEmpty());
  Engine()->CheckUpdates(false);
  Engine()->CheckEditions(false);
  EXPECT_EQ(TMessages::Shown.size(), 2);
  EXPECT_EQ(TMessages::Icons.value(0), XForms::IconWarning);
}

// Writes the engine's posted commands into a log.
class TCommands : public Rtl::TObject {
  RTL_CLASS(TCommands, Rtl::TObject)
public:
  void Command(Rtl::TObject*, int32_t Monitor, XEngine::TXHitType, const QString& HitName, const QString& Command,
               const QString&) {
    *Log << QStringLiteral("%1 %2 %3").arg(Monitor).arg(HitName, Command);
  }
  QStringList* Log = nullptr;
};
RTL_CLASS_IMPL(TCommands)

TEST_F(Online, ATableOfContentsRunsTheUpdatesDialogAndPostsToc) {
  const QString toc = "<toc>\r\n<toc_item name=\"news\">\r\n</toc_item>\r\n<toc_item name=\"pack\">\r\n</toc_item>\r\n</toc>";
  Answer({{"www.one.invalid" + XFoto::Pack::NetFiler::TocCgiPath, QJsonObject{{"body", Reply(toc)}}},
          {"www.one.invalid" + XFoto::Pack::NetFiler::EditionsCgiPath, QJsonObject{{"body", Reply("")}}}});
  // The primary monitor is the second one.
  Rtl::SetDesktopMonitors(QList<Rtl::TMonitor>{Screen(-1280, 1280, false), Screen(0, 1280, true)});
  NewEngine();
  QStringList commands;
  Rtl::TOwned<TCommands> receiver(Rtl::New<TCommands>());
  receiver->Log = &commands;
  Engine()->OnCommand = XEngine::TXCommandEvent(receiver.get(), &TCommands::Command);
  Engine()->CheckUpdates(true);
  ASSERT_TRUE(NetTest::RunUntil([&] { return !commands.isEmpty() && engine->WrapperCount() == 0; }));
  EXPECT_EQ(commands, QStringList{"1 toc toc"}) << "for the primary monitor";
  EXPECT_EQ(windows.Calls.value(0), "updates news,pack note:Checked automatically");
  EXPECT_GE(settings->Editions()->HiddenToc()->IndexOf("hidden-by-user"), 0);
  EXPECT_EQ(server.RequestsTo("www.one.invalid" + XFoto::Pack::NetFiler::EditionsCgiPath).size(), 1)
      << "then the editions test";
}

}  // namespace
