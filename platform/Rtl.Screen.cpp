#include "Rtl.Screen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <climits>
#include <cstdint>

namespace Rtl {

namespace {

constexpr int StandardDPI = 96;

QScreen* PrimaryScreen() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr; }

int ScaledToScreen(int Size) { return (Size * ScreenDPIY() + StandardDPI / 2) / StandardDPI; }

// The style's size of a window part; the standard size at 96 dpi without a widget style.
int StyleMetric(QStyle::PixelMetric Metric, int StandardSize) {
  if (QStyle* style = qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::style() : nullptr)
    return style->pixelMetric(Metric);
  return ScaledToScreen(StandardSize);
}

int64_t DistanceSquared(const QRect& Rect, const QPoint& Point) {
  const int64_t dx = Point.x() < Rect.left() ? int64_t(Rect.left()) - Point.x() : std::max<int64_t>(0, int64_t(Point.x()) - Rect.right());
  const int64_t dy = Point.y() < Rect.top() ? int64_t(Rect.top()) - Point.y() : std::max<int64_t>(0, int64_t(Point.y()) - Rect.bottom());
  return dx * dx + dy * dy;
}

}  // namespace

int ScreenDPIX() {
  QScreen* screen = PrimaryScreen();
  return screen ? qRound(screen->logicalDotsPerInchX()) : StandardDPI;
}

int ScreenDPIY() {
  QScreen* screen = PrimaryScreen();
  return screen ? qRound(screen->logicalDotsPerInchY()) : StandardDPI;
}

QList<TMonitor> Monitors() {
  QList<TMonitor> monitors;
  if (!PrimaryScreen()) return monitors;
  for (QScreen* screen : QGuiApplication::screens())
    monitors.append({screen->name(), (screen->manufacturer() + u' ' + screen->model()).trimmed(), screen->geometry(),
                     screen->availableGeometry(), screen == PrimaryScreen()});
  return monitors;
}

int MonitorIndexOfPoint(const QPoint& Point) {
  const QList<TMonitor> monitors = Monitors();
  int nearest = -1;
  int64_t nearestDistance = INT64_MAX;
  for (int i = 0; i < monitors.size(); ++i) {
    const int64_t distance = DistanceSquared(monitors[i].BoundsRect, Point);
    if (distance < nearestDistance) nearest = i, nearestDistance = distance;
  }
  return nearest;
}

void SetWaitCursor(bool Wait) {
  if (!PrimaryScreen()) return;
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  if (Wait) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

int SystemMetric(TSystemMetric Metric) {
  switch (Metric) {
    case TSystemMetric::HScrollHeight:
    case TSystemMetric::VScrollWidth:
    case TSystemMetric::VScrollArrowHeight: return StyleMetric(QStyle::PM_ScrollBarExtent, 17);
    case TSystemMetric::VThumbHeight: return StyleMetric(QStyle::PM_ScrollBarSliderMin, 17);
    case TSystemMetric::SizeFrameX:
    case TSystemMetric::SizeFrameY: return ScaledToScreen(4);
    case TSystemMetric::IconX:
    case TSystemMetric::IconY: return StyleMetric(QStyle::PM_LargeIconSize, 32);
    case TSystemMetric::SmallIconX:
    case TSystemMetric::SmallIconY: return StyleMetric(QStyle::PM_SmallIconSize, 16);
    case TSystemMetric::CaptionButtonWidth: return StyleMetric(QStyle::PM_TitleBarButtonSize, 16);
  }
  return 0;
}

}  // namespace Rtl
