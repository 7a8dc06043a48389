#include "Rtl.ComCtrls.h"

#include "Rtl.Classes.h"
#include "Rtl.ImgList.h"
#include "Rtl.Messages.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QProgressBar>
#include <QSlider>
#include <QListWidget>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>

namespace Rtl {

namespace {

// Runs a handler of a widget signal, reporting what it raises as the message loop does.
template <class F>
void Guarded(F&& Handler) {
  try {
    Handler();
  } catch (...) {
    HandleException(std::current_exception());
  }
}

const qint64 DayZero = QDate(1899, 12, 30).toJulianDay();

QDateTime ToQDateTime(TDateTime Value) {
  double days = std::floor(double(Value));
  auto msecs = qint64(std::llround((double(Value) - days) * 86400000.0));
  return QDateTime(QDate::fromJulianDay(DayZero + qint64(days)), QTime(0, 0).addMSecs(int(msecs)));
}

TDateTime FromQDateTime(const QDateTime& Value) {
  double days = double(Value.date().toJulianDay() - DayZero);
  return TDateTime(days + Value.time().msecsSinceStartOfDay() / 86400000.0);
}

}  // namespace

// ---- TTrackBar -----------------------------------------------------------------------

void TTrackBar::Construct() {
  inherited::Construct();
  SetTabStop(true);
  SetBounds(Left(), Top(), 150, 45);
}

void TTrackBar::SetMin(int32_t Value) {
  fMin = Value;
  if (fMax < fMin) fMax = fMin;
  SetPosition(fPosition);
  UpdateWidget();
}

void TTrackBar::SetMax(int32_t Value) {
  fMax = Value;
  if (fMin > fMax) fMin = fMax;
  SetPosition(fPosition);
  UpdateWidget();
}

void TTrackBar::SetPosition(int32_t Value) {
  Value = std::clamp(Value, fMin, fMax);
  if (Value == fPosition) return;
  fPosition = Value;
  UpdateWidget();
  Changed();
}

void TTrackBar::SetOrientation(TTrackBarOrientation Value) {
  fOrientation = Value;
  UpdateWidget();
}

void TTrackBar::Changed() {
  if (OnChange) OnChange(this);
}

QWidget* TTrackBar::CreateWidget(QWidget* ParentWidget) { return new QSlider(ParentWidget); }

void TTrackBar::CreateWnd() {
  inherited::CreateWnd();
  UpdateWidget();
  auto* slider = static_cast<QSlider*>(WidgetIfAllocated());
  QObject::connect(slider, &QSlider::valueChanged, slider, [this](int Value) { Guarded([&] { SetPosition(Value); }); });
}

void TTrackBar::UpdateWidget() {
  auto* slider = static_cast<QSlider*>(WidgetIfAllocated());
  if (!slider) return;
  QSignalBlocker blocker(slider);
  slider->setOrientation(fOrientation == trHorizontal ? Qt::Horizontal : Qt::Vertical);
  slider->setRange(fMin, fMax);
  slider->setValue(fPosition);
}

// ---- TProgressBar --------------------------------------------------------------------

void TProgressBar::Construct() {
  inherited::Construct();
  SetBounds(Left(), Top(), 150, 17);
}

void TProgressBar::SetMin(int32_t Value) {
  fMin = Value;
  UpdateWidget();
}

void TProgressBar::SetMax(int32_t Value) {
  fMax = Value;
  UpdateWidget();
}

void TProgressBar::SetPosition(int32_t Value) {
  fPosition = std::clamp(Value, fMin, std::max(fMin, fMax));
  UpdateWidget();
}

void TProgressBar::SetStyle(TProgressBarStyle Value) {
  fStyle = Value;
  UpdateWidget();
}

void TProgressBar::SetOrientation(TProgressBarOrientation Value) {
  fOrientation = Value;
  UpdateWidget();
}

QWidget* TProgressBar::CreateWidget(QWidget* ParentWidget) { return new QProgressBar(ParentWidget); }

void TProgressBar::CreateWnd() {
  inherited::CreateWnd();
  UpdateWidget();
}

void TProgressBar::UpdateWidget() {
  auto* bar = static_cast<QProgressBar*>(WidgetIfAllocated());
  if (!bar) return;
  bar->setTextVisible(false);
  bar->setOrientation(fOrientation == pbHorizontal ? Qt::Horizontal : Qt::Vertical);
  // A range of 0..0 is the widget's busy mode.
  if (fStyle == pbstMarquee) bar->setRange(0, 0);
  else {
    bar->setRange(fMin, fMax);
    bar->setValue(fPosition);
  }
}

// ---- TListView -----------------------------------------------------------------------

void TListColumn::SetCaption(const QString& Value) {
  fCaption = Value;
  fOwner->UpdateWidget();
}

void TListColumn::SetWidth(int32_t Value) {
  fWidth = Value;
  fOwner->UpdateWidget();
}

void TListColumn::SetImageIndex(int32_t Value) {
  if (fImageIndex == Value) return;
  fImageIndex = Value;
  fOwner->UpdateWidget();
}

int TListItem::Index() const { return fOwner->IndexOf(this); }

void TListItem::SetCaption(const QString& Value) {
  fCaption = Value;
  fOwner->UpdateWidget();
}

void TListItem::SetImageIndex(int32_t Value) {
  fImageIndex = Value;
  fOwner->UpdateWidget();
}

void TListItem::SetChecked(bool Value) {
  fChecked = Value;
  fOwner->UpdateWidget();
}

void TListItem::SetGroupID(int32_t Value) {
  fGroupID = Value;
  fOwner->UpdateWidget();
}

void TCustomListView::Construct() {
  inherited::Construct();
  SetTabStop(true);
  SetBounds(Left(), Top(), 250, 150);
}

void TCustomListView::Destroy() {
  fItems.clear();
  fColumns.clear();
  inherited::Destroy();
}

TListColumn* TCustomListView::AddColumn() {
  fColumns.push_back(MakeOwned<TListColumn>(this, ColumnCount()));
  UpdateWidget();
  return fColumns.back().get();
}

int TCustomListView::IndexOf(const TListItem* Item) const {
  for (size_t i = 0; i < fItems.size(); ++i)
    if (fItems[i].get() == Item) return int(i);
  return -1;
}

TListItem* TCustomListView::AddItem() {
  fItems.push_back(MakeOwned<TListItem>(this));
  UpdateWidget();
  return fItems.back().get();
}

void TCustomListView::DeleteItem(int Index) {
  if (fItems.at(size_t(Index)).get() == fSelected) fSelected = nullptr;
  fItems.erase(fItems.begin() + Index);
  UpdateWidget();
}

void TCustomListView::ClearItems() {
  fSelected = nullptr;
  fItems.clear();
  UpdateWidget();
}

int32_t TCustomListView::AddGroup(const QString& Header) {
  fGroups.push_back({int32_t(fGroups.size()), Header});
  UpdateWidget();
  return fGroups.back().GroupID;
}

void TCustomListView::SetGroupView(bool Value) {
  fGroupView = Value;
  UpdateWidget();
}

void TCustomListView::SetViewStyle(TViewStyle Value) {
  const bool otherWindow = (Value == vsIcon) != (fViewStyle == vsIcon);
  fViewStyle = Value;
  if (otherWindow) RecreateWnd();
  else UpdateWidget();
}

void TCustomListView::SetCheckboxes(bool Value) {
  fCheckboxes = Value;
  UpdateWidget();
}

void TCustomListView::SetSmallImages(TCustomImageList* Value) {
  fSmallImages = Value;
  UpdateWidget();
}

void TCustomListView::SetLargeImages(TCustomImageList* Value) {
  fLargeImages = Value;
  UpdateWidget();
}

bool TCustomListView::CustomSort(const TLVCompare& SortProc, intptr_t Data) {
  TLVCompare compare = SortProc;
  if (!compare && OnCompare)
    compare = [this](TListItem* Item1, TListItem* Item2, intptr_t SortData) {
      int32_t result = 0;
      OnCompare(this, Item1, Item2, SortData, result);
      return result;
    };
  if (!compare) return false;
  std::stable_sort(fItems.begin(), fItems.end(),
                   [&](const auto& A, const auto& B) { return compare(A.get(), B.get(), Data) < 0; });
  UpdateWidget();
  return true;
}

void TCustomListView::SetSelected(TListItem* Value) {
  SelectedBy(Value);
  UpdateWidget();
}

void TCustomListView::CheckedBy(TListItem* Item, bool Checked) {
  if (!Item || Item->fChecked == Checked) return;
  Item->fChecked = Checked;
  if (OnItemChecked) OnItemChecked(this, Item);
}

void TCustomListView::SelectedBy(TListItem* Item) {
  if (Item == fSelected) return;
  TListItem* previous = std::exchange(fSelected, Item);
  if (previous && OnSelectItem) OnSelectItem(this, previous, false);
  if (Item && OnSelectItem) OnSelectItem(this, Item, true);
}

void TCustomListView::ColumnClick(TListColumn* Column) {
  if (OnColumnClick) OnColumnClick(this, Column);
}

// The icon view is a grid of the large images with the captions under them; the other
// styles are rows (with a header in the report style).
QWidget* TCustomListView::CreateWidget(QWidget* ParentWidget) {
  if (fViewStyle == vsIcon) return new QListWidget(ParentWidget);
  return new QTreeWidget(ParentWidget);
}

void TCustomListView::CreateWnd() {
  inherited::CreateWnd();
  if (auto* icons = qobject_cast<QListWidget*>(WidgetIfAllocated())) {
    icons->setViewMode(QListView::IconMode);
    icons->setMovement(QListView::Static);
    icons->setResizeMode(QListView::Adjust);
    icons->setWrapping(true);
    QObject::connect(icons, &QListWidget::itemChanged, icons, [this](QListWidgetItem* Row) {
      Guarded([&] { CheckedBy(static_cast<TListItem*>(Row->data(Qt::UserRole).value<void*>()), Row->checkState() == Qt::Checked); });
    });
    QObject::connect(icons, &QListWidget::currentItemChanged, icons, [this](QListWidgetItem* Row) {
      Guarded([&] { SelectedBy(Row ? static_cast<TListItem*>(Row->data(Qt::UserRole).value<void*>()) : nullptr); });
    });
    return UpdateWidget();
  }
  auto* tree = static_cast<QTreeWidget*>(WidgetIfAllocated());
  tree->setRootIsDecorated(false);
  tree->header()->setSectionsClickable(true);
  QObject::connect(tree->header(), &QHeaderView::sectionClicked, tree, [this](int Section) {
    Guarded([&] {
      if (Section >= 0 && Section < ColumnCount()) ColumnClick(Columns(Section));
    });
  });
  QObject::connect(tree, &QTreeWidget::itemChanged, tree, [this](QTreeWidgetItem* Row, int) {
    Guarded([&] { CheckedBy(static_cast<TListItem*>(Row->data(0, Qt::UserRole).value<void*>()), Row->checkState(0) == Qt::Checked); });
  });
  QObject::connect(tree, &QTreeWidget::currentItemChanged, tree, [this](QTreeWidgetItem* Row) {
    Guarded([&] { SelectedBy(Row ? static_cast<TListItem*>(Row->data(0, Qt::UserRole).value<void*>()) : nullptr); });
  });
  UpdateWidget();
}

void TCustomListView::UpdateWidget() {
  if (auto* icons = qobject_cast<QListWidget*>(WidgetIfAllocated())) return UpdateIconWidget(icons);
  auto* tree = static_cast<QTreeWidget*>(WidgetIfAllocated());
  if (!tree) return;
  QSignalBlocker blocker(tree);
  tree->clear();
  tree->setHeaderHidden(fViewStyle != vsReport);
  tree->setColumnCount(std::max(1, ColumnCount()));
  auto* header = new QTreeWidgetItem;
  for (int i = 0; i < ColumnCount(); ++i) {
    header->setText(i, Columns(i)->Caption());
    header->setIcon(i, ImageListIcon(fSmallImages, Columns(i)->ImageIndex()));
  }
  if (ColumnCount() == 0) header->setText(0, QString());  // a view without columns shows its captions in one
  tree->setHeaderItem(header);
  for (int i = 0; i < ColumnCount(); ++i) tree->setColumnWidth(i, Columns(i)->Width());
  // With groups shown, the rows of a group go under its title row.
  std::vector<QTreeWidgetItem*> titles;
  if (fGroupView)
    for (const TListGroup& group : fGroups) {
      auto* title = new QTreeWidgetItem(tree, QStringList{group.Header});
      title->setFlags(Qt::ItemIsEnabled);
      title->setFirstColumnSpanned(true);
      titles.push_back(title);
    }
  tree->setRootIsDecorated(false);
  tree->setIconSize(fSmallImages ? QSize(fSmallImages->Width(), fSmallImages->Height()) : QSize(16, 16));
  for (const auto& item : fItems) {
    const QStringList texts = QStringList{item->Caption()} + item->SubItems();
    bool grouped = fGroupView && item->GroupID() >= 0 && item->GroupID() < int32_t(titles.size());
    auto* row = grouped ? new QTreeWidgetItem(titles[size_t(item->GroupID())], texts) : new QTreeWidgetItem(tree, texts);
    row->setData(0, Qt::UserRole, QVariant::fromValue<void*>(item.get()));
    row->setIcon(0, ImageListIcon(fSmallImages, item->ImageIndex()));
    if (fCheckboxes) row->setCheckState(0, item->Checked() ? Qt::Checked : Qt::Unchecked);
    if (item.get() == fSelected) tree->setCurrentItem(row);
  }
  tree->expandAll();
}

// Every item in creation order, its large image at the list's own size (32 x 32 without one).
void TCustomListView::UpdateIconWidget(QListWidget* Icons) {
  QSignalBlocker blocker(Icons);
  Icons->clear();
  Icons->setIconSize(fLargeImages ? QSize(fLargeImages->Width(), fLargeImages->Height()) : QSize(32, 32));
  for (const auto& item : fItems) {
    auto* row = new QListWidgetItem(item->Caption(), Icons);
    row->setData(Qt::UserRole, QVariant::fromValue<void*>(item.get()));
    row->setIcon(ImageListIcon(fLargeImages, item->ImageIndex()));
    row->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    if (fCheckboxes) row->setCheckState(item->Checked() ? Qt::Checked : Qt::Unchecked);
    if (item.get() == fSelected) Icons->setCurrentItem(row);
  }
}

// ---- TTreeView -----------------------------------------------------------------------

void TTreeNode::SetText(const QString& Value) {
  fText = Value;
  fOwner->UpdateWidget();
}

void TTreeNode::SetImageIndex(int32_t Value) {
  fImageIndex = Value;
  fOwner->UpdateWidget();
}

void TTreeNode::SetChecked(bool Value) {
  fChecked = Value;
  fOwner->UpdateWidget();
}

void TCustomTreeView::Construct() {
  inherited::Construct();
  SetTabStop(true);
  SetBounds(Left(), Top(), 121, 97);
}

void TCustomTreeView::Destroy() {
  fSelected = nullptr;
  fRoots.clear();
  inherited::Destroy();
}

TTreeNode* TCustomTreeView::AddChild(TTreeNode* Parent, const QString& Text) {
  auto& siblings = Parent ? Parent->fChildren : fRoots;
  siblings.push_back(MakeOwned<TTreeNode>(this, Parent));
  TTreeNode* node = siblings.back().get();
  node->fText = Text;
  UpdateWidget();
  return node;
}

TTreeNode* TCustomTreeView::AddChildObject(TTreeNode* Parent, const QString& Text, void* Data) {
  TTreeNode* node = AddChild(Parent, Text);
  node->SetData(Data);
  return node;
}

void TCustomTreeView::ClearNodes() {
  if (fSelected) SetSelected(nullptr);
  fSelected = nullptr;
  fRoots.clear();
  UpdateWidget();
}

namespace {

// The node and every node below it, parents first.
void CollectNodes(TTreeNode* Node, std::vector<TTreeNode*>& Nodes) {
  Nodes.push_back(Node);
  for (int i = 0; i < Node->Count(); ++i) CollectNodes(Node->Item(i), Nodes);
}

}  // namespace

int TCustomTreeView::NodeCount() const {
  std::vector<TTreeNode*> nodes;
  for (const auto& root : fRoots) CollectNodes(root.get(), nodes);
  return int(nodes.size());
}

TTreeNode* TCustomTreeView::Nodes(int AbsoluteIndex) const {
  std::vector<TTreeNode*> nodes;
  for (const auto& root : fRoots) CollectNodes(root.get(), nodes);
  return nodes.at(size_t(AbsoluteIndex));
}

void TCustomTreeView::SetSelected(TTreeNode* Value) {
  if (Value == fSelected || !CanChange(Value)) return;
  fSelected = Value;
  Change(Value);
}

void TCustomTreeView::SetWindowStyle(uint32_t Value) {
  fWindowStyle = Value;
  UpdateWidget();
}

bool TCustomTreeView::CanChange(TTreeNode* Node) {
  bool allow = true;
  if (OnChanging) OnChanging(this, Node, allow);
  return allow;
}

void TCustomTreeView::Change(TTreeNode* Node) {
  if (OnChange) OnChange(this, Node);
}

QWidget* TCustomTreeView::CreateWidget(QWidget* ParentWidget) { return new QTreeWidget(ParentWidget); }

void TCustomTreeView::CreateWnd() {
  fWindowStyle = 0;
  inherited::CreateWnd();
  auto* tree = static_cast<QTreeWidget*>(WidgetIfAllocated());
  tree->setHeaderHidden(true);
  QObject::connect(tree, &QTreeWidget::currentItemChanged, tree, [this](QTreeWidgetItem* Current, QTreeWidgetItem*) {
    Guarded([&] { SelectedBy(Current ? static_cast<TTreeNode*>(Current->data(0, Qt::UserRole).value<void*>()) : nullptr); });
  });
  UpdateWidget();
}

void TCustomTreeView::SelectedBy(TTreeNode* Node) {
  SetSelected(Node);
  if (fSelected != Node) UpdateWidget();  // a refused change shows the kept node again
}

void TCustomTreeView::SetImages(TCustomImageList* Value) {
  fImages = Value;
  UpdateWidget();
}

void TCustomTreeView::UpdateWidget() {
  auto* tree = static_cast<QTreeWidget*>(WidgetIfAllocated());
  if (!tree) return;
  QSignalBlocker blocker(tree);
  tree->clear();
  if (fImages) tree->setIconSize(QSize(fImages->Width(), fImages->Height()));
  bool boxes = fWindowStyle & TVS_CHECKBOXES;
  std::function<void(const std::vector<TOwned<TTreeNode>>&, QTreeWidgetItem*)> add =
      [&](const std::vector<TOwned<TTreeNode>>& Level, QTreeWidgetItem* Parent) {
        for (const auto& node : Level) {
          auto* row = Parent ? new QTreeWidgetItem(Parent) : new QTreeWidgetItem(tree);
          row->setText(0, node->Text());
          row->setIcon(0, ImageListIcon(fImages, node->ImageIndex()));
          row->setData(0, Qt::UserRole, QVariant::fromValue<void*>(node.get()));
          if (boxes) row->setCheckState(0, node->Checked() ? Qt::Checked : Qt::Unchecked);
          if (node.get() == fSelected) tree->setCurrentItem(row);
          add(node->fChildren, row);
        }
      };
  add(fRoots, nullptr);
  tree->expandAll();
}

// ---- TDateTimePicker -----------------------------------------------------------------

void TDateTimePicker::Construct() {
  inherited::Construct();
  SetTabStop(true);
  SetBounds(Left(), Top(), 186, 21);
}

void TDateTimePicker::SetDateTime(TDateTime Value) {
  fDateTime = Value;
  if (auto* edit = static_cast<QDateTimeEdit*>(WidgetIfAllocated())) {
    QSignalBlocker blocker(edit);
    edit->setDateTime(ToQDateTime(Value));
  }
}

void TDateTimePicker::SetKind(TDateTimeKind Value) {
  fKind = Value;
  RecreateWnd();
}

void TDateTimePicker::CNNotify(int32_t Code) {
  if (Code != DTN_DATETIMECHANGE) return;
  if (auto* edit = static_cast<QDateTimeEdit*>(WidgetIfAllocated())) fDateTime = FromQDateTime(edit->dateTime());
  Change();
}

void TDateTimePicker::Change() {
  if (OnChange) OnChange(this);
}

QWidget* TDateTimePicker::CreateWidget(QWidget* ParentWidget) { return new QDateTimeEdit(ParentWidget); }

void TDateTimePicker::CreateWnd() {
  inherited::CreateWnd();
  auto* edit = static_cast<QDateTimeEdit*>(WidgetIfAllocated());
  edit->setCalendarPopup(fKind == dtkDate);
  edit->setDisplayFormat(fKind == dtkDate ? QStringLiteral("d MMMM yyyy") : QStringLiteral("HH:mm:ss"));
  edit->setDateTime(ToQDateTime(fDateTime));
  QObject::connect(edit, &QDateTimeEdit::dateTimeChanged, edit,
                   [this](const QDateTime&) { Guarded([&] { CNNotify(DTN_DATETIMECHANGE); }); });
}

// ---- TMonthCalendar ------------------------------------------------------------------

void TMonthCalendar::Construct() {
  inherited::Construct();
  SetTabStop(true);
  SetBounds(Left(), Top(), 225, 160);
}

void TMonthCalendar::SetDate(TDateTime Value) {
  fDate = Value;
  if (auto* calendar = static_cast<QCalendarWidget*>(WidgetIfAllocated())) {
    QSignalBlocker blocker(calendar);
    calendar->setSelectedDate(ToQDateTime(Value).date());
  }
}

void TMonthCalendar::CNNotify(int32_t Code) {
  if (Code != MCN_SELCHANGE && Code != MCN_SELECT) return;
  if (auto* calendar = static_cast<QCalendarWidget*>(WidgetIfAllocated()))
    fDate = FromQDateTime(QDateTime(calendar->selectedDate(), QTime(0, 0)));
}

QWidget* TMonthCalendar::CreateWidget(QWidget* ParentWidget) { return new QCalendarWidget(ParentWidget); }

void TMonthCalendar::CreateWnd() {
  inherited::CreateWnd();
  auto* calendar = static_cast<QCalendarWidget*>(WidgetIfAllocated());
  calendar->setSelectedDate(ToQDateTime(fDate).date());
  QObject::connect(calendar, &QCalendarWidget::selectionChanged, calendar,
                   [this] { Guarded([&] { CNNotify(MCN_SELCHANGE); }); });
  QObject::connect(calendar, &QCalendarWidget::clicked, calendar,
                   [this](QDate) { Guarded([&] { CNNotify(MCN_SELECT); }); });
}

// ---- Unit ----------------------------------------------------------------------------

namespace {

const std::initializer_list<TClass>& ComCtrlsClasses() {
  static const std::initializer_list<TClass> classes = {
      TTrackBar::StaticClass(),  TProgressBar::StaticClass(),    TListView::StaticClass(),
      TTreeView::StaticClass(),  TDateTimePicker::StaticClass(), TMonthCalendar::StaticClass()};
  return classes;
}

}  // namespace

void InitializeComCtrls() { RegisterClasses(ComCtrlsClasses()); }
void FinalizeComCtrls() { UnRegisterClasses(ComCtrlsClasses()); }

RTL_CLASS_IMPL(TTrackBar)
RTL_CLASS_IMPL(TProgressBar)
RTL_CLASS_IMPL(TListColumn)
RTL_CLASS_IMPL(TListItem)
RTL_CLASS_IMPL(TCustomListView)
RTL_CLASS_IMPL(TListView)
RTL_CLASS_IMPL(TTreeNode)
RTL_CLASS_IMPL(TCustomTreeView)
RTL_CLASS_IMPL(TTreeView)
RTL_CLASS_IMPL(TDateTimePicker)
RTL_CLASS_IMPL(TMonthCalendar)

}  // namespace Rtl
