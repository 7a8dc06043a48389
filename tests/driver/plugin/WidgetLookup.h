// Finding widgets by path and items of views by name (see DriverProtocol.h).
#pragma once

#include <QModelIndex>
#include <QString>
#include <vector>

class QAbstractItemModel;
class QWidget;

namespace Driver {

// The widget a path names, or nil. Visible matches win over hidden ones.
QWidget* FindWidget(const QString& Path);
// The modal window, else the active window, else nil.
QWidget* ForemostWindow();

// The items of a list, tree, table or combo box in depth-first order (first column); empty
// for other widgets.
struct TItems {
  const QAbstractItemModel* Model = nullptr;
  std::vector<QModelIndex> Indexes;
};
TItems ItemsOf(QWidget* Widget);
// The item named by its text or "#index"; invalid when there is none.
QModelIndex FindItem(const TItems& Items, const QString& Name);

}  // namespace Driver
