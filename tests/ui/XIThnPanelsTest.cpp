// Thumbnail cells: panel size, picture, title and button rectangles, and the buttons' hits;
// the box's keys.
#include "XIThnPanels.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.VCL.Buttons.h"

#include "../support/WidgetCounter.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Rtl;
using namespace XIPanels;
using namespace XIThnPanels;
using XMedia::Graphics::Containers::TXImagesBox;
using XMedia::Graphics::Containers::TXThnImageItem;

namespace {

class ThumbnailTest : public testing::Test {
protected:
  void SetUp() override {
    savedHeight = XMorel::VCL::Buttons::DefaultFont->Height();
    XMorel::VCL::Buttons::DefaultFont->SetHeight(-11);
    box->SetBounds(0, 0, 400, 300);
  }
  void TearDown() override { XMorel::VCL::Buttons::DefaultFont->SetHeight(savedHeight); }
  // Two 16 x 16 button icons.
  void AddButtons() {
    for (int i = 0; i < 2; ++i) {
      auto* image = buttons->Images()->Add();
      image->Data()->SetWidth(16);
      image->Data()->SetHeight(16);
    }
    groups->SetButtonImages(buttons.get());
  }

  int32_t savedHeight = 0;
  TOwned<TXImagesBox> buttons = MakeOwned<TXImagesBox>(nullptr);
  TOwned<TXIThnPanelsBox> box = MakeOwned<TXIThnPanelsBox>(nullptr);
  TXIThnPanels* groups = box->Groups();
};

// A thumbnail that counts the notifications it hears of other components.
class TCountedThnPanel : public TXIThnPanel {
  RTL_CLASS(TCountedThnPanel, TXIThnPanel)
public:
  using TXIThnPanel::TXIThnPanel;
  void Notification(TComponent* AComponent, TOperation Operation) override {
    ++Heard;
    inherited::Notification(AComponent, Operation);
  }
  static inline int64_t Heard = 0;
};

RTL_CLASS_IMPL(TCountedThnPanel)

}  // namespace

TEST_F(ThumbnailTest, CellGeometryFollowsTheTitlePosition) {
  struct Case {
    TXThnTitlePosition Position;
    bool CheckBox;
    int32_t PanelWidth, PanelHeight;
    TRect Title;
  };
  const Case cases[] = {
      {tpBottom, false, 104, 95, Rect(0, 80, 104, 95)},
      {tpTop, false, 104, 95, Rect(0, 80, 104, 95)},
      {tpThn, false, 104, 80, Rect(8, 7, 96, 73)},
      {tpThn, true, 104, 80, Rect(25, 7, 96, 73)},
  };
  for (const Case& c : cases) {
    groups->SetOptCheckBox(c.CheckBox);
    groups->SetTitlePosition(c.Position);
    groups->SetThumbSize(96, 72, 4);
    EXPECT_EQ(groups->PanelWidth(), c.PanelWidth) << int(c.Position);
    EXPECT_EQ(groups->PanelHeight(), c.PanelHeight) << int(c.Position);
    EXPECT_EQ(groups->ThumbRect(), Rect(4, 4, 100, 76));
    EXPECT_EQ(groups->TitleRect(), c.Title) << int(c.Position) << c.CheckBox;
  }
}

TEST_F(ThumbnailTest, ButtonsLineUpFromTheRightOfThePicture) {
  groups->SetThumbSize(96, 72, 4);
  AddButtons();
  ASSERT_EQ(groups->ButtonRects().size(), 2u);
  EXPECT_EQ(groups->ButtonRects()[0], Bounds(60, 8, 16, 16));
  EXPECT_EQ(groups->ButtonRects()[1], Bounds(80, 8, 16, 16));
  EXPECT_EQ(groups->TitleRect().Right, 60) << "the title on the picture stops at the buttons";
}

namespace {

class THits : public TObject {
public:
  void Button(TObject*, int32_t Hit, int32_t, int32_t) { Hits.push_back(Hit); }
  void Hot(TObject*, int32_t Hit, int32_t, int32_t) { Hot_.push_back(Hit); }
  std::vector<int32_t> Hits, Hot_;
};

}  // namespace

TEST_F(ThumbnailTest, ClickOnTheSecondButtonReportsItsHitAndDoesNotSelect) {
  groups->SetThumbSize(96, 72, 4);
  AddButtons();
  auto hits = MakeOwned<THits>();
  groups->OnItemMouseBtnLeft = TXMouseHitEvent(hits.get(), &THits::Button);
  groups->OnItemMouseHot = TXMouseHitEvent(hits.get(), &THits::Hot);
  auto items = MakeOwned<TCollection>(TXThnImageItem::StaticClass());
  TXIPanelList* list = groups->AddGroup();
  auto* panel = static_cast<TXIThnPanel*>(list->AddItem(items->Add()));
  EXPECT_EQ(panel->Width(), 104);
  EXPECT_EQ(panel->CheckBox()->Left(), 8);
  panel->Perform(WM_MOUSEMOVE, 0, PointToLParam(85, 10));
  EXPECT_EQ(panel->HotIndex(), 31);
  panel->Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(85, 10));
  panel->Perform(WM_LBUTTONUP, 0, PointToLParam(85, 10));
  EXPECT_EQ(hits->Hits, std::vector<int32_t>({31}));
  EXPECT_EQ(hits->Hot_, std::vector<int32_t>({31}));
  EXPECT_FALSE(panel->Selected());
  panel->Perform(WM_LBUTTONUP, 0, PointToLParam(96, 10));
  EXPECT_TRUE(panel->Selected()) << "the buttons' right edges are outside them";
  panel->Perform(CM_MOUSELEAVE);
  EXPECT_EQ(panel->HotIndex(), 0);
}

TEST_F(ThumbnailTest, CheckBoxAndCheckedStateFollowEachOther) {
  groups->SetOptCheckBox(true);
  groups->SetThumbSize(96, 72, 4);
  auto items = MakeOwned<TCollection>(TXThnImageItem::StaticClass());
  auto* panel = static_cast<TXIThnPanel*>(groups->AddGroup()->AddItem(items->Add()));
  EXPECT_TRUE(panel->CheckBox()->Visible());
  panel->CheckBox()->SetChecked(true);
  EXPECT_TRUE(panel->Checked());
  panel->SetChecked(false);
  EXPECT_FALSE(panel->CheckBox()->Checked());
}

// The box is a tab stop, and its keys move the selection through a grid of three columns:
// the first press selects the first thumbnail, the ends hold it, and the selected one is
// scrolled into the box's view.
TEST_F(ThumbnailTest, KeysMoveTheSelectionThroughTheGridAndKeepItInView) {
  groups->SetThumbSize(96, 72, 4);
  auto items = MakeOwned<TCollection>(TXThnImageItem::StaticClass());
  TXIPanelList* list = groups->AddGroup();
  for (int i = 0; i < 10; ++i) list->AddItem(items->Add());
  box->Widget()->show();
  box->UpdateLayout();
  ASSERT_EQ(groups->ColumnsInUse(), 3);
  EXPECT_TRUE(box->TabStop());
  EXPECT_EQ(box->Widget()->focusPolicy(), Qt::StrongFocus);
  const struct {
    Qt::Key Key;
    int Selected;
  } presses[] = {{Qt::Key_Right, 0}, {Qt::Key_Right, 1}, {Qt::Key_Down, 4}, {Qt::Key_End, 9},
                 {Qt::Key_Down, 9},  {Qt::Key_Up, 6},    {Qt::Key_Home, 0}, {Qt::Key_Left, 0}};
  for (const auto& press : presses) {
    SCOPED_TRACE(press.Key);
    QTest::keyClick(box->Widget(), press.Key);
    EXPECT_EQ(list->SelectedIndex(), press.Selected);
    TXIPanel* panel = list->GetItem(press.Selected);
    EXPECT_TRUE(panel->Selected());
    const TPoint at = panel->ClientToScreen({0, 0}), origin = box->ClientToScreen({0, 0});
    EXPECT_GE(at.Y - origin.Y, 0);
    EXPECT_LE(at.Y - origin.Y + panel->Height(), box->ClientHeight());
  }
}

// Thousands of thumbnails added, ticked one by one, all ticked and unticked, then cleared:
// each makes its two widgets (the cell and its check box) once, and no thumbnail hears of
// the others coming and going.
TEST_F(ThumbnailTest, ThousandsOfThumbnailsMakeTheirWidgetsOnceAndHearNothingOfEachOther) {
  constexpr int Count = 3000;
  groups->SetPanelClass(TCountedThnPanel::StaticClass());
  groups->SetOptCheckBox(true);
  groups->SetThumbSize(96, 72, 4);
  box->Widget()->show();
  auto items = MakeOwned<TCollection>(TXThnImageItem::StaticClass());
  TXIPanelList* list = groups->AddGroup();
  TCountedThnPanel::Heard = 0;
  TestWidgets::TWidgetCounter widgets;
  for (int i = 0; i < Count; ++i) list->AddItem(items->Add());
  for (int i = 0; i < Count; ++i) list->GetItem(i)->SetChecked(true);
  list->UncheckAll(false);
  list->CheckAll(true);
  EXPECT_EQ(widgets.Placed, 2 * Count);
  EXPECT_TRUE(static_cast<TXIThnPanel*>(list->GetItem(Count - 1))->CheckBox()->Checked());
  groups->Clear();
  EXPECT_EQ(widgets.Placed, 2 * Count) << "clearing makes no widget";
  EXPECT_LE(TCountedThnPanel::Heard, 2 * Count);
}
