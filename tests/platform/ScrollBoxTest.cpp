// The scroll box: ranges that follow the children, bars that show while there is more to
// see and take their room from the client area, and scrolling by bar, code and wheel.
#include "Rtl.Forms.h"
#include "Rtl.StdCtrls.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QStyle>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

using namespace Rtl;

namespace {

class ScrollBox : public testing::Test {
protected:
  void SetUp() override {
    box->SetBounds(0, 0, 100, 100);
    box->HandleNeeded();
  }
  TPanel* Child(int32_t Left, int32_t Top, int32_t Width, int32_t Height, TAlign Align = alNone) {
    auto* child = New<TPanel>(box.get());
    child->SetBounds(Left, Top, Width, Height);
    child->SetAlign(Align);
    child->SetParent(box.get());
    return child;
  }
  QScrollBar* Bar(Qt::Orientation Orientation) {
    for (QScrollBar* bar : box->Widget()->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
      if (bar->orientation() == Orientation) return bar;
    return nullptr;
  }
  const int32_t extent = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  TOwned<TScrollBox> box = MakeOwned<TScrollBox>(nullptr);
};

}  // namespace

TEST_F(ScrollBox, ATallChildBringsTheVerticalBarWhichTakesItsRoom) {
  EXPECT_FALSE(box->ScrollBarShown(false));
  TPanel* tall = Child(0, 0, 50, 300);
  EXPECT_EQ(box->VertScrollBar()->Range(), 300);
  EXPECT_TRUE(box->ScrollBarShown(false));
  EXPECT_FALSE(box->ScrollBarShown(true));
  EXPECT_EQ(box->ClientWidth(), 100 - extent);
  EXPECT_EQ(box->ClientHeight(), 100);
  QScrollBar* bar = Bar(Qt::Vertical);
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->isHidden());
  EXPECT_EQ(bar->maximum(), 200);
  box->VertScrollBar()->SetPosition(500);
  EXPECT_EQ(box->VertScrollBar()->Position(), 200) << "kept to what there is to see";
  EXPECT_EQ(tall->Top(), -200);
  bar->setValue(50);  // as the user drags it
  EXPECT_EQ(box->VertScrollBar()->Position(), 50);
  EXPECT_EQ(tall->Top(), -50);
  EXPECT_EQ(box->VertScrollBar()->Range(), 300) << "scrolling leaves the range";
  tall->SetHeight(80);
  EXPECT_FALSE(box->ScrollBarShown(false)) << "nothing more to see";
  EXPECT_EQ(box->ClientWidth(), 100);
}

TEST_F(ScrollBox, AWideChildUnderATallOneNeedsBothBars) {
  Child(0, 0, 95, 98);
  EXPECT_FALSE(box->ScrollBarShown(true));
  EXPECT_FALSE(box->ScrollBarShown(false));
  Child(0, 0, 150, 20);  // the horizontal bar's room makes 98 too tall
  EXPECT_TRUE(box->ScrollBarShown(true));
  EXPECT_TRUE(box->ScrollBarShown(false));
  EXPECT_EQ(box->ClientRect(), Rect(0, 0, 100 - extent, 100 - extent));
}

TEST_F(ScrollBox, AlignedChildrenScrollAlongTheirSideAndTheWheelMovesTwentyFourPerNotch) {
  TPanel* first = Child(0, 0, 10, 60, alTop);
  Child(0, 0, 10, 60, alTop);
  Child(0, 0, 10, 60, alTop);
  EXPECT_EQ(box->VertScrollBar()->Range(), 180);
  EXPECT_EQ(box->HorzScrollBar()->Range(), 0) << "top-aligned children take the width they are given";
  EXPECT_EQ(first->Width(), box->ClientWidth());
  box->Perform(WM_MOUSEWHEEL, WPARAM(uint32_t(uint16_t(int16_t(-240))) << 16));
  EXPECT_EQ(box->VertScrollBar()->Position(), 48);
  EXPECT_EQ(first->Top(), -48);
  box->SetAutoScroll(false);
  Child(0, 0, 10, 60, alTop);
  EXPECT_EQ(box->VertScrollBar()->Range(), 180) << "without AutoScroll the range is the program's";
}

// Children that go take their range with them: a box scrolled down, emptied and given a
// child shorter than itself shows that child at its top, without a bar.
TEST_F(ScrollBox, ARangeThatShrinksUnderThePositionScrollsBackToWhatIsLeft) {
  std::vector<TPanel*> rows;
  for (int i = 0; i < 5; ++i) rows.push_back(Child(0, 0, 10, 60, alTop));
  box->VertScrollBar()->SetPosition(150);
  ASSERT_EQ(box->VertScrollBar()->Position(), 150);
  for (TPanel* row : rows) row->Free();
  TPanel* header = Child(0, 0, 10, 20, alTop);
  EXPECT_EQ(box->VertScrollBar()->Position(), 0);
  EXPECT_EQ(header->Top(), 0) << "the new child is in view";
  EXPECT_FALSE(box->ScrollBarShown(false));
}

// Tab to an edit below the visible part scrolls it into view, Shift+Tab back scrolls up to
// the edits above; a control already in view leaves the box where it is.
TEST_F(ScrollBox, TheControlThatTakesTheFocusIsScrolledIntoView) {
  const int32_t tops[] = {0, 40, 250};
  std::vector<TEdit*> edits;
  for (int32_t top : tops) {
    auto* edit = New<TEdit>(box.get());
    edit->SetBounds(0, top, 60, 23);
    edit->SetParent(box.get());
    edits.push_back(edit);
  }
  box->Widget()->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(box->Widget()));
  edits[0]->SetFocus();
  const struct {
    int From;
    Qt::Key Key;
    int32_t Position;
  } presses[] = {{0, Qt::Key_Tab, 0}, {1, Qt::Key_Tab, 250 + 23 - box->ClientHeight()}, {2, Qt::Key_Backtab, 40}, {1, Qt::Key_Backtab, 0}};
  for (const auto& press : presses) {
    SCOPED_TRACE(press.From);
    QTest::keyClick(edits[size_t(press.From)]->Widget(), press.Key, press.Key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_EQ(box->VertScrollBar()->Position(), press.Position);
  }
}
