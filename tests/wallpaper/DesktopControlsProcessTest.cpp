// The wallpaper's desktop controls and day cells as a user meets them: vorn under its own X
// server with openbox and no compositor, with and without the cover over the desktop icons.
// The screen under the hot windows shows the wallpaper's own pixels, and a click at a
// control's place on the screen runs that control. The screen pictures stay in vorn-shots/.
#include "ProgramDriver.h"
#include "XvfbServer.h"

#include "XBrindlexData.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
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

class DesktopControlsProcess : public testing::TestWithParam<bool> {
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

  Driver::TXvfbServer xvfb;
  QProcess openbox;
  Driver::TProgramDriver program{QStringLiteral(VORN_PROGRAM)};
  QString data, shots;
};

TEST_P(DesktopControlsProcess, TheWallpaperShowsUnderItsHotWindowsAndAClickAtAControlRunsIt) {
  const bool covered = GetParam();
  const QString prefix = covered ? QStringLiteral("controls-covered-") : QStringLiteral("controls-desktop-");
  WriteSettings(covered);
  ASSERT_TRUE(program.Start()) << qPrintable(program.Error());
  const QString wallpaperFile = data + QStringLiteral("wallpaper.bmp");
  ASSERT_TRUE(RunUntil([&] { return QFile::exists(wallpaperFile); }, 30000)) << qPrintable(program.Output());
  // The hot windows and the cover settle, and the last redraw's picture is on the screen.
  QImage wallpaper, before;
  const QRect places[] = {ControlRect(0), ControlRect(ToggleCalendar), DayCell};
  auto differences = [&] {
    QStringList found;
    for (const QRect& place : places)
      if (const QString difference = Difference(before, wallpaper, place); !difference.isEmpty())
        found << QStringLiteral("under the hot window at %1,%2: %3").arg(place.x()).arg(place.y()).arg(difference);
    return found;
  };
  RunUntil([&] {
    wallpaper = QImage(wallpaperFile).convertToFormat(QImage::Format_RGB32);
    before = Screen(prefix + QStringLiteral("before.png"));
    return !wallpaper.isNull() && before.size() == wallpaper.size() && differences().isEmpty();
  }, 30000);
  ASSERT_FALSE(wallpaper.isNull());
  ASSERT_EQ(before.size(), wallpaper.size());
  ASSERT_TRUE(HasBrightPixel(wallpaper, MonthGrid)) << "the wallpaper shows the month";
  EXPECT_EQ(differences().join(u'\n').toStdString(), "");

  const QPoint control = ControlRect(ToggleCalendar).center();
  ASSERT_TRUE(xvfb.Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(control.x()),
                                                   QString::number(control.y()), QStringLiteral("click"),
                                                   QStringLiteral("1")}));
  QImage after;
  EXPECT_TRUE(RunUntil([&] { return !HasBrightPixel(after = Screen(prefix + QStringLiteral("after.png")), MonthGrid); },
                       20000))
      << "the calendar control hides the month on the screen";
}

INSTANTIATE_TEST_SUITE_P(CoverOrNot, DesktopControlsProcess, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& Info) {
                           return Info.param ? std::string("UnderTheIconCover") : std::string("OnTheDesktop");
                         });

}  // namespace
