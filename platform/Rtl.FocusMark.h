// The system's focus mark: a dotted rectangle that shows on the ground it is drawn on.
#pragma once

#include <QColor>

class QPainter;
class QRect;

namespace Rtl {

// The focus mark just inside R: every other pixel of its edges in the inverse of Ground, so
// that it shows on a ground of that colour.
void DrawFocusDots(QPainter& Painter, const QRect& R, QRgb Ground);

}  // namespace Rtl
