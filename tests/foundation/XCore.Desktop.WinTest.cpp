#include "XCore.Desktop.Win.h"

#include "Rtl.Wallpaper.h"

#include <gtest/gtest.h>
#include <optional>

using namespace XCore::Desktop::Win;
using Rtl::Rect;
using Rtl::TRect;

namespace {

// Sets (or, with nullopt, removes) an environment variable for the time of a test.
class TEnvironment {
public:
  TEnvironment(const char* Name, std::optional<QByteArray> Value)
      : fName(Name), fHad(qEnvironmentVariableIsSet(Name)), fOld(qgetenv(Name)) {
    Value ? qputenv(Name, *Value) : qunsetenv(Name);
  }
  ~TEnvironment() { fHad ? qputenv(fName, fOld) : qunsetenv(fName); }

private:
  const char* fName;
  bool fHad;
  QByteArray fOld;
};

// Records the layout the X11 root was asked for; no desktop is told.
class TLayoutChannel final : public Rtl::TWallpaperChannel {
public:
  TLayoutChannel() : fPrevious(Rtl::SetWallpaperChannel(this)) {}
  ~TLayoutChannel() override { Rtl::SetWallpaperChannel(fPrevious); }
  bool Run(const QString&, const QStringList&) override { return false; }
  bool CallSessionBus(const QString&, const QString&, const QString&, const QString&, const QStringList&) override {
    return false;
  }
  bool SetRootPicture(const QString&, Rtl::TWallpaperStyle Style) override {
    Styles.push_back(Style);
    return true;
  }
  std::vector<Rtl::TWallpaperStyle> Styles;

private:
  Rtl::TWallpaperChannel* fPrevious;
};

TEST(DesktopWin, EachStyleReachesTheSetterAsTheDesktopsTwoLayoutValues) {
  TEnvironment noDesktop("XDG_CURRENT_DESKTOP", std::nullopt), x11("XDG_SESSION_TYPE", "x11");
  const struct {
    int Style;
    const char* Tile;
    const char* Layout;
    Rtl::TWallpaperStyle Shown;
  } cases[] = {{0, "1", "0", Rtl::wsLaidOut},
               {1, "0", "0", Rtl::wsCentred},
               {2, "0", "2", Rtl::wsStretched},
               {5, "1", "0", Rtl::wsLaidOut}};
  TLayoutChannel channel;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Style);
    const TXWallpaperValues values = WallpaperValues(c.Style);
    EXPECT_EQ(values.TileWallpaper.toStdString(), c.Tile);
    EXPECT_EQ(values.WallpaperStyle.toStdString(), c.Layout);
    channel.Styles.clear();
    EXPECT_TRUE(DesktopWin()->SetWallpaper(QStringLiteral("/nonexistent/wallpaper.bmp"), c.Style));
    EXPECT_EQ(channel.Styles, std::vector<Rtl::TWallpaperStyle>{c.Shown});
  }
}

TEST(DesktopWin, PageFilesCarryTheMonitorIndexBeforeTheExtension) {
  EXPECT_EQ(PageFileName(QStringLiteral("/d/Vorn/wallpaper.bmp"), 0).toStdString(), "/d/Vorn/wallpaper0.bmp");
  EXPECT_EQ(PageFileName(QStringLiteral("/d/Vorn/wallpaper.bmp"), 12).toStdString(), "/d/Vorn/wallpaper12.bmp");
  EXPECT_EQ(PageFileName(QStringLiteral("/d/v.1/wallpaper"), 1).toStdString(), "/d/v.1/wallpaper1");
}

TEST(DesktopWin, SidebarStripIsTakenOnlyWhenItSpansTheWholeHeight) {
  const struct {
    const char* What;
    TRect Area;
    bool OnLeft;
    TRect Result;
  } cases[] = {
      {"left", Rect(0, 0, 1280, 1024), true, Rect(150, 0, 1280, 1024)},
      {"right", Rect(0, 0, 1280, 1024), false, Rect(0, 0, 1130, 1024)},
      {"work area below a top panel", Rect(0, 30, 1280, 1024), true, Rect(150, 30, 1280, 1024)},
      {"area starting right of the strip", Rect(200, 0, 1280, 1024), true, Rect(200, 0, 1280, 1024)},
      {"area narrower than the strip", Rect(0, 0, 100, 50), true, Rect(0, 0, 0, 50)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const TRect result = ExcludeSidebarRect(c.Area, c.OnLeft);
    EXPECT_EQ(result.Left, c.Result.Left);
    EXPECT_EQ(result.Top, c.Result.Top);
    EXPECT_EQ(result.Right, c.Result.Right);
    EXPECT_EQ(result.Bottom, c.Result.Bottom);
  }
  int monitor = 5;
  bool onLeft = true;
  EXPECT_FALSE(IsSidebarRunning());
  EXPECT_FALSE(GetSidebarDock(monitor, onLeft));
  EXPECT_EQ(monitor, -1);
  EXPECT_FALSE(onLeft);
}

}  // namespace
