#include "Rtl.Regions.h"

#include "Rtl.Controls.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>

#include <xcb/xcb.h>

namespace Rtl {

QRegion CreateRoundRectRgn(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, int32_t Width, int32_t Height) {
  const QRect bounds = QRect(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1)).normalized();
  const int32_t w = std::clamp(Width, 0, bounds.width()), h = std::clamp(Height, 0, bounds.height());
  if (w < 2 || h < 2) return QRegion(bounds);
  // The straight parts as a cross, the corners as four quarter ellipses.
  QRegion region = QRegion(bounds.adjusted(w / 2, 0, -(w / 2), 0)) | QRegion(bounds.adjusted(0, h / 2, 0, -(h / 2)));
  for (const QPoint corner : {bounds.topLeft(), QPoint(bounds.right() - w + 1, bounds.top()),
                              QPoint(bounds.left(), bounds.bottom() - h + 1), QPoint(bounds.right() - w + 1, bounds.bottom() - h + 1)})
    region |= QRegion(QRect(corner, QSize(w, h)), QRegion::Ellipse);
  return region;
}

namespace {

// The toolkit keeps a window's new shape among its requests to the X server until it next
// sends them, which may be at the next input: the requests are sent now.
void SendShapeNow() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app || !QGuiApplication::platformName().startsWith(QLatin1String("xcb"))) return;
  if (auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>(); x11 && x11->connection())
    xcb_flush(x11->connection());
}

}  // namespace

void SetWindowRgn(TWinControl* Control, const QRegion& Region) {
  Control->Widget()->setMask(Region);
  SendShapeNow();
}

void RemoveWindowRgn(TWinControl* Control) {
  if (QWidget* widget = Control->WidgetIfAllocated()) {
    widget->clearMask();
    SendShapeNow();
  }
}

}  // namespace Rtl
