// The screen as the programs see it: pixel density, the monitor list and the sizes of the
// standard window parts, read from the GUI's screen list (without a GUI: one 96 dpi screen
// and the standard sizes at 96 dpi).
#pragma once

#include <QCursor>
#include <QList>
#include <QRect>
#include <QString>

class QWidget;

namespace Rtl {

// Logical pixels per inch of the primary screen, horizontally and vertically.
int ScreenDPIX();
int ScreenDPIY();
// Bits per pixel of the primary screen (32 without a GUI).
int ScreenBitsPerPixel();

struct TMonitor {
  QString Name;  // the output the monitor is attached to
  QString Model;  // the monitor's maker and model, where the system knows them
  QRect BoundsRect;  // the monitor's area on the desktop
  QRect WorkareaRect;  // the part left free by panels and task bars
  bool Primary = false;
};

// The monitors in the system's order; empty without a GUI.
QList<TMonitor> Monitors();
// The index of the monitor that holds the point, else of the nearest one; -1 without monitors.
int MonitorIndexOfPoint(const QPoint& Point);

// The mouse pointer on the desktop.
QPoint MouseCursorPos();
// Whether the desktop lets a program place its own windows (X11 does, Wayland does not).
bool DesktopPlacesWindows();

// Shows the busy cursor over every window of the program, or the normal one again.
void SetWaitCursor(bool Wait);

// A cursor of the program's own: the image ":/cursors/<Name>.xpm" with the hot spot its
// header names; the arrow when there is no such image.
QCursor LoadCursorResource(const QString& Name);

// Where a top-level window's client area begins within its outer frame.
QPoint ClientOffsetInFrame(QWidget* Window);

// The program's top-level windows taken as one application: it is minimised when it shows
// windows and every one of them is minimised.
bool ApplicationMinimized();
void MinimizeApplication();
// Shows the minimised windows normally again.
void RestoreApplication();
// Raises and activates the window the user works in (a modal window first, else the active
// one, else the last made of the shown ones) when it is visible and enabled; False when
// there is none.
bool ActivateLastActiveWindow();

// The sizes of standard window parts, in screen pixels.
enum class TSystemMetric {
  HScrollHeight,
  VScrollWidth,
  VScrollArrowHeight,
  VThumbHeight,
  SizeFrameX,
  SizeFrameY,
  IconX,
  IconY,
  SmallIconX,
  SmallIconY,
  CaptionButtonWidth,
};
int SystemMetric(TSystemMetric Metric);

}  // namespace Rtl
