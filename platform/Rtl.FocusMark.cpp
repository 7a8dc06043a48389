#include "Rtl.FocusMark.h"

#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QRect>

namespace Rtl {

void DrawFocusDots(QPainter& Painter, const QRect& R, QRgb Ground) {
  if (R.isEmpty()) return;
  QPolygon dots;
  for (int x = R.left(); x <= R.right(); x += 2) dots << QPoint(x, R.top()) << QPoint(x, R.bottom());
  for (int y = R.top(); y <= R.bottom(); y += 2) dots << QPoint(R.left(), y) << QPoint(R.right(), y);
  Painter.save();
  Painter.setPen(QPen(QColor(Ground ^ 0xFFFFFF), 1));
  Painter.drawPoints(dots);
  Painter.restore();
}

}  // namespace Rtl
