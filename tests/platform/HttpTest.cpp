#include "Rtl.Http.h"

#include "../support/HttpTestServer.h"
#include "Rtl.StringList.h"
#include "Rtl.Streams.h"
#include "Rtl.Timers.h"

#include <QTcpServer>
#include <QThread>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace Rtl;

namespace {

const QString Fixtures = BREVANE_FIXTURES "/http";

// Records the client's events; the redirect answer is set by the test.
class THttpProbe : public TObject {
  RTL_CLASS(THttpProbe, TObject)
public:
  void WorkBegin(TObject*, TWorkMode Mode, int64_t Max) { Begins << Max; }
  void Work(TObject*, TWorkMode Mode, int64_t Count) { Counts << Count; }
  void WorkEnd(TObject*, TWorkMode Mode) { ++Ends; }
  void Redirect(TObject*, QString& Dest, int32_t& Num, bool& Handled) {
    Redirects << Dest;
    Handled = AcceptRedirect;
  }
  void DisconnectAfterFirst(TObject* Sender, TWorkMode, int64_t) { static_cast<TIdHTTP*>(Sender)->Disconnect(); }
  void Tick(TObject*) { ++Ticks; }

  QList<int64_t> Begins, Counts;
  int Ends = 0;
  QStringList Redirects;
  bool AcceptRedirect = true;
  int Ticks = 0;
};

RTL_CLASS_IMPL(THttpProbe)

class HttpClient : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_NE(server.Port(), 0);
    client->OnWorkBegin = TWorkBeginEvent(probe.get(), &THttpProbe::WorkBegin);
    client->OnWork = TWorkEvent(probe.get(), &THttpProbe::Work);
    client->OnWorkEnd = TWorkEndEvent(probe.get(), &THttpProbe::WorkEnd);
    client->OnRedirect = TIdRedirectEvent(probe.get(), &THttpProbe::Redirect);
  }
  void TearDown() override { TIdHTTP::SetTrustedAuthorities(QString()); }

  QByteArray Get(const QString& URL) {
    TOwned<TBytesStream> body = MakeOwned<TBytesStream>();
    client->Get(URL, body.get());
    return body->Bytes();
  }
  template <class E>
  E Raised(const std::function<void()>& Call) {
    try {
      Call();
    } catch (const E& error) {
      return error;
    }
    ADD_FAILURE() << "nothing raised";
    return E(0, QString());
  }

  HttpTestServer server{HTTP_SERVER_SCRIPT, Fixtures};
  TOwned<TIdHTTP> client = MakeOwned<TIdHTTP>(nullptr);
  TOwned<THttpProbe> probe = MakeOwned<THttpProbe>();
};

TEST_F(HttpClient, GetsPostsAndProbesSizes) {
  server.Script({{"127.0.0.1/a", QJsonObject{{"body", "alpha"}}},
                 {"127.0.0.1/open", QJsonObject{{"body", "some bytes"}, {"no_length", true}}},
                 {"127.0.0.1/form", QJsonObject{{"body", "ok"}}}});
  EXPECT_EQ(Get(server.Url("/a")), "alpha");
  EXPECT_EQ(client->Response.ResponseCode, 200);

  client->Head(server.Url("/a"));
  EXPECT_EQ(client->Response.ContentLength, 5);
  client->Head(server.Url("/open"));
  EXPECT_EQ(client->Response.ContentLength, -1);
  EXPECT_EQ(Get(server.Url("/open")), "some bytes");

  TOwned<TStringList> fields = MakeOwned<TStringList>();
  fields->SetText(QString::fromUtf8("b=1&2\nname=x=y\nword=gr\u00fc\u00df \u20ac\na="));
  client->Request.Referer = "XNet Client 1.0";
  client->Request.UserAgent = "Agent/1";
  TOwned<TBytesStream> reply = MakeOwned<TBytesStream>();
  client->Post(server.Url("/form"), fields.get(), reply.get());
  EXPECT_EQ(reply->Bytes(), "ok");

  const QJsonObject post = server.RequestsTo("127.0.0.1/form").value(0);
  EXPECT_EQ(post["method"].toString(), "POST");
  EXPECT_EQ(post["headers"].toObject()["referer"].toString(), "XNet Client 1.0");
  EXPECT_EQ(post["headers"].toObject()["user-agent"].toString(), "Agent/1");
  const QList<QPair<QString, QString>> decoded =
      QUrlQuery(QString(post["body"].toString()).replace('+', ' ')).queryItems(QUrl::FullyDecoded);
  const QList<QPair<QString, QString>> expected{
      {"b", "1&2"}, {"name", "x=y"}, {"word", QString::fromUtf8("gr\u00fc\u00df \u20ac")}, {"a", ""}};
  EXPECT_EQ(decoded, expected);
}

TEST_F(HttpClient, FailuresRaiseTheirKind) {
  server.Script({{"127.0.0.1/missing", QJsonObject{{"status", 404}, {"body", "no"}}},
                 {"127.0.0.1/slow", QJsonObject{{"delay", 3}, {"body", "late"}}}});
  EXPECT_EQ(Raised<EIdHTTPProtocolException>([&] { Get(server.Url("/missing")); }).ErrorCode(), 404);

  client->ReadTimeout = 300;
  EXPECT_EQ(Raised<EIdSocketError>([&] { Get(server.Url("/slow")); }).LastError(), ETIMEDOUT);

  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const quint16 port = closed.serverPort();
  closed.close();
  EXPECT_EQ(Raised<EIdSocketError>([&] { Get(QString("http://127.0.0.1:%1/").arg(port)); }).LastError(), ECONNREFUSED);
  EXPECT_THROW(Get("file:///etc/hostname"), EIdException);
}

TEST_F(HttpClient, RedirectsFollowOnlyWhenSwitchedOnAndAccepted) {
  server.Script({{"127.0.0.1/from", QJsonObject{{"redirect", server.Url("/to")}}},
                 {"127.0.0.1/to", QJsonObject{{"body", "arrived"}}},
                 {"127.0.0.1/local", QJsonObject{{"redirect", "file:///etc/passwd"}}},
                 {"127.0.0.1/loop", QJsonObject{{"redirect", server.Url("/loop")}}}});
  struct Case {
    const char* What;
    const char* Path;
    bool Switch;
    bool Accept;
    int Status;  // 0: followed
  } cases[] = {
      {"switch off", "/from", false, true, 302},
      {"refused by the event", "/from", true, false, 302},
      {"followed", "/from", true, true, 0},
      {"a file address", "/local", true, true, -1},
      {"a loop", "/loop", true, true, 302},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    client->HandleRedirects = c.Switch;
    client->RedirectMaximum = 3;
    probe->AcceptRedirect = c.Accept;
    probe->Redirects.clear();
    if (c.Status == 0) {
      EXPECT_EQ(Get(server.Url(c.Path)), "arrived");
    } else if (c.Status < 0) {
      EXPECT_THROW(Get(server.Url(c.Path)), EIdException);
    } else {
      EXPECT_EQ(Raised<EIdHTTPProtocolException>([&] { Get(server.Url(c.Path)); }).ErrorCode(), c.Status);
    }
    if (c.Switch) {
      EXPECT_FALSE(probe->Redirects.isEmpty());
    }
  }
  EXPECT_TRUE(server.RequestsTo("127.0.0.1/to").size() == 1);
}

// An error or redirect reply whose body never ends: only a bounded part of the body is
// read, then the call ends with the protocol exception of the reply's status.
TEST_F(HttpClient, AnEndlessDiscardedBodyIsReadOnlyInPart) {
  server.Script({{"127.0.0.1/missing", QJsonObject{{"status", 404}, {"endless", true}}},
                 {"127.0.0.1/moved", QJsonObject{{"redirect", server.Url("/missing")}, {"endless", true}}}});
  // The bytes the server wrote for each request of Key, once it saw the connection close.
  const auto sentTo = [&](const QString& Key, int Requests) {
    QList<qint64> sent;
    for (int wait = 0; wait < 600; ++wait) {
      sent.clear();
      for (const QJsonObject& request : server.RequestsTo(Key))
        if (request["method"].toString() == u"SENT") sent << qint64(request["sent"].toDouble());
      if (sent.size() >= Requests) break;
      QThread::msleep(50);
    }
    return sent;
  };
  const struct {
    const char* What;
    const char* Path;
    bool Follow;
    int Status;
    int MovedRequests, MissingRequests;  // requests so far, each with its endless body
  } cases[] = {
      {"an error", "/missing", true, 404, 0, 1},
      {"a redirect followed to an error", "/moved", true, 404, 1, 2},
      {"a redirect not followed", "/moved", false, 302, 2, 2},
  };
  // Far below what the server would send (64 MB) and above what is read (the bound and
  // the sockets' buffers).
  constexpr qint64 Bound = 24 << 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    client->HandleRedirects = c.Follow;
    probe->AcceptRedirect = true;
    EXPECT_EQ(Raised<EIdHTTPProtocolException>([&] { Get(server.Url(c.Path)); }).ErrorCode(), c.Status);
    for (const auto& [key, count] : {std::pair{"127.0.0.1/moved", c.MovedRequests}, {"127.0.0.1/missing", c.MissingRequests}}) {
      const QList<qint64> sent = sentTo(key, count);
      ASSERT_EQ(sent.size(), count) << key;
      for (const qint64 bytes : sent) EXPECT_LT(bytes, Bound) << key;
    }
  }
  EXPECT_TRUE(probe->Begins.isEmpty()) << "a discarded body is no work";
}

TEST_F(HttpClient, ProxyCarriesTheCredentialsAndNeverShowsThem) {
  server.Script({{"www.one.invalid/page", QJsonObject{{"body", "through"}}}});
  client->ProxyParams = {"127.0.0.1", server.Port(), "user", "s\u00e9cret|pw"};
  EXPECT_EQ(Get("http://www.one.invalid/page"), "through");
  const QJsonObject request = server.RequestsTo("www.one.invalid/page").value(0);
  EXPECT_EQ(request["headers"].toObject()["proxy-authorization"].toString(),
            "Basic " + QString("user:s\u00e9cret|pw").toUtf8().toBase64());

  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  client->ProxyParams.ProxyPort = closed.serverPort();
  closed.close();
  const EIdSocketError error = Raised<EIdSocketError>([&] { Get("http://www.one.invalid/page"); });
  EXPECT_EQ(error.LastError(), ECONNREFUSED);
  EXPECT_FALSE(error.Message().contains("cret"));

  // The proxy's name is taken as it is written, whatever it holds.
  client->ProxyParams = {"proxy-%1.invalid", 3128, {}, {}};
  const EIdSocketError named = Raised<EIdSocketError>([&] { Get("http://www.one.invalid/page"); });
  EXPECT_TRUE(named.Message().contains("proxy-%1.invalid")) << named.Message().toStdString();
}

TEST_F(HttpClient, HttpsNeedsATrustedCertificate) {
  ASSERT_NE(server.SecurePort(), 0);
  server.Script({{"127.0.0.1/safe", QJsonObject{{"body", "sealed"}}}});
  EXPECT_THROW(Get(server.SecureUrl("/safe")), EIdException);
  TIdHTTP::SetTrustedAuthorities(Fixtures + "/ca.pem");
  EXPECT_EQ(Get(server.SecureUrl("/safe")), "sealed");
}

TEST_F(HttpClient, WorkEventsRiseToTheLength) {
  const QString body(3000, 'x');
  server.Script({{"127.0.0.1/big", QJsonObject{{"body", body}, {"trickle", QJsonArray{1000, 0.05}}}}});
  EXPECT_EQ(Get(server.Url("/big")).size(), 3000);
  EXPECT_EQ(probe->Begins, QList<int64_t>{3000});
  ASSERT_FALSE(probe->Counts.isEmpty());
  EXPECT_TRUE(std::is_sorted(probe->Counts.begin(), probe->Counts.end()));
  EXPECT_EQ(probe->Counts.last(), 3000);
  EXPECT_EQ(probe->Ends, 1);
}

TEST_F(HttpClient, DisconnectFromAWorkEventAndTheMemoryBoundEndTheTransfer) {
  server.Script({{"127.0.0.1/big", QJsonObject{{"body", QString(4000, 'y')}, {"trickle", QJsonArray{1000, 0.05}}}}});
  client->OnWork = TWorkEvent(probe.get(), &THttpProbe::DisconnectAfterFirst);
  EXPECT_THROW(Get(server.Url("/big")), EIdSocketError);

  client->OnWork = TWorkEvent();
  client->MaxMemoryBody = 2500;
  EXPECT_THROW(Get(server.Url("/big")), EIdException);
  client->MaxMemoryBody = 4000;
  EXPECT_EQ(Get(server.Url("/big")).size(), 4000);
}

TEST_F(HttpClient, AntiFreezeKeepsTheMainLoopRunning) {
  server.Script({{"127.0.0.1/wait", QJsonObject{{"delay", 1}}}});
  TOwned<TTimer> timer = MakeOwned<TTimer>(nullptr);
  timer->SetInterval(50);
  timer->OnTimer = TNotifyEvent(probe.get(), &THttpProbe::Tick);
  timer->SetEnabled(true);
  client->Head(server.Url("/wait"));
  EXPECT_EQ(probe->Ticks, 0);

  TOwned<TIdAntiFreeze> antiFreeze = MakeOwned<TIdAntiFreeze>(nullptr);
  client->Head(server.Url("/wait"));
  EXPECT_GT(probe->Ticks, 0);
}

}  // namespace
