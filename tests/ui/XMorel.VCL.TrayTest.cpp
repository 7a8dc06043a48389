// The tray icon's answer to the application-open request from another program, with no
// notification area present: the open window comes to the front, else the icon's double
// click runs; other data and freed icons are left alone.
#include "Rtl.Forms.h"
#include "XCore.App.h"
#include "XMorel.VCL.Tray.h"
#include "XPlatform.System.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace Rtl;
using XMorel::VCL::Tray::TXTrayIcon;

namespace {

class TDoubleClicks : public TObject {
public:
  void DblClick(TObject* Sender) { Senders.push_back(Sender); }
  std::vector<TObject*> Senders;
};

// The open request as another program sends it to this one.
void SendOpenRequest(LPARAM Data) {
  SendMessage(XCore::App::BVCoreApp()->Engine()->GetHandle(), XPlatform::System::ActivateAppMessage, 1, Data);
}

bool AnyWindowShown() {
  const QWidgetList windows = QApplication::topLevelWidgets();
  return std::any_of(windows.begin(), windows.end(), [](QWidget* w) { return w->isVisible(); });
}

}  // namespace

TEST(TrayOpenRequest, BringsTheOpenWindowToTheFrontElseRunsTheDoubleClick) {
  ASSERT_FALSE(AnyWindowShown());
  TOwned<TDoubleClicks> clicks = MakeOwned<TDoubleClicks>();
  TOwned<TXTrayIcon> icon = MakeOwned<TXTrayIcon>(nullptr);
  icon->OnDblClick = TNotifyEvent(clicks.get(), &TDoubleClicks::DblClick);

  SendOpenRequest(0);  // no window open: the double click opens one
  EXPECT_EQ(clicks->Senders, std::vector<TObject*>{icon.get()});

  SendOpenRequest(5);  // data other than OpenData
  EXPECT_EQ(clicks->Senders.size(), 1u);

  TOwned<TForm> dialog = MakeOwned<TForm>(nullptr);
  dialog->SetBounds(10, 10, 200, 100);
  dialog->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog->Widget()));
  SendOpenRequest(0);
  EXPECT_EQ(clicks->Senders.size(), 1u);  // the dialog came forward instead
  EXPECT_EQ(QApplication::activeWindow(), dialog->Widget());

  icon->SetOpenData(5);
  dialog.reset();
  SendOpenRequest(5);
  EXPECT_EQ(clicks->Senders.size(), 2u);
}

TEST(TrayOpenRequest, AFreedIconReceivesNothing) {
  TOwned<TDoubleClicks> clicks = MakeOwned<TDoubleClicks>();
  TOwned<TXTrayIcon> icon = MakeOwned<TXTrayIcon>(nullptr);
  icon->OnDblClick = TNotifyEvent(clicks.get(), &TDoubleClicks::DblClick);
  icon.reset();
  SendOpenRequest(0);
  EXPECT_TRUE(clicks->Senders.empty());
}
