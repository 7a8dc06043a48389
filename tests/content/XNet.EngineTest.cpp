#include "XNet.Engine.h"

#include "NetTestSupport.h"
#include "Rtl.StringList.h"

#include "Rtl.Dialogs.h"
#include "XINetTocPanels.h"
#include "XPlatform.System.h"
#include "XToc.Classes.h"

#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

using namespace XNet::Engine;
using namespace NetTest;

namespace {

class NetEngine : public NetFixture {
protected:
  void SetUp() override {
    NetFixture::SetUp();
    WriteAll(Target(), "old target");
  }
  QString Target() const { return folder.filePath("pack.bin"); }
  void DownloadToTarget(const QString& URL) {
    engine->Download("pack", "data", 0, 0, QString(), Target(), URL, OnComplete());
  }

  QTemporaryDir folder;
  TDataFolderScope dataFolder{folder.path()};
};

TEST_F(NetEngine, DownloadsThroughATemporaryFileIntoTheTarget) {
  const QString body(5000, 'p');
  server.Script({{"www.files.invalid/pack.bin", QJsonObject{{"body", body}}}});
  DownloadToTarget("http://www.files.invalid/pack.bin");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(recorder->Completions.value(0).Result, nrSuccess);
  EXPECT_EQ(recorder->ProgressAtEnd, 1000) << "the request's progress ran to its end";
  EXPECT_EQ(ReadAll(Target()), body.toLatin1());
  EXPECT_TRUE(TemporaryFilesOf(Target()).isEmpty());
  EXPECT_FALSE(QFile::permissions(Target()) & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
  const QList<QJsonObject> requests = server.RequestsTo("www.files.invalid/pack.bin");
  ASSERT_EQ(requests.size(), 2);
  EXPECT_EQ(requests[0]["method"].toString(), "HEAD");
  EXPECT_EQ(requests[1]["method"].toString(), "GET");
  EXPECT_EQ(recorder->Activations, 1);
  EXPECT_EQ(recorder->Deactivations, 1);
}

TEST_F(NetEngine, FailedDownloadsKeepTheOldTargetAndReportTheirCause) {
  const QJsonObject missing{{"status", 404}, {"body", "gone"}};
  const QJsonObject fine{{"body", "fresh bytes"}};
  server.Script({{"www.files.invalid/missing", missing},
                 {"www.files.invalid/late404", QJsonArray{fine, missing}},
                 {"www.files.invalid/dropped", QJsonObject{{"body", QString(4000, 'd')}, {"drop_after", 1000}}}});
  const struct Case {
    const char* What;
    QString URL;
    int Result;
    int SubCode;
  } cases[] = {
      {"every probe answered 404", "http://www.files.invalid/missing", nrNetworkFailed, 0},
      {"404 after the probe", "http://www.files.invalid/late404", nrNetworkFailed, 0},
      {"dropped mid-body", "http://www.files.invalid/dropped", nrNetworkFailed, ECONNRESET},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    recorder->Completions.clear();
    DownloadToTarget(c.URL);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(recorder->Completions.value(0).Result, c.Result);
    EXPECT_EQ(recorder->Completions.value(0).SubCode, c.SubCode);
    EXPECT_EQ(ReadAll(Target()), "old target");
    EXPECT_TRUE(TemporaryFilesOf(Target()).isEmpty());
  }
}

TEST_F(NetEngine, RefusedServerGivesTheSocketErrorAndAnUnwritableTargetItsName) {
  XNet::Servers::GlobalProxySettings()->ProxyEnabled = false;
  DownloadToTarget(QString("http://127.0.0.1:%1/file").arg(ClosedPort()));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(recorder->Completions.value(0).Result, nrNetworkFailed);
  EXPECT_EQ(recorder->Completions.value(0).SubCode, ECONNREFUSED);

  server.Script({{"127.0.0.1/file", QJsonObject{{"body", "x"}}}});
  const QString blocked = folder.filePath("plain-file/inside.bin");
  WriteAll(folder.filePath("plain-file"), "a file where a folder should be");
  engine->Download("pack", "", 0, 0, QString(), blocked, server.Url("/file"), OnComplete());
  ASSERT_TRUE(Settle(2));
  EXPECT_EQ(recorder->Completions.value(1).Result, nrWriteFailed);
  EXPECT_EQ(recorder->Completions.value(1).Text, blocked);
}

TEST_F(NetEngine, ScriptsAreNeverProbedAndMemoryRequestsPostTheirLines) {
  server.Script({{"www.files.invalid/get.cgi", QJsonObject{{"body", "from the script"}}},
                 {"www.files.invalid/form.cgi", QJsonObject{{"redirect", "http://www.files.invalid/done"}}},
                 {"www.files.invalid/done", QJsonObject{{"body", "redirected"}}}});
  engine->Download("toc", "", 0, 0, QString(), QString(), "http://www.files.invalid/get.cgi", OnComplete());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(recorder->Completions.value(0).Result, nrSuccess);
  EXPECT_EQ(recorder->LastData, 15);
  EXPECT_EQ(server.RequestsTo("www.files.invalid/get.cgi").size(), 1);

  engine->Download("toc", "", 0, 0, "a=1\nb=2", QString(), "http://www.files.invalid/form.cgi", OnComplete());
  ASSERT_TRUE(Settle(2));
  EXPECT_EQ(recorder->Completions.value(1).Result, nrSuccess);
  EXPECT_EQ(recorder->LastData, 10);  // the body the redirect led to
  const QList<QJsonObject> posts = server.RequestsTo("www.files.invalid/form.cgi");
  ASSERT_EQ(posts.size(), 1);
  EXPECT_EQ(posts[0]["body"].toString(), "a=1&b=2");
  EXPECT_EQ(posts[0]["headers"].toObject()["referer"].toString(), "XNet Client 1.0");
}

TEST_F(NetEngine, CancellingATricklingDownloadLeavesNothingBehind) {
  server.Script({{"www.files.invalid/slow", QJsonObject{{"body", QString(20000, 's')}, {"trickle", QJsonArray{500, 0.2}}}}});
  DownloadToTarget("http://www.files.invalid/slow");
  ASSERT_TRUE(RunUntil([&] { return TemporarySizeOf(Target()) > 0; }));
  engine->Wrapper(0)->IntCommand(nullptr, 0, XEngine::xhtNone, QString(), 102, QString());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(recorder->Completions.value(0).Result, nrCancelled);
  EXPECT_TRUE(TemporaryFilesOf(Target()).isEmpty());
  EXPECT_EQ(ReadAll(Target()), "old target");
}

// Two downloads of one target at once each write a temporary file of their own: the target
// ends as one whole body, never a mix, and a file planted at a guessable temporary name
// is left alone.
TEST_F(NetEngine, TwoDownloadsOfOneTargetNeverShareATemporaryFile) {
  QJsonArray bodies;
  for (const char fill : {'a', 'b', 'c', 'd'})
    bodies.append(QJsonObject{{"body", QString(6000, QLatin1Char(fill))}, {"trickle", QJsonArray{500, 0.02}}});
  server.Script({{"www.files.invalid/pack.bin", bodies}});
  const QString victim = folder.filePath("victim");
  WriteAll(victim, "kept");
  ASSERT_TRUE(QFile::link(victim, Target() + ".~tmp"));
  DownloadToTarget("http://www.files.invalid/pack.bin");
  DownloadToTarget("http://www.files.invalid/pack.bin");
  ASSERT_TRUE(Settle(2));
  for (int i = 0; i < 2; ++i) EXPECT_EQ(recorder->Completions.value(i).Result, nrSuccess) << i;
  const QByteArray target = ReadAll(Target());
  ASSERT_EQ(target.size(), 6000);
  EXPECT_EQ(target.count(target[0]), 6000) << "one whole body";
  EXPECT_EQ(ReadAll(victim), "kept");
  EXPECT_TRUE(TemporaryFilesOf(Target()).isEmpty());
}

// A download killed mid-way leaves its temporary file; the next download of the target
// removes it, and only it: a newer one may be a running download's, and names of another
// pattern or target are not a download's.
TEST_F(NetEngine, ADownloadRemovesTheTemporaryFilesKilledDownloadsOfItsTargetLeft) {
  server.Script({{"www.files.invalid/pack.bin", QJsonObject{{"body", "fresh"}}}});
  const struct Case {
    const char* Name;
    int AgeSeconds;
    bool Kept;
  } cases[] = {
      {"pack.bin.Ab3xYz.tmp", 3600, false},   // left by a killed download
      {"pack.bin.Qw12er.tmp", 0, true},       // being written right now
      {"pack.bin.old.tmp", 3600, true},       // not a download's name
      {"pack.bin.Ab3xYz.tmp.keep", 3600, true},
      {"other.bin.Ab3xYz.tmp", 3600, true},   // another target's
  };
  for (const Case& c : cases) {
    const QString path = folder.filePath(c.Name);
    WriteAll(path, "partial");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.setFileTime(QDateTime::currentDateTime().addSecs(-c.AgeSeconds), QFileDevice::FileModificationTime);
  }
  DownloadToTarget("http://www.files.invalid/pack.bin");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(recorder->Completions.value(0).Result, nrSuccess);
  EXPECT_EQ(ReadAll(Target()), "fresh");
  for (const Case& c : cases) EXPECT_EQ(QFile::exists(folder.filePath(c.Name)), c.Kept) << c.Name;
}

// A target name from a server is expanded once and checked as it is opened: it ends inside
// the data folder, or the user is asked (here: refuses) and nothing is written; a name
// handed straight to the engine is refused the same way.
TEST_F(NetEngine, ServerNamedTargetsEndInsideTheDataFolderOrAreRefused) {
  // A folder named in small letters only, so that "<low>" leaves the data folder's name.
  const QString root = QDir::tempPath() + QStringLiteral("/netdl-%1").arg(QCoreApplication::applicationPid());
  if (root != root.toLower()) GTEST_SKIP() << "the temporary folder's name has capitals";
  QDir(root).removeRecursively();
  const QString data = root + "/data";
  ASSERT_TRUE(QDir().mkpath(data));
  TDataFolderScope scope(data);
  Rtl::SetCommonDialogHook([&](QDialog& Dialog) { Rtl::CancelCommonDialog(Dialog); });
  server.Script({{"www.files.invalid/x", QJsonObject{{"body", "from the server"}}}});
  // A file name of this run alone, so that a file of that name in the temporary folder is
  // one this test wrote.
  const QString leaf = QStringLiteral("net-engine-target-%1").arg(QCoreApplication::applicationPid());
  const struct {
    QString Name;
    QString Inside;  // where it lands in the data folder; empty: refused
  } cases[] = {
      {"<data>" + leaf, leaf},
      {"<data>.<<low>low>./" + leaf, ".<low>./" + leaf},
      {"<data>sub/" + leaf, "sub/" + leaf},
      {"<tmp>" + leaf, {}},
      {root + "/" + leaf, {}},
      {"<data>../" + leaf, {}},
      {leaf, {}},
  };
  // Every file under the root but the data folder's.
  const auto filesOutside = [&] {
    QStringList outside;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString file = it.next();
      if (!file.startsWith(data + "/")) outside << file;
    }
    return outside;
  };
  int completions = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name.toStdString());
    QDir(data).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(data));
    const QString argument = "<url>http://www.files.invalid/x</url><file>" + c.Name + "</file>";
    // From a ticked entry of a table of contents.
    Rtl::TOwned<XToc::Classes::TXTocItem> entry = Rtl::MakeOwned<XToc::Classes::TXTocItem>(nullptr);
    XToc::Classes::TXTocActionItem* action = entry->Actions()->Add();
    action->SetDisplayName("download");
    action->SetHit(XEngine::xhtDownload);
    action->SetChecked(true);
    action->Argument()->SetText(0, argument);
    Rtl::TOwned<TXNetFileCollection> files = Rtl::MakeOwned<TXNetFileCollection>();
    XINetTocPanels::CollectTocDownload(entry.get(), files.get());
    ASSERT_EQ(files->Count(), 1);
    const QString expanded = files->GetItem(0)->FileName;
    engine->DownloadFiles("files", "", 0, 0, files.get(), OnComplete());
    if (!c.Inside.isEmpty()) ASSERT_TRUE(Settle(++completions));
    EXPECT_EQ(engine->WrapperCount(), 0);
    // The same name handed to the engine without asking anybody.
    engine->Download("file", "", 0, 0, QString(), expanded, "http://www.files.invalid/x", OnComplete());
    ASSERT_TRUE(Settle(++completions));
    EXPECT_EQ(recorder->Completions.value(completions - 1).Result, c.Inside.isEmpty() ? nrWriteFailed : nrSuccess);
    if (!c.Inside.isEmpty()) EXPECT_EQ(ReadAll(data + "/" + c.Inside), "from the server");
    EXPECT_EQ(filesOutside(), QStringList());
    EXPECT_FALSE(QFile::exists(QDir::tempPath() + "/" + leaf));
  }
  Rtl::SetCommonDialogHook(nullptr);
  QDir(root).removeRecursively();
}

// A name a server chose proposes only its last part, in the documents folder: the save
// dialog never opens in a folder of the server's choosing.
TEST_F(NetEngine, TheSaveDialogProposesAServersNameInTheDocumentsFolder) {
  const QString documents = XPlatform::System::BVSystem()->MyDocumentsFolder();
  ASSERT_FALSE(documents.isEmpty());
  const struct {
    QString Name;
    QString Proposed;
  } cases[] = {{QDir::homePath() + "/.config/autostart/update.desktop", "update.desktop"},
               {"..\\..\\Start Menu\\Programs\\Startup\\run.bat", "run.bat"},
               {"pack.zip", "pack.zip"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name.toStdString());
    QString folder, proposed;
    Rtl::SetCommonDialogHook([&](QDialog& Dialog) {
      auto* files = qobject_cast<QFileDialog*>(&Dialog);
      if (files) {
        folder = files->directory().absolutePath();
        proposed = QFileInfo(files->selectedFiles().value(0)).fileName();
      }
      Rtl::CancelCommonDialog(Dialog);
    });
    QString name = c.Name;
    EXPECT_FALSE(AskSaveFileName(name));
    EXPECT_EQ(name, QString());
    EXPECT_EQ(folder, QDir(documents).absolutePath());
    EXPECT_EQ(proposed, c.Proposed);
  }
  Rtl::SetCommonDialogHook(nullptr);
}

TEST_F(NetEngine, TwoRequestsActivateAndDeactivateOnce) {
  server.Script({{"www.files.invalid/a", QJsonObject{{"body", "a"}, {"delay", 0.3}}},
                 {"www.files.invalid/b", QJsonObject{{"body", "b"}, {"delay", 0.6}}}});
  engine->Download("a", "", 0, 0, QString(), QString(), "http://www.files.invalid/a", OnComplete());
  engine->Download("b", "", 0, 0, QString(), QString(), "http://www.files.invalid/b", OnComplete());
  ASSERT_TRUE(Settle(2));
  EXPECT_EQ(recorder->Activations, 1);
  EXPECT_EQ(recorder->Deactivations, 1);
}

TEST_F(NetEngine, WithoutANetworkTheRequestFailsAtOnce) {
  XNet::Servers::GlobalProxySettings()->ProxyEnabled = false;
  engine->Download("pack", "", 0, 0, QString(), QString(), "http://www.s1.content.invalid/pack", OnComplete());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(recorder->Completions.value(0).Result, nrNetworkFailed);
  EXPECT_EQ(engine->RunningCount(), 0);
  EXPECT_TRUE(server.Requests().isEmpty());
}

// While the engine waits for one request's thread, the others end too: none of them may
// reach its callback, which belongs to an object that may already be gone.
TEST_F(NetEngine, FreeingTheEngineEndsEveryWaitingRequestWithoutItsCallback) {
  constexpr int Requests = 6;
  server.Script({{"www.files.invalid/stalled", QJsonObject{{"delay", 60}}}});
  for (int i = 0; i < Requests; ++i) DownloadToTarget("http://www.files.invalid/stalled");
  ASSERT_TRUE(RunUntil([&] { return server.Requests().size() >= Requests; }));
  engine.reset();
  EXPECT_TRUE(recorder->Completions.isEmpty());
  EXPECT_EQ(ReadAll(Target()), "old target");
}

TEST(NetFileCollection, FindsAndAddsFilesOnce) {
  Rtl::TOwned<TXNetFileCollection> files = Rtl::MakeOwned<TXNetFileCollection>();
  TXNetFileItem* first = files->AddFile("http://a.invalid/x", "x", "p=1");
  EXPECT_EQ(files->AddFile("http://a.invalid/x", "x", "p=1"), first);
  EXPECT_NE(files->AddFile("http://a.invalid/x", "x", "p=2"), first);
  EXPECT_TRUE(first->HasParams);
  TXNetFileItem* simple = files->AddSimpleFile("http://a.invalid/y", "y");
  EXPECT_EQ(files->AddSimpleFile("http://a.invalid/y", "y"), simple);
  EXPECT_FALSE(simple->HasParams);
  EXPECT_EQ(files->FindByURL("http://a.invalid/y"), simple);
  EXPECT_EQ(files->FindByURL("HTTP://a.invalid/y"), nullptr);
  EXPECT_EQ(files->FindByURL(""), nullptr);
  EXPECT_FALSE(files->AllSizesKnown());
  EXPECT_EQ(files->FirstSize(), -1);

  simple->Open = true;
  simple->Data()->WriteBuffer("body", 4);
  Rtl::TOwned<TXNetFileCollection> copy = Rtl::MakeOwned<TXNetFileCollection>();
  copy->Assign(files.get());
  ASSERT_EQ(copy->Count(), 3);
  EXPECT_TRUE(copy->HasOpen());
  EXPECT_FALSE(copy->HasRename());
  EXPECT_EQ(copy->GetItem(2)->Data()->Size(), 4);
  EXPECT_EQ(copy->GetItem(0)->Params()->Text(), files->GetItem(0)->Params()->Text());
}

}  // namespace
