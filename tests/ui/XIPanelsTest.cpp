// Panel lists in a thumbnail box: grid columns, selection across groups, clicks on hit
// areas, deferred removal, the selection kept over deletions, moves and group operations.
#include "Rtl.Messages.h"
#include "Rtl.TypInfo.h"
#include "XIThnPanels.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.Lg.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Rtl;
using namespace XIPanels;
using namespace XIThnPanels;

namespace {

// Notes the list's events by the index (panels) or the data (hidden items) they carry.
class TPanelLog : public TObject {
public:
  void Clicked(TObject* Sender) {
    auto* panel = static_cast<TXIPanel*>(Sender);
    Log << QStringLiteral("click %1").arg(panel->GetIndex());
    if (RemoveOnClick) {
      panel->PostRemove();
      Log << QStringLiteral("posted %1").arg(panel->List()->Count());
    }
  }
  void Hidden(TObject* Data) { Log << QStringLiteral("hide %1").arg(static_cast<TCollectionItem*>(Data)->ID()); }
  void Button(TObject*, int32_t Hit, int32_t, int32_t) { Log << QStringLiteral("button %1").arg(Hit); }
  void Selected(TObject* Sender) { Log << QStringLiteral("selected %1").arg(static_cast<TXIPanel*>(Sender)->GetIndex()); }
  QStringList Log;
  bool RemoveOnClick = false;
};

// A 350-pixel box whose panels are 100 x 50 cells.
class PanelListTest : public testing::Test {
protected:
  void SetUp() override {
    box->SetBounds(0, 0, 350, 400);
    groups->SetThumbSize(100, 50, 0);
    groups->OnItemClick = TNotifyEvent(log.get(), &TPanelLog::Clicked);
    groups->OnItemHide = TNotifyEvent(log.get(), &TPanelLog::Hidden);
    groups->OnItemMouseBtnLeft = TXMouseHitEvent(log.get(), &TPanelLog::Button);
    groups->OnItemSelected = TNotifyEvent(log.get(), &TPanelLog::Selected);
  }
  // A group with Count panels, one per new collection item.
  TXIPanelList* Group(int Count) {
    TXIPanelList* list = groups->AddGroup();
    for (int i = 0; i < Count; ++i) list->AddItem(data->Add());
    return list;
  }
  static void ClickAt(TControl* Control, int32_t X, int32_t Y) {
    Control->Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(X, Y));
    Control->Perform(WM_LBUTTONUP, 0, PointToLParam(X, Y));
  }

  TOwned<TPanelLog> log = MakeOwned<TPanelLog>();
  TOwned<TCollection> data = MakeOwned<TCollection>(TCollectionItem::StaticClass());
  TOwned<TXIThnPanelsBox> box = MakeOwned<TXIThnPanelsBox>(nullptr);
  TXIThnPanels* groups = box->Groups();
};

}  // namespace

TEST_F(PanelListTest, PanelsFillAsManyColumnsAsFitAndOneInANarrowBox) {
  TXIPanelList* list = Group(5);
  const int32_t header = list->GroupPanel()->ToolPanel()->Height();
  EXPECT_EQ(groups->ColumnsInUse(), 3);
  EXPECT_EQ(list->GetItem(2)->BoundsRect(), Bounds(200, header, 100, 50));
  EXPECT_EQ(list->GetItem(3)->BoundsRect(), Bounds(0, header + 50, 100, 50));
  EXPECT_EQ(list->GroupPanel()->FullHeight(), header + 100);
  box->SetWidth(80);
  EXPECT_EQ(groups->ColumnsInUse(), 1);
  EXPECT_EQ(list->GetItem(4)->Top(), header + 4 * 50);
  groups->SetColumns(2);
  EXPECT_EQ(list->GetItem(3)->BoundsRect(), Bounds(100, header + 50, 100, 50)) << "a set column count wins";
}

TEST_F(PanelListTest, ChangeOfLanguageLaysTheBoxOutAgain) {
  TXIPanelList* list = Group(5);
  for (int i = 0; i < list->Count(); ++i) list->GetItem(i)->SetWidth(70);
  EXPECT_EQ(groups->ColumnsInUse(), 3);
  XMorel::Lg::NotifyLanguageListeners();
  EXPECT_EQ(groups->ColumnsInUse(), 5);
  EXPECT_EQ(list->GetItem(4)->Left(), 280);
}

TEST_F(PanelListTest, GroupsStackUnderEachOther) {
  TXIPanelList* first = Group(4);
  TXIPanelList* second = Group(1);
  EXPECT_EQ(second->GroupPanel()->Top(), first->GroupPanel()->Top() + first->GroupPanel()->Height());
  EXPECT_TRUE(first->GroupPanel()->ShowCheckBox());
}

TEST_F(PanelListTest, SelectingInAnotherGroupClearsThePreviousGroup) {
  TXIPanelList* first = Group(3);
  TXIPanelList* second = Group(2);
  first->GetItem(1)->SetSelected(true);
  EXPECT_EQ(first->SelectedIndex(), 1);
  EXPECT_TRUE(first->GroupPanel()->Selected());
  second->GetItem(0)->SetSelected(true);
  EXPECT_EQ(groups->ActiveGroupIndex(), 1);
  EXPECT_FALSE(first->GetItem(1)->Selected());
  EXPECT_EQ(first->SelectedIndex(), -1);
  EXPECT_FALSE(first->GroupPanel()->Selected());
  EXPECT_TRUE(second->GroupPanel()->Selected());
  EXPECT_EQ(second->GetSelected(), second->GetItem(0));
  EXPECT_EQ(first->GroupPanel()->ToolPanel()->Color(), groups->Colors(xpcColor));
  EXPECT_EQ(second->GroupPanel()->ToolPanel()->Color(), groups->Colors(xpcSelectedColor));
  EXPECT_EQ(second->GetItem(0)->Color(), groups->Colors(xpcSelectedItemColor));
}

TEST_F(PanelListTest, PublishedColoursSetByNameRecolourThePanelsAndHeaders) {
  TXIPanelList* plain = Group(2);
  TXIPanelList* chosen = Group(1);
  chosen->GetItem(0)->SetSelected(true);
  const struct {
    const char* Name;
    std::function<TColor()> Shown;
  } cases[] = {
      {"ItemColor", [&] { return plain->GetItem(0)->Color(); }},
      {"SelectedItemColor", [&] { return chosen->GetItem(0)->Color(); }},
      {"Color", [&] { return plain->GroupPanel()->ToolPanel()->Color(); }},
      {"SelectedColor", [&] { return chosen->GroupPanel()->ToolPanel()->Color(); }},
      {"CaptionColor", [&] { return plain->GroupPanel()->ToolPanel()->Font()->Color(); }},
      {"SelectedCaptionColor", [&] { return chosen->GroupPanel()->ToolPanel()->Font()->Color(); }},
  };
  TColor colour = 0x102030;
  for (const auto& c : cases) {
    const TPropInfo* prop = GetPropInfo(groups->ClassType(), QString::fromLatin1(c.Name));
    ASSERT_NE(prop, nullptr) << c.Name;
    SetOrdProp(groups, prop, ++colour);
    // The headers take their colours when the selection moves.
    plain->GetItem(0)->SetSelected(true);
    chosen->GetItem(0)->SetSelected(true);
    EXPECT_EQ(c.Shown(), colour) << c.Name;
    EXPECT_EQ(GetOrdProp(groups, prop), colour) << c.Name;
  }
}

// A themed list draws the style's selected list item over its selected panel only.
TEST_F(PanelListTest, ASelectedPanelOfAThemedListShowsTheStylesSelection) {
  groups->SetThemed(true);
  TXIPanelList* list = Group(2);
  box->Show();
  const auto corner = [&](int Index) { return list->GetItem(Index)->Widget()->grab().toImage().pixelColor(2, 2); };
  const QColor plain = corner(0);
  ASSERT_EQ(corner(1), plain);

  list->GetItem(0)->SetSelected(true);

  EXPECT_NE(corner(0), plain);
  EXPECT_EQ(corner(1), plain);
  groups->SetThemed(false);
  list->GetItem(0)->SetSelected(false);
  list->GetItem(0)->SetSelected(true);
  EXPECT_EQ(corner(0), QColor(0xE3, 0xEF, 0xF5)) << "unthemed, the selected item colour";
}

TEST_F(PanelListTest, SingleSelectionMovesAndMultiSelectionAdds) {
  TXIPanelList* list = Group(3);
  list->SetSelectedIndex(0);
  list->SetSelectedIndex(2);
  EXPECT_FALSE(list->GetItem(0)->Selected());
  groups->SetMultiSelect(true);
  list->SetSelectedIndex(1);
  EXPECT_TRUE(list->GetItem(2)->Selected());
  list->SetSelectedIndex(-1);
  EXPECT_EQ(list->SelectedIndex(), -1);
  EXPECT_EQ(list->GetSelected(), nullptr);
  EXPECT_EQ(log->Log, QStringList({"selected 0", "selected 2", "selected 1"}));
}

TEST_F(PanelListTest, ClickOutsideHitAreasSelectsAndReports) {
  TXIPanelList* list = Group(2);
  ClickAt(list->GetItem(1), 50, 25);
  EXPECT_TRUE(list->GetItem(1)->Selected());
  EXPECT_EQ(log->Log, QStringList({"selected 1", "click 1"}));
}

TEST_F(PanelListTest, RemovalPostedFromAClickWaitsForTheLoop) {
  TXIPanelList* list = Group(3);
  auto* item = static_cast<TCollectionItem*>(list->GetItem(1)->Data());
  log->RemoveOnClick = true;
  ClickAt(list->GetItem(1), 50, 25);
  EXPECT_EQ(list->Count(), 3) << "the panel stays while its handler runs";
  ProcessMessages();
  EXPECT_EQ(list->Count(), 2);
  EXPECT_EQ(log->Log, QStringList({"selected 1", "click 1", "posted 3", QStringLiteral("hide %1").arg(item->ID())}));
  EXPECT_EQ(list->GetItem(1)->Left(), 100) << "the rest is laid out again";
  EXPECT_EQ(list->SelectedIndex(), -1) << "the selected panel went";
}

TEST_F(PanelListTest, DeletingKeepsTheSelectionOnTheSamePanel) {
  TXIPanelList* list = Group(4);
  TXIPanel* chosen = list->GetItem(2);
  list->SetSelectedIndex(2);
  list->Delete(3);
  EXPECT_EQ(list->GetSelected(), chosen) << "a later panel";
  list->Delete(0);
  EXPECT_EQ(list->SelectedIndex(), 1);
  EXPECT_EQ(list->GetSelected(), chosen) << "an earlier panel";
  list->Delete(1);
  EXPECT_EQ(list->SelectedIndex(), -1);
  EXPECT_EQ(list->GetSelected(), nullptr) << "the selected panel";
}

TEST_F(PanelListTest, SelectedPanelMovesOnePlaceAndNotPastTheEnds) {
  TXIPanelList* list = Group(3);
  TXIPanel* first = list->GetItem(0);
  list->SetSelectedIndex(0);
  list->MoveSelected(-1);
  EXPECT_EQ(list->GetItem(0), first);
  list->MoveSelected(1);
  EXPECT_EQ(list->GetItem(1), first);
  EXPECT_EQ(list->GetSelected(), first);
  EXPECT_EQ(first->Left(), 100);
  list->MoveSelected(1);
  list->MoveSelected(1);
  EXPECT_EQ(list->GetItem(2), first);
}

TEST_F(PanelListTest, CaptionGroupsAndEmptyGroupRemoval) {
  TXIPanelList* titled = groups->AddCaptionGroup(QStringLiteral("Holidays"));
  EXPECT_EQ(titled->GroupPanel()->ToolPanel()->Caption(), QStringLiteral("Holidays"));
  EXPECT_FALSE(titled->GroupPanel()->ShowCheckBox());
  TXIPanelList* full = Group(1);
  groups->AddGroup();
  groups->RemoveEmptyGroups();
  ASSERT_EQ(groups->GroupList()->Count(), 1);
  EXPECT_EQ(groups->GroupList()->GetItem(0), full);
  EXPECT_EQ(box->ControlCount(), 1) << "the headers of the empty groups went too";
}

TEST_F(PanelListTest, ClearAndFreeingTheBoxLeaveNothingBehind) {
  Group(2);
  Group(3);
  groups->Clear();
  EXPECT_EQ(groups->GroupList()->Count(), 0);
  EXPECT_EQ(box->ControlCount(), 0);
  Group(2);
  box.reset();  // the box frees the headers it holds before the list component goes
}
