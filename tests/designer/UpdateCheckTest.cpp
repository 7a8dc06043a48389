// The about box's check for updates: the designer asks the servers for its release's
// table of contents and shows what arrives in the table dialog.
#include "ContentFixtures.h"
#include "DesignerWords.h"
#include "../support/HttpTestServer.h"
#include "XCommandFr.h"
#include "XCore.Engine.Aspects.h"
#include "XCore.Engine.Notifications.h"
#include "XForms.h"
#include "XMorel.App.h"
#include "XMorel.VCL.Dlgs.About.h"
#include "XNet.Classes.h"
#include "XNet.Engine.h"
#include "XNet.Servers.h"
#include "XToc.Classes.h"
#include "XToc.Dialogs.h"
#include "myvorn.UniQ.h"
#include "Rtl.Messages.h"
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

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
  server.Script(ContentFixtures::AllServersTocScript(ContentFixtures::OneNewsEntry().get()));
  Rtl::TOwned<myvorn::UniQ::TUniQ> uniQ(Rtl::New<myvorn::UniQ::TUniQ>(nullptr));
  XToc::Dialogs::TXNetTocDialog* dialog = uniQ->TocDlg();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Engine(), uniQ->NetEngine());

  // A second press while the table shows asks nothing more.
  ContentFixtures::TTocDialogWatch watch(dialog, [] {
    PressCheckForUpdates();
    Rtl::ProcessMessages();
  });
  PressCheckForUpdates();
  const bool settled = Rtl::ProcessMessagesUntil(
      [&] { return watch.Runs == 1 && uniQ->NetEngine()->WrapperCount() == 0; }, 20000);
  proxy->Clear();
  ASSERT_TRUE(settled);
  EXPECT_EQ(watch.Shown, QStringList{"glimmerhold"});
  const QList<QJsonObject> requests = server.Requests();
  ASSERT_EQ(requests.size(), 1);
  EXPECT_EQ(QUrlQuery(requests.value(0)["body"].toString()).queryItemValue("ids"), "bv");
}

// Without a server to ask (the built-in servers are never reached), the button's request
// fails and a warning tells so, with the words the tray's own check uses.
TEST(DesignerUpdateCheck, TheAboutBoxButtonTellsWhenNoServerAnswers) {
  TDesignerWords words;
  static QStringList warnings;
  warnings.clear();
  const XForms::TXMessageDlgProc saved = XForms::MessageDlgProc;
  XForms::MessageDlgProc = [](const QString& Text, const QString&, const XForms::TXMessageIcon& Icon, int32_t,
                              Rtl::TClass Frame) {
    if (Icon.Number == XForms::IconWarning && Frame == XCommandFr::TXCmdOK::StaticClass()) warnings << Text;
    return int32_t(1);
  };
  Rtl::TOwned<myvorn::UniQ::TUniQ> uniQ(Rtl::New<myvorn::UniQ::TUniQ>(nullptr));
  PressCheckForUpdates();
  const bool told = Rtl::ProcessMessagesUntil(
      [&] { return !warnings.isEmpty() && uniQ->NetEngine()->WrapperCount() == 0; }, 20000);
  XForms::MessageDlgProc = saved;
  ASSERT_TRUE(told) << "no warning";
  EXPECT_EQ(warnings, QStringList{"No connection to the photo site."});
}
