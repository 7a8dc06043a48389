// The wallpaper's desktop controls and day cells as a user meets them: vorn under its own X
// server with openbox and no compositor, with and without the cover over the desktop icons.
// The screen under the hot windows shows the wallpaper's own pixels, also after another
// setter named a new root picture, and a click at a control's place on the screen runs that
// control, on every workspace. The screen pictures stay in vorn-shots/.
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
#include <gtest/gtest.h>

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
  // Clicks the calendar control and waits until the screen's month is gone.
  bool ToggleTheCalendarOnScreen(const QString& Name) {
    const QPoint control = ControlRect(ToggleCalendar).center();
    return xvfb.Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(control.x()),
                                                QString::number(control.y()), QStringLiteral("click"), QStringLiteral("1")}) &&
           RunUntil([&] { return !HasBrightPixel(Screen(Name), MonthGrid); }, 20000);
  }

  Driver::TXvfbServer xvfb;
  QProcess openbox;
  Driver::TProgramDriver program{QStringLiteral(VORN_PROGRAM)};
  QString data, shots;
};

class DesktopControlsProcess : public DesktopSession, public testing::WithParamInterface<bool> {};

TEST_P(DesktopControlsProcess, TheWallpaperShowsUnderItsHotWindowsAndAClickAtAControlRunsIt) {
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

  EXPECT_TRUE(ToggleTheCalendarOnScreen(prefix + QStringLiteral("after.png")))
      << "the calendar control hides the month on the screen";
}

// Without a compositor the hot windows copy the desktop's picture below them: when another
// setter (a desktop drawing the new file after vorn's setter returned) names a new root
// picture, they show that one. On another workspace they are there, too, and a click at a
// control runs it.
class DesktopPictureProcess : public DesktopSession {};

TEST_F(DesktopPictureProcess, TheHotWindowsFollowANewRootPictureAndStayOnEveryWorkspace) {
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

  QString workspace;
  ASSERT_TRUE(xvfb.Run(QStringLiteral("xdotool"), {QStringLiteral("set_num_desktops"), QStringLiteral("2")}));
  ASSERT_TRUE(RunUntil([&] {
    return xvfb.Run(QStringLiteral("xdotool"), {QStringLiteral("set_desktop"), QStringLiteral("1")}) &&
           xvfb.Run(QStringLiteral("xdotool"), {QStringLiteral("get_desktop")}, &workspace) && workspace.trimmed() == u"1";
  }, 10000)) << "the second workspace is shown";
  // vorn draws its wallpaper again when the calendar is toggled, month gone.
  EXPECT_TRUE(ToggleTheCalendarOnScreen(QStringLiteral("picture-workspace2.png")))
      << "the calendar control on the second workspace hides the month";
}

INSTANTIATE_TEST_SUITE_P(CoverOrNot, DesktopControlsProcess, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& Info) {
                           return Info.param ? std::string("UnderTheIconCover") : std::string("OnTheDesktop");
                         });

}  // namespace
