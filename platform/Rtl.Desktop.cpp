#include "Rtl.Desktop.h"

#include "Rtl.Controls.h"
#include "Rtl.Signals.h"
#include "Rtl.Wallpaper.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <cstdlib>

// Last: Xlib's macros (None, Bool, Status) would clash with the names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <xcb/xproto.h>

namespace Rtl {

namespace {

std::optional<QList<TMonitor>> gFixedMonitors;

// Qt's mapping between a screen's device pixels and its own coordinates: from the screen's
// corner, the same in both, the corner and the size each scaled and rounded.
QRect Scaled(const QRect& Rect, const QPoint& Origin, qreal Ratio) {
  return QRect(Origin + (Rect.topLeft() - Origin) * Ratio, Rect.size() * Ratio);
}

QRect DeviceGeometry(const QScreen* Screen) {
  return Scaled(Screen->geometry(), Screen->geometry().topLeft(), Screen->devicePixelRatio());
}

QRect ToQRect(const TRect& R) { return QRect(R.Left, R.Top, R.Width(), R.Height()); }
TRect ToTRect(const QRect& R) { return Bounds(R.x(), R.y(), R.width(), R.height()); }

int Distance(const QRect& Rect, const QPoint& Point) {
  return std::max({Rect.left() - Point.x(), Point.x() - Rect.right(), 0}) +
         std::max({Rect.top() - Point.y(), Point.y() - Rect.bottom(), 0});
}

// The screen whose rectangle (in device pixels, else in the toolkit's coordinates) holds
// Point, else the nearest one; none without a GUI.
const QScreen* ScreenAt(const QPoint& Point, bool Device) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
  const QScreen* nearest = nullptr;
  int nearestDistance = INT_MAX;
  for (const QScreen* screen : QGuiApplication::screens())
    if (const int distance = Distance(Device ? DeviceGeometry(screen) : screen->geometry(), Point);
        distance < nearestDistance)
      nearest = screen, nearestDistance = distance;
  return nearest;
}

QRect MapOnScreen(const QRect& Rect, bool FromDevice) {
  const QScreen* screen = ScreenAt(Rect.center(), FromDevice);
  if (!screen) return Rect;
  const qreal ratio = screen->devicePixelRatio();
  return Scaled(Rect, screen->geometry().topLeft(), FromDevice ? 1 / ratio : ratio);
}

QList<TMonitor> SystemMonitors() {
  QList<TMonitor> monitors = Monitors();
  const QList<QScreen*> screens = QGuiApplication::screens();
  for (int i = 0; i < monitors.size() && i < screens.size(); ++i) {
    const QPoint corner = screens[i]->geometry().topLeft();
    const qreal ratio = screens[i]->devicePixelRatio();
    monitors[i].BoundsRect = Scaled(monitors[i].BoundsRect, corner, ratio);
    monitors[i].WorkareaRect = Scaled(monitors[i].WorkareaRect, corner, ratio);
  }
  return monitors;
}

bool OnX11() { return QGuiApplication::platformName().startsWith(QLatin1String("xcb")); }

int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The values of a list property of Window (atoms or windows); none when it is missing.
QList<unsigned long> ListProperty(Display* Dpy, ::Window Window, const char* Name, Atom Type) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  QList<unsigned long> values;
  if (XGetWindowProperty(Dpy, Window, XInternAtom(Dpy, Name, False), 0, 4096, False, Type, &type, &format, &count,
                         &after, &data) == Success &&
      format == 32)
    for (unsigned long i = 0; i < count; ++i) values << reinterpret_cast<unsigned long*>(data)[i];
  if (data) XFree(data);
  return values;
}

// Where Window is on the root window (also while the window manager has yet to show it);
// empty when it is gone.
QRect RootRect(Display* Dpy, ::Window Window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(Dpy, Window, &attributes)) return {};
  int x = 0, y = 0;
  ::Window child = 0;
  if (!XTranslateCoordinates(Dpy, Window, DefaultRootWindow(Dpy), 0, 0, &x, &y, &child)) return {};
  return QRect(x, y, attributes.width, attributes.height);
}

// The window manager's clients whose window type is the dock's.
QList<::Window> DockWindows(Display* Dpy) {
  const Atom dock = XInternAtom(Dpy, "_NET_WM_WINDOW_TYPE_DOCK", False);
  QList<::Window> docks;
  for (unsigned long client : ListProperty(Dpy, DefaultRootWindow(Dpy), "_NET_CLIENT_LIST", XA_WINDOW))
    if (ListProperty(Dpy, ::Window(client), "_NET_WM_WINDOW_TYPE", XA_ATOM).contains(dock)) docks << ::Window(client);
  return docks;
}

// Hears the root window's list of managed windows change, and each dock move, change its
// size (a panel places itself after it is shown), hide or end; the changes of one moment
// are told once, after they are all in.
class TDockFilter : public QObject, public QAbstractNativeEventFilter {
public:
  TDockFilter(unsigned long ClientList, std::function<void()> OnChange)
      : fClientList(ClientList), fOnChange(std::move(OnChange)) {
    fTell.setSingleShot(true);
    fTell.setInterval(0);
    QObject::connect(&fTell, &QTimer::timeout, this, [this] { fOnChange(); });
    QCoreApplication::instance()->installNativeEventFilter(this);
    FollowDocks();
  }
  ~TDockFilter() override {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
  }
  bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr*) override {
    if (EventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(Message);
    switch (event->response_type & 0x7F) {
      case XCB_PROPERTY_NOTIFY:
        if (reinterpret_cast<const xcb_property_notify_event_t*>(event)->atom == fClientList) {
          FollowDocks();
          fTell.start();
        }
        break;
      case XCB_CONFIGURE_NOTIFY:
        if (fDocks.contains(reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window)) fTell.start();
        break;
      case XCB_UNMAP_NOTIFY:
        if (fDocks.contains(reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window)) fTell.start();
        break;
      case XCB_DESTROY_NOTIFY:
        if (fDocks.remove(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window)) fTell.start();
        break;
    }
    return false;
  }

private:
  // The toolkit's own connection hears the docks' moves: it asks for them on each dock, and
  // has the server take the request before the docks' places are read.
  void FollowDocks() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* dpy = OpenOwnDisplay(nullptr);
    if (!x11 || !dpy) {
      if (dpy) XCloseDisplay(dpy);
      return;
    }
    auto* previous = XSetErrorHandler(IgnoreXError);
    fDocks.clear();
    for (::Window dock : DockWindows(dpy)) fDocks.insert(uint32_t(dock));
    XSync(dpy, False);
    XSetErrorHandler(previous);
    XCloseDisplay(dpy);
    xcb_connection_t* connection = x11->connection();
    const uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    for (uint32_t dock : fDocks) xcb_change_window_attributes(connection, dock, XCB_CW_EVENT_MASK, &structure);
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  }

  unsigned long fClientList;
  std::function<void()> fOnChange;
  QTimer fTell;
  QSet<uint32_t> fDocks;
};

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

QRect ToolkitRect(const QRect& DesktopRect) { return MapOnScreen(DesktopRect, true); }

TRect ToolkitRect(const TRect& DesktopRect) { return ToTRect(ToolkitRect(ToQRect(DesktopRect))); }

QRect DesktopRect(const QRect& ToolkitRect) { return MapOnScreen(ToolkitRect, false); }

namespace {

// The pixel ratio of the screen that shows Window (of the primary screen while it has no window).
qreal WindowPixelRatio(const TWinControl* Window) {
  const QWidget* widget = Window ? Window->WidgetIfAllocated() : nullptr;
  const QScreen* screen = widget ? widget->screen() : ScreenAt({}, false);
  return screen ? screen->devicePixelRatio() : 1;
}

}  // namespace

TRect ToolkitRect(const TRect& WindowPixels, const TWinControl* Window) {
  return ToTRect(Scaled(ToQRect(WindowPixels), {}, 1 / WindowPixelRatio(Window)));
}

TRect WindowPixels(const TRect& ClientRect, const TWinControl* Window) {
  return ToTRect(Scaled(ToQRect(ClientRect), {}, WindowPixelRatio(Window)));
}

int PrimaryMonitorWidth() {
  const QList<TMonitor> monitors = DesktopMonitors();
  for (const TMonitor& monitor : monitors)
    if (monitor.Primary) return monitor.BoundsRect.width();
  return monitors.isEmpty() ? 0 : monitors.first().BoundsRect.width();
}

HWND GetDesktopWindow() { return ~HWND(0); }

bool TranslucentWindowsShowBelow() { return !OnX11() || X11CompositorRuns(); }

// The window's workspace "all" (_NET_WM_DESKTOP 0xFFFFFFFF) and its sticky state, set before
// it is mapped, where the window manager reads them; the toolkit keeps states set so.
void KeepOnEveryWorkspace(QWidget* Window) {
  if (!OnX11()) return;
  Display* dpy = OpenOwnDisplay(nullptr);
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

// The toolkit names a window's type when it makes the window, and not again when it shows
// it: the type set now stays.
void KeepWithTheDesktop(QWidget* Window) {
  if (!OnX11()) return;
  Display* dpy = OpenOwnDisplay(nullptr);
  if (!dpy) return;
  const ::Window window = ::Window(Window->winId());
  const Atom desktop = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
  XChangeProperty(dpy, window, XInternAtom(dpy, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&desktop), 1);
  XCloseDisplay(dpy);
}

namespace {

const char* const PlaceKnownProperty = "keepPlaceKnown";

// Tells the windows marked with PlaceKnownProperty their place each time they are mapped.
class TPlaceFilter : public QObject, public QAbstractNativeEventFilter {
public:
  explicit TPlaceFilter(QCoreApplication* App) : QObject(App) { App->installNativeEventFilter(this); }
  ~TPlaceFilter() override {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
  }
  bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr*) override {
    if (EventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(Message);
    if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY) return false;
    const xcb_window_t window = reinterpret_cast<const xcb_map_notify_event_t*>(event)->window;
    if (const QWidget* widget = QWidget::find(WId(window)); widget && widget->property(PlaceKnownProperty).toBool())
      TellPlace(window);
    return false;
  }

private:
  // The window's place on the root window, sent to it as a synthetic ConfigureNotify, whose
  // place the toolkit takes without asking the server again.
  static void TellPlace(xcb_window_t Window) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    xcb_get_geometry_reply_t* size = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, Window), nullptr);
    xcb_translate_coordinates_reply_t* place =
        size ? xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, Window, size->root, 0, 0),
                                               nullptr)
             : nullptr;
    if (place) {
      xcb_configure_notify_event_t told{};
      told.response_type = XCB_CONFIGURE_NOTIFY;
      told.event = told.window = Window;
      told.x = place->dst_x;
      told.y = place->dst_y;
      told.width = size->width;
      told.height = size->height;
      xcb_send_event(connection, false, Window, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&told));
      xcb_flush(connection);
    }
    free(place);
    free(size);
  }
};

}  // namespace

void KeepPlaceKnown(QWidget* Window) {
  if (!OnX11()) return;
  static QPointer<TPlaceFilter> filter;
  if (!filter) filter = new TPlaceFilter(QCoreApplication::instance());
  Window->setProperty(PlaceKnownProperty, true);
}

// Where the window manager's docks are.
QList<QRect> DockRects() {
  if (!OnX11()) return {};
  Display* dpy = OpenOwnDisplay(nullptr);
  if (!dpy) return {};
  // A window that goes while it is asked about answers with an error, not with a rectangle.
  auto* previous = XSetErrorHandler(IgnoreXError);
  QList<QRect> docks;
  for (::Window dock : DockWindows(dpy))
    if (const QRect place = RootRect(dpy, dock); !place.isEmpty()) docks << ToolkitRect(place);
  XSync(dpy, False);
  XSetErrorHandler(previous);
  XCloseDisplay(dpy);
  return docks;
}

// The toolkit hears the root window's property changes; the list of clients is one of them.
QObject* WatchDocks(std::function<void()> OnDocks) {
  if (!OnX11()) return new QObject();
  Display* dpy = OpenOwnDisplay(nullptr);
  if (!dpy) return new QObject();
  const Atom clientList = XInternAtom(dpy, "_NET_CLIENT_LIST", False);
  XCloseDisplay(dpy);
  return new TDockFilter(clientList, std::move(OnDocks));
}

}  // namespace Rtl
