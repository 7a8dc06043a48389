// The share bar offscreen: four tool buttons with their hints and pictures, each click
// opening its page of the maker's site through the desktop's opener (a double here); and
// frames composed in a row, each following the one before.
#include "XKest.Frames.VQYShare.h"

#include "../support/LauncherDouble.h"
#include "Rtl.Actions.h"
#include "Rtl.Forms.h"
#include "Rtl.ImgList.h"
#include "Rtl.ToolBars.h"
#include "XMorel.VCL.Composer.Ctrls.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace XKest::Frames::VQYShare;

TEST(ShareBar, EachButtonOpensItsPageOfTheSite) {
  Rtl::TOwned<Rtl::TForm> form = Rtl::MakeOwned<Rtl::TForm>(nullptr);
  form->SetBounds(0, 0, 500, 200);
  auto* frame = Rtl::New<TXVQYShareFrm>(form.get());
  frame->SetParent(form.get());
  form->Show();
  EXPECT_EQ(frame->Height(), 37);
  EXPECT_EQ(frame->Align(), Rtl::alTop);
  ASSERT_EQ(frame->Images()->Count(), 4);
  ASSERT_EQ(frame->HotImages()->Count(), 4);
  EXPECT_EQ(frame->Images()->Width(), 23);
  Rtl::TToolBar* bar = frame->ToolBar1();
  ASSERT_EQ(bar->ControlCount(), 4);
  const struct {
    const char* Hint;
    const char* Page;
  } buttons[] = {{"Share on FaceBook", "share-vqy-fb"},
                 {"Share on Google+", "share-vqy-gplus"},
                 {"Tweet on Twitter!", "share-vqy-twitt"},
                 {"Pin to Pinterest!", "share-vqy-pinto"}};
  TLauncherDouble launcher;
  for (int i = 0; i < 4; ++i) {
    auto* button = dynamic_cast<Rtl::TToolButton*>(bar->Controls(i));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Hint(), QString::fromLatin1(buttons[i].Hint));
    EXPECT_EQ(button->ImageIndex(), i);
    EXPECT_EQ(button->Width(), 32);
    QTest::mouseClick(bar->Widget(), Qt::LeftButton, {}, QPoint(button->Left() + 16, button->Top() + 14));
    ASSERT_EQ(launcher.Requests.size(), size_t(i + 1));
    EXPECT_EQ(launcher.Requests.back(),
              (QStringList{"open", "https://www.example.com/" + QString::fromLatin1(buttons[i].Page)}));
  }
  EXPECT_EQ(ShareAddress("x"), "https://www.example.com/x") << "one slash between site and page";
}

namespace {

// A 40 x 20 frame placed where it is put.
class TTileFrame : public Rtl::TFrame {
  RTL_CLASS(TTileFrame, Rtl::TFrame)
public:
  using TFrame::TFrame;
  void Construct() override {
    inherited::Construct();
    SetBounds(0, 0, 40, 20);
  }
};
RTL_CLASS_IMPL(TTileFrame)

}  // namespace

TEST(ShareBar, ComposedFramesFollowEachOtherAndGoWithTheComposition) {
  Rtl::TOwned<Rtl::TForm> form = Rtl::MakeOwned<Rtl::TForm>(nullptr);
  form->SetBounds(0, 0, 1000, 200);
  auto* composer = Rtl::New<XMorel::VCL::Composer::TXComposer>(form.get());
  composer->Start(form.get(), Rtl::TPoint{5, 3}, false);
  using XMorel::VCL::Composer::Ctrls::TXComposableFrame;
  for (int i = 0; i < 2; ++i)
    composer->Add(XMorel::VCL::Composer::TXComposableRef(Rtl::New<TXComposableFrame>(TTileFrame::StaticClass())));
  composer->Add(XMorel::VCL::Composer::TXComposableRef(Rtl::New<TXComposableFrame>(Rtl::TObject::StaticClass())));
  ASSERT_EQ(form->ControlCount(), 2) << "a class that makes no control adds nothing";
  EXPECT_EQ(form->Controls(0)->BoundsRect(), Rtl::TRect(5, 3, 45, 23));
  EXPECT_EQ(form->Controls(1)->BoundsRect(), Rtl::TRect(45, 3, 85, 23));
  EXPECT_EQ(composer->CurrentPoint().X, 85);
  composer->Start(form.get(), Rtl::TPoint{0, 0}, false);
  EXPECT_EQ(form->ControlCount(), 0) << "a new composition frees the frames";
}
