// The question before packs are deleted: its layout by the number of packs, its icon, and
// Delete as its confirming answer, Cancel as the one keys give.
#include "Rtl.ExtCtrls.h"
#include "Rtl.Messages.h"
#include "XFotoConfirmPackDeleteFrD.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Dlgs.ActionFrm.h"
#include "XMorel.VCL.Images.h"

#include <QApplication>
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

XMorel::VCL::Buttons::TXButton* ButtonOf(TXFotoConfirmPackDeleteDialog* Dialog, int Index) {
  auto* buttons = dynamic_cast<XMorel::VCL::Dlgs::ActionFrm::TXActFrm*>(Dialog->ActionFrame());
  return buttons ? dynamic_cast<XMorel::VCL::Buttons::TXButton*>(buttons->RightPanel()->Controls(Index)) : nullptr;
}

// The question opens as every question of the programs does: the safe answer drawn as the
// default with the focus, so that a key pressed at once keeps the packs.
TEST(PackDeleteQuestion, CancelIsTheDefaultButtonWithTheFocusAndReturnOrSpaceAnswersIt) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
    Rtl::TOwned<TXFotoConfirmPackDeleteDialog> dialog = Rtl::MakeOwned<TXFotoConfirmPackDeleteDialog>(nullptr);
    dialog->Options()->Images()->Add();
    TXFotoConfirmPackDeleteDialog* running = dialog.get();
    QTimer::singleShot(0, [=] {
      XMorel::VCL::Buttons::TXButton* cancel = ButtonOf(running, 1);
      ASSERT_NE(cancel, nullptr);
      EXPECT_TRUE(cancel->Default());
      EXPECT_FALSE(ButtonOf(running, 0)->Default()) << "Delete is not drawn as the default";
      EXPECT_TRUE(Rtl::ProcessMessagesUntil([&] { return cancel->Widget()->hasFocus(); }, 2000))
          << "the focus is on " << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "nothing");
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : cancel->Widget(), key);
    });
    EXPECT_EQ(dialog->ExecuteModal(), 7) << key;
  }
}

// The skin's question icon is drawn whole in its 32-pixel box, not the corner of a larger one.
TEST(PackDeleteQuestion, TheQuestionIconIsDrawnWholeInItsBox) {
  Rtl::TOwned<TXFotoConfirmPackDeleteFrm> frame = Rtl::MakeOwned<TXFotoConfirmPackDeleteFrm>(nullptr);
  auto* question = dynamic_cast<XMorel::VCL::Images::TXImage*>(frame->Part(QStringLiteral("QuestionImage")));
  ASSERT_NE(question, nullptr);
  ASSERT_NE(question->Image(), nullptr);
  frame->Show();
  const QImage drawn = frame->Widget()->grab().toImage();
  const QRect box(question->Left() + frame->Part(QStringLiteral("MsgPanel"))->Left(),
                  question->Top() + frame->Part(QStringLiteral("MsgPanel"))->Top(), question->Width(), question->Height());
  const QRgb background = drawn.pixel(box.right() + 4, box.top());
  QRect painted;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      if (drawn.pixel(x, y) != background) painted |= QRect(x, y, 1, 1);
  EXPECT_GE(painted.width(), box.width() * 3 / 4) << "painted " << painted.width() << " of " << box.width();
  EXPECT_GE(painted.height(), box.height() * 3 / 4) << "painted " << painted.height() << " of " << box.height();
  EXPECT_LE(std::abs(painted.center().x() - box.center().x()), 3);
  EXPECT_LE(std::abs(painted.center().y() - box.center().y()), 3);
}

}  // namespace
