// The ads refresh against the local test server through the proxy: the date check, the
// marks of what the server still offers and what is new, the new ads' contents downloaded
// into memory, merged and saved; a failure keeps the time of the last check, "nothing
// new" advances it, and a reply that only drops an ad still saves the file.
#include "XAdv.h"

#include "ContentFixtures.h"
#include "NetTestSupport.h"
#include "XMaps.h"
#include "XMedia.h"
#include "XNet.Cgi.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

using namespace XAdv;
using namespace XNet::Engine;

namespace {

const QString Host = "www.one.invalid";

QByteArray MapFile() {
  Rtl::TOwned<XMaps::TXSimpleMapObject> map = Rtl::MakeOwned<XMaps::TXSimpleMapObject>();
  const QByteArray png = ContentFixtures::PngBytes(12, 6);
  Rtl::TOwned<Rtl::TBytesStream> picture = Rtl::MakeOwned<Rtl::TBytesStream>(png);
  map->LoadFromStream("TPngImage", picture.get());
  Rtl::TOwned<Rtl::TBytesStream> file = Rtl::MakeOwned<Rtl::TBytesStream>(QByteArray());
  XFiler::SaveObjectToStream(file.get(), XMedia::TXRSimpleMapObjectFiler::StaticClass(), map.get(), 0, {}, nullptr, false);
  return file->Bytes();
}

QJsonObject Cgi(const QString& Data) {
  return {{"body", "<cgi_status><code>1</code><format>0</format></cgi_status><cgi_data>" + Data + "</cgi_data>"}};
}

class AdsRefresh : public NetTest::NetFixture {
protected:
  void SetUp() override {
    NetFixture::SetUp();
    AdvFileName = home.filePath("vorn.adv");
    previousClock = SetAdClock([] { return Rtl::TDateTime(46000.5); });
    adv.reset(Rtl::New<TXAdv>(nullptr));
    TXBillboardItem* left = adv->Data()->AddBillboard("left", true);
    for (const char* name : {"old", "keep", "gone"}) {
      TXAdItem* ad = left->Ads()->Add();
      ad->SetDisplayName(name);
      ad->Update = 1;
      ad->Part()->SetFormat(3);
    }
    adv->LastCheck = Rtl::TDateTime(45000.0);  // 2023
    servers->Add()->Domain = "one.invalid";
  }
  void TearDown() override {
    SetAdClock(previousClock);
    AdvFileName.clear();
    NetFixture::TearDown();
  }
  void Refresh() {
    ASSERT_TRUE(RequestAds(engine.get(), adv.get(), servers.get(), 0));
    adv->Busy = true;
    ASSERT_TRUE(NetTest::RunUntil([&] { return !adv->Busy && engine->WrapperCount() == 0; }));
  }
  QStringList Ads(const QString& Billboard) {
    QStringList names;
    TXBillboardItem* billboard = adv->Data()->Billboards()->FindItem(Billboard);
    for (int i = 0; billboard && i < billboard->Ads()->Count(); ++i) names << billboard->Ads()->GetItem(i)->GetDisplayName();
    return names;
  }
  static QString Script(const QString& Name) { return QString::fromUtf8(ContentFixtures::FixtureBytes(Name)); }

  QTemporaryDir home;
  TXAdClock previousClock;
  Rtl::TOwned<TXAdv> adv;
  Rtl::TOwned<XNet::Servers::TXServerCollection> servers = Rtl::MakeOwned<XNet::Servers::TXServerCollection>();
};

}  // namespace

TEST_F(AdsRefresh, NewAndUpdatedAdsAreDownloadedMergedAndSaved) {
  const QString map64 = QString::fromLatin1(MapFile().toBase64());
  server.Script({{Host + AdsCgiPath, QJsonArray{Cgi("2026.01.01 00:00\r\n"), Cgi(Script("ads_reply.xml"))}},
                 {Host + "/ads/old.map", QJsonObject{{"body64", map64}}},
                 {"cdn.invalid/new.map", QJsonObject{{"body64", map64}}}});
  Refresh();
  EXPECT_EQ(Ads("left"), (QStringList{"old", "keep"}));
  EXPECT_EQ(Ads("top"), QStringList{"new"});
  TXAdItem* updated = adv->Data()->Billboards()->FindItem("left")->Ads()->GetItem(0);
  EXPECT_EQ(updated->Update, 2u);
  ASSERT_NE(dynamic_cast<XMaps::TXSimpleMapObject*>(updated->Part()->Content()), nullptr);
  TXAdItem* added = adv->Data()->Billboards()->FindItem("top")->Ads()->GetItem(0);
  EXPECT_EQ(added->GetLgID(), 1031u);
  EXPECT_EQ(added->XTimes, 5u);
  EXPECT_EQ(double(adv->LastCheck), 46000.5);
  EXPECT_TRUE(adv->Modified);
  // Only what changed was downloaded; the date check went first with "timestamp".
  EXPECT_EQ(server.RequestsTo(Host + "/ads/keep.map").size(), 0);
  const QList<QJsonObject> posts = server.RequestsTo(Host + AdsCgiPath);
  ASSERT_EQ(posts.size(), 2);
  EXPECT_TRUE(posts[0]["body"].toString().contains("timestamp=timestamp"));
  EXPECT_FALSE(posts[1]["body"].toString().contains("timestamp"));
  EXPECT_TRUE(posts[1]["body"].toString().contains("capabilities=1"));

  Rtl::TOwned<TXAdvData> saved = Rtl::MakeOwned<TXAdvData>();
  ASSERT_TRUE(LoadAdvDataFile(AdvFileName, TXVarAdvFiler::StaticClass(), saved.get()));
  EXPECT_EQ(saved->Billboards()->Count(), 2);
  EXPECT_NE(saved->Billboards()->FindItem("top")->Ads()->GetItem(0)->Part()->Content(), nullptr);
}

TEST_F(AdsRefresh, AFailureKeepsTheLastCheckAndNothingNewAdvancesIt) {
  server.Script({{Host + AdsCgiPath, QJsonObject{{"status", 500}}}});
  Refresh();
  EXPECT_EQ(double(adv->LastCheck), 45000.0);
  EXPECT_EQ(Ads("left"), (QStringList{"old", "keep", "gone"}));
  EXPECT_FALSE(QFile::exists(AdvFileName));

  // A part that cannot be downloaded keeps its ad out and the last check where it was.
  server.Script({{Host + AdsCgiPath, QJsonArray{Cgi("2026.01.01 00:00\r\n"), Cgi(Script("ads_reply.xml"))}}});
  Refresh();
  EXPECT_EQ(double(adv->LastCheck), 45000.0);
  EXPECT_EQ(Ads("top"), QStringList{});

  server.Script({{Host + AdsCgiPath, Cgi("2020.01.01 00:00\r\n")}});
  adv->LastCheck = Rtl::TDateTime(45000.0);
  Refresh();
  EXPECT_EQ(double(adv->LastCheck), 46000.5);
}

TEST_F(AdsRefresh, AReplyThatOnlyDropsAnAdSavesTheFile) {
  server.Script({{Host + AdsCgiPath, QJsonArray{Cgi("2026.01.01 00:00\r\n"), Cgi(Script("ads_reply_keep_only.xml"))}}});
  Refresh();
  EXPECT_EQ(Ads("left"), QStringList{"keep"});
  Rtl::TOwned<TXAdvData> saved = Rtl::MakeOwned<TXAdvData>();
  ASSERT_TRUE(LoadAdvDataFile(AdvFileName, TXVarAdvFiler::StaticClass(), saved.get()));
  EXPECT_EQ(saved->Billboards()->FindItem("left")->Ads()->Count(), 1);
  EXPECT_EQ(double(adv->LastCheck), 46000.5);
}

TEST_F(AdsRefresh, WithoutAServerTheRefreshShowsTheAdsAndEndsItsBusyState) {
  XNet::Servers::GlobalProxySettings()->ProxyPort = NetTest::ClosedPort();
  Rtl::TOwned<TXAdvData> stored = Rtl::MakeOwned<TXAdvData>();
  TXAdItem* ad = stored->AddBillboard("left", true)->Ads()->Add();
  ad->SetDisplayName("stored");
  ad->Part()->SetFormat(1);
  ASSERT_TRUE(SaveAdvDataFile(AdvFileName, TXVarAdvFiler::StaticClass(), stored.get()));
  UpdateAdvData(nullptr, AdvFileName, engine.get(), 0, adv.get(), servers.get(), nullptr);
  EXPECT_TRUE(adv->Busy);
  ASSERT_TRUE(NetTest::RunUntil([&] { return !adv->Busy && engine->WrapperCount() == 0; }));
  EXPECT_EQ(double(adv->LastCheck), 45000.0);

  // No file and no built-in ads: nothing to refresh, not busy afterwards.
  UpdateAdvData(nullptr, home.filePath("missing.adv"), engine.get(), 0, adv.get(), servers.get(), nullptr);
  EXPECT_FALSE(adv->Busy);
  EXPECT_EQ(engine->WrapperCount(), 0);
}
