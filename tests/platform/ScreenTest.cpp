// The screen on the offscreen platform: one primary monitor at 96 dpi.
#include "Rtl.Screen.h"

#include <gtest/gtest.h>

using namespace Rtl;

TEST(Screen, OffscreenPlatformHasOnePrimaryMonitorAt96Dpi) {
  EXPECT_EQ(ScreenDPIX(), 96);
  EXPECT_EQ(ScreenDPIY(), 96);
  const QList<TMonitor> monitors = Monitors();
  ASSERT_EQ(monitors.size(), 1);
  EXPECT_TRUE(monitors[0].Primary);
  EXPECT_FALSE(monitors[0].BoundsRect.isEmpty());
  EXPECT_TRUE(monitors[0].BoundsRect.contains(monitors[0].WorkareaRect));
}

TEST(Screen, PointsFindTheirMonitorOrTheNearestOne) {
  const QRect bounds = Monitors().value(0).BoundsRect;
  EXPECT_EQ(MonitorIndexOfPoint(bounds.center()), 0);
  EXPECT_EQ(MonitorIndexOfPoint(bounds.bottomRight() + QPoint(5000, 5000)), 0);
}

TEST(Screen, WindowPartsHaveSizes) {
  for (TSystemMetric metric : {TSystemMetric::HScrollHeight, TSystemMetric::VThumbHeight, TSystemMetric::SizeFrameX,
                               TSystemMetric::IconX, TSystemMetric::SmallIconY})
    EXPECT_GT(SystemMetric(metric), 0);
  EXPECT_GT(SystemMetric(TSystemMetric::IconX), SystemMetric(TSystemMetric::SmallIconX));
}
