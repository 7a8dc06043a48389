// The wallpaper's desktop controls and day cells as a user meets them: vorn under its own X
// server with openbox and no compositor, with and without the cover over the desktop icons.
// The screen under the hot windows shows the wallpaper's own pixels, also after another
// setter named a new root picture, and after a compositing manager came and went; a control
// shows its hint under the mouse, and a click at a control's place on the screen runs that
// control, on every workspace. Workspaces added later get the wallpaper, too, and the root
// shows it once XFCE's desktop program ends. The cover over the desktop icons leaves out
// every dock as docks are born, move and end, and shows the desktop's picture where it lies.
// The screen pictures stay in vorn-shots/.
#include "ProgramDriver.h"
#include "XvfbServer.h"

#include "Rtl.Wallpaper.h"
#include "XBrindlexData.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegion>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <xcb/xcb.h>

namespace {

// The built-in layout on a 1024 x 768 screen puts its control spacer at (724, 700); the
// controls are 24 pixels, 3 apart and 4 below the spacer's top, in hot-spot order.
QRect ControlRect(int Index) { return {724 + Index * 27, 704, 24, 24}; }
constexpr int ToggleCalendar = 2;
// The day cell of the 16th in that layout's month grid, and the grid's area.
const QRect DayCell(816, 204, 20, 24);
const QRect MonthGrid(720, 140, 280, 150);

using Driver::RunUntil;

// Where the two pictures differ inside Rect; empty when they agree.
QString Difference(const QImage& Screen, const QImage& Wallpaper, const QRect& Rect) {
  for (int y = Rect.top(); y <= Rect.bottom(); ++y)
    for (int x = Rect.left(); x <= Rect.right(); ++x)
      if ((Screen.pixel(x, y) & 0xFFFFFF) != (Wallpaper.pixel(x, y) & 0xFFFFFF))
        return QStringLiteral("(%1, %2): screen %3, wallpaper %4")
            .arg(x)
            .arg(y)
            .arg(Screen.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
            .arg(Wallpaper.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'));
  return {};
}

bool HasBrightPixel(const QImage& Picture, const QRect& Rect) {
  for (int y = Rect.top(); y <= Rect.bottom(); ++y)
    for (int x = Rect.left(); x <= Rect.right(); ++x)
      if (qGray(Picture.pixel(x, y)) > 100) return true;
  return false;
}

// The X server as the test sees it: the window manager's windows and what it keeps of them.
class TXView {
public:
  explicit TXView(const QString& Name) : fDpy(XOpenDisplay(Name.toLatin1().constData())) {
    // A window that goes while it is asked about is no fault of the test.
    XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
  }
  ~TXView() {
    if (fDpy) XCloseDisplay(fDpy);
  }
  TXView(const TXView&) = delete;
  TXView& operator=(const TXView&) = delete;
  ::Display* Dpy() const { return fDpy; }

  // A list property of the root window (windows or numbers).
  QList<unsigned long> RootList(const char* Name, Atom Type) const { return List(DefaultRootWindow(fDpy), Name, Type); }
  QList<unsigned long> List(Window W, const char* Name, Atom Type) const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    QList<unsigned long> values;
    if (XGetWindowProperty(fDpy, W, XInternAtom(fDpy, Name, False), 0, 4096, False, Type, &type, &format, &count, &after,
                           &data) == Success &&
        format == 32)
      for (unsigned long i = 0; i < count; ++i) values << reinterpret_cast<unsigned long*>(data)[i];
    if (data) XFree(data);
    return values;
  }
  // Where W stands on the screen; empty when it is gone.
  QRect RootRect(Window W) const {
    XWindowAttributes attributes{};
    int x = 0, y = 0;
    Window child = 0;
    if (!XGetWindowAttributes(fDpy, W, &attributes) ||
        !XTranslateCoordinates(fDpy, W, DefaultRootWindow(fDpy), 0, 0, &x, &y, &child))
      return {};
    return {x, y, attributes.width, attributes.height};
  }
  int Depth(Window W) const {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(fDpy, W, &attributes) ? attributes.depth : 0;
  }
  // The managed window standing at Place on the screen; 0 when there is none.
  Window ClientAt(const QRect& Place) const {
    for (unsigned long client : RootList("_NET_CLIENT_LIST", XA_WINDOW))
      if (RootRect(Window(client)) == Place) return Window(client);
    return 0;
  }
  // The managed windows of the dock type.
  QList<Window> Docks() const {
    const Atom dock = XInternAtom(fDpy, "_NET_WM_WINDOW_TYPE_DOCK", False);
    QList<Window> docks;
    for (unsigned long client : RootList("_NET_CLIENT_LIST", XA_WINDOW))
      if (List(Window(client), "_NET_WM_WINDOW_TYPE", XA_ATOM).contains(dock)) docks << Window(client);
    return docks;
  }
  // The part of the screen W shows (its bounding shape), on the screen.
  QRegion Shape(Window W) const {
    int count = 0, ordering = 0;
    XRectangle* rectangles = XShapeGetRectangles(fDpy, W, ShapeBounding, &count, &ordering);
    QRegion shape;
    for (int i = 0; i < count; ++i)
      shape += QRect(rectangles[i].x, rectangles[i].y, rectangles[i].width, rectangles[i].height);
    if (rectangles) XFree(rectangles);
    return shape.translated(RootRect(W).topLeft());
  }

private:
  ::Display* fDpy;
};

// A dock as a panel program makes it: a window of the dock type that keeps the screen's edge
// it is born at free (its strut), on a connection of its own, so that its window ends when
// the dock is killed, as a program's windows do.
class TDock {
public:
  TDock(const QString& Display, const QRect& Place) : fDpy(XOpenDisplay(Display.toLatin1().constData())) {
    if (!fDpy) return;
    const Window root = DefaultRootWindow(fDpy);
    fWindow = XCreateSimpleWindow(fDpy, root, Place.x(), Place.y(), unsigned(Place.width()), unsigned(Place.height()),
                                  0, 0, 0x2E8B57);
    const Atom dock = XInternAtom(fDpy, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(fDpy, fWindow, XInternAtom(fDpy, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dock), 1);
    const std::array<unsigned long, 4> strut = Strut(Place, QSize(DisplayWidth(fDpy, 0), DisplayHeight(fDpy, 0)));
    XChangeProperty(fDpy, fWindow, XInternAtom(fDpy, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(strut.data()), 4);
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = Place.x();
    hints.y = Place.y();
    hints.width = Place.width();
    hints.height = Place.height();
    XSetWMNormalHints(fDpy, fWindow, &hints);
    XMapWindow(fDpy, fWindow);
    XFlush(fDpy);
  }
  ~TDock() {
    if (fDpy) XCloseDisplay(fDpy);
  }
  TDock(const TDock&) = delete;
  TDock& operator=(const TDock&) = delete;
  Window Id() const { return fWindow; }
  void MoveTo(const QRect& Place) {
    XMoveResizeWindow(fDpy, fWindow, Place.x(), Place.y(), unsigned(Place.width()), unsigned(Place.height()));
    XFlush(fDpy);
  }

private:
  // Left, right, top and bottom: a long dock keeps its own width free at the edge it lies on.
  static std::array<unsigned long, 4> Strut(const QRect& Place, const QSize& Screen) {
    const auto width = [](bool AtTheEdge, int Width) { return AtTheEdge ? static_cast<unsigned long>(Width) : 0ul; };
    const bool across = Place.width() > Place.height();
    return {width(!across && Place.left() == 0, Place.width()),
            width(!across && Place.right() + 1 == Screen.width(), Place.width()),
            width(across && Place.top() == 0, Place.height()),
            width(across && Place.bottom() + 1 == Screen.height(), Place.height())};
  }

  ::Display* fDpy;
  Window fWindow = 0;
};

QString RegionText(const QRegion& Region) {
  QStringList rectangles;
  for (const QRect& r : Region)
    rectangles << QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
  return rectangles.join(QStringLiteral("; "));
}

// A manager of the screen as its other programs see it: the owner of a selection (a
// compositing manager's _NET_WM_CM_S0, a desktop drawer's _NET_DESKTOP_MANAGER_S0), from
// Take until Release (its program's end).
class TScreenSelection {
public:
  TScreenSelection(QString Display, const char* Name) : fDisplay(std::move(Display)), fName(Name) {}
  ~TScreenSelection() { Release(); }
  bool Take() {
    fDpy = XOpenDisplay(fDisplay.toLatin1().constData());
    if (!fDpy) return false;
    const Window owner = XCreateSimpleWindow(fDpy, DefaultRootWindow(fDpy), 0, 0, 1, 1, 0, 0, 0);
    const Atom selection = XInternAtom(fDpy, fName, False);
    XSetSelectionOwner(fDpy, selection, owner, CurrentTime);
    XSync(fDpy, False);
    return XGetSelectionOwner(fDpy, selection) == owner;
  }
  void Release() {
    if (fDpy) XCloseDisplay(std::exchange(fDpy, nullptr));
  }

private:
  QString fDisplay;
  const char* fName;
  ::Display* fDpy = nullptr;
};

// Settings of one monitor in the data folder Data, with or without the icon cover.
void WriteVornSettings(const QString& Data, bool HideIcons) {
  QDir().mkpath(Data);
  Rtl::TOwned<XBrindlexData::TXBrindlexIni> ini(Rtl::New<XBrindlexData::TXBrindlexIni>(nullptr));
  ini->Clear();
  ini->Desktop()->Monitors()->Add();
  ini->Desktop()->HideIcons = HideIcons;
  ASSERT_TRUE(ini->SaveToFile(Data + QStringLiteral("vorn.ini"), false));
}

// vorn under its own X server with openbox and no compositor.
class DesktopSession : public testing::Test {
protected:
  explicit DesktopSession(const QString& ScreenSize = QStringLiteral("1024x768x24")) : xvfb(ScreenSize) {}
  void SetUp() override {
    if (const QString tool = Driver::MissingTool({"Xvfb", "openbox", "xdotool"}); !tool.isEmpty())
      GTEST_SKIP() << qPrintable(tool) << " is not installed (scripts/setup.sh installs it)";
    ASSERT_FALSE(xvfb.Display().isEmpty()) << "Xvfb did not start";
    ASSERT_TRUE(xvfb.StartWindowManager(openbox)) << "openbox did not start";
    program.SetDisplay(xvfb.Display());
    program.Environment().remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    data = program.Home() + QStringLiteral("/.local/share/Brevane/Desktop/");
    QDir().mkpath(data);
    shots = QDir::current().absoluteFilePath(QStringLiteral("vorn-shots"));
    QDir().mkpath(shots);
  }
  void TearDown() override {
    if (openbox.state() != QProcess::NotRunning) {
      openbox.terminate();
      openbox.waitForFinished(5000);
    }
  }
  void WriteSettings(bool HideIcons) { WriteVornSettings(data, HideIcons); }
  // The screen as the X server shows it, also kept under Name.
  QImage Screen(const QString& Name) {
    const QImage screen = xvfb.Screen();
    screen.save(shots + u'/' + Name);
    return screen;
  }

  // Waits until the screen under the hot windows shows the picture Expected gives (read anew
  // each time: the program may draw again); the differences left.
  QStringList WaitUntilHotWindowsShow(const std::function<QImage()>& Expected, const QString& Name) {
    QStringList found;
    RunUntil([&] {
      const QImage screen = Screen(Name), picture = Expected();
      found.clear();
      if (picture.isNull() || screen.size() != picture.size()) found << QStringLiteral("no picture to compare");
      for (const QRect& place : {ControlRect(0), ControlRect(ToggleCalendar), DayCell})
        if (const QString difference = Difference(screen, picture, place); found.isEmpty() && !difference.isEmpty())
          found << QStringLiteral("under the hot window at %1,%2: %3").arg(place.x()).arg(place.y()).arg(difference);
      return found.isEmpty();
    }, 30000);
    return found;
  }
  // The wallpaper file vorn wrote last.
  QImage Wallpaper() const {
    return QImage(data + QStringLiteral("wallpaper.bmp")).convertToFormat(QImage::Format_RGB32);
  }
  // Starts vorn and waits for its first wallpaper file.
  void StartAndWaitForTheWallpaper() {
    ASSERT_TRUE(program.Start()) << qPrintable(program.Error());
    ASSERT_TRUE(RunUntil([&] { return QFile::exists(data + QStringLiteral("wallpaper.bmp")); }, 30000))
        << qPrintable(program.Output());
  }
  // Clicks the calendar control and waits until the screen shows the month (or no month).
  bool ToggleTheCalendarOnScreen(const QString& Name, bool MonthShown = false) {
    const QPoint control = ControlRect(ToggleCalendar).center();
    return xdotool({QStringLiteral("mousemove"), QString::number(control.x()), QString::number(control.y()),
                    QStringLiteral("click"), QStringLiteral("1")}) &&
           RunUntil([&] { return HasBrightPixel(Screen(Name), MonthGrid) == MonthShown; }, 20000);
  }
  // Two workspaces, the second one shown.
  bool ShowTheSecondWorkspace() {
    QString workspace;
    return xdotool({QStringLiteral("set_num_desktops"), QStringLiteral("2")}) && RunUntil([&] {
      return xdotool({QStringLiteral("set_desktop"), QStringLiteral("1")}) &&
             xvfb.Run(QStringLiteral("xdotool"), {QStringLiteral("get_desktop")}, &workspace) && workspace.trimmed() == u"1";
    }, 10000);
  }
  // The hint the program shows while the mouse rests on the control Index; empty when none
  // shows. The screen is kept as Name.
  QString HintOfControl(int Index, const QString& Name) {
    const QPoint control = ControlRect(Index).center();
    QString hint;
    for (int step = 0; step < 10 && hint.isEmpty(); ++step) {
      // The mouse comes to rest on the control, as a user's does.
      xdotool({QStringLiteral("mousemove"), QString::number(control.x() + step % 2), QString::number(control.y())});
      if (program.Wait(QStringLiteral("@QTipLabel"), 2000))
        hint = program.Send({QStringLiteral("get"), QStringLiteral("@QTipLabel"), QStringLiteral("text")}).Value();
    }
    Screen(Name);
    return hint;
  }
  bool xdotool(const QStringList& Arguments) { return xvfb.Run(QStringLiteral("xdotool"), Arguments); }

  Driver::TXvfbServer xvfb;
  QProcess openbox;
  Driver::TProgramDriver program{QStringLiteral(VORN_PROGRAM)};
  QString data, shots;
};

class DesktopControlsProcess : public DesktopSession, public testing::WithParamInterface<bool> {};

TEST_P(DesktopControlsProcess, TheWallpaperShowsUnderItsHotWindowsWhichShowTheirHintsAndRunOnEveryWorkspace) {
  const bool covered = GetParam();
  const QString prefix = covered ? QStringLiteral("controls-covered-") : QStringLiteral("controls-desktop-");
  WriteSettings(covered);
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForTheWallpaper());
  // The hot windows and the cover settle, and the last redraw's picture is on the screen.
  EXPECT_EQ(WaitUntilHotWindowsShow([&] { return Wallpaper(); }, prefix + QStringLiteral("before.png"))
                .join(u'\n')
                .toStdString(),
            "");
  ASSERT_TRUE(HasBrightPixel(Wallpaper(), MonthGrid)) << "the wallpaper shows the month";

  // The windows never become active, and show their hints all the same.
  EXPECT_EQ(HintOfControl(ToggleCalendar, prefix + QStringLiteral("hint.png")).toStdString(), "Show or hide the calendar");

  EXPECT_TRUE(ToggleTheCalendarOnScreen(prefix + QStringLiteral("after.png")))
      << "the calendar control hides the month on the screen";

  // On another workspace the controls (and the cover holding them) are there, too: a click
  // at the control brings the month back.
  ASSERT_TRUE(ShowTheSecondWorkspace()) << "the second workspace is not shown";
  EXPECT_TRUE(ToggleTheCalendarOnScreen(prefix + QStringLiteral("workspace2.png"), true))
      << "the calendar control on the second workspace shows the month again";
}

// Without a compositor the hot windows copy the desktop's picture below them: when another
// setter (a desktop drawing the new file after vorn's setter returned) names a new root
// picture, they show that one.
class DesktopPictureProcess : public DesktopSession {
protected:
  void TearDown() override {
    StopXfceDrawer();
    DesktopSession::TearDown();
  }
  // XFCE as vorn meets it: its settings tool writes down what it is told, and its desktop
  // program runs on the display (a program of that name that draws nothing).
  void StartXfce() {
    const QString tools = program.Home() + QStringLiteral("/tools");
    xfconfLog = tools + QStringLiteral("/xfconf.log");
    ASSERT_TRUE(QDir().mkpath(tools));
    QFile tool(tools + QStringLiteral("/xfconf-query"));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + QFile::encodeName(xfconfLog) + "'\n");
    tool.close();
    tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), tools + QStringLiteral("/xfdesktop")));
    xfceDrawer.setProcessEnvironment(xvfb.SessionEnvironment());
    xfceDrawer.start(tools + QStringLiteral("/xfdesktop"), {QStringLiteral("600")});
    ASSERT_TRUE(xfceDrawer.waitForStarted());
    program.Environment().insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("XFCE"));
    program.Environment().insert(QStringLiteral("PATH"), tools + u':' + program.Environment().value(QStringLiteral("PATH")));
  }
  void StopXfceDrawer() {
    if (xfceDrawer.state() == QProcess::NotRunning) return;
    xfceDrawer.kill();
    xfceDrawer.waitForFinished(5000);
  }
  // Whether XFCE's settings tool was told Text.
  bool XfceToldOf(const QString& Text) const {
    QFile log(xfconfLog);
    return log.open(QIODevice::ReadOnly) && log.readAll().contains(Text.toUtf8());
  }

  QString xfconfLog;
  QProcess xfceDrawer;
};

TEST_F(DesktopPictureProcess, TheHotWindowsFollowANewRootPicture) {
  WriteSettings(false);
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForTheWallpaper());
  ASSERT_EQ(WaitUntilHotWindowsShow([&] { return Wallpaper(); }, QStringLiteral("picture-first.png"))
                .join(u'\n')
                .toStdString(),
            "");

  QImage other = Wallpaper();
  other.invertPixels();
  const QString otherFile = shots + QStringLiteral("/picture-other.bmp");
  ASSERT_TRUE(Rtl::SaveWallpaperBitmap(other, otherFile));
  const QByteArray display = qgetenv("DISPLAY");
  qputenv("DISPLAY", xvfb.Display().toLatin1());
  const bool set = Rtl::SetX11RootPicture(otherFile, Rtl::wsLaidOut);
  qputenv("DISPLAY", display);
  ASSERT_TRUE(set);
  EXPECT_EQ(WaitUntilHotWindowsShow([&] { return other; }, QStringLiteral("picture-other.png")).join(u'\n').toStdString(),
            "");
}

// A setter that names its root picture before it has made it: the name is a pixmap the
// server does not know yet, so whoever reads the picture then fails; the picture is made
// under that name later, which no change of the root's property tells.
class TLateRootPicture {
public:
  explicit TLateRootPicture(const QString& Display) : fConnection(xcb_connect(Display.toLatin1().constData(), nullptr)) {
    if (xcb_connection_has_error(fConnection)) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(fConnection)).data;
    fRoot = screen->root;
    fDepth = screen->root_depth;
    fSize = QSize(screen->width_in_pixels, screen->height_in_pixels);
  }
  ~TLateRootPicture() { xcb_disconnect(fConnection); }
  TLateRootPicture(const TLateRootPicture&) = delete;
  TLateRootPicture& operator=(const TLateRootPicture&) = delete;

  // The root names the picture, not made yet.
  bool Name() {
    if (!fRoot) return false;
    fPixmap = xcb_generate_id(fConnection);
    xcb_change_property(fConnection, XCB_PROP_MODE_REPLACE, fRoot, Intern("_XROOTPMAP_ID"), XCB_ATOM_PIXMAP, 32, 1,
                        &fPixmap);
    return Done();
  }
  // The picture named, made in one colour (a pixel value of the 24-bit screen).
  bool Make(QRgb Color) {
    xcb_create_pixmap(fConnection, fDepth, fPixmap, fRoot, uint16_t(fSize.width()), uint16_t(fSize.height()));
    const xcb_gcontext_t gc = xcb_generate_id(fConnection);
    const uint32_t foreground = Color & 0xFFFFFF;
    xcb_create_gc(fConnection, gc, fPixmap, XCB_GC_FOREGROUND, &foreground);
    const xcb_rectangle_t all{0, 0, uint16_t(fSize.width()), uint16_t(fSize.height())};
    xcb_poly_fill_rectangle(fConnection, fPixmap, gc, 1, &all);
    xcb_free_gc(fConnection, gc);
    return Done();
  }

private:
  xcb_atom_t Intern(const char* Name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(fConnection, xcb_intern_atom(fConnection, 0, uint16_t(strlen(Name)), Name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
  }
  // The server has taken the requests.
  bool Done() {
    free(xcb_get_input_focus_reply(fConnection, xcb_get_input_focus(fConnection), nullptr));
    return !xcb_connection_has_error(fConnection);
  }

  xcb_connection_t* fConnection;
  xcb_window_t fRoot = 0;
  uint8_t fDepth = 0;
  QSize fSize;
  xcb_pixmap_t fPixmap = 0;
};

// A root picture the hot windows failed to read (they paint black meanwhile) is read again.
TEST_F(DesktopPictureProcess, TheHotWindowsReadTheRootPictureAgainAfterAFailedRead) {
  WriteSettings(false);
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForTheWallpaper());
  ASSERT_EQ(WaitUntilHotWindowsShow([&] { return Wallpaper(); }, QStringLiteral("late-first.png")).join(u'\n').toStdString(),
            "");

  TLateRootPicture late(xvfb.Display());
  ASSERT_TRUE(late.Name());
  ASSERT_TRUE(RunUntil([&] { return !HasBrightPixel(Screen(QStringLiteral("late-unread.png")), DayCell); }, 20000))
      << "the day cell did not fail to read the picture";
  const QRgb color = qRgb(0x33, 0x66, 0xAA);
  ASSERT_TRUE(late.Make(color));
  QImage made(Wallpaper().size(), QImage::Format_RGB32);
  made.fill(color);
  EXPECT_EQ(WaitUntilHotWindowsShow([&] { return made; }, QStringLiteral("late-read.png")).join(u'\n').toStdString(), "");
}

// A compositing manager that comes or goes while vorn runs: the hot windows are made anew,
// translucent (32 bits deep) while it runs, painting the desktop's picture when it has gone,
// so they never stay black boxes.
TEST_F(DesktopPictureProcess, TheHotWindowsFollowACompositorThatComesAndGoes) {
  WriteSettings(false);
  TScreenSelection compositor(xvfb.Display(), "_NET_WM_CM_S0");
  ASSERT_TRUE(compositor.Take());
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForTheWallpaper());
  TXView view(xvfb.Display());
  const auto depths = [&] {
    QList<int> found;
    for (const QRect& place : {ControlRect(0), ControlRect(ToggleCalendar), DayCell})
      found << view.Depth(view.ClientAt(place));
    return found;
  };
  ASSERT_TRUE(RunUntil([&] { return depths() == QList<int>{32, 32, 32}; }, 30000)) << "not translucent under a compositor";
  Screen(QStringLiteral("compositor-on.png"));

  compositor.Release();
  EXPECT_EQ(WaitUntilHotWindowsShow([&] { return Wallpaper(); }, QStringLiteral("compositor-gone.png"))
                .join(u'\n')
                .toStdString(),
            "");
  EXPECT_EQ(depths(), (QList<int>{24, 24, 24}));

  ASSERT_TRUE(compositor.Take());
  EXPECT_TRUE(RunUntil([&] { return depths() == QList<int>{32, 32, 32}; }, 20000)) << "not translucent again";
}

// Under XFCE the wallpaper is set per workspace through its settings tool: workspaces the
// window manager adds while vorn runs get it too, not only after vorn's next redraw.
TEST_F(DesktopPictureProcess, WorkspacesAddedLaterGetTheWallpaperUnderXfce) {
  WriteSettings(false);
  ASSERT_NO_FATAL_FAILURE(StartXfce());
  ASSERT_TRUE(xdotool({QStringLiteral("set_num_desktops"), QStringLiteral("2")}));
  const auto toldOf = [&](int Workspace) { return XfceToldOf(QStringLiteral("/workspace%1/last-image").arg(Workspace)); };

  ASSERT_NO_FATAL_FAILURE(StartAndWaitForTheWallpaper());
  ASSERT_TRUE(RunUntil([&] { return toldOf(1); }, 20000)) << "the wallpaper did not go to the second workspace";
  EXPECT_FALSE(toldOf(3));
  ASSERT_TRUE(xdotool({QStringLiteral("set_num_desktops"), QStringLiteral("4")}));
  EXPECT_TRUE(RunUntil([&] { return toldOf(2) && toldOf(3); }, 20000)) << "the added workspaces have no wallpaper";
}

// XFCE's desktop program draws the wallpaper its settings name. When it is killed or crashes,
// the whole screen shows the wallpaper at once (the root's picture, and the day cells and
// controls that copy it), not black until it returns.
TEST_F(DesktopPictureProcess, WhenXfcesDrawerGoesTheRootShowsTheWallpaper) {
  WriteSettings(false);
  ASSERT_NO_FATAL_FAILURE(StartXfce());
  TScreenSelection drawer(xvfb.Display(), "_NET_DESKTOP_MANAGER_S0");
  ASSERT_TRUE(drawer.Take());
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForTheWallpaper());
  ASSERT_TRUE(RunUntil([&] { return XfceToldOf(QStringLiteral("/last-image")); }, 20000)) << "XFCE was not told";
  Screen(QStringLiteral("xfce-drawer-runs.png"));

  StopXfceDrawer();
  drawer.Release();
  QString difference;
  RunUntil([&] {
    const QImage screen = Screen(QStringLiteral("xfce-drawer-gone.png")), wallpaper = Wallpaper();
    difference = screen.size() == wallpaper.size() ? Difference(screen, wallpaper, screen.rect()) : QStringLiteral("no picture");
    return difference.isEmpty();
  }, 30000);
  EXPECT_EQ(difference.toStdString(), "") << "the screen does not show the wallpaper";
}

// The cover over the desktop icons in a session with trayer's panel: each dock that is born,
// moves or ends changes the cover's shape at once, not at the next change of another dock,
// and the cover shows the root picture's pixels at their places on the screen.
class IconCoverProcess : public DesktopSession {
protected:
  void TearDown() override {
    if (trayer.state() != QProcess::NotRunning) {
      trayer.kill();
      trayer.waitForFinished(5000);
    }
    DesktopSession::TearDown();
  }
  QProcess trayer;
};

TEST_F(IconCoverProcess, LeavesOutEveryDockAsDocksAreBornMoveAndEnd) {
  if (const QString tool = Driver::MissingTool({"trayer"}); !tool.isEmpty())
    GTEST_SKIP() << qPrintable(tool) << " is not installed (scripts/setup.sh installs it)";
  WriteSettings(true);
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForTheWallpaper());
  TXView view(xvfb.Display());
  const QRect screen(0, 0, 1024, 768);
  Window cover = 0;
  ASSERT_TRUE(RunUntil([&] { return (cover = view.ClientAt(screen)) != 0; }, 30000)) << "no cover";

  // The test's docks by name with the places they asked for, and trayer's panel.
  std::map<std::string, std::pair<std::unique_ptr<TDock>, QRect>> docks;
  Window panel = 0;
  const auto born = [&](const char* Name, const QRect& Place) {
    docks[Name] = {std::make_unique<TDock>(xvfb.Display(), Place), Place};
  };
  const auto move = [&](const char* Name, const QRect& Place) {
    docks[Name].first->MoveTo(Place);
    docks[Name].second = Place;
  };
  const struct {
    const char* Step;
    std::function<void()> Act;
  } steps[] = {
      {"trayer starts at the top",
       [&] {
         trayer.setProcessEnvironment(xvfb.SessionEnvironment());
         trayer.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--widthtype"),
                                                 QStringLiteral("pixel"), QStringLiteral("--width"), QStringLiteral("200")});
         ASSERT_TRUE(RunUntil([&] { return !view.Docks().isEmpty(); }, 20000)) << "no tray panel";
         panel = view.Docks().first();
       }},
      {"a second dock is born at the left", [&] { born("left", {0, 100, 40, 400}); }},
      {"the left dock moves down", [&] { move("left", {0, 200, 40, 400}); }},
      {"it grows", [&] { move("left", {0, 200, 60, 500}); }},
      {"it moves to the right edge", [&] { move("left", {984, 100, 40, 400}); }},
      {"it lies across the middle", [&] { move("left", {300, 300, 200, 40}); }},
      {"it moves to the bottom", [&] { move("left", {300, 728, 400, 40}); }},
      {"it moves back to the left edge", [&] { move("left", {0, 100, 40, 400}); }},
      {"a dock is born at the bottom and moves at once",
       [&] {
         born("bottom", {0, 738, 1024, 30});
         move("bottom", {100, 738, 824, 30});
       }},
      {"a dock is born at the right", [&] { born("right", {994, 300, 30, 200}); }},
      {"the left dock is killed while the others stay", [&] { docks.erase("left"); }},
      {"trayer is killed while the others stay",
       [&] {
         trayer.kill();
         trayer.waitForFinished(5000);
         panel = 0;
       }},
      {"the last docks are killed", [&] { docks.clear(); }},
  };
  int row = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Step);
    ASSERT_NO_FATAL_FAILURE(step.Act());
    // The docks stand where they asked to be.
    const auto placed = [&] {
      for (const auto& [name, dock] : docks)
        if (view.RootRect(dock.first->Id()) != dock.second) return false;
      return true;
    };
    // The cover takes the work area the docks' struts leave, less the docks.
    const auto wanted = [&] {
      const QList<unsigned long> area = view.RootList("_NET_WORKAREA", XA_CARDINAL);
      if (area.size() < 4) return QRegion();
      QRegion shape{int(area[0]), int(area[1]), int(area[2]), int(area[3])};
      for (const auto& [name, dock] : docks) shape -= dock.second;
      if (panel) shape -= view.RootRect(panel);
      return shape;
    };
    const QString shot = QStringLiteral("docks-%1.png").arg(++row, 2, 10, QLatin1Char('0'));
    EXPECT_TRUE(RunUntil([&] { return placed() && view.Shape(cover) == wanted(); }, 10000))
        << "the cover: " << qPrintable(RegionText(view.Shape(cover))) << "; wanted: " << qPrintable(RegionText(wanted()))
        << (placed() ? "" : "; a dock is not where it asked to be");
    // The cover shows the desktop's picture where it lies on the screen, also where a dock
    // at the left or the top moves the work area off the monitor's corner.
    QString difference;
    EXPECT_TRUE(RunUntil([&] {
      const QImage screen = xvfb.Screen(), root = Wallpaper();
      difference = root.size() == screen.size() ? QString() : QStringLiteral("no wallpaper");
      for (const QRect& part : wanted())
        if (difference.isEmpty()) difference = Difference(screen, root, part);
      return difference.isEmpty();
    }, 20000)) << "the cover and the root picture differ at " << qPrintable(difference);
    Screen(shot);
  }
}

// vorn on a 3840 x 2160 screen that the toolkit scales by 1, 1.5 or 2, also split into two
// monitors of which one is scaled: the wallpaper and the windows over it are in the screen's
// device pixels at every scale. Each run starts vorn afresh on the same screen; the first,
// unscaled, is the measure of the others.
class ScaledDesktop : public DesktopSession {
protected:
  ScaledDesktop() : DesktopSession(QStringLiteral("3840x2160x24")) {}

  struct TScale {
    const char* Variable;
    const char* Value;
    // Device pixels an edge may lie off: a window's corner and size lie on the toolkit's grid,
    // every 2 or 1.5 device pixels, and are each rounded to it.
    int Slack;
    // Monitors side by side, the screen split in equal parts (RandR monitors of their own).
    int Monitors;
  };
  static constexpr TScale Scales[] = {{"QT_SCALE_FACTOR", "1", 0, 1},
                                      {"QT_SCALE_FACTOR", "2", 1, 1},
                                      {"QT_SCALE_FACTOR", "1.5", 2, 1},
                                      {"QT_SCREEN_SCALE_FACTORS", "1.5", 2, 1}};
  // Two monitors, the left one, the right one or both scaled; the first, unscaled, is the
  // measure of the others.
  static constexpr TScale TwoMonitorScales[] = {{"QT_SCREEN_SCALE_FACTORS", "1;1", 0, 2},
                                                {"QT_SCREEN_SCALE_FACTORS", "2;1", 2, 2},
                                                {"QT_SCREEN_SCALE_FACTORS", "1;2", 2, 2},
                                                {"QT_SCREEN_SCALE_FACTORS", "2;2", 2, 2}};
  // The rows whose screens are compared whole with the wallpaper.
  static QList<TScale> DesktopScales() {
    QList<TScale> scales(std::begin(Scales), std::end(Scales));
    scales.append(QList<TScale>(std::begin(TwoMonitorScales), std::end(TwoMonitorScales)));
    return scales;
  }
  // The monitors' places on the screen, left to right.
  static QList<QRect> MonitorPlaces(const TScale& Scale) {
    QList<QRect> places;
    const int width = 3840 / Scale.Monitors;
    for (int i = 0; i < Scale.Monitors; ++i) places << QRect(i * width, 0, width, 2160);
    return places;
  }
  static QString MonitorName(int Index) { return QStringLiteral("monitor-%1").arg(Index + 1); }
  // The screen split into the monitors of Scale, each one a RandR monitor of its own.
  bool SetMonitors(const TScale& Scale) {
    for (int i = 0; i < 2; ++i) xvfb.Run(QStringLiteral("xrandr"), {QStringLiteral("--delmonitor"), MonitorName(i)});
    if (Scale.Monitors == 1) return true;
    const QList<QRect> places = MonitorPlaces(Scale);
    for (int i = 0; i < places.size(); ++i) {
      const QRect& place = places[i];
      // The first monitor shows the screen's one output; the others none.
      const QString geometry =
          QStringLiteral("%1/254x%2/286+%3+%4").arg(place.width()).arg(place.height()).arg(place.x()).arg(place.y());
      if (!xvfb.Run(QStringLiteral("xrandr"), {QStringLiteral("--setmonitor"), MonitorName(i), geometry,
                                               i == 0 ? QStringLiteral("screen") : QStringLiteral("none")}))
        return false;
    }
    return true;
  }

  // vorn started at Scale with a home of its own (and settings, unless FirstStart).
  struct TRun {
    std::unique_ptr<Driver::TProgramDriver> Program;
    QString Data;
  };
  TRun Start(const TScale& Scale, bool FirstStart, bool HideIcons = false) {
    TRun run{std::make_unique<Driver::TProgramDriver>(QStringLiteral(VORN_PROGRAM)), {}};
    run.Program->SetDisplay(xvfb.Display());
    run.Program->Environment().remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    run.Program->Environment().insert(QString::fromLatin1(Scale.Variable), QString::fromLatin1(Scale.Value));
    run.Data = run.Program->Home() + QStringLiteral("/.local/share/Brevane/Desktop/");
    if (!FirstStart) WriteVornSettings(run.Data, HideIcons);
    EXPECT_TRUE(SetMonitors(Scale)) << "xrandr did not split the screen";
    EXPECT_TRUE(run.Program->Start()) << qPrintable(run.Program->Error());
    return run;
  }
  static QString Name(const TScale& Scale, const char* What) {
    return QStringLiteral("scaled-%1-%2-%3.png").arg(QLatin1String(Scale.Variable), QLatin1String(Scale.Value), QLatin1String(What));
  }
  // The managed windows of the process Pid.
  static QList<Window> ClientsOf(const TXView& View, qint64 Pid) {
    QList<Window> clients;
    for (unsigned long client : View.RootList("_NET_CLIENT_LIST", XA_WINDOW))
      if (View.List(Window(client), "_NET_WM_PID", XA_CARDINAL) == QList<unsigned long>{static_cast<unsigned long>(Pid)})
        clients << Window(client);
    return clients;
  }
  // The managed windows of the process Pid, with their places on the screen, top to bottom
  // and left to right.
  static QList<QPair<QRect, QString>> WindowsOf(const TXView& View, qint64 Pid) {
    QList<QPair<QRect, QString>> windows;
    for (Window client : ClientsOf(View, Pid)) {
      char* name = nullptr;
      XFetchName(View.Dpy(), client, &name);
      windows.append({View.RootRect(client), QString::fromLocal8Bit(name)});
      if (name) XFree(name);
    }
    std::sort(windows.begin(), windows.end(), [](const auto& A, const auto& B) {
      return std::tuple(A.first.y(), A.first.x(), A.first.width()) < std::tuple(B.first.y(), B.first.x(), B.first.width());
    });
    return windows;
  }
  static QList<QRect> Places(const QList<QPair<QRect, QString>>& Windows) {
    QList<QRect> places;
    for (const auto& window : Windows) places << window.first;
    return places;
  }
  // Waits until vorn's windows are Ready and stand still, and the screen shows its wallpaper
  // everywhere (the picture below the windows on the desktop, or the cover's); their places.
  QList<QRect> SettledPlaces(const TRun& Run, const TXView& View, const QString& Shot,
                             const std::function<bool(const QList<QRect>&)>& Ready) {
    QList<QRect> places, before;
    QDeadlineTimer still(1000);
    QString difference = QStringLiteral("no wallpaper");
    RunUntil([&] {
      // vorn makes its windows one by one: they stand still when none came or moved for a second.
      before = std::exchange(places, Places(WindowsOf(View, Run.Program->ProcessId())));
      if (places != before) still = QDeadlineTimer(1000);
      if (!Ready(places) || !still.hasExpired()) return false;
      const QImage screen = xvfb.Screen();
      const QImage wallpaper = QImage(Run.Data + QStringLiteral("wallpaper.bmp")).convertToFormat(QImage::Format_RGB32);
      difference = wallpaper.size() == screen.size() ? Difference(screen, wallpaper, screen.rect()) : QStringLiteral("no wallpaper");
      return difference.isEmpty();
    }, 60000);
    Screen(Shot);
    EXPECT_EQ(difference.toStdString(), "") << qPrintable(Shot);
    return places;
  }
  // A place of Places that lies off every place of Measure by more than Slack device pixels
  // (rows of windows on monitors of other scales may lie a pixel apart, so that their order
  // differs); empty when they agree.
  static QString Misplaced(const QList<QRect>& Places, const QList<QRect>& Measure, int Slack) {
    if (Places.size() != Measure.size()) return QStringLiteral("%1 windows, not %2").arg(Places.size()).arg(Measure.size());
    const auto near = [Slack](const QRect& A, const QRect& B) {
      return std::abs(A.left() - B.left()) <= Slack && std::abs(A.top() - B.top()) <= Slack &&
             std::abs(A.right() - B.right()) <= Slack && std::abs(A.bottom() - B.bottom()) <= Slack;
    };
    for (const QRect& a : Places)
      if (std::none_of(Measure.cbegin(), Measure.cend(), [&](const QRect& B) { return near(a, B); }))
        return QStringLiteral("window at %1,%2 %3x%4, where no window is unscaled").arg(a.x()).arg(a.y()).arg(a.width()).arg(a.height());
    return {};
  }
};

// The hot windows (day cells, notes, desktop controls) lie on their cells of the wallpaper,
// as they do unscaled, and a click at a drawn control runs it: the wallpaper is drawn anew,
// and the hot windows made anew over it show it, the month hidden and shown again.
TEST_F(ScaledDesktop, TheHotWindowsLieOnTheirCellsOfTheWallpaperAtEveryScale) {
  TXView view(xvfb.Display());
  std::map<int, QList<QRect>> measures;  // by the number of monitors
  for (const TScale& scale : DesktopScales()) {
    SCOPED_TRACE(std::string(scale.Variable) + "=" + scale.Value);
    TRun run = Start(scale, false);
    const QList<QRect> places =
        SettledPlaces(run, view, Name(scale, "desktop"), [](const QList<QRect>& Places) { return !Places.isEmpty(); });
    QList<QRect>& measure = measures[scale.Monitors];
    if (measure.isEmpty()) measure = places;
    EXPECT_EQ(Misplaced(places, measure, scale.Slack).toStdString(), "");

    // The desktop controls are the lowest row, in hot-spot order from the left.
    QList<QRect> controls;
    for (const QRect& place : places)
      if (place.top() == places.last().top()) controls << place;
    ASSERT_GT(controls.size(), ToggleCalendar);
    const QPoint toggle = controls[ToggleCalendar].center();
    for (const char* shot : {"month-hidden", "month-shown"}) {
      const QImage before = QImage(run.Data + QStringLiteral("wallpaper.bmp"));
      const QList<Window> old = ClientsOf(view, run.Program->ProcessId());
      // Clicked, the mouse leaves the control, whose hint would stand over the wallpaper.
      ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(toggle.x()), QString::number(toggle.y()),
                           QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("mousemove"),
                           QStringLiteral("0"), QStringLiteral("0")}));
      ASSERT_TRUE(RunUntil([&] { return QImage(run.Data + QStringLiteral("wallpaper.bmp")) != before; }, 20000))
          << "a click at a drawn control did not run it (no new wallpaper)";
      SettledPlaces(run, view, Name(scale, shot), [&](const QList<QRect>& Places) {
        const QList<Window> clients = ClientsOf(view, run.Program->ProcessId());
        return !Places.isEmpty() && std::none_of(clients.begin(), clients.end(), [&](Window W) { return old.contains(W); });
      });
    }
  }
}

// Under the icon cover the screen shows the wallpaper one to one at every scale, the cover
// lying on the monitor.
TEST_F(ScaledDesktop, TheIconCoverShowsTheWallpaperOneToOneAtEveryScale) {
  TXView view(xvfb.Display());
  for (const TScale& scale : DesktopScales()) {
    SCOPED_TRACE(std::string(scale.Variable) + "=" + scale.Value);
    TRun run = Start(scale, false, true);
    const QList<QRect> cover = MonitorPlaces(scale);
    EXPECT_EQ(SettledPlaces(run, view, Name(scale, "covered"), [&](const QList<QRect>& Places) { return Places == cover; }),
              cover);
  }
}

// While the settings window is open the screen around it shows the live preview of the
// monitor's page, the page of the wallpaper drawn one to one at every scale.
TEST_F(ScaledDesktop, TheSettingsPreviewShowsTheWallpapersPageOneToOneAtEveryScale) {
  const QString title = QStringLiteral("Brevane Vorn - Wallpaper Calendar");
  TXView view(xvfb.Display());
  for (const TScale& scale : DesktopScales()) {
    SCOPED_TRACE(std::string(scale.Variable) + "=" + scale.Value);
    TRun run = Start(scale, false);
    const QList<QRect> places =
        SettledPlaces(run, view, Name(scale, "before-settings"), [](const QList<QRect>& Places) { return !Places.isEmpty(); });
    ASSERT_FALSE(places.isEmpty());
    // The settings control is the first of the lowest row (places run top to bottom, left to right).
    const int lowest = places.last().top();
    const QPoint settings =
        std::find_if(places.begin(), places.end(), [&](const QRect& Place) { return Place.top() == lowest; })->center();
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(settings.x()), QString::number(settings.y()),
                         QStringLiteral("click"), QStringLiteral("1")}));
    // The settings window, and the preview on each whole monitor below it.
    const QList<QRect> monitors = MonitorPlaces(scale);
    QRect window;
    QList<QRect> previews;
    ASSERT_TRUE(RunUntil([&] {
      for (const auto& shown : WindowsOf(view, run.Program->ProcessId())) {
        if (shown.second == title && !monitors.contains(shown.first)) window = shown.first;
        if (monitors.contains(shown.first) && !previews.contains(shown.first)) previews << shown.first;
      }
      return !window.isEmpty() && previews.size() == monitors.size();
    }, 30000)) << "no settings window and preview";
    // Around the window and its frame.
    const QRegion around = QRegion(0, 0, 3840, 2160) - QRegion(window.adjusted(-60, -120, 60, 60));
    const QImage wallpaper = QImage(run.Data + QStringLiteral("wallpaper.bmp")).convertToFormat(QImage::Format_RGB32);
    // The screen agrees with the wallpaper twice in a row, so that a preview still to be
    // painted cannot pass for the wallpaper it stands on.
    QString difference;
    int agreeing = 0;
    RunUntil([&] {
      const QImage screen = xvfb.Screen();
      difference = screen.size() == wallpaper.size() ? QString() : QStringLiteral("no wallpaper");
      for (const QRect& part : around)
        if (difference.isEmpty()) difference = Difference(screen, wallpaper, part);
      agreeing = difference.isEmpty() ? agreeing + 1 : 0;
      return agreeing == 2;
    }, 30000);
    Screen(Name(scale, "settings"));
    EXPECT_EQ(difference.toStdString(), "") << "the preview and the wallpaper differ";
  }
}

// The first start's question stands painted in the middle of the screen.
TEST_F(ScaledDesktop, TheFirstStartsQuestionIsCentredAtEveryScale) {
  TXView view(xvfb.Display());
  for (const TScale& scale : Scales) {
    SCOPED_TRACE(std::string(scale.Variable) + "=" + scale.Value);
    TRun run = Start(scale, true);
    QRect box;
    RunUntil([&] {
      for (const auto& window : WindowsOf(view, run.Program->ProcessId()))
        if (window.second.contains(QStringLiteral("Vorn"))) box = window.first;
      return !box.isEmpty();
    }, 30000);
    ASSERT_FALSE(box.isEmpty()) << "no question";
    // The picture kept is of the question painted: mapped, it is black inside until it paints.
    const QRect inside = box.adjusted(4, 4, -4, -4) & QRect(0, 0, 3840, 2160);
    EXPECT_TRUE(RunUntil([&] { return HasBrightPixel(Screen(Name(scale, "first-start")), inside); }, 30000))
        << "the question is black inside";
    // The window manager's frame moves the window down by its title bar.
    EXPECT_LE((box.center() - QPoint(1920, 1080)).manhattanLength(), 40)
        << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
  }
}

INSTANTIATE_TEST_SUITE_P(CoverOrNot, DesktopControlsProcess, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& Info) {
                           return Info.param ? std::string("UnderTheIconCover") : std::string("OnTheDesktop");
                         });

}  // namespace
