// The flow panel's layout (order, margins, rows, its own size) with the padding of aligned
// containers, and the tray icon's animation.
#include "Rtl.ExtCtrls.h"
#include "Rtl.Forms.h"
#include "Rtl.Icons.h"
#include "Rtl.ImgList.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace Rtl;

namespace {

TButton* AddButton(TWinControl* Parent, int32_t Width, int32_t LeftMargin, int32_t RightMargin) {
  auto* button = New<TButton>(Parent);
  button->SetBounds(0, 0, Width, 20);
  button->Margins()->SetBounds(LeftMargin, 2, RightMargin, 3);
  button->SetParent(Parent);
  return button;
}

}  // namespace

TEST(FlowPanel, PlacesChildrenInOrderWithinTheirMarginsAndWrapsRows) {
  TOwned<TForm> form = MakeOwned<TForm>(nullptr);
  auto* panel = New<TFlowPanel>(form.get());
  panel->SetBounds(0, 0, 100, 80);
  panel->SetParent(form.get());
  TButton* a = AddButton(panel, 40, 5, 1);
  TButton* b = AddButton(panel, 30, 4, 0);
  TButton* c = AddButton(panel, 30, 4, 0);  // 46 + 34 + 34 > 100: a new row
  EXPECT_EQ(a->BoundsRect(), Rect(5, 2, 45, 22));
  EXPECT_EQ(b->BoundsRect(), Rect(50, 2, 80, 22));
  EXPECT_EQ(c->BoundsRect(), Rect(4, 27, 34, 47));
  b->Hide();  // hidden children take no room
  EXPECT_EQ(c->Left(), 50);
  a->SetWidth(60);  // a child's new size lays the row out again
  EXPECT_EQ(c->Left(), 70);
}

TEST(FlowPanel, AutoSizeTakesTheSizeOfOneRowAndKeepsTheLengthItsAlignmentGives) {
  TOwned<TForm> form = MakeOwned<TForm>(nullptr);
  form->SetClientSize(300, 100);
  form->Padding()->SetBounds(6, 0, 6, 6);
  auto* panel = New<TFlowPanel>(form.get());
  panel->SetAlign(alRight);
  panel->SetAutoSize(true);
  panel->SetParent(form.get());
  AddButton(panel, 75, 6, 0);
  AddButton(panel, 75, 6, 0);
  EXPECT_EQ(panel->Width(), 162);
  EXPECT_EQ(panel->Left() + panel->Width(), 294);  // inside the padding
  EXPECT_EQ(panel->Top(), 0);
  EXPECT_EQ(panel->Height(), 94);
}

namespace {

// Records the icon index at every animation step.
class TAnimationSteps : public TObject {
public:
  void Step(TObject* Sender) { Indexes.push_back(static_cast<TTrayIcon*>(Sender)->IconIndex()); }
  std::vector<int32_t> Indexes;
};

}  // namespace

TEST(TrayIcon, AnimationStepsThroughTheImageListAndWrapsAround) {
  TOwned<TImageList> images = MakeOwned<TImageList>(nullptr);
  TOwned<TBitmap> strip = MakeOwned<TBitmap>();
  strip->SetPixelFormat(pf32bit);
  strip->SetSize(48, 16);  // three 16-pixel images
  images->Add(strip.get(), nullptr);
  TOwned<TTrayIcon> icon = MakeOwned<TTrayIcon>(nullptr);
  icon->SetIcons(images.get());
  icon->SetVisible(true);  // shown only where the desktop has a notification area
  TOwned<TAnimationSteps> recorder = MakeOwned<TAnimationSteps>();
  std::vector<int32_t>& steps = recorder->Indexes;
  icon->OnAnimate = TNotifyEvent(recorder.get(), &TAnimationSteps::Step);
  icon->SetAnimateInterval(5);
  icon->SetAnimate(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return steps.size() >= 4; }));
  icon->SetAnimate(false);
  EXPECT_EQ(std::vector<int32_t>(steps.begin(), steps.begin() + 4), (std::vector<int32_t>{1, 2, 0, 1}));
  images.reset();  // the icon forgets a freed list
  EXPECT_EQ(icon->Icons(), nullptr);
}
