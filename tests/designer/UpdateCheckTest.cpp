// The about box's check for updates: the designer asks the servers for its release's
// table of contents and shows what arrives in the table dialog.
#include "ContentFixtures.h"
#include "DesignerWords.h"
#include "../support/HttpTestServer.h"
#include "XCore.Engine.Aspects.h"
#include "XCore.Engine.Notifications.h"
#include "XFoto.Pack.NetFiler.h"
#include "XMorel.App.h"
#include "XMorel.VCL.Dlgs.About.h"
#include "XNet.Classes.h"
#include "XNet.Engine.h"
#include "XNet.Servers.h"
#include "XToc.Classes.h"
#include "XToc.Dialogs.h"
#include "myvorn.UniQ.h"
#include "Rtl.Messages.h"
#include <QJsonObject>
#include <QTimer>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

// Every built-in server answers the table request with one news entry.
void ServeOneEntry(HttpTestServer& Server) {
  Rtl::TOwned<XToc::Classes::TXTocCollection> entries(Rtl::New<XToc::Classes::TXTocCollection>());
  XToc::Classes::TXTocItem* entry = entries->Add();
  entry->SetDisplayName("glimmerhold");
  entry->SetGroupName("News");
  entry->Caption()->SetText(0, "A new version is out");
  const QByteArray reply = ContentFixtures::TocReply(entries.get());
  QJsonObject script;
  XNet::Servers::TXServerCollection* servers = XNet::Servers::GlobalServers();
  for (int i = 0; i < servers->Count(); ++i)
    script["www." + servers->GetItem(i)->Domain + XFoto::Pack::NetFiler::TocCgiPath] =
        QJsonObject{{"body64", QString::fromLatin1(reply.toBase64())}};
  Server.Script(script);
}

// What the about box's button sends.
void PressCheckForUpdates() {
  using namespace XCore::Engine;
  XMorel::App::AppEngine()->PostNotification(Rtl::New<Notifications::TXNotification<Aspects::TXActionAspect>>(
      XCore::Classes::cmInterlocked, nullptr,
      Rtl::New<Aspects::TXActionAspect>(XMorel::VCL::Dlgs::About::CheckForUpdatesAction, 0)));
}

}  // namespace

TEST(DesignerUpdateCheck, TheAboutBoxButtonShowsTheReleasesTableOnce) {
  TDesignerWords words;
  HttpTestServer server{HTTP_SERVER_SCRIPT};
  XNet::Classes::TXProxySettings* proxy = XNet::Servers::GlobalProxySettings();
  proxy->ProxyEnabled = true;
  proxy->ProxyServer = "127.0.0.1";
  proxy->ProxyPort = server.Port();
  ServeOneEntry(server);
  Rtl::TOwned<myvorn::UniQ::TUniQ> uniQ(Rtl::New<myvorn::UniQ::TUniQ>(nullptr));
  XToc::Dialogs::TXNetTocDialog* dialog = uniQ->TocDlg();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Engine(), uniQ->NetEngine());

  QStringList shown;
  int runs = 0;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!dialog->IsModal()) return;
    ++runs;
    // A second press while the table shows asks nothing more.
    PressCheckForUpdates();
    Rtl::ProcessMessages();
    for (int i = 0; i < dialog->Items()->Count(); ++i) shown << dialog->Items()->GetItem(i)->GetDisplayName();
    dialog->Close(1);
  });
  poll.start();
  PressCheckForUpdates();
  const bool settled = Rtl::ProcessMessagesUntil(
      [&] { return runs == 1 && uniQ->NetEngine()->WrapperCount() == 0; }, 20000);
  proxy->Clear();
  ASSERT_TRUE(settled);
  EXPECT_EQ(shown, QStringList{"glimmerhold"});
  const QList<QJsonObject> requests = server.Requests();
  ASSERT_EQ(requests.size(), 1);
  EXPECT_EQ(QUrlQuery(requests.value(0)["body"].toString()).queryItemValue("ids"), "bv");
}
