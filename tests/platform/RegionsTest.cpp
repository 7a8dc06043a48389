// Rounded rectangle regions: the right and bottom edges excluded, the corners cut by the
// ellipses, too small corners giving the plain rectangle.
#include "Rtl.Regions.h"

#include <gtest/gtest.h>

using namespace Rtl;

TEST(Regions, RoundRectanglesCutTheirCornersAndExcludeTheirFarEdges) {
  const QRegion round = CreateRoundRectRgn(10, 20, 40, 60, 6, 6);
  EXPECT_EQ(round.boundingRect(), QRect(10, 20, 30, 40));
  for (const QPoint corner : {QPoint(10, 20), QPoint(39, 20), QPoint(10, 59), QPoint(39, 59)})
    EXPECT_FALSE(round.contains(corner)) << corner.x() << "," << corner.y();
  for (const QPoint inside : {QPoint(13, 20), QPoint(10, 23), QPoint(25, 40), QPoint(39, 40), QPoint(25, 59), QPoint(12, 22)})
    EXPECT_TRUE(round.contains(inside)) << inside.x() << "," << inside.y();
  EXPECT_EQ(CreateRoundRectRgn(0, 0, 5, 4, 0, 0), QRegion(0, 0, 5, 4));
  EXPECT_EQ(CreateRoundRectRgn(5, 4, 0, 0, 1, 1), QRegion(0, 0, 5, 4));
  EXPECT_TRUE(CreateRoundRectRgn(3, 3, 3, 8, 2, 2).isEmpty());
}
