#include "XCore.Desktop.Win.h"

#include <gtest/gtest.h>

using namespace XCore::Desktop::Win;
using Rtl::Rect;
using Rtl::TRect;

namespace {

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
  EXPECT_FALSE(GetSidebarDock(monitor, onLeft));
  EXPECT_EQ(monitor, -1);
}

}  // namespace
