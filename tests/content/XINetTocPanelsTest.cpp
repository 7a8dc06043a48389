// Tables of contents from the servers: the request's fields and its reply read into
// entries, the download argument of an action, downloads started from panel actions and
// collected from ticked entries, with targets outside our folders asked for by name.
#include "XINetTocPanels.h"

#include "ContentFixtures.h"
#include "NetTestSupport.h"
#include "../support/LauncherDouble.h"
#include "Rtl.StringList.h"
#include "XFoto.Pack.NetFiler.h"
#include "XMorel.App.h"
#include "XToc.Classes.h"
#include "XToc.Filer.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUrlQuery>

using namespace XINetTocPanels;
using namespace XFoto::Pack::NetFiler;
using namespace XToc::Classes;
using namespace XNet::Engine;

namespace {

// A "toc" reply of entries (name, group).
QByteArray TocReply(const QList<QPair<QString, QString>>& Entries) {
  Rtl::TOwned<TXTocCollection> entries = Rtl::MakeOwned<TXTocCollection>();
  for (const auto& [name, group] : Entries) {
    TXTocItem* entry = entries->Add();
    entry->SetDisplayName(name);
    entry->SetGroupName(group);
  }
  return ContentFixtures::TocReply(entries.get());
}

class TTocReceiver : public Rtl::TObject {
public:
  void Complete(Rtl::TObject*, TXNetWrapper* Wrapper) {
    ++Calls;
    Result = Wrapper->Result;
    if (auto* entries = Wrapper->Pending ? dynamic_cast<TXTocCollection*>(Wrapper->Pending->Target) : nullptr)
      for (int i = 0; i < entries->Count(); ++i)
        Names << entries->GetItem(i)->GetDisplayName() + "@" + entries->GetItem(i)->GroupName();
  }
  int Calls = 0;
  int32_t Result = -100;
  QStringList Names;
};

class NetToc : public NetTest::NetFixture {
protected:
  Rtl::TOwned<XNet::Servers::TXServerCollection> servers = Rtl::MakeOwned<XNet::Servers::TXServerCollection>();
  Rtl::TOwned<TTocReceiver> ownedTTocReceiver = Rtl::MakeOwned<TTocReceiver>();
  TTocReceiver& receiver = *ownedTTocReceiver;
};

}  // namespace

TEST(DownloadArguments, ElementsReadAsTruthsAndTexts) {
  const struct {
    const char* Text;
    bool Rename, Open;
    const char *URL, *Param;
    uint8_t Flags;
  } cases[] = {
      {"<rename>T</rename><url>http://a/b.zgt</url>", true, false, "http://a/b.zgt", "", 29},
      {"<rename>t</rename><open>1</open>", true, true, "", "", 57},
      {"<rename>F</rename><open>0</open><param>x=1</param>", false, false, "", "x=1", 13},
      {"<rename></rename><open>-2</open>", false, true, "", "", 41},
      {"<rename>yes</rename><open>2x</open>", false, false, "", "", 13},
      {"<url>first</url><url>second</url>", false, false, "first", "", 13},
      {"<url>open", false, false, "", "", 13},
  };
  for (const auto& c : cases) {
    const TXTocDownloadArgument argument = ReadDownloadArgument(QString::fromUtf8(c.Text));
    EXPECT_EQ(argument.Rename, c.Rename) << c.Text;
    EXPECT_EQ(argument.Open, c.Open) << c.Text;
    EXPECT_EQ(argument.URL, QString::fromUtf8(c.URL)) << c.Text;
    EXPECT_EQ(argument.Param, QString::fromUtf8(c.Param)) << c.Text;
    EXPECT_EQ(DownloadFlags(argument.Rename, argument.Open), c.Flags) << c.Text;
  }
}

TEST(DownloadArguments, OnlyTargetsInTheDataOrDocumentsFolderAreWrittenWithoutAsking) {
  QTemporaryDir home;
  const QString data = home.filePath("Data");
  XMorel::App::TXBVApp* app = XMorel::App::BVApp();
  const QString previous = app->DataFolder();
  app->SetDataFolder(data + "/");
  const struct {
    QString File;
    bool Safe;
  } cases[] = {
      {data + "/Pictures/pack.zgt", true},
      {data + "/Pictures/../../../.bashrc", false},
      {"/etc/passwd", false},
      {"relative/pack.zgt", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSafeDownloadTarget(c.File), c.Safe) << c.File.toStdString();

  Rtl::TOwned<TXTocCollection> entries = Rtl::MakeOwned<TXTocCollection>();
  Rtl::TOwned<TXNetFileCollection> files = Rtl::MakeOwned<TXNetFileCollection>();
  const struct {
    const char* Name;
    XEngine::TXHitType Hit;
    bool Checked;
    QString Argument;
  } entriesToCollect[] = {
      {"ticked", XEngine::xhtDownload, true, "<url>http://a/1</url><file><data>one.zgt</file><param>p=1</param>"},
      {"unticked", XEngine::xhtDownload, false, "<url>http://a/2</url>"},
      {"cgi", XEngine::xhtCgiDownload, true, "<url>http://a/3</url>"},
      {"outside", XEngine::xhtDownload, true, "<url>http://a/4</url><file>/tmp/evil.sh</file><open>1</open>"},
  };
  for (const auto& e : entriesToCollect) {
    TXTocItem* entry = entries->Add();
    entry->SetDisplayName(e.Name);
    TXTocActionItem* action = entry->Actions()->Add();
    action->SetDisplayName("download");
    action->SetHit(e.Hit);
    action->SetChecked(e.Checked);
    action->Argument()->SetText(0, e.Argument);
    CollectTocDownload(entry, files.get());
  }
  ASSERT_EQ(files->Count(), 2);
  EXPECT_EQ(files->GetItem(0)->URL, "http://a/1");
  EXPECT_EQ(QDir::cleanPath(files->GetItem(0)->FileName), QDir::cleanPath(data + "/one.zgt"));
  EXPECT_TRUE(files->GetItem(0)->Params()->Text().startsWith("p=1\r\nscr="));
  EXPECT_FALSE(files->GetItem(0)->Rename);
  EXPECT_EQ(files->GetItem(1)->URL, "http://a/4");
  EXPECT_TRUE(files->GetItem(1)->Rename);
  EXPECT_TRUE(files->GetItem(1)->Open);
  app->SetDataFolder(previous);
}

TEST_F(NetToc, TheRequestSendsItsFieldsAndReadsTheEntries) {
  const QByteArray reply = TocReply({{"News", "group"}, {"story", "News"}});
  server.Script({{"www.one.invalid" + TocCgiPath, QJsonObject{{"body64", QString::fromLatin1(reply.toBase64())}}}});
  servers->Add()->Domain = "one.invalid";
  ASSERT_NE(RequestToc(engine.get(), servers.get(), "toc", 0, "xyz", "", TXNetWrapperEvent(&receiver, &TTocReceiver::Complete)),
            nullptr);
  ASSERT_TRUE(NetTest::RunUntil([&] { return receiver.Calls == 1 && engine->WrapperCount() == 0; }));
  EXPECT_EQ(receiver.Result, nrSuccess);
  EXPECT_EQ(receiver.Names, (QStringList{"News@group", "story@News"}));
  const QJsonObject post = server.RequestsTo("www.one.invalid" + TocCgiPath).value(0);
  const QUrlQuery fields(post["body"].toString());
  EXPECT_EQ(fields.queryItemValue("ids"), "xyz");
  EXPECT_TRUE(fields.hasQueryItem("app") && fields.hasQueryItem("release") && fields.hasQueryItem("scr") &&
              fields.hasQueryItem("lg") && fields.hasQueryItem("version"));
  EXPECT_FALSE(fields.hasQueryItem("idw"));
}

TEST_F(NetToc, APlainDownloadActionStartsADownloadAndOtherKindsDoNot) {
  server.Script({{"files.invalid/pack.bin", QJsonObject{{"body", "pack bytes"}}}});
  Rtl::TOwned<TXINetTocPanels> panels = Rtl::MakeOwned<TXINetTocPanels>(nullptr);
  panels->SetEngine(engine.get());
  engine->OnDownloadComplete = OnComplete();
  Rtl::TOwned<TXTocCollection> entries = Rtl::MakeOwned<TXTocCollection>();
  TXTocItem* entry = entries->Add();
  entry->SetDisplayName("pack");
  const struct {
    XEngine::TXHitType Hit;
    int ControlType;
    bool Started;
    const char* Argument;
  } cases[] = {{XEngine::xhtWeb, 0, false, "example.org"},
               {XEngine::xhtDownload, 1, false, "<url>http://files.invalid/pack.bin</url>"},
               {XEngine::xhtDownload, 0, true, "<url>http://files.invalid/pack.bin</url>"}};
  for (const auto& c : cases) {
    TXTocActionItem* action = entry->Actions()->Add();
    action->SetDisplayName("download");
    action->SetHit(c.Hit);
    action->SetControlType(c.ControlType);
    action->Argument()->SetText(0, c.Argument);
    TLauncherDouble launcher;
    bool handled = false;
    panels->DoTocAction(nullptr, entry, handled, action);
    EXPECT_EQ(handled, c.Started || c.Hit == XEngine::xhtWeb) << int(c.Hit);
    EXPECT_EQ(engine->WrapperCount(), c.Started ? 1 : 0) << int(c.Hit);
  }
  ASSERT_TRUE(Settle());
  EXPECT_EQ(recorder->Completions.value(0).Result, nrSuccess);
  EXPECT_EQ(recorder->LastData, 10);
}
