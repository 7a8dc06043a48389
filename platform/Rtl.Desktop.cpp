#include "Rtl.Desktop.h"

#include "Rtl.Wallpaper.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

// Last: Xlib's macros (None, Bool, Status) would clash with the names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace Rtl {

namespace {

std::optional<QList<TMonitor>> gFixedMonitors;

QRect DevicePixels(const QRect& Logical, qreal Ratio) {
  return QRect(qRound(Logical.x() * Ratio), qRound(Logical.y() * Ratio), qRound(Logical.width() * Ratio),
               qRound(Logical.height() * Ratio));
}

QList<TMonitor> SystemMonitors() {
  QList<TMonitor> monitors = Monitors();
  const QList<QScreen*> screens = QGuiApplication::screens();
  for (int i = 0; i < monitors.size() && i < screens.size(); ++i) {
    const qreal ratio = screens[i]->devicePixelRatio();
    monitors[i].BoundsRect = DevicePixels(monitors[i].BoundsRect, ratio);
    monitors[i].WorkareaRect = DevicePixels(monitors[i].WorkareaRect, ratio);
  }
  return monitors;
}

}  // namespace

QList<TMonitor> DesktopMonitors() { return gFixedMonitors ? *gFixedMonitors : SystemMonitors(); }

void SetDesktopMonitors(std::optional<QList<TMonitor>> Monitors) { gFixedMonitors = std::move(Monitors); }

QRect DesktopBounds() {
  QRect bounds;
  for (const TMonitor& monitor : DesktopMonitors()) bounds |= monitor.BoundsRect;
  return bounds;
}

QObject* WatchDesktop(std::function<void()> OnMonitors, std::function<void()> OnWorkArea) {
  auto* watcher = new QObject();
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app) return watcher;
  const auto watchScreen = [=](QScreen* Screen) {
    QObject::connect(Screen, &QScreen::geometryChanged, watcher, [=] { OnMonitors(); });
    QObject::connect(Screen, &QScreen::availableGeometryChanged, watcher, [=] { OnWorkArea(); });
  };
  for (QScreen* screen : QGuiApplication::screens()) watchScreen(screen);
  QObject::connect(app, &QGuiApplication::screenAdded, watcher, [=](QScreen* Screen) {
    watchScreen(Screen);
    OnMonitors();
  });
  QObject::connect(app, &QGuiApplication::screenRemoved, watcher, [=] { OnMonitors(); });
  return watcher;
}

int PrimaryMonitorWidth() {
  const QList<TMonitor> monitors = DesktopMonitors();
  for (const TMonitor& monitor : monitors)
    if (monitor.Primary) return monitor.BoundsRect.width();
  return monitors.isEmpty() ? 0 : monitors.first().BoundsRect.width();
}

HWND GetDesktopWindow() { return ~HWND(0); }

bool TranslucentWindowsShowBelow() {
  return !QGuiApplication::platformName().startsWith(QLatin1String("xcb")) || X11CompositorRuns();
}

// The window's workspace "all" (_NET_WM_DESKTOP 0xFFFFFFFF) and its sticky state, set before
// it is mapped, where the window manager reads them; the toolkit keeps states set so.
void KeepOnEveryWorkspace(QWidget* Window) {
  if (!QGuiApplication::platformName().startsWith(QLatin1String("xcb"))) return;
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return;
  const ::Window window = ::Window(Window->winId());
  const unsigned long everyWorkspace = 0xFFFFFFFFul;
  XChangeProperty(dpy, window, XInternAtom(dpy, "_NET_WM_DESKTOP", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&everyWorkspace), 1);
  const Atom sticky = XInternAtom(dpy, "_NET_WM_STATE_STICKY", False);
  XChangeProperty(dpy, window, XInternAtom(dpy, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeAppend,
                  reinterpret_cast<const unsigned char*>(&sticky), 1);
  XCloseDisplay(dpy);
}

}  // namespace Rtl
