// Ad panels: the rotation timer follows each ad's seconds, moving on writes the display state
// of the ad on show back into the ads data, a billboard with only a default ad still shows
// it, a float without an eligible ad stays hidden, the float's window takes the panel's size
// at its point, and the panel paints its border and inside.
#include "XAdvPanels.h"

#include "AdsFixture.h"
#include "Rtl.Desktop.h"
#include "Rtl.Forms.h"
#include "Rtl.Timers.h"
#include "XForms.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace XAdvPanels;
using namespace XAdv::Classes;
using AdsFixture::Billboard;

namespace {

// The ads left and the senders of shown ads.
class TEventLog : public Rtl::TObject {
public:
  void NextAd(Rtl::TObject*, TXAdItem* Ad) { Left << Ad->GetDisplayName(); }
  void Showed(Rtl::TObject* Sender) { Senders << Sender; }
  QStringList Left;
  QList<Rtl::TObject*> Senders;
};

class AdvPanels : public testing::Test {
protected:
  void SetUp() override {
    form.reset(Rtl::New<Rtl::TForm>(nullptr));
    form->SetBounds(0, 0, 400, 300);
    panel = Rtl::New<TXAdvPanel>(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(10, 10, 120, 60);
    panel->BillboardName = QStringLiteral("Float");
    panel->SetAdvData(data.get());
  }

  QStringList Shown(int Steps) {
    QStringList names;
    for (int i = 0; i < Steps; ++i) {
      panel->NextAd();
      names << panel->CurrentAd()->GetDisplayName();
    }
    return names;
  }

  Rtl::TOwned<TXAdvData> data{Rtl::New<TXAdvData>()};
  Rtl::TOwned<Rtl::TForm> form;
  TXAdvPanel* panel = nullptr;
};

TEST_F(AdvPanels, TheTimerWaitsTheAdsSecondsAndRunsOnlyWithAutoRotate) {
  struct TCase {
    uint32_t ShowSeconds;
    bool AutoRotate;
    uint32_t Interval;
  };
  const TCase cases[] = {{15, true, 15000}, {0, true, 60000}, {15, false, 15000}, {0, false, 60000}};
  TXAdItem* ad = AdsFixture::AddAd(data->AddBillboard("Float", false), {"one"});
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ShowSeconds << " s, AutoRotate " << c.AutoRotate);
    ad->ShowSeconds = c.ShowSeconds;
    panel->SetAutoRotate(c.AutoRotate);
    panel->NextAd();
    EXPECT_EQ(panel->Timer()->Interval(), c.Interval);
    EXPECT_EQ(panel->Timer()->Enabled(), c.AutoRotate);
  }
}

TEST_F(AdvPanels, ATickOfTheTimerShowsTheNextAdAndFiresNextAdWithTheOneLeft) {
  Billboard(data.get(), "Float", {{"A"}, {"B"}});
  Rtl::TOwned<TEventLog> log = Rtl::MakeOwned<TEventLog>();
  panel->OnNextAd = TXAdClickEvent(log.get(), &TEventLog::NextAd);
  panel->SetAutoRotate(true);
  panel->NextAd();
  EXPECT_EQ(panel->CurrentAd()->GetDisplayName(), "A");
  panel->Timer()->OnTimer(panel->Timer());
  EXPECT_EQ(panel->CurrentAd()->GetDisplayName(), "B");
  EXPECT_EQ(log->Left, QStringList{"A"}) << "nothing was left before the first ad";
  EXPECT_TRUE(panel->Timer()->Enabled());
}

TEST_F(AdvPanels, MovingOnWritesTheDisplayStateBackSoACountedAdCountsOncePerShowing) {
  auto reload = [&] {
    data->Billboards()->Clear();
    TXAdItem* counted = AdsFixture::AddAd(data->AddBillboard("Float", false), {"counted"});
    counted->Expires = adeXTimes;
    counted->XTimes = 2;
    AdsFixture::AddAd(data->Billboards()->FindItem("Float"), {"plain"});
    return counted;
  };
  reload();
  EXPECT_EQ(Shown(1), QStringList{"counted"});
  TXAdItem* counted = reload();  // the ads were read again: no showing counted there
  EXPECT_EQ(Shown(4), QStringList({"counted", "plain", "plain", "plain"}));
  EXPECT_EQ(counted->ShowCount, 2u);
}

TEST_F(AdvPanels, AClickOnTheAdOnShowGoesBackIntoTheData) {
  TXAdItem* ad = AdsFixture::AddAd(data->AddBillboard("Float", false), {"click"});
  ad->Expires = adeClick;
  panel->NextAd();
  panel->CurrentAd()->FirstShow = Rtl::TDateTime(-1);  // what the owner's click handler marks
  panel->NextAd();
  EXPECT_EQ(double(ad->FirstShow), -1.0);
  EXPECT_TRUE(panel->CurrentAd()->GetDisplayName().isEmpty());
}

TEST_F(AdvPanels, MovingOnKeepsWhatTheDataLearntWhileTheAdWasShown) {
  TXAdItem* ad = AdsFixture::AddAd(data->AddBillboard("Float", false), {"one"});
  ad->Expires = adeXTimes;
  ad->XTimes = 10;
  panel->NextAd();
  ad->ShowSeconds = 30;  // a refresh brought a newer version of the ad
  ad->Update = 7;
  panel->NextAd();
  EXPECT_EQ(ad->ShowSeconds, 30u);
  EXPECT_EQ(ad->Update, 7u);
  EXPECT_EQ(ad->ShowCount, 2u);
  EXPECT_EQ(panel->Timer()->Interval(), 30000u);
}

TEST_F(AdvPanels, ABillboardWithOnlyADefaultAdShowsIt) {
  Billboard(data.get(), "Float", {{"fallback", "Default"}});
  panel->NextAd();
  EXPECT_EQ(panel->CurrentAd()->GetDisplayName(), "fallback");
  EXPECT_NE(panel->CurrentContent(), nullptr);
  EXPECT_NE(panel->Frame(), nullptr);
}

TEST_F(AdvPanels, WithoutAnAdThePanelStaysVisibleAndShowsNothing) {
  Billboard(data.get(), "Float", {{"shown"}});
  panel->NextAd();
  ASSERT_NE(panel->Frame(), nullptr);
  data->Billboards()->FindItem("Float")->Ads()->Clear();
  panel->NextAd();
  EXPECT_TRUE(panel->Visible());
  EXPECT_TRUE(panel->CurrentAd()->GetDisplayName().isEmpty());
  EXPECT_EQ(panel->Frame(), nullptr) << "no content of the ad that is gone stays on show";
  EXPECT_EQ(panel->CurrentContent(), nullptr);
  EXPECT_EQ(panel->Timer()->Interval(), 60000u);
}

TEST_F(AdvPanels, HidingTakesTheAdAndItsContentOff) {
  Billboard(data.get(), "Float", {{"shown"}});
  panel->NextAd();
  panel->HideAd(false);
  EXPECT_TRUE(panel->Visible());
  EXPECT_EQ(panel->Frame(), nullptr);
  EXPECT_TRUE(panel->CurrentAd()->GetDisplayName().isEmpty());
  panel->SetAutoRotate(true);
  panel->NextAd();
  panel->Stop();
  EXPECT_FALSE(panel->Visible());
  EXPECT_FALSE(panel->Timer()->Enabled());
  EXPECT_EQ(panel->CurrentExContent(), nullptr);
}

TEST_F(AdvPanels, ThePanelPaintsItsBorderColourAndItsColourInside) {
  panel->SetBorderWidth(3);
  panel->SetBorderColor(Rtl::TColor(0x0000FF));  // red
  panel->SetColor(Rtl::TColor(0xFF0000));        // blue
  form->Show();
  const QImage image = form->Widget()->grab().toImage();
  auto at = [&](int X, int Y) { return image.pixelColor(panel->Left() + X, panel->Top() + Y); };
  for (const QPoint border : {QPoint(0, 0), QPoint(2, 30), QPoint(119, 59), QPoint(60, 57)})
    EXPECT_EQ(at(border.x(), border.y()), QColor(Qt::red)) << border.x() << "," << border.y();
  for (const QPoint inside : {QPoint(3, 3), QPoint(60, 30), QPoint(116, 56)})
    EXPECT_EQ(at(inside.x(), inside.y()), QColor(Qt::blue)) << inside.x() << "," << inside.y();
}

class AdvFloats : public testing::Test {
protected:
  void SetUp() override { adFloat->Panel()->SetAdvData(data.get()); }
  Rtl::TOwned<TXAdvData> data{Rtl::New<TXAdvData>()};
  Rtl::TOwned<TXAdvFloat> adFloat{Rtl::New<TXAdvFloat>(nullptr)};
};

TEST_F(AdvFloats, WithoutAnEligibleAdShowAtAnswersFalseAndShowsNoWindow) {
  struct TCase {
    const char* What;
    void (*Prepare)(TXAdvData*, TXAdvPanel*);
  };
  const TCase cases[] = {
      {"no ads data", [](TXAdvData*, TXAdvPanel* Panel) { Panel->SetAdvData(nullptr); }},
      {"no billboard of the name", [](TXAdvData* Data, TXAdvPanel*) { Billboard(Data, "Other", {{"a"}}); }},
      {"an empty billboard", [](TXAdvData* Data, TXAdvPanel*) { Data->AddBillboard("ads", false); }},
      {"another client's ad",
       [](TXAdvData* Data, TXAdvPanel*) { Billboard(Data, "ads", {{"a"}})->Ads()->GetItem(0)->ClientID = "pl"; }},
      {"an ad shown its times",
       [](TXAdvData* Data, TXAdvPanel*) {
         TXAdItem* ad = Billboard(Data, "ads", {{"a"}})->Ads()->GetItem(0);
         ad->Expires = adeXTimes;
         ad->XTimes = 1;
         ad->ShowCount = 1;
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    data->Clear();
    adFloat->Panel()->SetAdvData(data.get());
    c.Prepare(data.get(), adFloat->Panel());
    EXPECT_FALSE(adFloat->ShowAt({100, 80}));
    EXPECT_FALSE(adFloat->Window()->Visible());
  }
}

TEST_F(AdvFloats, ShowAtPutsTheWindowAtThePointWithThePanelsSize) {
  Billboard(data.get(), "ads", {{"wide", "Default", 90, 30}});
  adFloat->Panel()->SetBorderWidth(2);
  Rtl::TOwned<TEventLog> log = Rtl::MakeOwned<TEventLog>();
  adFloat->OnShowAd = Rtl::TNotifyEvent(log.get(), &TEventLog::Showed);
  ASSERT_TRUE(adFloat->ShowAt({100, 80}));
  XForms::TXForm* window = adFloat->Window();
  EXPECT_TRUE(window->Visible());
  EXPECT_EQ(window->BoundsRect(), Rtl::Rect(100, 80, 100 + 94, 80 + 34));
  EXPECT_EQ(adFloat->Panel()->BoundsRect(), Rtl::Rect(0, 0, 94, 34));
  EXPECT_EQ(window->Caption(), Rtl::Application()->Title());
  EXPECT_FALSE(window->ShowInTaskBar());
  EXPECT_EQ(log->Senders, (QList<Rtl::TObject*>{adFloat->Panel(), adFloat->Panel()}))
      << "once by the panel, once by the float after its window shows";
  adFloat->Hide();
  EXPECT_FALSE(window->Visible());
  EXPECT_FALSE(adFloat->Panel()->Visible());
  EXPECT_TRUE(adFloat->Panel()->CurrentAd()->GetDisplayName().isEmpty());
}

TEST_F(AdvFloats, AScaledWidthScalesThePictureToItAndTheDesktopModeStaysOnTheDesktop) {
  Billboard(data.get(), "ads", {{"wide", "Standard", 200, 50}});
  adFloat->SetScaledWidth(100);
  adFloat->SetDesktop(true);
  EXPECT_TRUE(adFloat->Window()->NoActivate());
  ASSERT_TRUE(adFloat->ShowAt({10, 20}));
  EXPECT_EQ(adFloat->Window()->BoundsRect(), Rtl::Rect(10, 20, 110, 45));
  EXPECT_EQ(adFloat->Window()->ParentWindows(), Rtl::GetDesktopWindow());
  EXPECT_TRUE(adFloat->Window()->Widget()->windowFlags().testFlag(Qt::WindowStaysOnBottomHint));
  adFloat->SetDesktop(false);
  EXPECT_FALSE(adFloat->Window()->NoActivate());
  EXPECT_FALSE(adFloat->Window()->Widget()->windowFlags().testFlag(Qt::WindowStaysOnBottomHint));
}

}  // namespace
