// The list view's window: rows under their group titles, check boxes the user ticks, and
// the header's image from the small images.
#include "Rtl.ComCtrls.h"
#include "Rtl.ImgList.h"

#include <QHeaderView>
#include <QListWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace Rtl;

namespace {

QTreeWidget* TreeOf(TCustomListView* View) { return qobject_cast<QTreeWidget*>(View->Widget()); }

}  // namespace

TEST(ListView, GroupViewPutsRowsUnderTheirTitles) {
  auto view = MakeOwned<TListView>(nullptr);
  view->SetViewStyle(vsReport);
  view->AddColumn()->SetCaption(QStringLiteral("Name"));
  int32_t photos = view->AddGroup(QStringLiteral("Photos"));
  int32_t other = view->AddGroup(QStringLiteral("Other"));
  for (auto [caption, group] : {std::pair{"a.jpg", photos}, {"b.txt", other}, {"c.jpg", photos}, {"loose", -1}}) {
    TListItem* item = view->AddItem();
    item->SetCaption(QString::fromLatin1(caption));
    item->SetGroupID(group);
  }
  QTreeWidget* tree = TreeOf(view.get());
  EXPECT_EQ(tree->topLevelItemCount(), 4) << "without group view every row is at the top";
  view->SetGroupView(true);
  ASSERT_EQ(tree->topLevelItemCount(), 3);
  QTreeWidgetItem* title = tree->topLevelItem(0);
  EXPECT_EQ(title->text(0), QStringLiteral("Photos"));
  ASSERT_EQ(title->childCount(), 2);
  EXPECT_EQ(title->child(1)->text(0), QStringLiteral("c.jpg"));
  EXPECT_EQ(tree->topLevelItem(2)->text(0), QStringLiteral("loose"));
}

TEST(ListView, TickedRowsCheckTheirItems) {
  auto view = MakeOwned<TListView>(nullptr);
  view->SetViewStyle(vsList);
  view->SetCheckboxes(true);
  view->SetGroupView(true);
  view->AddGroup(QStringLiteral("Group"));
  TListItem* first = view->AddItem();
  TListItem* second = view->AddItem();
  second->SetGroupID(0);
  QTreeWidget* tree = TreeOf(view.get());
  tree->topLevelItem(0)->child(0)->setCheckState(0, Qt::Checked);
  EXPECT_TRUE(second->Checked());
  EXPECT_FALSE(first->Checked());
}

TEST(ListView, AViewWithoutColumnsShowsItsCaptionsInOne) {
  auto view = MakeOwned<TListView>(nullptr);
  view->SetViewStyle(vsSmallIcon);
  view->AddItem()->SetCaption(QStringLiteral(".jpg"));
  QTreeWidget* tree = TreeOf(view.get());
  EXPECT_EQ(tree->columnCount(), 1);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral(".jpg"));
}

namespace {

struct TListEvents : TObject {
  QStringList Seen;
  void Checked(TObject*, TListItem* Item) { Seen << QStringLiteral("checked %1 %2").arg(Item->Index()).arg(Item->Checked()); }
  void Select(TObject*, TListItem* Item, bool Selected) {
    Seen << QStringLiteral("select %1 %2").arg(Item->Index()).arg(Selected);
  }
};

}  // namespace

// What the user does reaches the events; what the program sets does not tick the check event.
TEST(ListView, TheUsersTicksAndSelectionsRunTheirEvents) {
  for (TViewStyle style : {vsIcon, vsReport}) {
    auto view = MakeOwned<TListView>(nullptr);
    view->SetViewStyle(style);
    view->SetCheckboxes(true);
    TListItem* first = view->AddItem();
    TListItem* second = view->AddItem();
    auto events = MakeOwned<TListEvents>();
    QStringList& seen = events->Seen;
    view->OnItemChecked = TLVCheckedEvent(events.get(), &TListEvents::Checked);
    view->OnSelectItem = TLVSelectItemEvent(events.get(), &TListEvents::Select);
    first->SetChecked(true);
    if (auto* icons = qobject_cast<QListWidget*>(view->Widget())) {
      icons->item(1)->setCheckState(Qt::Checked);
      icons->setCurrentRow(0);
      icons->setCurrentRow(1);
    } else {
      TreeOf(view.get())->topLevelItem(1)->setCheckState(0, Qt::Checked);
      TreeOf(view.get())->setCurrentItem(TreeOf(view.get())->topLevelItem(0));
      TreeOf(view.get())->setCurrentItem(TreeOf(view.get())->topLevelItem(1));
    }
    EXPECT_EQ(seen, (QStringList{"checked 1 1", "select 0 1", "select 0 0", "select 1 1"})) << int(style);
    EXPECT_EQ(view->Selected(), second);
    view->ClearItems();
    EXPECT_EQ(view->Selected(), nullptr);
  }
}

TEST(ListView, HeaderShowsTheColumnsImage) {
  auto images = MakeOwned<TImageList>(nullptr, 16, 16);
  auto bitmap = MakeOwned<TBitmap>();
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetSize(32, 16);
  images->Add(bitmap.get(), nullptr);
  auto view = MakeOwned<TListView>(nullptr);
  view->SetViewStyle(vsReport);
  view->SetSmallImages(images.get());
  TListColumn* column = view->AddColumn();
  QTreeWidget* tree = TreeOf(view.get());
  EXPECT_TRUE(tree->headerItem()->icon(0).isNull());
  column->SetImageIndex(1);
  EXPECT_FALSE(tree->headerItem()->icon(0).isNull());
  column->SetImageIndex(2);
  EXPECT_TRUE(tree->headerItem()->icon(0).isNull()) << "an index beyond the images shows none";
}

TEST(ListView, TheIconViewShowsTheLargeImagesAtTheirSize) {
  auto large = MakeOwned<TImageList>(nullptr, 72, 72);
  auto strip = MakeOwned<TBitmap>();
  strip->SetPixelFormat(pf32bit);
  strip->SetSize(144, 72);
  large->Add(strip.get(), nullptr);
  auto view = MakeOwned<TListView>(nullptr);
  view->SetCheckboxes(true);
  view->SetLargeImages(large.get());
  for (int i = 0; i < 3; ++i) view->AddItem()->SetImageIndex(i);
  auto* icons = qobject_cast<QListWidget*>(view->Widget());
  ASSERT_NE(icons, nullptr) << "the icon view is the default style";
  EXPECT_EQ(icons->viewMode(), QListView::IconMode);
  EXPECT_EQ(icons->iconSize(), QSize(72, 72));
  ASSERT_EQ(icons->count(), 3);
  EXPECT_EQ(icons->item(1)->icon().actualSize(QSize(200, 200)), QSize(72, 72));
  EXPECT_TRUE(icons->item(2)->icon().isNull()) << "an index beyond the images shows none";
  icons->item(0)->setCheckState(Qt::Checked);
  EXPECT_TRUE(view->Items(0)->Checked()) << "ticked in the icon view";
  view->SetViewStyle(vsReport);
  QTreeWidget* tree = TreeOf(view.get());
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->topLevelItem(0)->checkState(0), Qt::Checked) << "the report view keeps the tick";
  view->SetViewStyle(vsIcon);
  EXPECT_NE(qobject_cast<QListWidget*>(view->Widget()), nullptr);
}
