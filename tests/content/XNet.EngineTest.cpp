#include "XNet.Engine.h"

#include "NetTestSupport.h"
#include "Rtl.StringList.h"

#include <QDir>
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
};

TEST_F(NetEngine, DownloadsThroughATemporaryFileIntoTheTarget) {
  const QString body(5000, 'p');
  server.Script({{"www.files.invalid/pack.bin", QJsonObject{{"body", body}}}});
  DownloadToTarget("http://www.files.invalid/pack.bin");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(recorder->Completions.value(0).Result, nrSuccess);
  EXPECT_EQ(ReadAll(Target()), body.toLatin1());
  EXPECT_FALSE(QFile::exists(Target() + ".~tmp"));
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
    EXPECT_FALSE(QFile::exists(Target() + ".~tmp"));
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
  ASSERT_TRUE(RunUntil([&] { return QFile(Target() + ".~tmp").size() > 0; }));
  engine->Wrapper(0)->IntCommand(nullptr, 0, XEngine::xhtNone, QString(), 102, QString());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(recorder->Completions.value(0).Result, nrCancelled);
  EXPECT_FALSE(QFile::exists(Target() + ".~tmp"));
  EXPECT_EQ(ReadAll(Target()), "old target");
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

TEST_F(NetEngine, FreeingTheEngineEndsAWaitingRequest) {
  server.Script({{"www.files.invalid/stalled", QJsonObject{{"delay", 60}}}});
  DownloadToTarget("http://www.files.invalid/stalled");
  ASSERT_TRUE(RunUntil([&] { return !server.Requests().isEmpty(); }));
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
