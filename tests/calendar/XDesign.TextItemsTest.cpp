// Text items: the month title, auto size, the relief's contrast, the Gaussian blur, drawing
// flat and embossed text, and the rich text item's background.
#include "XDesign.TextItems.h"

#include "DesignTestSupport.h"
#include "XDesignDef.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace XDesign;
using namespace XDesign::TextItems;
using namespace DesignTest;

TEST(TextItem, AutoSizeOnAPixelPageTakesTheMeasuredText) {
  PageFixture f(400, 200);
  auto* item = f.Add<TXDTextItem>(10, 10, 5, 5);
  item->Font()->SetName("DejaVu Sans");
  item->Font()->SetHeight(-20);
  item->SetText("Calendar 2013");
  item->SetAutoSize(true);
  f.Layout();
  Rtl::TOwned<TBitmap> scratch = Rtl::MakeOwned<TBitmap>();
  scratch->Canvas()->Font()->Assign(item->Font());
  Rtl::TRect measured = Rtl::Rect(0, 0, 10, 10);
  scratch->Canvas()->DrawText("Calendar 2013", measured, Rtl::DT_CALCRECT | Rtl::DT_SINGLELINE | Rtl::DT_NOPREFIX);
  EXPECT_EQ(item->Width(), measured.Width());
  EXPECT_EQ(item->Height(), measured.Height());
  EXPECT_EQ(item->NaturalWidth(), item->Width());
  EXPECT_FLOAT_EQ(item->XTScale(), 1.0f);
  EXPECT_FLOAT_EQ(item->YTScale(), 1.0f);
}

TEST(TextItem, FlatTextIsDrawnInItsColourWithItsShadowBeneath) {
  PageFixture f(400, 200);
  auto* item = f.Add<TXDTextItem>(10, 10, 300, 80);
  item->Font()->SetName("DejaVu Sans");
  item->Font()->SetStyle({Rtl::fsBold});
  item->SetText("IIII");
  item->SetTextColor(0x0000FF);
  item->SetShadowColor(0x00FF00);
  item->SetShadowDX(3);
  item->SetShadowDY(3);
  f.Layout();
  auto target = Target(400, 200);
  item->Draw(target.get(), {}, 0);
  int red = 0, green = 0, other = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 400; ++x) {
      const uint32_t p = PixelAt(target.get(), x, y);
      if (p == 0xFF0000) ++red;
      else if (p == 0x00FF00) ++green;
      else if (p != 0xFFFFFF) ++other;
      if (p != 0xFFFFFF) {
        EXPECT_TRUE(x >= 10 && x < 313 && y >= 10 && y < 93) << x << "," << y;
      }
    }
  EXPECT_GT(red, 1000);
  EXPECT_GT(green, 100);
}

TEST(TextItem, ContrastGivesTheReliefItsGreyAmount) {
  struct Case {
    int contrast, amount;
  } cases[] = {{255, 0}, {0, 205}, {205, 0}, {230, 0}, {100, 105}, {204, 1}};
  for (const Case& c : cases) EXPECT_EQ(ReliefAmount(uint8_t(c.contrast)), c.amount) << c.contrast;
}

TEST(TextItem, EmbossedTextLiftsAndDarkensThePictureBeneath) {
  for (TXDTextStyle style : {tsBlendLowered, tsBlendRaised}) {
    PageFixture f(300, 120);
    auto* item = f.Add<TXDTextItem>(0, 0, 300, 120);
    item->Font()->SetName("DejaVu Sans");
    item->Font()->SetStyle({Rtl::fsBold});
    item->SetText("O");
    item->SetTextStyle(style);
    item->SetBlendContrast(255);
    item->SetTextColor(0x00FF00);  // plays no part
    f.Layout();
    auto target = Target(300, 120, 0x808080);
    item->Draw(target.get(), {}, 0);
    int lighter = 0, darker = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 300; ++x) {
        const uint32_t p = PixelAt(target.get(), x, y);
        EXPECT_EQ(p & 0xFF, (p >> 8) & 0xFF);  // stays grey
        if ((p & 0xFF) > 0x80) ++lighter;
        if ((p & 0xFF) < 0x80) ++darker;
      }
    EXPECT_GT(lighter, 50) << int(style);
    EXPECT_GT(darker, 50) << int(style);
  }
}

TEST(Blur, KernelForSigmaOnePointTwoHasRadiusThreeAndSumsToOne) {
  const TXGaussKernel kernel = MakeGaussKernel(1.2f);
  ASSERT_EQ(kernel.Radius, 3);
  ASSERT_EQ(kernel.Weights.size(), 7u);
  double sum = 0;
  for (double w : kernel.Weights) sum += w;
  EXPECT_NEAR(sum, 1.0, 1e-12);
  const double sigma = 1.2f;
  double gauss = 0;
  for (int k = -3; k <= 3; ++k) gauss += std::exp(-(k / sigma) * (k / sigma) / 2);
  for (int k = -3; k <= 3; ++k) {
    EXPECT_DOUBLE_EQ(kernel.Weights[size_t(k + 3)], kernel.Weights[size_t(3 - k)]);
    EXPECT_NEAR(kernel.Weights[size_t(k + 3)], std::exp(-(k / sigma) * (k / sigma) / 2) / gauss, 1e-12);
  }
}

TEST(Blur, OneWhitePixelSpreadsIntoExactlyTheWeights) {
  const TXGaussKernel kernel = MakeGaussKernel(1.2f);
  for (Rtl::TPixelFormat format : {Rtl::pf24bit, Rtl::pf32bit}) {
    auto bitmap = Target(11, 11, Rtl::clBlack, format);
    std::fill_n(bitmap->ScanLine(5) + 5 * (format == Rtl::pf24bit ? 3 : 4), 3, 255);
    BlurBitmap(bitmap.get(), 1.2f);
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 11; ++x) {
        const int dx = x - 5, dy = y - 5;
        long expected = 0;
        if (std::abs(dx) <= 3 && std::abs(dy) <= 3) {
          const long row = std::lround(255 * kernel.Weights[size_t(dx + 3)]);
          expected = std::lround(kernel.Weights[size_t(dy + 3)] * row);
        }
        EXPECT_EQ(PixelAt(bitmap.get(), x, y), uint32_t(expected * 0x010101)) << x << "," << y;
      }
  }
}

TEST(RichTextItem, BackgroundCoversTheRenderedTextBorderAndShadow) {
  PageFixture f(400, 600);
  auto* item = f.Add<TXDRichTextItem>(10, 10, 200, 400);
  item->SetText("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs20 Two short\\par lines\\par}");
  item->SetBgColor(0xFFFF00);
  item->SetBorderWidth(3);
  item->SetBorderColor(0x000080);
  item->SetShadowColor(0x008000);
  item->SetShadowDX(4);
  item->SetShadowDY(5);
  f.Layout();
  const int32_t rendered = item->RenderedHeight();
  ASSERT_GT(rendered, 10);
  ASSERT_LT(rendered, 400);
  auto target = Target(400, 600);
  item->Draw(target.get(), {}, 0);
  const int32_t bottom = 10 + 2 * 3 + rendered + 5;
  EXPECT_EQ(PixelAt(target.get(), 100, bottom - 1), 0x008000u);      // the shadow
  EXPECT_EQ(PixelAt(target.get(), 100, bottom - 5 - 1), 0x800000u);  // the bottom border
  EXPECT_EQ(PixelAt(target.get(), 100, bottom), 0xFFFFFFu);          // nothing below
  EXPECT_EQ(PixelAt(target.get(), 205, 10 + 3 + 2), 0x00FFFFu);       // the fill
}

TEST(RichTextItem, ACopyRendersAgainAtTheNextMeasuring) {
  PageFixture f(400, 600);
  auto* item = f.Add<TXDRichTextItem>(10, 10, 200, 400);
  item->SetText("{\\rtf1 Hello}");
  f.Layout();
  auto* copy = f.Add<TXDRichTextItem>(10, 10, 200, 400);
  copy->Assign(item);
  EXPECT_EQ(copy->RenderedHeight(), 0);
  f.Layout();
  EXPECT_EQ(copy->RenderedHeight(), item->RenderedHeight());
}
