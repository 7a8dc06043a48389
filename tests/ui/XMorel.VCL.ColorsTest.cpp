// The colour cell: its swatch, its frame, and its parent showing through a swatch of no colour.
#include "Rtl.StdCtrls.h"
#include "XMorel.VCL.Colors.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Rtl;
using namespace XMorel::VCL::Colors;

namespace {

QRgb RgbOf(TColor Color) {
  uint32_t c = ColorToRGB(Color);
  return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

}  // namespace

TEST(ColorCell, SwatchSitsInsideABevelFrameAndNoColourShowsTheParent) {
  auto parent = MakeOwned<TPanel>(nullptr);
  parent->SetBounds(0, 0, 60, 40);
  parent->SetBevelOuter(bvNone);
  parent->SetColor(0x0000FF);
  auto* cell = New<TXColorCell>(parent.get());
  cell->SetParent(parent.get());
  cell->SetBounds(10, 10, 30, 20);
  struct Case {
    TColor BgColor;
    TColor Inside;
  };
  const Case cases[] = {{0x00FF00, 0x00FF00}, {clNone, 0x0000FF}};
  for (const Case& c : cases) {
    cell->SetBgColor(c.BgColor);
    QImage image = parent->Widget()->grab().toImage();
    EXPECT_EQ(image.pixel(25, 20), RgbOf(c.Inside)) << c.BgColor;
    EXPECT_EQ(image.pixel(11, 11), RgbOf(c.Inside)) << "the swatch reaches the frame";
    EXPECT_EQ(image.pixel(10, 10), RgbOf(clBtnHighlight));
    EXPECT_EQ(image.pixel(38, 29), RgbOf(clBtnShadow));
    EXPECT_EQ(image.pixel(39, 28), RgbOf(clBtnShadow));
    // The corners, drawn on the window as on a bitmap: each line stops before its end point.
    EXPECT_EQ(image.pixel(39, 29), RgbOf(clBtnShadow)) << "bottom-right";
    EXPECT_EQ(image.pixel(10, 29), RgbOf(clBtnHighlight)) << "bottom-left";
    EXPECT_EQ(image.pixel(39, 10), RgbOf(clBtnShadow)) << "top-right";
    EXPECT_EQ(image.pixel(5, 5), RgbOf(0x0000FF));
  }
}

TEST(ColorCell, StartsBlackWithWhiteText) {
  auto cell = MakeOwned<TXColorCell>(nullptr);
  EXPECT_EQ(cell->BgColor(), 0);
  EXPECT_EQ(cell->Color(), 0xFFFFFF);
  cell->SetColors(1, 0x123456);
  EXPECT_EQ(cell->Color(), 0x123456);
}
