// Size fitting, rounding of scaled values and the rectangle routines.
#include "XMedia.Types.h"

#include <gtest/gtest.h>

using namespace XMedia::Types;
using Rtl::Rect;

TEST(SizeFitting, ShrinksAndScalesIntoTheBoxAsTheTableSays) {
  struct TCase {
    bool Scale;
    int SrcW, SrcH, BoxW, BoxH, W, H;
  } cases[] = {
      {false, 400, 300, 200, 200, 200, 150}, {false, 300, 400, 200, 200, 150, 200},
      {false, 100, 50, 200, 200, 100, 50},   {false, 0, 50, 200, 200, 0, 50},
      {false, 50, -3, 200, 200, 50, -3},     {true, 100, 50, 200, 200, 200, 100},
      {true, 100, 200, 400, 300, 150, 300},  {true, 400, 300, 200, 200, 200, 150},
      {true, 100, 200, 100, 300, 100, 200},  {false, 300, 100, 200, 200, 200, 67},
  };
  for (const TCase& c : cases) {
    int w = -1, h = -1;
    if (c.Scale) ScaleSizeToFit(w, h, c.SrcW, c.SrcH, c.BoxW, c.BoxH);
    else ShrinkSizeToFit(w, h, c.SrcW, c.SrcH, c.BoxW, c.BoxH);
    EXPECT_EQ(w, c.W) << c.SrcW << "x" << c.SrcH << " into " << c.BoxW << "x" << c.BoxH;
    EXPECT_EQ(h, c.H) << c.SrcW << "x" << c.SrcH << " into " << c.BoxW << "x" << c.BoxH;
  }
}

TEST(MulDivRound, RoundsHalvesToEvenAndZeroArgumentsGiveZero) {
  struct TCase {
    int A, B, C, Result;
  } cases[] = {{3, 2, 1, 2}, {5, 2, 1, 2}, {7, 2, 1, 4}, {-3, 2, 1, -2}, {10, 3, 1, 3},
               {0, 2, 1, 0}, {3, 0, 1, 0},  {3, 2, 0, 0},  {100000, 7, 100000, 1428571429}};
  for (const TCase& c : cases) EXPECT_EQ(MulDivRound(c.A, c.B, c.C), c.Result) << c.A << " " << c.B << " " << c.C;
}

TEST(Rectangles, AreHalfOpen) {
  TRect r = Rect(10, 20, 30, 40);
  EXPECT_TRUE(RectContains(10, 20, r));
  EXPECT_FALSE(RectContains(30, 25, r));
  EXPECT_FALSE(RectContains(15, 40, r));
  EXPECT_TRUE(RectIsEmpty(Rect(5, 5, 5, 9)));
  EXPECT_TRUE(RectIsEmpty(Rect(5, 9, 8, 3)));
  EXPECT_EQ(RectAroundPoint({5, 5}, 2, 1), Rect(3, 4, 8, 7));
  EXPECT_EQ(RectAtOrigin(r), Rect(0, 0, 20, 20));
  EXPECT_EQ(RectInflate(r, 1, 2), Rect(9, 18, 31, 42));
  EXPECT_EQ(RectOffset(r, -10, 5), Rect(0, 25, 20, 45));
  EXPECT_EQ(RectOffsetPoint(r, 1, 2), (TPoint{11, 22}));
  EXPECT_EQ(RectHeight(r), 20);
  EXPECT_TRUE(SizeIsEmpty(MakeSize(0, 5)));
}

TEST(Rectangles, IntersectionThatOnlyTouchesIsEmpty) {
  TRect dest = Rect(1, 1, 1, 1);
  EXPECT_FALSE(IntersectRects(dest, Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)));
  EXPECT_EQ(dest, EmptyRect());
  EXPECT_TRUE(IntersectRects(dest, Rect(0, 0, 10, 10), Rect(5, -5, 20, 8)));
  EXPECT_EQ(dest, Rect(5, 0, 10, 8));
}
