// The desktop as the wallpaper sees it: its monitors in device pixels, and whether a test
// put others in their place.
#pragma once

#include "Rtl.Messages.h"
#include "Rtl.Screen.h"

#include <QList>
#include <functional>
#include <optional>

class QObject;
class QWidget;

namespace Rtl {

class TWinControl;
struct TRect;

// The monitors in device pixels, the desktop's own pixels (those of its picture and of the
// X11 root window), in the system's order; the list SetDesktopMonitors put in place when
// there is one.
QList<TMonitor> DesktopMonitors();
// Puts a fixed list in place of the system's monitors (std::nullopt: the system's again).
void SetDesktopMonitors(std::optional<QList<TMonitor>> Monitors);
// The bounding box of the monitors; empty without monitors.
QRect DesktopBounds();
// Calls OnMonitors when a screen is added or removed or changes its size, OnWorkArea when
// only a work area changes, until the returned object is deleted.
QObject* WatchDesktop(std::function<void()> OnMonitors, std::function<void()> OnWorkArea);
// Where a rectangle of the desktop in device pixels lies in the toolkit's coordinates, in
// which windows are placed, and back. They differ on a screen the toolkit scales by a pixel
// ratio (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS): a rectangle maps through the screen that
// holds its centre, scaled from the screen's corner, which both share. Unchanged without a
// scaled screen.
QRect ToolkitRect(const QRect& DesktopRect);
TRect ToolkitRect(const TRect& DesktopRect);
QRect DesktopRect(const QRect& ToolkitRect);
// Where a rectangle of device pixels inside Window lies in its client's coordinates.
TRect ToolkitRect(const TRect& WindowPixels, const TWinControl* Window);
// Which device pixels a rectangle of Window's client coordinates covers.
TRect WindowPixels(const TRect& ClientRect, const TWinControl* Window);
// The width of the primary monitor (of the first one when none is marked); 0 without.
int PrimaryMonitorWidth();
// The desktop's own window, never one the program made: a form whose parent window it is
// stays on the desktop, below the other windows.
HWND GetDesktopWindow();
// Whether a translucent window shows the windows and the desktop below it: everywhere but
// on an X display without a compositing manager, where its clear pixels are black.
bool TranslucentWindowsShowBelow();
// Asks the window manager to show the top-level Window, not yet shown, on every workspace
// (sticky), as the desktop's picture is; nothing off X11.
void KeepOnEveryWorkspace(QWidget* Window);
// Asks the window manager to keep the top-level Window, not yet shown, with the desktop's
// own windows (of the desktop type): below every other window whichever has the focus, and
// never taken for a full-screen window, which a frameless window as large as its monitor
// otherwise is; nothing off X11.
void KeepWithTheDesktop(QWidget* Window);
// Keeps the toolkit's idea of where the top-level Window stands true on X11. The toolkit
// asks the server for a window's place when it hears of a move; the answer may come after
// the window manager took the window into its frame and before it placed the frame, and a
// manager that then finds the window where it asked to be tells it nothing more, so the
// toolkit would keep the frame's first corner as the window's place. Each time the window
// is mapped, so placed, it is told its place on the screen as a window manager tells a
// window it moved; nothing off X11.
void KeepPlaceKnown(QWidget* Window);
// The rectangles of the docks on the display (windows of the dock type: panels, trays) in
// the toolkit's coordinates; none off X11.
QList<QRect> DockRects();
// Calls OnDocks when windows come to the desktop or leave it (a dock among them), until the
// returned object is deleted; nothing off X11.
QObject* WatchDocks(std::function<void()> OnDocks);

}  // namespace Rtl
