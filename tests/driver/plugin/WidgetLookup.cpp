#include "WidgetLookup.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QWidget>

namespace Driver {

namespace {

bool Matches(const QWidget* Widget, const QString& Part) {
  if (Part.startsWith(u'@')) return Widget->inherits(Part.mid(1).toLatin1().constData());
  return Widget->objectName() == Part;
}

// The first widget below Root matching Part, visible ones before hidden ones.
QWidget* FindBelow(QWidget* Root, const QString& Part) {
  QWidget* hidden = nullptr;
  for (QWidget* widget : Root->findChildren<QWidget*>()) {
    if (!Matches(widget, Part)) continue;
    if (widget->isVisible()) return widget;
    if (!hidden) hidden = widget;
  }
  return hidden;
}

// The visible top-level windows, the modal one first, then the active one.
QList<QWidget*> SearchOrder() {
  QList<QWidget*> order;
  for (QWidget* first : {QApplication::activeModalWidget(), QApplication::activeWindow()})
    if (first && first->isVisible() && !order.contains(first)) order << first;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isWindow() && widget->isVisible() && !order.contains(widget)) order << widget;
  return order;
}

QWidget* FindFirstPart(const QString& Part) {
  const QList<QWidget*> windows = SearchOrder();
  for (QWidget* window : windows)
    if (Matches(window, Part)) return window;
  QWidget* hidden = nullptr;
  for (QWidget* window : windows) {
    QWidget* found = FindBelow(window, Part);
    if (found && found->isVisible()) return found;
    if (found && !hidden) hidden = found;
  }
  return hidden;
}

QWidget* FocusedWidget() {
  QWidget* window = ForemostWindow();
  if (!window) return QApplication::focusWidget();
  return window->focusWidget() ? window->focusWidget() : window;
}

void Walk(const QAbstractItemModel* Model, const QModelIndex& Parent, int Column, std::vector<QModelIndex>& Out) {
  for (int row = 0; row < Model->rowCount(Parent); ++row) {
    const QModelIndex index = Model->index(row, Column, Parent);
    Out.push_back(index);
    Walk(Model, Model->index(row, 0, Parent), Column, Out);
  }
}

}  // namespace

QWidget* ForemostWindow() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}

QWidget* FindWidget(const QString& Path) {
  if (Path == u"-") return FocusedWidget();
  const QStringList parts = Path.split(u'.');
  QWidget* widget = FindFirstPart(parts.first());
  for (qsizetype i = 1; widget && i < parts.size(); ++i) widget = FindBelow(widget, parts[i]);
  return widget;
}

TItems ItemsOf(QWidget* Widget) {
  TItems items;
  int column = 0;
  if (auto* box = qobject_cast<QComboBox*>(Widget)) {
    items.Model = box->model();
    column = box->modelColumn();
  } else if (auto* view = qobject_cast<QAbstractItemView*>(Widget)) {
    items.Model = view->model();
  }
  if (items.Model) {
    const QModelIndex root = qobject_cast<QAbstractItemView*>(Widget) ? static_cast<QAbstractItemView*>(Widget)->rootIndex()
                                                                      : QModelIndex();
    Walk(items.Model, root, column, items.Indexes);
  }
  return items;
}

QModelIndex FindItem(const TItems& Items, const QString& Name) {
  if (Name.startsWith(u'#')) {
    bool ok = false;
    const int index = Name.mid(1).toInt(&ok);
    if (ok && index >= 0 && size_t(index) < Items.Indexes.size()) return Items.Indexes[size_t(index)];
    return {};
  }
  for (const QModelIndex& index : Items.Indexes)
    if (index.data(Qt::DisplayRole).toString() == Name) return index;
  return {};
}

}  // namespace Driver
