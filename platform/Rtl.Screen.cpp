#include "Rtl.Screen.h"

#include "Rtl.Controls.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>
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

bool HasWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// The program's shown top-level windows (tool tips, menus and other pop-ups left out).
QList<QWidget*> ShownWindows() {
  QList<QWidget*> windows;
  if (!HasWidgets()) return windows;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = widget->windowType();
    if (widget->isVisible() && (type == Qt::Window || type == Qt::Dialog)) windows.append(widget);
  }
  return windows;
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

int ScreenBitsPerPixel() {
  QScreen* screen = PrimaryScreen();
  return screen ? screen->depth() : 32;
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

QCursor LoadCursorResource(const QString& Name) {
  QFile file(QStringLiteral(":/cursors/%1.xpm").arg(Name));
  const QImage image = file.open(QIODevice::ReadOnly) ? QImage::fromData(file.readAll(), "XPM") : QImage();
  if (image.isNull()) return QCursor(Qt::ArrowCursor);
  // The values line: width, height, colours, characters per pixel, then the hot spot.
  file.seek(0);
  const QByteArray text = file.readAll();
  const qsizetype start = text.indexOf('"');
  const QList<QByteArray> values = text.mid(start + 1, text.indexOf('"', start + 1) - start - 1).simplified().split(' ');
  const int hotX = values.size() >= 6 ? values[4].toInt() : -1;
  const int hotY = values.size() >= 6 ? values[5].toInt() : -1;
  return QCursor(QPixmap::fromImage(image), hotX, hotY);
}

QPoint ClientOffsetInFrame(QWidget* Window) {
  const QWidget* window = Window->window();
  const TWinControl* control = FindControl(window);
  const TPoint margins = control ? control->ClientOffset() : TPoint{};
  return window->mapToGlobal(QPoint(margins.X, margins.Y)) - window->frameGeometry().topLeft();
}

bool ApplicationMinimized() {
  const QList<QWidget*> windows = ShownWindows();
  return !windows.isEmpty() && std::all_of(windows.begin(), windows.end(), [](QWidget* w) { return w->isMinimized(); });
}

void MinimizeApplication() {
  for (QWidget* window : ShownWindows()) window->showMinimized();
}

void RestoreApplication() {
  for (QWidget* window : ShownWindows())
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
}

bool ActivateLastActiveWindow() {
  if (!HasWidgets()) return false;
  QWidget* window = QApplication::activeModalWidget();
  if (!window) window = QApplication::activeWindow();
  if (!window) {
    const QList<QWidget*> windows = ShownWindows();
    window = windows.isEmpty() ? nullptr : windows.last();
  }
  if (!window || !window->isVisible() || !window->isEnabled()) return false;
  window->raise();
  window->activateWindow();
  return true;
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
