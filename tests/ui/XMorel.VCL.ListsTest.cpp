// The list controls: header-click sorting with its creation order, the combo box's item
// height, the tree view's check boxes and node events, and finding nodes by their data.
#include "ImageFixtures.h"
#include "Rtl.Classes.h"
#include "Rtl.ComponentStreaming.h"
#include "Rtl.Forms.h"
#include "Rtl.ImgList.h"
#include "Rtl.StringList.h"
#include "XMorel.VCL.Lists.h"
#include "XPlatform.System.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QTest>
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

namespace {

// A shown form holding one control of class T, named Control, read from its property lines.
template <class T>
struct TControlForm {
  explicit TControlForm(const QByteArray& Lines) {
    Form.reset(New<TForm>(nullptr));
    ReadComponentText("object ListForm: TForm\r\n  object Control: " + QByteArray(T::StaticClass()->Name.toLatin1()) +
                          "\r\n" + Lines + "  end\r\nend\r\n",
                      Form.get());
    Control = static_cast<T*>(Form->FindComponent(QStringLiteral("Control")));
    Form->Show();
  }
  TOwned<TForm> Form;
  T* Control = nullptr;
};

using TComboForm = TControlForm<TXComboBox>;
using TTreeForm = TControlForm<TXTreeView>;

QComboBox* BoxOf(const TComboForm& Form) { return static_cast<QComboBox*>(Form.Control->Widget()); }
QTreeWidget* TreeOf(const TTreeForm& Form) { return static_cast<QTreeWidget*>(Form.Control->Widget()); }

// Notes the combo box's and the tree's events.
class TListLog : public TObject {
public:
  void Note(TObject*) { Log << QStringLiteral("note"); }
  void DroppedDown(TObject*) { Log << QStringLiteral("dropdown"); }
  void ClosedUp(TObject*) { Log << QStringLiteral("closeup"); }
  void Selected(TObject*) { Log << QStringLiteral("select"); }
  void Changed(TObject*) { Log << QStringLiteral("change"); }
  void DrawGreen(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State) {
    Log << QStringLiteral("draw %1%2").arg(Index).arg(State.Contains(odSelected) ? " selected" : "");
    auto* canvas = static_cast<TXComboBox*>(Control)->Canvas();
    canvas->Brush()->SetColor(clLime);
    canvas->FillRect(Rect);
  }
  void MeasureByIndex(TWinControl*, int Index, int& Height) { Height = 10 + Index * 5; }
  void Expanding(TObject*, TTreeNode* Node, bool& Allow) {
    Log << "expanding " + Node->Text();
    Allow = Allow && AllowTreeChange;
  }
  void Collapsing(TObject*, TTreeNode* Node, bool& Allow) {
    Log << "collapsing " + Node->Text();
    Allow = Allow && AllowTreeChange;
  }
  void Expanded(TObject*, TTreeNode* Node) { Log << "expanded " + Node->Text(); }
  void Collapsed(TObject*, TTreeNode* Node) { Log << "collapsed " + Node->Text(); }
  void Editing(TObject*, TTreeNode* Node, bool& Allow) {
    Log << "editing " + Node->Text();
    Allow = AllowTreeChange;
  }
  void Edited(TObject*, TTreeNode* Node, QString& S) {
    Log << "edited " + Node->Text() + " to " + S;
    S = S.trimmed();
  }
  void Deleted(TObject*, TTreeNode* Node) { Log << "deleted " + Node->Text(); }
  QStringList Log;
  bool AllowTreeChange = true;
};

const QByteArray ThreeEntries = "    Items.Strings = (\r\n      'ab'\r\n      'b'\r\n      'ba')\r\n";

}  // namespace

TEST(ComboBox, PublishedPropertiesFromObjectTextActOnTheComboBox) {
  const struct {
    QByteArray Lines;
    std::function<void(TXComboBox*, QComboBox*)> Check;
  } cases[] = {
      {"", [](TXComboBox* Combo, QComboBox* Box) {
         ASSERT_NE(Box->completer(), nullptr) << "an editable box completes inline by default";
         EXPECT_EQ(Box->completer()->completionMode(), QCompleter::InlineCompletion);
         EXPECT_EQ(Box->maxVisibleItems(), 8);
         EXPECT_EQ(Combo->AutoCompleteDelay(), 500u);
       }},
      {"    AutoComplete = False\r\n", [](TXComboBox*, QComboBox* Box) { EXPECT_EQ(Box->completer(), nullptr); }},
      {"    DropDownCount = 3\r\n", [](TXComboBox*, QComboBox* Box) { EXPECT_EQ(Box->maxVisibleItems(), 3); }},
      {"    MaxLength = 4\r\n", [](TXComboBox*, QComboBox* Box) { EXPECT_EQ(Box->lineEdit()->maxLength(), 4); }},
      {"    TextHint = 'Pick one'\r\n",
       [](TXComboBox*, QComboBox* Box) { EXPECT_EQ(Box->lineEdit()->placeholderText(), "Pick one"); }},
      {"    Sorted = True\r\n    Items.Strings = (\r\n      'pear'\r\n      'apple')\r\n",
       [](TXComboBox*, QComboBox* Box) { EXPECT_EQ(Box->itemText(0), "apple"); }},
      {"    CharCase = ecUpperCase\r\n", [](TXComboBox* Combo, QComboBox* Box) {
         QTest::keyClicks(Box, "ab1");
         EXPECT_EQ(Box->lineEdit()->text(), "AB1");
         EXPECT_EQ(Combo->Text(), "AB1");
       }},
      {"    CharCase = ecLowerCase\r\n    Text = 'XY'\r\n", [](TXComboBox* Combo, QComboBox*) {
         EXPECT_EQ(Combo->Text(), "xy") << "text set before the case turns to it";
       }},
      {"    Style = csDropDownList\r\n" + ThreeEntries, [](TXComboBox* Combo, QComboBox* Box) {
         QTest::keyClicks(Box, "ba");
         EXPECT_EQ(Box->currentIndex(), 2) << "letters typed in a row make one prefix";
         EXPECT_EQ(Combo->ItemIndex(), 2);
       }},
      {"    Style = csDropDownList\r\n    AutoCompleteDelay = 0\r\n" + ThreeEntries,
       [](TXComboBox*, QComboBox* Box) {
         QTest::keyClicks(Box, "ba");
         EXPECT_EQ(Box->currentIndex(), 0) << "past the delay each letter starts anew";
       }},
      {"    Style = csDropDownList\r\n    AutoComplete = False\r\n" + ThreeEntries,
       [](TXComboBox*, QComboBox* Box) {
         QTest::keyClicks(Box, "ba");
         EXPECT_EQ(Box->currentIndex(), 0) << "without completion each letter stands alone";
       }},
      {"    Style = csOwnerDrawFixed\r\n    ItemHeight = 30\r\n" + ThreeEntries, [](TXComboBox* Combo, QComboBox* Box) {
         EXPECT_FALSE(Box->isEditable());
         QStyleOptionViewItem option;
         option.rect = QRect(0, 0, 100, 20);
         EXPECT_EQ(Box->itemDelegate()->sizeHint(option, Box->model()->index(1, 0)).height(), Combo->GetItemHeight())
             << "the framework's box keeps its items as high as its font";
       }},
      {"", [](TXComboBox* Combo, QComboBox*) {
         EXPECT_FALSE(IsPublishedProp(Combo, QStringLiteral("StyleElements")));
         EXPECT_THROW(TComboForm("    StyleElements = [seFont]\r\n"), std::exception) << "a form naming it";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Lines.constData());
    TComboForm form(c.Lines);
    ASSERT_NE(form.Control, nullptr);
    ASSERT_NE(BoxOf(form), nullptr);
    c.Check(form.Control, BoxOf(form));
  }
  EXPECT_NE(GetPropInfo(TComboBox::StaticClass(), QStringLiteral("StyleElements")), nullptr)
      << "the class library's own combo box keeps it";
}

TEST(ComboBox, ListEventsFollowTheUser) {
  TComboForm form("    Style = csDropDownList\r\n    AutoDropDown = True\r\n    AutoCloseUp = True\r\n" + ThreeEntries);
  auto log = MakeOwned<TListLog>();
  form.Control->OnDropDown = TNotifyEvent(log.get(), &TListLog::DroppedDown);
  form.Control->OnCloseUp = TNotifyEvent(log.get(), &TListLog::ClosedUp);
  form.Control->OnSelect = TNotifyEvent(log.get(), &TListLog::Selected);
  form.Control->OnChange = TNotifyEvent(log.get(), &TListLog::Changed);
  QTest::keyClicks(BoxOf(form), "b");
  EXPECT_EQ(log->Log, QStringList({"dropdown", "select", "closeup"}))
      << "typing drops the list down, selects (OnSelect in place of OnChange) and closes it up";
  EXPECT_EQ(form.Control->ItemIndex(), 1);

  log->Log.clear();
  form.Control->OnSelect = {};
  BoxOf(form)->setCurrentIndex(2);
  EXPECT_EQ(log->Log, QStringList({"change"})) << "without OnSelect a pick is a change";
}

TEST(ComboBox, OwnerDrawnEntriesAreDrawnAndMeasuredByTheEvents) {
  TComboForm form("    Style = csOwnerDrawVariable\r\n" + ThreeEntries);
  auto log = MakeOwned<TListLog>();
  form.Control->OnDrawItem = TDrawItemEvent(log.get(), &TListLog::DrawGreen);
  form.Control->OnMeasureItem = TMeasureItemEvent(log.get(), &TListLog::MeasureByIndex);
  QAbstractItemDelegate* delegate = BoxOf(form)->itemDelegate();
  QStyleOptionViewItem option;
  option.rect = QRect(0, 0, 40, 12);
  option.state = QStyle::State_Enabled | QStyle::State_Selected;
  EXPECT_EQ(delegate->sizeHint(option, BoxOf(form)->model()->index(2, 0)).height(), 20);
  QImage image(40, 12, QImage::Format_ARGB32);
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    delegate->paint(&painter, option, BoxOf(form)->model()->index(1, 0));
  }
  EXPECT_EQ(log->Log, QStringList({"draw 1 selected"}));
  EXPECT_EQ(image.pixel(20, 6), qRgb(0, 255, 0)) << "the event drew on the entry";
}

TEST(TreeView, PublishedPropertiesFromObjectTextActOnTheTree) {
  const struct {
    QByteArray Lines;
    std::function<void(TXTreeView*, QTreeWidget*)> Check;
  } cases[] = {
      {"", [](TXTreeView*, QTreeWidget* Tree) {
         EXPECT_EQ(Tree->editTriggers(), QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
         EXPECT_TRUE(Tree->topLevelItem(0)->flags() & Qt::ItemIsEditable);
         EXPECT_EQ(Tree->palette().color(QPalette::Inactive, QPalette::Highlight),
                   Tree->palette().color(QPalette::Active, QPalette::Base))
             << "the selection hides while the tree has no focus";
         EXPECT_EQ(Tree->style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, Tree), 0);
         EXPECT_EQ(Tree->indentation(), 19);
         EXPECT_EQ(Tree->topLevelItem(0)->text(0), "b") << "unsorted";
       }},
      {"    ReadOnly = True\r\n", [](TXTreeView*, QTreeWidget* Tree) {
         EXPECT_EQ(Tree->editTriggers(), QAbstractItemView::NoEditTriggers);
         EXPECT_FALSE(Tree->topLevelItem(0)->flags() & Qt::ItemIsEditable);
       }},
      {"    HideSelection = False\r\n", [](TXTreeView*, QTreeWidget* Tree) {
         EXPECT_EQ(Tree->palette().color(QPalette::Inactive, QPalette::Highlight),
                   Tree->palette().color(QPalette::Active, QPalette::Highlight));
       }},
      {"    RowSelect = True\r\n", [](TXTreeView*, QTreeWidget* Tree) {
         EXPECT_EQ(Tree->style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, Tree), 1);
       }},
      {"    Indent = 30\r\n", [](TXTreeView*, QTreeWidget* Tree) { EXPECT_EQ(Tree->indentation(), 30); }},
      {"    SortType = stText\r\n", [](TXTreeView* View, QTreeWidget* Tree) {
         EXPECT_EQ(Tree->topLevelItem(0)->text(0), "a");
         View->Items()->Item(0)->SetText(QStringLiteral("c"));
         EXPECT_EQ(Tree->topLevelItem(0)->text(0), "b") << "a new text sorts again";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Lines.constData());
    TTreeForm form(c.Lines);
    ASSERT_NE(form.Control, nullptr);
    TTreeNode* b = form.Control->Items()->AddChild(nullptr, QStringLiteral("b"));
    form.Control->Items()->AddChild(b, QStringLiteral("b1"));
    form.Control->Items()->AddChild(nullptr, QStringLiteral("a"));
    c.Check(form.Control, TreeOf(form));
  }
}

namespace {

QPoint RowCentre(QTreeWidget* Tree, QTreeWidgetItem* Row) { return Tree->visualItemRect(Row).center(); }

// A list of one image of one colour, 16 x 16.
TOwned<TImageList> ImagesOf(TColor Color) {
  auto images = MakeOwned<TImageList>(nullptr, 16, 16);
  auto bitmap = MakeOwned<TBitmap>();
  bitmap->SetSize(16, 16);
  bitmap->Canvas()->Brush()->SetColor(Color);
  bitmap->Canvas()->FillRect(Rect(0, 0, 16, 16));
  images->Add(bitmap.get(), nullptr);
  return images;
}

}  // namespace

// The tree's further published settings, each acting on the tree a user sees: several
// selected nodes, tips, hot tracking and the selection that opens its node.
TEST(TreeView, SelectionTipsAndHotTrackingFromObjectTextActOnTheTree) {
  const struct {
    QByteArray Lines;
    std::function<void(TXTreeView*, QTreeWidget*)> Check;
  } cases[] = {
      {"", [](TXTreeView* View, QTreeWidget* Tree) {
         EXPECT_EQ(Tree->selectionMode(), QAbstractItemView::SingleSelection);
         EXPECT_EQ(Tree->topLevelItem(0)->toolTip(0), "b") << "tips are on by default";
         QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, RowCentre(Tree, Tree->topLevelItem(1)));
         EXPECT_TRUE(Tree->topLevelItem(0)->isExpanded()) << "without AutoExpand the branch stays open";
         EXPECT_EQ(View->SelectionCount(), 1);
       }},
      {"    MultiSelect = True\r\n", [](TXTreeView* View, QTreeWidget* Tree) {
         QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, RowCentre(Tree, Tree->topLevelItem(0)));
         QTest::mouseClick(Tree->viewport(), Qt::LeftButton, Qt::ControlModifier, RowCentre(Tree, Tree->topLevelItem(1)));
         ASSERT_EQ(View->SelectionCount(), 2);
         QStringList texts{View->Selections(0)->Text(), View->Selections(1)->Text()};
         texts.sort();
         EXPECT_EQ(texts, (QStringList{"a", "b"}));
         EXPECT_EQ(View->Selected()->Text(), "a");
       }},
      {"    ToolTips = False\r\n",
       [](TXTreeView*, QTreeWidget* Tree) { EXPECT_TRUE(Tree->topLevelItem(0)->toolTip(0).isEmpty()); }},
      {"    HotTrack = True\r\n", [](TXTreeView*, QTreeWidget* Tree) {
         QTest::mouseMove(Tree->viewport(), RowCentre(Tree, Tree->topLevelItem(1)));
         EXPECT_TRUE(Tree->topLevelItem(1)->font(0).underline());
         QTest::mouseMove(Tree->viewport(), RowCentre(Tree, Tree->topLevelItem(0)));
         EXPECT_FALSE(Tree->topLevelItem(1)->font(0).underline());
         EXPECT_TRUE(Tree->topLevelItem(0)->font(0).underline());
       }},
      {"    AutoExpand = True\r\n", [](TXTreeView*, QTreeWidget* Tree) {
         QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, RowCentre(Tree, Tree->topLevelItem(0)));
         QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, RowCentre(Tree, Tree->topLevelItem(1)));
         EXPECT_FALSE(Tree->topLevelItem(0)->isExpanded()) << "the branch left closes";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Lines.constData());
    TTreeForm form(c.Lines);
    ASSERT_NE(form.Control, nullptr);
    TTreeNode* b = form.Control->Items()->AddChild(nullptr, QStringLiteral("b"));
    form.Control->Items()->AddChild(b, QStringLiteral("b1"));
    form.Control->Items()->AddChild(nullptr, QStringLiteral("a"));
    form.Form->SetBounds(0, 0, 300, 300);
    form.Control->SetBounds(0, 0, 200, 200);
    c.Check(form.Control, TreeOf(form));
  }
}

TEST(TreeView, AStateImageShowsBeforeTheNodesImage) {
  TTreeForm form("");
  TOwned<TImageList> states = ImagesOf(clRed);
  TOwned<TImageList> images = ImagesOf(clBlue);
  form.Control->SetImages(images.get());
  form.Control->SetStateImages(states.get());
  TTreeNode* node = form.Control->Items()->AddChild(nullptr, QStringLiteral("node"));
  node->SetImageIndex(0);
  node->SetStateIndex(0);
  QTreeWidget* tree = TreeOf(form);
  EXPECT_EQ(tree->iconSize(), QSize(32, 16));
  const QImage icon = tree->topLevelItem(0)->icon(0).pixmap(QSize(32, 16)).toImage();
  EXPECT_EQ(icon.pixelColor(8, 8), QColor(Qt::red));
  EXPECT_EQ(icon.pixelColor(24, 8), QColor(Qt::blue));
  node->SetStateIndex(-1);
  EXPECT_EQ(tree->topLevelItem(0)->icon(0).pixmap(QSize(16, 16)).toImage().pixelColor(8, 8), QColor(Qt::blue));
}

TEST(ComboBox, BevelCutsAreReadAndKept) {
  TComboForm plain("");
  EXPECT_EQ(plain.Control->BevelInner(), bvRaised);
  EXPECT_EQ(plain.Control->BevelOuter(), bvLowered);
  TComboForm cut("    BevelInner = bvNone\r\n    BevelOuter = bvSpace\r\n    BevelKind = bkFlat\r\n");
  EXPECT_EQ(cut.Control->BevelInner(), bvNone);
  EXPECT_EQ(cut.Control->BevelOuter(), bvSpace);
  EXPECT_EQ(cut.Control->BevelKind(), bkFlat);
}

TEST(TreeView, LinesAreDrawnOnlyWithShowLines) {
  // The number of pixels in the branch column of the child rows that differ from the base.
  auto branchInk = [](const QByteArray& Lines) {
    TTreeForm form(Lines);
    TTreeNode* top = form.Control->Items()->AddChild(nullptr, QStringLiteral("top"));
    for (const char* child : {"one", "two", "three"}) form.Control->Items()->AddChild(top, QString::fromLatin1(child));
    QTreeWidget* tree = TreeOf(form);
    tree->resize(200, 200);
    const QImage image = tree->viewport()->grab().toImage();
    const QRect firstChild = tree->visualItemRect(tree->topLevelItem(0)->child(0));
    const QColor base = tree->palette().color(QPalette::Base);
    int ink = 0;
    for (int y = firstChild.top(); y < firstChild.top() + 3 * firstChild.height(); ++y)
      for (int x = 0; x < firstChild.left(); ++x) ink += image.pixelColor(x, y) != base;
    return ink;
  };
  EXPECT_GT(branchInk(""), 0);
  EXPECT_EQ(branchInk("    ShowLines = False\r\n"), 0);
}

TEST(TreeView, ExpandCollapseEditAndDeleteEventsFollowTheNodes) {
  TTreeForm form("");
  auto log = MakeOwned<TListLog>();
  TXTreeView* view = form.Control;
  view->OnExpanding = TTVExpandingEvent(log.get(), &TListLog::Expanding);
  view->OnCollapsing = TTVCollapsingEvent(log.get(), &TListLog::Collapsing);
  view->OnExpanded = TTVExpandedEvent(log.get(), &TListLog::Expanded);
  view->OnCollapsed = TTVExpandedEvent(log.get(), &TListLog::Collapsed);
  view->OnEditing = TTVEditingEvent(log.get(), &TListLog::Editing);
  view->OnEdited = TTVEditedEvent(log.get(), &TListLog::Edited);
  view->OnDeletion = TTVExpandedEvent(log.get(), &TListLog::Deleted);
  TTreeNode* top = view->Items()->AddChild(nullptr, QStringLiteral("top"));
  view->Items()->AddChild(top, QStringLiteral("child"));
  QTreeWidget* tree = TreeOf(form);

  log->AllowTreeChange = false;
  tree->collapseItem(tree->topLevelItem(0));
  EXPECT_TRUE(top->Expanded());
  EXPECT_TRUE(tree->topLevelItem(0)->isExpanded()) << "a refused collapse keeps the children shown";
  log->AllowTreeChange = true;
  tree->collapseItem(tree->topLevelItem(0));
  EXPECT_FALSE(top->Expanded());
  top->SetExpanded(true);
  EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
  EXPECT_EQ(log->Log, QStringList({"collapsing top", "collapsing top", "collapsed top", "expanding top", "expanded top"}));

  log->Log.clear();
  log->AllowTreeChange = false;
  tree->setCurrentItem(tree->topLevelItem(0));
  tree->editItem(tree->topLevelItem(0));
  EXPECT_EQ(tree->viewport()->findChild<QLineEdit*>(), nullptr) << "OnEditing refused the edit";
  tree->topLevelItem(0)->setText(0, QStringLiteral(" renamed "));
  EXPECT_EQ(top->Text(), "renamed") << "the typed text as OnEdited left it";
  QApplication::processEvents();
  EXPECT_EQ(tree->topLevelItem(0)->text(0), "renamed");

  view->Items()->Clear();
  EXPECT_EQ(log->Log, QStringList({"editing top", "edited top to  renamed ", "deleted child", "deleted renamed"}));
}
