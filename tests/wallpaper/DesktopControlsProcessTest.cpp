// The wallpaper's desktop controls and day cells as a user meets them: vorn under its own X
// server with openbox and no compositor, with and without the cover over the desktop icons.
// The screen under the hot windows shows the wallpaper's own pixels, also after another
// setter named a new root picture, and after a compositing manager came and went; a control
// shows its hint under the mouse, and a click at a control's place on the screen runs that
// control, on every workspace. Workspaces added later get the wallpaper, too. The screen
// pictures stay in vorn-shots/.
#include "ProgramDriver.h"
#include "XvfbServer.h"

#include "Rtl.Wallpaper.h"
#include "XBrindlexData.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <functional>
#include <utility>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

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

private:
  ::Display* fDpy;
};

// A compositing manager as the screen's other programs see it: the owner of the _NET_WM_CM_S0
// selection, from Take until Release (its program's end).
class TCompositorSelection {
public:
  explicit TCompositorSelection(QString Display) : fDisplay(std::move(Display)) {}
  ~TCompositorSelection() { Release(); }
  bool Take() {
    fDpy = XOpenDisplay(fDisplay.toLatin1().constData());
    if (!fDpy) return false;
    const Window owner = XCreateSimpleWindow(fDpy, DefaultRootWindow(fDpy), 0, 0, 1, 1, 0, 0, 0);
    const Atom selection = XInternAtom(fDpy, "_NET_WM_CM_S0", False);
    XSetSelectionOwner(fDpy, selection, owner, CurrentTime);
    XSync(fDpy, False);
    return XGetSelectionOwner(fDpy, selection) == owner;
  }
  void Release() {
    if (fDpy) XCloseDisplay(std::exchange(fDpy, nullptr));
  }

private:
  QString fDisplay;
  ::Display* fDpy = nullptr;
};

// vorn under its own X server with openbox and no compositor.
class DesktopSession : public testing::Test {
protected:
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
  void WriteSettings(bool HideIcons) {
    Rtl::TOwned<XBrindlexData::TXBrindlexIni> ini(Rtl::New<XBrindlexData::TXBrindlexIni>(nullptr));
    ini->Clear();
    ini->Desktop()->Monitors()->Add();
    ini->Desktop()->HideIcons = HideIcons;
    ASSERT_TRUE(ini->SaveToFile(data + QStringLiteral("vorn.ini"), false));
  }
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
class DesktopPictureProcess : public DesktopSession {};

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

// A compositing manager that comes or goes while vorn runs: the hot windows are made anew,
// translucent (32 bits deep) while it runs, painting the desktop's picture when it has gone,
// so they never stay black boxes.
TEST_F(DesktopPictureProcess, TheHotWindowsFollowACompositorThatComesAndGoes) {
  WriteSettings(false);
  TCompositorSelection compositor(xvfb.Display());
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
  // XFCE's settings tool writes down what it is told; its desktop program runs on the display.
  const QString tools = program.Home() + QStringLiteral("/tools");
  const QString told = tools + QStringLiteral("/xfconf.log");
  ASSERT_TRUE(QDir().mkpath(tools));
  QFile tool(tools + QStringLiteral("/xfconf-query"));
  ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
  tool.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + QFile::encodeName(told) + "'\n");
  tool.close();
  tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), tools + QStringLiteral("/xfdesktop")));
  QProcess desktop;
  desktop.setProcessEnvironment(xvfb.SessionEnvironment());
  desktop.start(tools + QStringLiteral("/xfdesktop"), {QStringLiteral("600")});
  ASSERT_TRUE(desktop.waitForStarted());
  program.Environment().insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("XFCE"));
  program.Environment().insert(QStringLiteral("PATH"), tools + u':' + program.Environment().value(QStringLiteral("PATH")));
  ASSERT_TRUE(xdotool({QStringLiteral("set_num_desktops"), QStringLiteral("2")}));
  const auto toldOf = [&](int Workspace) {
    QFile log(told);
    return log.open(QIODevice::ReadOnly) &&
           log.readAll().contains(QStringLiteral("/workspace%1/last-image").arg(Workspace).toUtf8());
  };

  ASSERT_NO_FATAL_FAILURE(StartAndWaitForTheWallpaper());
  ASSERT_TRUE(RunUntil([&] { return toldOf(1); }, 20000)) << "the wallpaper did not go to the second workspace";
  EXPECT_FALSE(toldOf(3));
  ASSERT_TRUE(xdotool({QStringLiteral("set_num_desktops"), QStringLiteral("4")}));
  EXPECT_TRUE(RunUntil([&] { return toldOf(2) && toldOf(3); }, 20000)) << "the added workspaces have no wallpaper";
  desktop.kill();
  desktop.waitForFinished(5000);
}

INSTANTIATE_TEST_SUITE_P(CoverOrNot, DesktopControlsProcess, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& Info) {
                           return Info.param ? std::string("UnderTheIconCover") : std::string("OnTheDesktop");
                         });

}  // namespace
