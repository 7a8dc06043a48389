// The question before packs are deleted: its layout by the number of packs, and Delete as
// its confirming answer.
#include "Rtl.ExtCtrls.h"
#include "XFotoConfirmPackDeleteFrD.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Dlgs.ActionFrm.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace XFotoConfirmPackDeleteFrD;

namespace {

Rtl::TOwned<TXFotoConfirmPackDeleteDialogOptions> OptionsWith(int Count) {
  Rtl::TOwned<TXFotoConfirmPackDeleteDialogOptions> options = Rtl::MakeOwned<TXFotoConfirmPackDeleteDialogOptions>(nullptr);
  for (int i = 0; i < Count; ++i) options->Images()->Add()->SetDisplayName(QStringLiteral("pack%1").arg(i));
  return options;
}

TEST(PackDeleteQuestion, ThumbnailRowsAndTheFramesSizeFollowTheNumberOfPacks) {
  const struct {
    int Count;
    int32_t PanelHeight;
    int32_t Width;  // 0: the designed width
    int Pictures;   // with the spacer before fewer than five
  } cases[] = {{1, 68, 320, 2}, {4, 68, 0, 5}, {5, 68, 0, 5}, {7, 136, 0, 7}, {11, 204, 0, 11}};
  for (const auto& c : cases) {
    Rtl::TOwned<TXFotoConfirmPackDeleteFrm> frame = Rtl::MakeOwned<TXFotoConfirmPackDeleteFrm>(nullptr);
    const int32_t designed = frame->Width();
    frame->SetOptions(OptionsWith(c.Count).get());
    Rtl::TWinControl* panel = frame->ThnPanel();
    EXPECT_EQ(panel->Height(), c.PanelHeight) << c.Count;
    EXPECT_EQ(frame->Width(), c.Width ? c.Width : designed) << c.Count;
    EXPECT_EQ(frame->Height(), frame->Part("MsgPanel")->Height() + c.PanelHeight + 12) << c.Count;
    ASSERT_EQ(panel->ControlCount(), c.Pictures) << c.Count;
    // Every picture lies inside the panel, five at most in a row.
    for (int i = 0; i < panel->ControlCount(); ++i) {
      Rtl::TControl* picture = panel->Controls(i);
      EXPECT_EQ(picture->Height(), 62);
      EXPECT_LE(picture->Left() + picture->Width(), panel->ClientWidth()) << c.Count << " " << i;
      EXPECT_LE(picture->Top() + picture->Height(), panel->Height()) << c.Count << " " << i;
    }
  }
}

TEST(PackDeleteQuestion, DeleteAnswersSixAndCancelSeven) {
  for (int button : {0, 1}) {
    Rtl::TOwned<TXFotoConfirmPackDeleteDialog> dialog = Rtl::MakeOwned<TXFotoConfirmPackDeleteDialog>(nullptr);
    dialog->Options()->Images()->Add();
    TXFotoConfirmPackDeleteDialog* running = dialog.get();
    QTimer::singleShot(0, [=] {
      auto* buttons = dynamic_cast<XMorel::VCL::Dlgs::ActionFrm::TXActFrm*>(running->ActionFrame());
      ASSERT_NE(buttons, nullptr);
      auto* pressed = dynamic_cast<XMorel::VCL::Buttons::TXButton*>(buttons->RightPanel()->Controls(button));
      QTest::mouseClick(pressed->Widget(), Qt::LeftButton);
    });
    EXPECT_EQ(dialog->ExecuteModal(), button == 0 ? 6 : 7);
  }
}

}  // namespace
