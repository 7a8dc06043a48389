// The list controls: header-click sorting with its creation order, the combo box's item
// height, the tree view's check boxes and node events, and finding nodes by their data.
#include "ImageFixtures.h"
#include "Rtl.Classes.h"
#include "Rtl.ImgList.h"
#include "Rtl.StringList.h"
#include "XMorel.VCL.Lists.h"
#include "XPlatform.System.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace Rtl;
using namespace XMorel::VCL::Lists;

namespace {

// Sorts by caption in the sort data's direction and notes header clicks.
class TSortHandlers : public TObject {
public:
  void ByCaption(TObject*, TListItem* Item1, TListItem* Item2, intptr_t Data, int32_t& Compare) {
    Compare = QString::compare(Item1->Caption(), Item2->Caption()) * int16_t(uint32_t(Data) >> 16);
  }
  void Clicked(TObject*, TListColumn* Column) { Clicks.push_back(Column->Index()); }
  std::vector<int> Clicks;
};

// A report list view of three rows made in the order "b", "c", "a" (their data are the
// items of a collection, so IDs 0, 1, 2), whose first column sorts by caption.
class ColumnSortTest : public testing::Test {
protected:
  void SetUp() override {
    for (const char* caption : {"b", "c", "a"}) {
      TListItem* row = view->AddItem();
      row->SetCaption(QString::fromLatin1(caption));
      row->SetData(data->Add());
    }
    view->SetViewStyle(vsReport);
    for (int i = 0; i < 3; ++i) view->AddColumn();
    view->SortItems()->Add()->OnCompare = TLVCompareEvent(handlers.get(), &TSortHandlers::ByCaption);
    view->SetColumnSort(true);
    view->OnColumnClick = TLVColumnClickEvent(handlers.get(), &TSortHandlers::Clicked);
  }

  QString Order() const {
    QString order;
    for (int i = 0; i < view->ItemCount(); ++i) order += view->Items(i)->Caption();
    return order;
  }
  // Clicks the header of a column as the user does.
  void Header(int Column) {
    auto* tree = static_cast<QTreeWidget*>(view->Widget());
    emit tree->header()->sectionClicked(Column);
  }

  TOwned<TCollection> data = MakeOwned<TCollection>(TCollectionItem::StaticClass());
  TOwned<TSortHandlers> handlers = MakeOwned<TSortHandlers>();
  TOwned<TXListView> view = MakeOwned<TXListView>(nullptr);
  std::vector<int>& Clicks = handlers->Clicks;
};

}  // namespace

TEST_F(ColumnSortTest, HeaderClicksCycleAscendingDescendingAndCreationOrder) {
  struct Step {
    const char* Order;
    TXSortOrder SortOrder;
    int32_t Image;
  };
  const Step steps[] = {{"abc", xsoAscending, 0}, {"cba", xsoDescending, 1}, {"bca", xsoNone, -1}, {"abc", xsoAscending, 0}};
  for (const Step& step : steps) {
    Header(0);
    EXPECT_EQ(Order(), QString::fromLatin1(step.Order));
    EXPECT_EQ(view->SortOrder(), step.SortOrder);
    EXPECT_EQ(view->Columns(0)->ImageIndex(), step.Image);
  }
  EXPECT_EQ(Clicks, (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(ColumnSortTest, ClickBeyondTheSortItemsOnlyFiresTheEvent) {
  Header(0);
  Header(2);
  EXPECT_EQ(Order(), QStringLiteral("abc"));
  EXPECT_EQ(view->SortColumn(), 0);
  EXPECT_EQ(view->SortOrder(), xsoAscending);
  EXPECT_EQ(Clicks, (std::vector<int>{0, 2}));
}

TEST_F(ColumnSortTest, ColumnWithoutCompareEventKeepsTheOrder) {
  view->SortItems()->Add();
  view->Columns(0)->SetImageIndex(0);
  Header(1);
  EXPECT_EQ(Order(), QStringLiteral("bca"));
  EXPECT_EQ(view->Columns(0)->ImageIndex(), -1);
  EXPECT_EQ(view->Columns(1)->ImageIndex(), 0) << "the arrow shows even when nothing is sorted";
}

TEST_F(ColumnSortTest, SettingColumnSortResetsTheState) {
  Header(0);
  view->SetColumnSort(true);
  EXPECT_EQ(view->SortOrder(), xsoNone);
  EXPECT_EQ(view->Columns(0)->ImageIndex(), -1);
}

TEST(ListViewOrder, CreationOrderIsAStrictOrder) {
  auto data = MakeOwned<TCollection>(TCollectionItem::StaticClass());
  auto view = MakeOwned<TXListView>(nullptr);
  TListItem* first = view->AddItem();
  TListItem* second = view->AddItem();
  TListItem* alien = view->AddItem();
  first->SetData(data->Add());
  second->SetData(data->Add());
  alien->SetData(view.get());
  EXPECT_EQ(CompareByItemID(first, second, 1), -1);
  EXPECT_EQ(CompareByItemID(second, first, 1), 1);
  EXPECT_EQ(CompareByItemID(first, second, -1), 1);
  EXPECT_EQ(CompareByItemID(first, first, 1), 0) << "equal ids are equal";
  EXPECT_EQ(CompareByItemID(first, alien, 1), 0) << "data that is no collection item";
}

TEST(ComboBox, ItemsAreAsHighAsTheFontPlusSixScaledPixels) {
  struct Case {
    int32_t DPI;
    int32_t FontHeight;
    int32_t ItemHeight;
  };
  const Case cases[] = {{144, 13, 22}, {144, -13, 22}, {96, -11, 17}};
  for (const Case& c : cases) {
    XPlatform::System::SetScreenDPI(c.DPI, c.DPI);
    auto box = MakeOwned<TXComboBox>(nullptr);
    box->Font()->SetHeight(c.FontHeight);
    EXPECT_EQ(box->GetItemHeight(), c.ItemHeight) << c.DPI << " " << c.FontHeight;
    box->Items()->Add(QStringLiteral("entry"));
    EXPECT_EQ(static_cast<QComboBox*>(box->Widget())->view()->sizeHintForRow(0), c.ItemHeight) << "the list shows it";
  }
  XPlatform::System::SetScreenDPI(96, 96);
}

namespace {

// Notes the node events of a tree; refuses changes on request.
class TTreeLog : public TObject {
public:
  void Init(TObject*, TTreeNode* Node) { Log << "init " + Node->Text(); }
  void Update(TObject*, TTreeNode* Node) { Log << "update " + Node->Text(); }
  void Cleared(TObject*) { Log << QStringLiteral("clear"); }
  void Changing(TObject*, TTreeNode*, bool& Allow) { Allow = AllowChange; }
  QStringList Log;
  bool AllowChange = true;
};

class TreeEvents : public testing::Test {
protected:
  void SetUp() override {
    tree->OnInitNode = TXTreeNodeEvent(log.get(), &TTreeLog::Init);
    tree->OnUpdateNode = TXTreeNodeEvent(log.get(), &TTreeLog::Update);
    tree->OnClearNode = TNotifyEvent(log.get(), &TTreeLog::Cleared);
    tree->OnChanging = TTVChangingEvent(log.get(), &TTreeLog::Changing);
  }

  TOwned<TTreeLog> log = MakeOwned<TTreeLog>();
  TOwned<TXTreeView> tree = MakeOwned<TXTreeView>(nullptr);
  QStringList& Log = log->Log;
  bool& AllowChange = log->AllowChange;
};

}  // namespace

TEST_F(TreeEvents, ChangesStoreTheOldNodeAndShowTheNewOne) {
  TTreeNode* a = tree->AddChild(nullptr, QStringLiteral("a"));
  TTreeNode* b = tree->AddChild(a, QStringLiteral("b"));
  tree->SetSelected(a);
  tree->SetSelected(b);
  tree->SetSelected(nullptr);
  EXPECT_EQ(Log, QStringList({"update a", "init a", "update b", "init b", "clear"}));
  Log.clear();
  AllowChange = false;
  tree->SetSelected(a);
  EXPECT_TRUE(Log.isEmpty()) << "a refused change tells no editor";
  EXPECT_EQ(tree->Selected(), nullptr);
}

TEST(TreeView, CheckBoxesSwitchedOffWithNodesStayUntilTheWindowIsMadeAnew) {
  auto tree = MakeOwned<TXTreeView>(nullptr);
  tree->SetCheckboxes(true);
  EXPECT_TRUE(tree->HandleAllocated());
  EXPECT_TRUE(tree->WindowStyle() & TVS_CHECKBOXES);
  tree->AddChild(nullptr, QStringLiteral("node"));
  tree->SetCheckboxes(false);
  EXPECT_TRUE(tree->WindowStyle() & TVS_CHECKBOXES);
  tree->RecreateWnd();
  EXPECT_FALSE(tree->WindowStyle() & TVS_CHECKBOXES);

  tree->ClearNodes();
  tree->SetCheckboxes(true);
  tree->RecreateWnd();
  EXPECT_TRUE(tree->WindowStyle() & TVS_CHECKBOXES) << "a new window of a tree with boxes gets them";
  tree->SetCheckboxes(false);
  EXPECT_FALSE(tree->WindowStyle() & TVS_CHECKBOXES) << "an empty tree loses them at once";
}

TEST(TreeView, FindsNodesByDataInTreeOrder) {
  auto tree = MakeOwned<TXTreeView>(nullptr);
  int first = 0, second = 0;
  TTreeNode* top = tree->AddChild(nullptr, QStringLiteral("top"));
  tree->AddChild(top, QStringLiteral("empty"));
  TTreeNode* child = tree->AddChildObject(top, QStringLiteral("child"), &first);
  tree->AddChildObject(nullptr, QStringLiteral("later"), &first);
  EXPECT_EQ(FindTreeNodeByData(tree.get(), &first), child);
  EXPECT_EQ(FindTreeNodeByData(tree.get(), &second), nullptr);
  EXPECT_EQ(FindTreeNodeByData(tree.get(), nullptr), nullptr) << "nodes without data are not found by nil";
}

namespace {

// The colour at the centre of image Index of Images.
TColor CentreOfImage(TCustomImageList* Images, int Index) {
  TOwned<TBitmap> bitmap = ImageFixtures::FilledBitmap(Images->Width(), Images->Height(), clBlack);
  Images->Draw(bitmap->Canvas(), 0, 0, Index);
  return ImageFixtures::PixelAt(bitmap.get(), Images->Width() / 2, Images->Height() / 2);
}

}  // namespace

TEST(TreeView, NodeImagesAreAddedOnceAndThenReplaced) {
  auto tree = MakeOwned<TXTreeView>(nullptr);
  auto images = MakeOwned<TImageList>(nullptr, 16, 16);
  TTreeNode* node = tree->AddChild(nullptr, QStringLiteral("card"));
  auto red = ImageFixtures::ImageOf(QStringLiteral("TIcon"), ImageFixtures::IconBytes({16}));
  auto green = ImageFixtures::ImageOf(QStringLiteral("TIcon"), ImageFixtures::IconBytes({32}));
  SetTreeNodeImage(tree.get(), node, red.get());
  EXPECT_EQ(node->ImageIndex(), -1) << "a tree without images keeps its nodes as they are";
  tree->SetImages(images.get());
  SetTreeNodeImage(tree.get(), node, red.get());
  ASSERT_EQ(images->Count(), 1);
  EXPECT_EQ(node->ImageIndex(), 0);
  EXPECT_EQ(node->SelectedIndex(), 0);
  EXPECT_EQ(CentreOfImage(images.get(), 0), clRed);
  SetTreeNodeImage(tree.get(), node, green.get());
  EXPECT_EQ(images->Count(), 1) << "the node's image is replaced, not added";
  EXPECT_EQ(CentreOfImage(images.get(), 0), clLime);
  node->SetImageIndex(5);
  SetTreeNodeImage(tree.get(), node, red.get());
  EXPECT_EQ(node->ImageIndex(), 5) << "a failing replacement changes nothing";
  EXPECT_EQ(CentreOfImage(images.get(), 0), clLime);
}
