// The flow panel's rows: wrapping, centring, spacers, Tag order and the height it takes.
#include "Rtl.StdCtrls.h"
#include "XExtCtrls.h"

#include <gtest/gtest.h>

using namespace Rtl;
using namespace XExtCtrls;

// A spacer as the hit-item controls define it: a plain control with a published Wrap.
class TXSpacer : public TGraphicControl {
  RTL_CLASS(TXSpacer, TGraphicControl)
public:
  using TGraphicControl::TGraphicControl;
  bool Wrap() const { return fWrap; }
  void SetWrap(bool Value) { fWrap = Value; }

private:
  bool fWrap = false;
};

RTL_CLASS_IMPL(TXSpacer, .Property("Wrap", &TXSpacer::Wrap, &TXSpacer::SetWrap).Default(false))

namespace {

class FlowPanelTest : public testing::Test {
protected:
  void SetUp() override { flow->SetBounds(0, 0, 100, 200); }
  // A child of Width x Height with that Tag.
  TControl* Child(int32_t Width, int32_t Height, intptr_t Tag = 0) {
    auto* child = New<TPanel>(flow.get());
    child->SetTag(Tag);
    child->SetBounds(0, 0, Width, Height);
    child->SetParent(flow.get());
    return child;
  }
  TOwned<TXFlowPanel> flow = MakeOwned<TXFlowPanel>(nullptr);
};

}  // namespace

TEST_F(FlowPanelTest, ThreeFortyPixelControlsMakeRowsOfTwoAndOne) {
  TControl* a = Child(40, 20);
  TControl* b = Child(40, 20);
  TControl* c = Child(40, 20);
  EXPECT_EQ(a->BoundsRect(), Bounds(6, 6, 40, 20));
  EXPECT_EQ(b->BoundsRect(), Bounds(52, 6, 40, 20));
  EXPECT_EQ(c->BoundsRect(), Bounds(6, 32, 40, 20));
  EXPECT_EQ(flow->ClientHeight(), 6 + 20 + 6 + 20 + 6);
}

TEST_F(FlowPanelTest, OverWideControlSitsAloneAtTheLeftPadding) {
  TControl* wide = Child(150, 20);
  TControl* next = Child(20, 20);
  EXPECT_EQ(wide->BoundsRect(), Bounds(6, 6, 150, 20));
  EXPECT_EQ(next->BoundsRect(), Bounds(6, 32, 20, 20));
}

TEST_F(FlowPanelTest, ControlsAreCentredInTheirRow) {
  TControl* low = Child(30, 10);
  TControl* high = Child(30, 30);
  EXPECT_EQ(low->Top(), 6 + 10);
  EXPECT_EQ(high->Top(), 6);
}

TEST_F(FlowPanelTest, WrappingSpacerEndsItsRowAndTagsGiveTheOrder) {
  TControl* last = Child(10, 10, 3);
  auto* spacer = New<TXSpacer>(flow.get());
  spacer->SetWrap(true);
  spacer->SetTag(2);
  spacer->SetBounds(0, 0, 5, 10);
  spacer->SetParent(flow.get());
  TControl* first = Child(10, 10, 1);
  EXPECT_EQ(first->Left(), 6);
  EXPECT_EQ(spacer->Left(), 22);
  EXPECT_EQ(last->BoundsRect(), Bounds(6, 22, 10, 10));
  spacer->SetWrap(false);
  flow->Realign();
  EXPECT_EQ(last->BoundsRect(), Bounds(33, 6, 10, 10)) << "without Wrap it is a plain control";
}

TEST_F(FlowPanelTest, SpacingAndAClientAlignedPanelSizeItsParent) {
  auto parent = MakeOwned<TPanel>(nullptr);
  parent->SetBounds(0, 0, 100, 300);
  flow->SetParent(parent.get());
  flow->SetAlign(alClient);
  Child(40, 20);
  Child(40, 20);
  Child(40, 20);
  flow->SetVertSpacing(10);
  EXPECT_EQ(flow->ClientHeight(), 6 + 20 + 10 + 20 + 10);
  EXPECT_EQ(parent->ClientHeight(), flow->Top() + 66);
  flow->SetParent(nullptr);  // the fixture frees the panel, not its parent
}
