// The about dialog, offscreen: its width and icon at two screen densities, the update
// button and its action, a caller's composition laid out in full, and its keys.
#include "XMorel.VCL.Dlgs.About.h"

#include "../layout/FormLayout.h"

#include "XCore.App.h"
#include "XCore.Engine.Notifications.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.App.h"
#include "XMorel.Skin.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Composer.h"
#include "XMorel.VCL.Dlgs.About.Product.h"
#include "XMorel.VCL.Images.h"
#include "XMorel.VCL.Labels.h"
#include "XMorel.VCL.Panels.h"
#include "Rtl.Forms.h"
#include "Rtl.Messages.h"
#include "Rtl.Streams.h"
#include "XPlatform.System.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace XMorel::VCL::Dlgs::About;
using XCore::Engine::TXNotificationMethod;
using XCore::Engine::Interfaces::IXNotification;
namespace Aspects = XCore::Engine::Aspects;

namespace {

class TActionListener : public XCore::Classes::TXObject {
public:
  void Handle(IXNotification<>* Notification) {
    if (auto* action = dynamic_cast<Aspects::TXActionAspect*>(Notification->GetAspect())) Actions.push_back(action->Action);
  }
  std::vector<int32_t> Actions;
};

class AboutDialog : public testing::Test {
protected:
  void TearDown() override { XPlatform::System::SetScreenDPI(96, 96); }
  Rtl::TOwned<TXAboutDialog> fDialog = Rtl::MakeOwned<TXAboutDialog>(nullptr);
};

TEST_F(AboutDialog, WidthAndIconFollowTheScreenDensity) {
  XMedia::Graphics::Containers::TXImageCollection* images = XMorel::Skin::SkinAppImages();
  ASSERT_GT(images->Count(), 0);
  const struct {
    int32_t DPI, Width, IconSize;
    XMedia::Graphics::Containers::TXImageObject* Image;
  } cases[] = {
      {96, 360, 32, images->GetItem(0)->Data()},
      {120, 450, 48, images->FindItem(QStringLiteral("Application48"))->Data()},
  };
  for (const auto& c : cases) {
    XPlatform::System::SetScreenDPI(c.DPI, c.DPI);
    ASSERT_TRUE(fDialog->Show());
    TXAboutFrm* form = fDialog->Form();
    EXPECT_EQ(form->ClientWidth(), c.Width) << c.DPI;
    XMorel::VCL::Images::TXContainedImage* icon = form->ProductFrame()->ProgramIcon();
    EXPECT_EQ(icon->Width(), c.IconSize) << c.DPI;
    EXPECT_EQ(icon->Height(), c.IconSize) << c.DPI;
    ASSERT_NE(icon->Image(), nullptr);
    EXPECT_EQ(icon->Image()->DataStream()->Size(), c.Image->DataStream()->Size()) << c.DPI;
    EXPECT_EQ(form->ClientHeight(), form->ProductFrame()->Height() + form->ActionPanel()->Height()) << c.DPI;
    fDialog->Close(2);
  }
}

TEST_F(AboutDialog, TheUpdateButtonShowsOnRequestAndPostsItsActionToTheApplication) {
  ASSERT_TRUE(fDialog->Show());
  EXPECT_FALSE(fDialog->Form()->UpdatesBtn()->Visible());
  fDialog->Close(2);
  fDialog->Options()->ShowUpdates = true;
  ASSERT_TRUE(fDialog->Show());
  TXAboutFrm* form = fDialog->Form();
  EXPECT_TRUE(form->UpdatesBtn()->Visible());
  Rtl::TOwned<TActionListener> listener = Rtl::MakeOwned<TActionListener>();
  XMorel::App::AppEngine()->Subscribe(Aspects::TXActionAspect::StaticClass(),
                                      TXNotificationMethod::Create<&TActionListener::Handle>(listener.get()));
  QTest::mouseClick(form->UpdatesBtn()->Widget(), Qt::LeftButton);
  QTest::qWait(30);
  XMorel::App::AppEngine()->UnsubscribeObject(listener.get());
  EXPECT_EQ(listener->Actions, std::vector<int32_t>({CheckForUpdatesAction}));
  EXPECT_TRUE(fDialog->IsVisible()) << "the dialog ignores the action";
  fDialog->Close(2);
}

TEST_F(AboutDialog, ACallersCompositionReplacesTheTitleAndVersionLines) {
  ASSERT_TRUE(fDialog->Show());
  EXPECT_EQ(fDialog->Form()->ProductFrame()->ProductComposer()->Controls()->Count(), 2) << "title and version";
  fDialog->Close(2);
  fDialog->Options()->Compose = [](XMorel::VCL::Composer::IXComposer* Composer) {
    Composer->Reset()->Add(XMorel::VCL::Composer::TXComposableRef(
        Rtl::New<XMorel::VCL::Labels::TXComposableLabel>(QStringLiteral("Made for testing"))));
  };
  ASSERT_TRUE(fDialog->Show());
  XMorel::VCL::Composer::TXComposer* composer = fDialog->Form()->ProductFrame()->ProductComposer();
  auto composable = Rtl::QueryIntf<XMorel::VCL::Composer::IXComposable>(fDialog->Form()->ProductFrame());
  ASSERT_TRUE(composable) << "the product frame hands out its composer";
  EXPECT_EQ(composable->GetComposer(), static_cast<XMorel::VCL::Composer::IXComposer*>(composer));
  ASSERT_EQ(composer->Controls()->Count(), 1);
  EXPECT_EQ(composer->Controls()->GetItem(0)->Caption().trimmed(), QStringLiteral("Made for testing"));
  fDialog->Close(2);
}

// A composition of a large title, several lines and one wider than the window shows every
// line in full, each below the one before, at every show. (Without a language the buttons
// have no captions here; the programs' tests check those.)
TEST_F(AboutDialog, EveryLineOfACallersCompositionShowsInFullAtEveryShow) {
  using XMorel::VCL::Composer::Composable;
  using XMorel::VCL::Labels::TXComposableLabel;
  fDialog->Options()->ShowUpdates = true;
  fDialog->Options()->Compose = [](XMorel::VCL::Composer::IXComposer* Composer) {
    Composer->Add(Composable<TXComposableLabel>(QStringLiteral("A Program"), XMorel::VCL::Buttons::TitleFont));
    for (const char* line : {"for testing", "(Version: 1.0.0.0)", "Made by its makers, www.example.com/a/rather/long/address"}) {
      Composer->NewLineScaled();
      Composer->Add(Composable<TXComposableLabel>(QString::fromLatin1(line)));
    }
    Composer->NewLineScaled();
    Composer->Add(Composable<TXComposableLabel>(QStringLiteral("Support / License Agreement")));
  };
  for (int show = 0; show < 2; ++show) {
    ASSERT_TRUE(fDialog->Show());
    TXAboutFrm* form = fDialog->Form();
    EXPECT_EQ(form->ProductFrame()->ProductComposer()->Controls()->Count(), 5) << show;
    EXPECT_EQ(FormLayout::Faults(form, FormLayout::TCheck::Layout).join(u'\n').toStdString(), "") << show;
    EXPECT_GT(form->ClientWidth(), 360) << "widened for the long line";
    fDialog->Close(2);
  }
}

// Return presses Close, the default button; Escape presses it as the cancel button.
TEST_F(AboutDialog, ReturnAndEscapeCloseIt) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    QTimer::singleShot(0, [&] {
      TXAboutFrm* form = fDialog->Form();
      Rtl::ProcessMessagesUntil([&] { return form->Visible(); }, 2000);
      QTest::keyClick(form->Widget(), key);
      if (form->ModalResult() == Rtl::mrNone) form->SetModalResult(Rtl::mrAbort);
    });
    EXPECT_EQ(fDialog->ExecuteModal(), 1) << key;
  }
}

}  // namespace
