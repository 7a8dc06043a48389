#include "XNet.Servers.h"

#include "NetTestSupport.h"
#include "Rtl.StringList.h"

using namespace XNet::Servers;
using namespace NetTest;

namespace {

QString ServerListReply(const QStringList& Domains) {
  QString items;
  for (const QString& domain : Domains) items += "<i name=\"\"><p name=\"Domain\">" + domain + "</p></i>";
  return "<cgi_status><code>1</code><format>0</format></cgi_status><cgi_data><?xml version=\"1.0\"?><objects><o>" +
         items + "</o></objects></cgi_data>";
}

TEST(ServerCollection, BuildsAddressesFromDomains) {
  Rtl::TOwned<TXServerCollection> servers = Rtl::MakeOwned<TXServerCollection>();
  servers->Add()->Domain = "one.invalid";
  servers->Add();
  servers->AddEncoded("014100560151015601660141015401510144");  // "a.invalid" as octal groups
  EXPECT_EQ(servers->GetItem(0)->URL(), "http://www.one.invalid");
  EXPECT_EQ(servers->GetItem(1)->URL(), "http://www.");
  EXPECT_EQ(servers->GetItem(2)->Domain, "a.invalid");
  EXPECT_EQ(servers->ToString(), "one.invalid\r\n\r\na.invalid\r\n");

  Rtl::TOwned<TXServerCollection> copy = Rtl::MakeOwned<TXServerCollection>();
  CopyGlobalServers(copy.get());
  ASSERT_EQ(copy->Count(), 5);
  for (int i = 0; i < copy->Count(); ++i) EXPECT_TRUE(copy->GetItem(i)->Domain.endsWith(".invalid"));
}

class ServerList : public NetFixture {
protected:
  XNet::Classes::TXProxySettings* Proxy() { return XNet::Servers::GlobalProxySettings(); }
};

TEST_F(ServerList, RefreshAsksTheBuiltInServersThenTheListsOwn) {
  const QJsonObject refused{{"refuse", true}};
  server.Script({{"www.s1.content.invalid/cgi/servers.cgi", refused},
                 {"www.s2.content.invalid/cgi/servers.cgi", QJsonObject{{"status", 500}}},
                 {"www.s3.content.invalid/cgi/servers.cgi", QJsonObject{{"body", "no status"}}},
                 {"www.s4.content.invalid/cgi/servers.cgi", refused},
                 {"www.s5.content.invalid/cgi/servers.cgi", refused},
                 {"www.mine.invalid/cgi/servers.cgi", QJsonObject{{"body", ServerListReply({"new1.invalid", "new2.invalid"})}}}});
  Rtl::TOwned<TXServerCollection> servers = Rtl::MakeOwned<TXServerCollection>();
  servers->Add()->Domain = "mine.invalid";
  Rtl::TOwned<Rtl::TStringList> params = Rtl::MakeOwned<Rtl::TStringList>();
  params->Add("cgi=servers");
  XCore::Errors::ErrorSet(44, 0, QString(), 0);
  EXPECT_TRUE(RefreshServerList(Proxy(), servers.get(), params.get()));
  EXPECT_TRUE(servers->Refreshed);
  EXPECT_EQ(servers->ToString(), "new1.invalid\r\nnew2.invalid\r\n");
  EXPECT_EQ(XCore::Errors::ErrorCode(), 44);  // the caller's state is kept
  const QJsonObject asked = server.RequestsTo("www.mine.invalid/cgi/servers.cgi").value(0);
  EXPECT_EQ(asked["body"].toString(), "cgi=servers");
  EXPECT_EQ(asked["headers"].toObject()["user-agent"].toString(), "Mozilla/3.0 (compatible; Indy Library; XNet)");

  server.Script({{"www.s1.content.invalid/cgi/servers.cgi", QJsonObject{{"body", ServerListReply({})}}}});
  EXPECT_TRUE(RefreshServerList(Proxy(), servers.get(), params.get()));
  EXPECT_EQ(servers->Count(), 0);

  server.Script({});
  servers->Refreshed = false;
  EXPECT_FALSE(RefreshServerList(Proxy(), servers.get(), params.get()));
  EXPECT_FALSE(servers->Refreshed);
}

TEST_F(ServerList, ReachableOnlyWhenHeadSucceeds) {
  server.Script({{"www.up.invalid/", QJsonObject{{"body", "hello"}}},
                 {"www.gone.invalid/", QJsonObject{{"status", 404}}},
                 {"www.moved.invalid/", QJsonObject{{"redirect", "http://www.up.invalid/"}}},
                 {"www.down.invalid/", QJsonObject{{"refuse", true}}}});
  const struct {
    const char* URL;
    bool Reachable;
  } cases[] = {{"http://www.up.invalid/", true},
               {"http://www.gone.invalid/", false},
               {"http://www.moved.invalid/", false},
               {"http://www.down.invalid/", false}};
  for (const auto& c : cases) EXPECT_EQ(IsUrlReachable(c.URL, Proxy()), c.Reachable) << c.URL;
  Proxy()->ProxyEnabled = false;
  EXPECT_FALSE(IsUrlReachable("http://www.up.invalid/", Proxy()));
}

}  // namespace
