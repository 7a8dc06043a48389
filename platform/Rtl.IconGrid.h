// The icon view of the list view: its rows in a grid of equal cells, line after line from
// the top left, as many to a line as the width holds. A row's cell follows from its number
// alone, so a row added at the end costs nothing to lay out and leaves the others in place,
// however many there are; painting and hit tests look only at the cells they touch.
#pragma once

#include <QListWidget>

namespace Rtl {

class TIconGrid : public QListWidget {
public:
  explicit TIconGrid(QWidget* Parent);

  // The grid size when one is set, else a cell for the icon size and two lines of captions
  // in the view's font.
  QSize Cell() const;
  // The cells to a line.
  int Columns() const;

  QRect visualRect(const QModelIndex& Index) const override;
  QModelIndex indexAt(const QPoint& Point) const override;
  void scrollTo(const QModelIndex& Index, ScrollHint Hint = EnsureVisible) override;
  void doItemsLayout() override;

protected:
  void rowsInserted(const QModelIndex& Parent, int Start, int End) override;
  void updateGeometries() override;
  void resizeEvent(QResizeEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  QModelIndex moveCursor(CursorAction Action, Qt::KeyboardModifiers Modifiers) override;
  void setSelection(const QRect& Rect, QItemSelectionModel::SelectionFlags Command) override;
  int horizontalOffset() const override { return 0; }
  int verticalOffset() const override;
  void scrollContentsBy(int DX, int DY) override;
  QSize viewportSizeHint() const override;

private:
  // The cell of Row in the contents (not scrolled).
  QRect CellOf(int Row) const;
  // The first and last rows whose cells meet Area of the contents; Last < First when none.
  void RowsIn(const QRect& Area, int& First, int& Last) const;
  QModelIndex IndexOf(int Row) const;
};

}  // namespace Rtl
