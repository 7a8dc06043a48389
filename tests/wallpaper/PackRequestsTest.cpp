#include "../content/NetTestSupport.h"
#include "Rtl.StringList.h"
#include "WallpaperTestSupport.h"
#include "XFoto.Pack.NetFiler.Wallpaper.h"
#include "XFoto.Pack.NetFiler.h"
#include "XToc.Classes.h"
#include "XNet.Servers.h"

#include <QDir>
#include <QFile>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace XFoto::Pack::NetFiler;
using namespace XNet::Engine;

namespace {

QString Reply(const QString& Data) {
  return "<cgi_status>\r\n<code>1</code><format>0</format></cgi_status>\r\n<cgi_data>" + Data + "</cgi_data>";
}

// What a completed request brought: its result and its target as text.
class TReplies : public Rtl::TObject {
  RTL_CLASS(TReplies, Rtl::TObject)
public:
  void Complete(Rtl::TObject*, TXNetWrapper* Wrapper) {
    Results << Wrapper->Result;
    Rtl::TObject* target = Wrapper->Pending ? Wrapper->Pending->Target : nullptr;
    if (auto* lines = dynamic_cast<Rtl::TStringList*>(target)) Texts << lines->CommaText();
    if (auto* entries = dynamic_cast<XToc::Classes::TXTocCollection*>(target))
      for (int i = 0; i < entries->Count(); ++i) Texts << entries->GetItem(i)->GetDisplayName();
    if (auto* packs = dynamic_cast<TXZgpCollection*>(target))
      for (int i = 0; i < packs->Count(); ++i) Texts << packs->GetItem(i)->FileName;
  }
  QList<int32_t> Results;
  QStringList Texts;
};
RTL_CLASS_IMPL(TReplies)

class PackRequests : public NetTest::NetFixture {
protected:
  void SetUp() override {
    NetFixture::SetUp();
    ASSERT_TRUE(temp.isValid());
    previous = XMorel::App::BVApp()->DataFolder();
    XMorel::App::BVApp()->SetDataFolder(temp.path() + u'/');
    servers->Add()->Domain = "one.invalid";
    context.Engine = engine.get();
    context.Servers = servers.get();
    context.App = "vorn";
    context.Release = "bv";
    context.ClientIDs = "ab;cd";
  }
  void TearDown() override {
    XMorel::App::BVApp()->SetDataFolder(previous);
    NetFixture::TearDown();
  }
  TXNetWrapperEvent Done() { return TXNetWrapperEvent(replies.get(), &TReplies::Complete); }
  bool Wait(int Count) {
    return NetTest::RunUntil([&] { return replies->Results.size() >= Count && engine->WrapperCount() == 0; });
  }
  // The names of the fields of post Index to Path, in order.
  QStringList FieldNames(const QString& Path, int Index = 0) const {
    const QString body = server.RequestsTo("www.one.invalid" + Path).value(Index)["body"].toString();
    QStringList names;
    for (const auto& [name, value] : QUrlQuery(body).queryItems()) names << name;
    return names;
  }
  QString Field(const QString& Path, const QString& Name, int Index = 0) const {
    return QUrlQuery(server.RequestsTo("www.one.invalid" + Path).value(Index)["body"].toString())
        .queryItemValue(Name, QUrl::FullyDecoded);
  }

  QTemporaryDir temp;
  QString previous;
  Rtl::TOwned<XNet::Servers::TXServerCollection> servers = Rtl::MakeOwned<XNet::Servers::TXServerCollection>();
  Rtl::TOwned<TReplies> replies = Rtl::MakeOwned<TReplies>();
  TXPackRequestContext context;
};

const QStringList Standard = {"scr", "scrr", "lg", "lgiso", "loc", "locp", "lociso", "version"};

TEST_F(PackRequests, FieldsArriveInOrderAndRepliesLandInTheirTargets) {
  server.Script({{"www.one.invalid" + FotoCgiPath, QJsonObject{{"body", Reply("b\r\na\r\n")}}},
                 {"www.one.invalid" + EditionsCgiPath, QJsonObject{{"body", Reply("x_1\r\n")}}}});
  RequestFotoList(context, "a;c", 0, "list", Done());
  ASSERT_TRUE(Wait(1));
  EXPECT_EQ(FieldNames(FotoCgiPath), QStringList({"app", "ids", "edids"}) + Standard);
  EXPECT_EQ(Field(FotoCgiPath, "edids"), "a;c");
  EXPECT_EQ(Field(FotoCgiPath, "ids"), "ab;cd");
  EXPECT_EQ(replies->Texts.value(0), "a,b");

  RequestEditionsTest(context, 0, "test", Done());
  ASSERT_TRUE(Wait(2));
  EXPECT_EQ(FieldNames(EditionsCgiPath), QStringList({"app", "ids", "test"}) + Standard);
  EXPECT_EQ(Field(EditionsCgiPath, "test"), "test");
  EXPECT_EQ(replies->Results, QList<int32_t>({0, 0}));
}

TEST_F(PackRequests, APackDeliveryAsksForTheFirstPendingNameAndSavesIt) {
  const QString zgp = "<zgp>\r\n<zgp_item name=\"sea\">\r\n<file>sea</file>\r\n<bin>A\r\nB\nC\rD</bin>\r\n</zgp_item>\r\n</zgp>";
  server.Script({{"www.one.invalid" + FotoCgiPath, QJsonObject{{"body", Reply(zgp)}}}});
  Rtl::TOwned<Rtl::TStringList> pending(Rtl::New<Rtl::TStringList>());
  RequestFotoPack(context, pending.get(), "pack", Done());
  EXPECT_EQ(engine->WrapperCount(), 0);
  pending->SetCommaText("sea,alps");
  RequestFotoPack(context, pending.get(), "pack", Done());
  ASSERT_TRUE(Wait(1));
  EXPECT_EQ(FieldNames(FotoCgiPath), QStringList({"app", "ids", "idw"}) + Standard);
  EXPECT_EQ(Field(FotoCgiPath, "idw"), "sea");
  EXPECT_EQ(replies->Texts, QStringList({"<data>Pictures/sea.zgt"}));
  QFile saved(temp.path() + "/Pictures/sea.zgt");
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), QByteArray("A\r\nB\nC\rD"));
}

TEST_F(PackRequests, TheTablesOfPacksAndEditionsSendTheClientsAndOnlyThePackTableThePacks) {
  const QString toc = "<toc>\r\n<toc_item name=\"sea\">\r\n</toc_item>\r\n</toc>";
  server.Script({{"www.one.invalid" + TocCgiPath, QJsonObject{{"body", Reply(toc)}}}});
  ASSERT_NE(RequestFotoToc(context, "Pictures/a;b", 0, "fototoc", Done()), nullptr);
  ASSERT_TRUE(Wait(1));
  ASSERT_NE(RequestFotoEditions(context, 0, "fotoeditions", Done()), nullptr);
  ASSERT_TRUE(Wait(2));
  EXPECT_EQ(replies->Results, QList<int32_t>({0, 0}));
  EXPECT_EQ(replies->Texts, QStringList({"sea", "sea"}));
  EXPECT_EQ(FieldNames(TocCgiPath, 0), QStringList({"app", "release", "ids"}) + Standard + QStringList{"idw"});
  EXPECT_EQ(Field(TocCgiPath, "ids", 0), "ab;cd");
  EXPECT_EQ(Field(TocCgiPath, "idw", 0), "Pictures/a;b");
  EXPECT_EQ(FieldNames(TocCgiPath, 1), QStringList({"app", "release", "ids"}) + Standard);
  EXPECT_EQ(Field(TocCgiPath, "ids", 1), "ab;cd");

  TXPackRequestContext detached = context;
  detached.Engine = nullptr;
  EXPECT_EQ(RequestFotoToc(detached, "", 0, "fototoc", Done()), nullptr);
}

}  // namespace
