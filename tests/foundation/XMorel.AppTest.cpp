// The application object and the command line: macros, the single-instance mark between
// processes, the task-bar component list, arguments by name.
#include "XMorel.App.h"

#include "XCore.App.h"
#include "XCore.Engine.Aspects.h"
#include "XCore.Engine.Notifications.h"
#include "XCore.Version.h"
#include "XPlatform.System.h"

#include "../platform/UserEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QWidget>
#include <unistd.h>

using namespace XMorel::App;

namespace {

class Application : public UserEnvironment {};

class CountingApp : public TXBVApp {
  RTL_CLASS(CountingApp, TXBVApp)
public:
  void Changed() override { ++Changes; }
  int Changes = 0;
};

RTL_CLASS_IMPL(CountingApp)

}  // namespace

TEST_F(Application, SecondInstanceIsRefusedWhileAnotherProcessRunsTheProgram) {
  QProcess other;
  other.start(QStringLiteral(IPC_PEER), {QStringLiteral("mutex"), QStringLiteral("Local\\vorn")});
  ASSERT_TRUE(other.waitForReadyRead(10000));
  ASSERT_EQ(other.readLine().trimmed(), QByteArray("held"));

  Rtl::TOwned app(Rtl::New<TXBVApp>());
  EXPECT_FALSE(app->CreateInstanceMutex(QStringLiteral("vorn")));
  EXPECT_TRUE(app->CreateInstanceMutex(QStringLiteral("myvorn")));
  other.closeWriteChannel();
  ASSERT_TRUE(other.waitForFinished(10000));
  EXPECT_TRUE(app->CreateInstanceMutex(QStringLiteral("vorn")));

  // Both marks last until the application object goes.
  Rtl::TOwned second(Rtl::New<TXBVApp>());
  EXPECT_FALSE(second->CreateInstanceMutex(QStringLiteral("vorn")));
  EXPECT_FALSE(second->CreateInstanceMutex(QStringLiteral("myvorn")));
  app.reset();
  EXPECT_TRUE(second->CreateInstanceMutex(QStringLiteral("myvorn")));
}

// Both programs that run once per user tell a mark held by a running instance from a mark
// that cannot be made; a folder planted in the shared temporary folder stops neither.
TEST_F(Application, AMarkHeldElsewhereIsToldFromOneThatCannotBeMade) {
  const QString planted = HomePath(QStringLiteral("tmp/brevane-%1").arg(geteuid()));
  ASSERT_TRUE(QDir().mkpath(HomePath("tmp")));
  const struct {
    const char* What;
    bool WithRuntime;  // XDG_RUNTIME_DIR set
    bool Blocked;      // its "brevane" is a link, which is refused
    bool Held, HeldElsewhere;
  } cases[] = {
      {"the session's folder is a link", true, true, false, false},
      {"the session's folder", true, false, true, false},
      {"no session folder, one planted in the temporary folder", false, false, true, false},
  };
  Set("TMPDIR", HomePath("tmp"));
  ASSERT_TRUE(QFile::link(HomePath(), planted)) << "another's folder, as far as this user can make one";
  const QString blocker = HomePath("run/brevane");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    c.WithRuntime ? Set("XDG_RUNTIME_DIR", HomePath("run")) : Unset("XDG_RUNTIME_DIR");
    Unset("XDG_CACHE_HOME");
    QFile::remove(blocker);
    if (c.Blocked) ASSERT_TRUE(QFile::link(HomePath(), blocker));
    const QString name = QStringLiteral("vorn-%1").arg(c.What);
    for (const bool core : {false, true}) {
      Rtl::TOwned app(Rtl::New<TXBVApp>());
      Rtl::TOwned coreApp(Rtl::New<XCore::App::TXBVCoreApp>());
      bool heldElsewhere = true;
      const bool held = core ? coreApp->CheckSingleInstance(name, heldElsewhere) : app->CreateInstanceMutex(name, heldElsewhere);
      EXPECT_EQ(held, c.Held) << core;
      EXPECT_EQ(heldElsewhere, c.HeldElsewhere) << core;
      if (!held) continue;
      // A second start while the first runs.
      Rtl::TOwned second(Rtl::New<TXBVApp>());
      EXPECT_FALSE(second->CreateInstanceMutex(name, heldElsewhere));
      EXPECT_TRUE(heldElsewhere);
      Rtl::TOwned secondCore(Rtl::New<XCore::App::TXBVCoreApp>());
      EXPECT_FALSE(secondCore->CheckSingleInstance(name, heldElsewhere));
      EXPECT_TRUE(heldElsewhere);
    }
  }
}

TEST_F(Application, MacrosUseTheCurrentDataFolder) {
  Rtl::TOwned app(Rtl::New<TXBVApp>());
  EXPECT_TRUE(app->ExeFolder().endsWith(u'/'));
  EXPECT_TRUE(app->ExeName().startsWith(app->ExeFolder()));
  EXPECT_EQ(app->ExpandAppMacros(QStringLiteral("<data>x")), QStringLiteral("x"));
  app->SetDataFolder(QStringLiteral("/d/"));
  EXPECT_EQ(app->ExpandAppMacros(QStringLiteral("<exen>|<exe>|<data>y|<DATA>")),
            app->ExeName() + u'|' + app->ExeFolder() + QStringLiteral("|/d/y|<DATA>"));
}

TEST(ApplicationWindows, BringToFrontRestoresTheMinimisedProgramElseActivatesAShownWindow) {
  EXPECT_FALSE(AppBringToFront()) << "no window to bring";
  QWidget form;
  form.showMinimized();
  EXPECT_TRUE(AppBringToFront());
  EXPECT_FALSE(form.isMinimized());
  EXPECT_TRUE(AppBringToFront());
  form.setEnabled(false);
  EXPECT_FALSE(AppBringToFront()) << "a disabled window is left alone";
  form.setEnabled(true);
  form.hide();
  EXPECT_FALSE(AppBringToFront());
}

TEST(ApplicationShortcuts, VersionTextAndTheCoreApplicationsClock) {
  const QString version = BVApp()->VersionText();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(version).hasMatch()) << version.toStdString();
  EXPECT_EQ(version, XCore::Version::BVVersion()->GetFileVersionText(BVApp()->ExeName()));
  EXPECT_NE(version, QStringLiteral("0.0.0.0"));
  const Rtl::TDateTime before = AppNow();
  const Rtl::TDateTime date = AppDate();
  EXPECT_LE(date, before);
  EXPECT_GT(date + 1, before);
  EXPECT_EQ(AppEngine(), XCore::App::BVCoreApp()->Engine());
}

TEST(ApplicationComponents, EachComponentIsListedOnceAndEveryChangeIsAnnounced) {
  Rtl::TOwned app(Rtl::New<CountingApp>());
  Rtl::TOwned first(Rtl::New<Rtl::TComponent>(nullptr));
  Rtl::TOwned second(Rtl::New<Rtl::TComponent>(nullptr));
  app->AddComponent(first.get());
  app->AddComponent(second.get());
  app->AddComponent(first.get());
  EXPECT_EQ(app->Components(), (QList<Rtl::TComponent*>{first.get(), second.get()}));
  app->RemoveComponent(first.get());
  EXPECT_EQ(app->Components(), QList<Rtl::TComponent*>{second.get()});
  EXPECT_EQ(app->Changes, 4);
}

TEST(CommandLine, ArgumentsAreFoundByNameOrPrefix) {
  Rtl::TOwned params(Rtl::New<TXBVParams>());
  EXPECT_FALSE(params->Arguments().isEmpty());
  params->SetArguments({QStringLiteral("/usr/bin/vorn"), QStringLiteral("/DEMO"), QStringLiteral("/demo2"),
                        QStringLiteral("/Lang:de"), QStringLiteral("/a")});
  const struct {
    const char* Name;
    int Index;
  } cases[] = {{"/demo", 1}, {"/demo2", 2}, {"/dem", -1}, {"/lang:", 3}, {"/LANG:DE", 3},
               {"/lang", -1}, {"/A", 4}, {"/usr/bin/VORN", 0}, {"/x:", -1}};
  for (const auto& c : cases) EXPECT_EQ(params->IndexOf(QString::fromLatin1(c.Name)), c.Index) << c.Name;
  EXPECT_TRUE(params->Exists(QStringLiteral("/lang:")));
  EXPECT_FALSE(params->Exists(QStringLiteral("/b")));
}

namespace {

// Keeps the aspects the application engine announces, with their data.
class AspectRecorder : public XCore::Classes::TXManagedObject {
public:
  void Handle(XCore::Engine::IXNotification<>* Notification) {
    Rtl::TObject* aspect = Notification->GetAspect();
    int32_t data = -1;
    if (auto* activate = dynamic_cast<XCore::Engine::Aspects::TXAppCustomActivateAspect*>(aspect)) data = activate->Data;
    if (auto* open = dynamic_cast<XCore::Engine::Aspects::TXAppOpenAspect*>(aspect)) data = open->Data;
    Seen.push_back({aspect->ClassName(), data});
  }
  void Message(Rtl::TMessage& Message, bool& Handled) { Others.push_back(Message.Msg); }
  void Handle2(Rtl::TMessage& Message) { OtherWindow.push_back(Message.LParam); }
  std::vector<std::pair<QString, int32_t>> Seen;
  std::vector<Rtl::UINT> Others;
  std::vector<Rtl::LPARAM> OtherWindow;
};

}  // namespace

TEST(ApplicationMessage, ActivateOpenAndTerminateReachTheEnginesSubscribers) {
  using XPlatform::System::ActivateAppMessage;
  Rtl::TOwned recorder(Rtl::New<AspectRecorder>());
  XCore::App::TXAppEngine* engine = XCore::App::BVCoreApp()->Engine();
  engine->SubscribeAll(XCore::Engine::TXNotificationMethod::Create<&AspectRecorder::Handle>(recorder.get()));
  BVApp()->OnMessage = Rtl::TEvent<void(Rtl::TMessage&, bool&)>(recorder.get(), &AspectRecorder::Message);

  for (Rtl::WPARAM wParam : {0u, 1u, 2u, 3u}) Rtl::SendMessage(engine->GetHandle(), ActivateAppMessage, wParam, 7);
  Rtl::SendMessage(engine->GetHandle(), Rtl::WM_USER + 1, 0, 0);
  // Addressed to another window, the message stays that window's.
  const Rtl::HWND other = Rtl::AllocateHWnd(Rtl::TWndMethod::Create<&AspectRecorder::Handle2>(recorder.get()));
  Rtl::SendMessage(other, ActivateAppMessage, 0, 8);
  Rtl::DeallocateHWnd(other);

  BVApp()->OnMessage.Clear();
  engine->UnsubscribeMethod(XCore::Engine::TXNotificationMethod::Create<&AspectRecorder::Handle>(recorder.get()));
  EXPECT_EQ(recorder->Seen, (std::vector<std::pair<QString, int32_t>>{{QStringLiteral("TXAppCustomActivateAspect"), 7},
                                                                     {QStringLiteral("TXAppOpenAspect"), 7},
                                                                     {QStringLiteral("TXAppTerminateAspect"), -1}}));
  EXPECT_EQ(recorder->Others, std::vector<Rtl::UINT>{Rtl::WM_USER + 1});
  EXPECT_EQ(recorder->OtherWindow, std::vector<Rtl::LPARAM>{8});
  EXPECT_EQ(ActivateAppMessage, Rtl::RegisterWindowMessage(QStringLiteral("BVMActivateApplication")));
}
