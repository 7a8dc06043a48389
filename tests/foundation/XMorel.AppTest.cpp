// The application object and the command line: macros, the single-instance mark between
// processes, the task-bar component list, arguments by name.
#include "XMorel.App.h"

#include "../platform/UserEnvironment.h"

#include <QProcess>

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

TEST_F(Application, MacrosUseTheCurrentDataFolder) {
  Rtl::TOwned app(Rtl::New<TXBVApp>());
  EXPECT_TRUE(app->ExeFolder().endsWith(u'/'));
  EXPECT_TRUE(app->ExeName().startsWith(app->ExeFolder()));
  EXPECT_EQ(app->ExpandAppMacros(QStringLiteral("<data>x")), QStringLiteral("x"));
  app->SetDataFolder(QStringLiteral("/d/"));
  EXPECT_EQ(app->ExpandAppMacros(QStringLiteral("<exen>|<exe>|<data>y|<DATA>")),
            app->ExeName() + u'|' + app->ExeFolder() + QStringLiteral("|/d/y|<DATA>"));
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
