#include "XNet.Cgi.h"

#include "NetTestSupport.h"
#include "Rtl.StringList.h"
#include "XMLFiler.h"

#include <QDate>

using namespace XNet::Engine;
using namespace XNet::Cgi;
using namespace XNet::Servers;
using namespace NetTest;

namespace {

QString Reply(int Code, const QString& Data, int Format = 0) {
  return QString("<cgi_status>\r\n<code>%1</code><format>%2</format></cgi_status>\r\n<cgi_data>%3</cgi_data>")
      .arg(Code)
      .arg(Format)
      .arg(Data);
}

QString ServerListXml(const QStringList& Domains) {
  QString items;
  for (const QString& domain : Domains) items += "<i name=\"\"><p name=\"Domain\">" + domain + "</p></i>";
  return "<?xml version=\"1.0\"?><objects><o>" + items + "</o></objects>";
}

QJsonObject Answer(const QString& Body) { return QJsonObject{{"body", Body}}; }

// The file-list callback: lists the files it was given.
class TLister : public Rtl::TObject {
  RTL_CLASS(TLister, Rtl::TObject)
public:
  void ListFiles(Rtl::TObject*, TXNetWrapper* Wrapper) {
    ++Calls;
    for (const QString& url : URLs) Wrapper->Pending->Files->AddSimpleFile(url, QString());
  }
  QStringList URLs;
  int Calls = 0;
};

RTL_CLASS_IMPL(TLister)

// The reply's filer, noting whether it was given a progress range to read within.
class TProgressNotingFiler : public XMLFiler::TXMLFiler {
  RTL_CLASS(TProgressNotingFiler, XMLFiler::TXMLFiler)
public:
  bool LoadFromRawString(const QByteArray& Data, XFiler::TXProgress* Progress, bool Raise) override {
    GivenProgress = Progress != nullptr;
    return inherited::LoadFromRawString(Data, Progress, Raise);
  }
  static inline bool GivenProgress = false;
};

RTL_CLASS_IMPL(TProgressNotingFiler)

class CgiRequest : public NetFixture {
protected:
  // A CGI request over the caller's list of domains; the reply loads as a server list.
  void Run(uint8_t Flags, const QStringList& Domains, Rtl::TDateTime CheckDate = Rtl::TDateTime()) {
    callerServers->Clear();
    for (const QString& domain : Domains) callerServers->Add()->Domain = domain;
    TXNetWrapper* wrapper = engine->AddWrapper(&NetThreadOf<TXSimpleTagCgiNetFilerThread>, 0, Flags, "", "toc",
                                               OnComplete(), TXNetWrapperEvent(lister.get(), &TLister::ListFiles));
    TXInternetDataFiler* request = wrapper->Pending;
    request->CallerServers = callerServers.get();
    request->CgiPath = "/cgi/toc.cgi";
    request->Params->Add("ids=7");
    request->CheckParams->Add("timestamp=timestamp");
    request->RefreshParams->Add("cgi=toc");
    request->CheckDate = CheckDate;
    request->SetTarget(Rtl::New<TProgressNotingFiler>(), Rtl::New<TXServerCollection>());
    wrapper->Start();
  }
  int32_t Result() const { return recorder->Completions.value(0).Result; }
  int Posts(const QString& Domain) const { return server.RequestsTo("www." + Domain + "/cgi/toc.cgi").size(); }

  Rtl::TOwned<TXServerCollection> callerServers = Rtl::MakeOwned<TXServerCollection>();
  Rtl::TOwned<TLister> lister = Rtl::MakeOwned<TLister>();
};

TEST_F(CgiRequest, OneServerAnswersInEveryForm) {
  const struct Case {
    const char* What;
    QJsonObject Answer;
    int Result;
    const char* Target;
  } cases[] = {
      {"data", Answer(Reply(1, ServerListXml({"x.invalid"}))), nrSuccess, "x.invalid\r\n"},
      {"failure reported", Answer(Reply(3, "")), nrServerFailed, ""},
      {"no status", Answer("<cgi_data>x</cgi_data>"), nrBadReply, ""},
      {"nothing to send", Answer(Reply(2, "")), nrNothingNew, ""},
      {"not loadable", Answer(Reply(1, "<objects><o>")), nrNetworkFailed, ""},
      {"redirect", QJsonObject{{"redirect", "http://www.two.invalid/cgi/toc.cgi"}}, nrNetworkFailed, ""},
      {"server error", QJsonObject{{"status", 500}}, nrNetworkFailed, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    recorder->Completions.clear();
    recorder->TargetText.clear();
    server.Script({{"www.one.invalid/cgi/toc.cgi", c.Answer},
                   {"www.two.invalid/cgi/toc.cgi", Answer(Reply(1, ServerListXml({"wrong.invalid"})))}});
    Run(rfCgi, {"one.invalid"});
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Result(), c.Result);
    EXPECT_EQ(recorder->TargetText, c.Target);
  }
  EXPECT_EQ(Posts("two.invalid"), 0);
  EXPECT_TRUE(TProgressNotingFiler::GivenProgress) << "the reply is read within the request's progress";
  const QJsonObject post = server.RequestsTo("www.one.invalid/cgi/toc.cgi").value(0);
  EXPECT_EQ(post["body"].toString(), "ids=7");
  EXPECT_EQ(post["headers"].toObject()["referer"].toString(), "XNet Client 1.0");
}

TEST_F(CgiRequest, TheFirstServerThatAnswersIsUsedOnce) {
  server.Script({{"www.one.invalid/cgi/toc.cgi", QJsonObject{{"refuse", true}}},
                 {"www.two.invalid/cgi/toc.cgi", QJsonObject{{"status", 500}}},
                 {"www.three.invalid/cgi/toc.cgi", Answer(Reply(1, ServerListXml({"x.invalid"})))},
                 {"www.four.invalid/cgi/toc.cgi", Answer(Reply(1, ServerListXml({"y.invalid"})))}});
  Run(rfCgi, {"one.invalid", "two.invalid", "three.invalid", "four.invalid"});
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Result(), nrSuccess);
  EXPECT_EQ(recorder->TargetText, "x.invalid\r\n");
  EXPECT_EQ(Posts("three.invalid"), 1);
  EXPECT_EQ(Posts("four.invalid"), 0);
}

TEST_F(CgiRequest, TheDateCheckEndsQuietlyWhenNothingIsNewer) {
  const Rtl::TDateTime checkDate(QDate(1899, 12, 30).daysTo(QDate(2026, 12, 1)) + 10.0 / 24);
  EXPECT_EQ(CheckDateText(checkDate), "2026.12.01 10:00");
  const struct {
    const char* What;
    const char* Dates;
    int Result;
    int Posts;
  } cases[] = {{"all older", "2026.11.30 23:59\r\n2025.01.01 00:00", nrNothingNew, 1},
               {"one as new", "2025.01.01 00:00\r\n2026.12.01 10:00\r\n", nrSuccess, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    recorder->Completions.clear();
    server.Script({{"www.one.invalid/cgi/toc.cgi",
                    QJsonArray{Answer(Reply(1, c.Dates)), Answer(Reply(1, ServerListXml({"x.invalid"})))}},
                   {"www.two.invalid/cgi/toc.cgi", Answer(Reply(1, "2030.01.01 00:00"))}});
    const int before = Posts("one.invalid");
    Run(rfCgi | rfDateCheck, {"one.invalid", "two.invalid"}, checkDate);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Result(), c.Result);
    EXPECT_EQ(Posts("one.invalid") - before, c.Posts);
    server.Script({});
  }
  EXPECT_EQ(server.RequestsTo("www.one.invalid/cgi/toc.cgi").value(0)["body"].toString(), "timestamp=timestamp");
  EXPECT_EQ(Posts("two.invalid"), 0);
}

TEST_F(CgiRequest, WithoutTheCgiFlagTheRequestFailsAtOnce) {
  Run(0, {"one.invalid"});
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Result(), nrNetworkFailed);
  EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_F(CgiRequest, WhenEveryServerIsDownTheRefreshedListIsUsedAndKept) {
  const QJsonObject refused{{"refuse", true}};
  server.Script({{"www.dead1.invalid/cgi/toc.cgi", refused},
                 {"www.dead2.invalid/cgi/toc.cgi", refused},
                 {"www.s1.content.invalid/cgi/servers.cgi", Answer(Reply(1, ServerListXml({"alive.invalid"})))},
                 {"www.alive.invalid/cgi/toc.cgi", Answer(Reply(1, ServerListXml({"x.invalid"})))}});
  Run(rfCgi, {"dead1.invalid", "dead2.invalid"});
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Result(), nrSuccess);
  EXPECT_EQ(recorder->TargetText, "x.invalid\r\n");
  EXPECT_EQ(callerServers->ToString(), "alive.invalid\r\n");
  EXPECT_EQ(server.RequestsTo("www.s1.content.invalid/cgi/servers.cgi").value(0)["body"].toString(), "cgi=toc");

  recorder->Completions.clear();
  server.Script({{"www.dead1.invalid/cgi/toc.cgi", refused}});
  Run(rfCgi, {"dead1.invalid"});
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Result(), nrNetworkFailed);
  EXPECT_EQ(callerServers->ToString(), "dead1.invalid\r\n");
}

TEST_F(CgiRequest, TheFileListCallbackNamesTheDownloads) {
  server.Script({{"www.one.invalid/cgi/toc.cgi", Answer(Reply(1, ServerListXml({"x.invalid"})))},
                 {"www.files.invalid/item.bin", Answer("item bytes")}});
  Run(rfCgi | rfFileList | rfMemory, {"one.invalid"});
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Result(), nrNothingNew);
  EXPECT_EQ(lister->Calls, 1);

  recorder->Completions.clear();
  lister->URLs = {"http://www.files.invalid/item.bin"};
  Run(rfCgi | rfFileList | rfMemory, {"one.invalid"});
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Result(), nrSuccess);
  EXPECT_EQ(recorder->LastData, 10);
  EXPECT_EQ(server.RequestsTo("www.files.invalid/item.bin").size(), 2);  // the probe and the download
}

}  // namespace
