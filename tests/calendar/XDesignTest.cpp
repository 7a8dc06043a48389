#include "XDesign.h"

#include "DesignTestSupport.h"

#include "Rtl.Jpeg.h"
#include "Rtl.Streams.h"
#include "XControls.h"
#include "XDesignDef.h"
#include "XGraphics.h"
#include "XMedia.Graphics.Containers.h"
#include "XMedia.VCL.Graphics.h"

#include <QCoreApplication>
#include <QImage>
#include <gtest/gtest.h>
#include <climits>
#include <vector>

using namespace XDesign;
using namespace DesignTest;
using namespace XDesignDef;
using Rtl::TBitmap;
using XMedia::Graphics::Containers::TXImageObject;

namespace {

TXDBorderItem* SolidBox(PageFixture& F, Rtl::TColor Color, int Left = 10, int Top = 10, int W = 20, int H = 20) {
  auto* item = F.Add<TXDBorderItem>(Left, Top, W, H);
  item->SetBgColor(Color);
  return item;
}

}  // namespace

// ---- Blending ------------------------------------------------------------------------

TEST(DesignItemDrawing, PaintedMagentaShowsAsNearMagentaNeverAsAHole) {
  PageFixture f;
  SolidBox(f, 0xFF00FF);
  f.Layout();
  auto target = Target(200, 100);
  f.page->ItemList()->Item(1)->Draw(target.get(), {}, 0);
  EXPECT_EQ(PixelAt(target.get(), 15, 15), Px(0xFE00FF));
  EXPECT_EQ(ClampKeyColor(0xFF00FF), 0xFE00FF);
  EXPECT_EQ(ClampKeyColor(0xFE00FF), 0xFE00FF);
}

TEST(DesignItemDrawing, AlphaBlendsContentOverWhite) {
  struct Case {
    uint8_t alpha;
    bool useBgAlpha;
    uint32_t expected;
  } cases[] = {
      {0, false, 0xFFFFFF},
      {255, false, 0x0000FF},
      {128, false, 0x7E7EFF},  // white channels stay 255 where the source is 255 too
      {255, true, 0x7E7EFF},   // the background at BgAlpha 128
  };
  for (const Case& c : cases) {
    PageFixture f;
    TXDBorderItem* box = SolidBox(f, 0xFF0000);  // blue
    box->SetAlpha(c.alpha);
    box->SetUseBgAlpha(c.useBgAlpha);
    if (c.useBgAlpha) box->SetBgAlpha(128);
    f.Layout();
    auto target = Target(200, 100);
    box->Draw(target.get(), {}, 0);
    EXPECT_EQ(PixelAt(target.get(), 15, 15), c.expected) << int(c.alpha) << " " << c.useBgAlpha;
    EXPECT_EQ(PixelAt(target.get(), 5, 5), 0xFFFFFFu);
  }
}

TEST(DesignItemDrawing, BorderItemWithoutBackgroundLandsUnblended) {
  PageFixture f;
  TXDBorderItem* frame = SolidBox(f, Rtl::clNone);
  frame->SetBorderWidth(2);
  frame->SetBorderColor(0x00FF00);
  frame->SetAlpha(128);
  f.Layout();
  auto target = Target(200, 100, 0x336699);
  frame->Draw(target.get(), {}, 0);
  EXPECT_TRUE(frame->PaintsInPlace());
  EXPECT_EQ(PixelAt(target.get(), 10, 10), 0x00FF00u);
  EXPECT_EQ(PixelAt(target.get(), 20, 20), Px(0x336699));
}

TEST(DesignItemDrawing, SeeThroughItemStartsFromWhatLiesBeneath) {
  PageFixture f;
  auto* image = f.Add<TXDImageItem>(10, 10, 20, 20);
  image->SetBgColor(Rtl::clBlack);
  image->SetImageStyle(isBlendRaised);  // no picture: the relief adds and takes nothing
  f.Layout();
  EXPECT_TRUE(image->SeeThrough());
  auto target = Target(200, 100, 0x336699);
  image->Draw(target.get(), {}, 0);
  EXPECT_EQ(PixelAt(target.get(), 15, 15), Px(0x336699));
}

TEST(DesignItemDrawing, TwentyFourBitTargetGetsTheColourBytesOfThe32BitOne) {
  auto draw = [](Rtl::TPixelFormat Format, uint8_t Flags) {
    PageFixture f;
    TXDBorderItem* box = SolidBox(f, 0x2080C0, 5, 5, 40, 30);
    box->SetBorderStyle(bsBlendRaised);
    box->SetBorderWidth(4);
    box->SetBorderColor(0x00A0FF);
    box->SetShadowDX(3);
    box->SetShadowDY(2);
    box->SetAlpha(150);
    f.Layout();
    auto target = Target(60, 50, 0x405060, Format);
    box->Draw(target.get(), {}, Flags);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 60; ++x) pixels.push_back(PixelAt(target.get(), x, y));
    return pixels;
  };
  EXPECT_EQ(draw(Rtl::pf24bit, dfTarget24), draw(Rtl::pf32bit, 0));
}

// The lowered relief of a red picture (red 0xC0 less 255 - (50 + 80): grey 0x43) taken away
// at the item's corner and added one bevel further on, over grey 0x30: black where only
// taken away, 0x30 + 0x43 where only added, the relief's grey where both clamp. The same on
// 24- and 32-bit targets, and again on an unchanged redraw.
TEST(DesignItemDrawing, EmbossedPicturePixelsFollowTheAddAndSubtractRoutines) {
  for (const auto& [format, flags] : {std::pair{Rtl::pf32bit, uint8_t(0)}, std::pair{Rtl::pf24bit, uint8_t(dfTarget24)}}) {
    PageFixture f;
    auto* image = f.Add<TXDImageItem>(10, 10, 40, 30);
    LoadSolidPicture(image->Image(), 8, 6, 0x0000C0);
    image->SetImageStyle(isBlendLowered);
    image->SetBlendContrast(80);
    f.Layout();
    const TRect r = image->GetBoundsRect();
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(testing::Message() << "format " << int(format) << " draw " << round);
      auto target = Target(200, 100, 0x303030, format);
      image->Draw(target.get(), {}, flags);
      EXPECT_EQ(PixelAt(target.get(), r.Left, r.Top), 0x000000u);
      EXPECT_EQ(PixelAt(target.get(), r.Right - 1, r.Bottom - 1), 0x737373u);
      EXPECT_EQ(PixelAt(target.get(), (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2), 0x434343u);
      EXPECT_EQ(PixelAt(target.get(), r.Right, r.Bottom), 0x303030u);
    }
  }
}

TEST(DesignItemDrawing, BlendedFramePixelsFollowTheImagingRoutines) {
  PageFixture f;
  TXDBorderItem* box = SolidBox(f, Rtl::clWhite, 0, 0, 40, 30);
  box->SetBorderStyle(bsBlendLowered);
  box->SetBorderWidth(4);
  box->SetBorderColor(0x0000FF);  // red
  f.Layout();
  auto target = Target(40, 30);
  box->Draw(target.get(), {}, 0);
  // The top strip alone: black to red across its four rows, blended at 127 onto white.
  auto strip = Target(40, 4, 0);
  XGraphics::GradientFillBitmap(strip.get(), Rtl::clBlack, 0x0000FF, Rtl::gdVertical);
  XMedia::VCL::Graphics::MitreTopLeft(strip.get(), DefaultKeyColor);
  XMedia::VCL::Graphics::MitreTopRight(strip.get(), DefaultKeyColor);
  auto expected = Target(40, 30);
  XGraphics::DrawBitmapAt(expected.get(), strip.get(), 0, 0, 127, DefaultKeyColor);
  for (int x : {10, 20, 30})
    for (int y : {0, 1, 2, 3}) EXPECT_EQ(PixelAt(target.get(), x, y), PixelAt(expected.get(), x, y)) << x << "," << y;
  EXPECT_EQ(PixelAt(target.get(), 20, 15), 0xFFFFFFu);
}

// ---- Caching -------------------------------------------------------------------------

TEST(DesignItemCaching, MovingKeepsTheCacheAndBlendsAtTheNewPlace) {
  PageFixture f;
  TXDBorderItem* box = SolidBox(f, 0x0000FF);
  f.Layout();
  auto target = Target(200, 100);
  box->Draw(target.get(), {}, 0);
  box->SetLeft(100);
  EXPECT_FALSE(box->Dirty());
  f.Layout();
  auto second = Target(200, 100);
  box->SetBgColor(0x00FF00);  // would show if the item were repainted
  box->SetDirty(false);
  box->Draw(second.get(), {}, 0);
  EXPECT_EQ(PixelAt(second.get(), 105, 15), 0xFF0000u);
  EXPECT_EQ(PixelAt(second.get(), 15, 15), 0xFFFFFFu);
}

TEST(DesignItemCaching, InvisibleItemLeavesItsCachesAlone) {
  PageFixture f;
  TXDBorderItem* box = SolidBox(f, 0x0000FF);
  f.Layout();
  auto target = Target(200, 100);
  box->Draw(target.get(), {}, 0);
  box->SetVisible(false);
  box->SetDirty(true);
  auto second = Target(200, 100);
  box->Draw(second.get(), {}, 0);
  EXPECT_EQ(box->ContentBitmap()->Width(), 20);
  EXPECT_TRUE(box->Dirty());
  EXPECT_EQ(PixelAt(second.get(), 15, 15), 0xFFFFFFu);
}

TEST(DesignItemCaching, CacheBitmapsOffReleasesTheBitmapsAfterEachItem) {
  PageFixture f;
  TXDBorderItem* box = SolidBox(f, 0x0000FF);
  box->SetUseBgAlpha(true);
  f.page->SetCacheBitmaps(false);
  f.Layout();
  auto target = Target(200, 100);
  box->Draw(target.get(), {}, 0);
  EXPECT_EQ(PixelAt(target.get(), 15, 15), 0xFF0000u);
  EXPECT_EQ(box->ContentBitmap()->Width(), 0);
  EXPECT_EQ(box->BackgroundBitmap()->Width(), 0);
  EXPECT_TRUE(box->Dirty());
}

TEST(DesignItemCaching, KeptPictureFollowsANewPictureAndANewPageSize) {
  PageFixture f(40, 30);
  TXDBgItem* bg = f.page->GetBgItem();
  bg->SetImagePosition(XMedia::Types::ipStretch);
  LoadSolidPicture(bg->Image(), 8, 6, 0x0000FF);
  f.Layout();
  auto target = Target(40, 30);
  bg->Draw(target.get(), {}, 0);
  bg->Draw(target.get(), {}, 0);
  EXPECT_EQ(PixelAt(target.get(), 20, 15), 0xFF0000u);
  EXPECT_EQ(bg->Picture().DecodeCount(), 1);

  LoadSolidPicture(bg->Image(), 8, 6, 0x00FF00);
  bg->Draw(target.get(), {}, 0);
  EXPECT_EQ(PixelAt(target.get(), 20, 15), 0x00FF00u);

  f.page->SetGeometry(80, 60, 0, 0, 0, 0);
  f.Layout();
  auto larger = Target(80, 60);
  bg->Draw(larger.get(), {}, 0);
  EXPECT_EQ(PixelAt(larger.get(), 70, 50), 0x00FF00u);
}

// While a store is active, a page made anew shows a picture placed before without decoding
// it again and with the same pixels; another size or picture is placed anew; a sweep frees
// what no page used since the last one. Without an active store nothing is kept.
TEST(DesignItemCaching, AStoreGivesAFreshPageThePictureItPlacedBefore) {
  struct TPlaced {
    int Decodes;
    uint32_t Centre;
  };
  const auto draw = [](int W, int H, Rtl::TColor Color) {
    PageFixture f(W, H);
    TXDBgItem* bg = f.page->GetBgItem();
    bg->SetImagePosition(XMedia::Types::ipStretch);
    LoadSolidPicture(bg->Image(), 8, 6, Color);
    f.Layout();
    auto target = Target(W, H);
    bg->Draw(target.get(), {}, 0);
    return TPlaced{bg->Picture().DecodeCount(), PixelAt(target.get(), W / 2, H / 2)};
  };
  Pictures::TXDPictureStore store;
  EXPECT_EQ(draw(40, 30, 0x0000FF).Decodes, 1);
  EXPECT_EQ(store.Count(), 0);
  store.Activate();
  EXPECT_EQ(draw(40, 30, 0x0000FF).Decodes, 1);
  const TPlaced again = draw(40, 30, 0x0000FF);
  EXPECT_EQ(again.Decodes, 0);
  EXPECT_EQ(again.Centre, 0xFF0000u);
  EXPECT_EQ(draw(80, 60, 0x0000FF).Decodes, 1);
  EXPECT_EQ(draw(40, 30, 0x00FF00).Centre, 0x00FF00u);
  EXPECT_EQ(store.Count(), 3);
  store.Sweep();
  EXPECT_EQ(store.Count(), 3);
  EXPECT_EQ(draw(40, 30, 0x00FF00).Decodes, 0);
  store.Sweep();
  EXPECT_EQ(store.Count(), 1);
  store.Deactivate();
  EXPECT_EQ(Pictures::ActivePictureStore(), nullptr);
  EXPECT_EQ(draw(40, 30, 0x00FF00).Decodes, 1);
}

TEST(DesignItemBadInput, HugeItemFarOffOrAcrossThePageDrawsOnlyItsPartOnTheTarget) {
  struct Case {
    int left, width;
    int expectedWidth;
  } cases[] = {{-1000000000, 2000000000, 200}, {2000000000, 2000000000, 0}, {150, 2000000000, 50}};
  for (const Case& c : cases) {
    PageFixture f;
    TXDBorderItem* box = SolidBox(f, 0x0000FF, c.left, 0, c.width, 2000000000);
    box->SetBorderStyle(bsBlendRaised);
    box->SetBorderWidth(3);
    box->SetShadowDX(5);
    box->SetImagePosition(XMedia::Types::ipStretch);
    LoadSolidPicture(box->Image(), 4, 4, 0x00FF00);
    f.Layout();
    auto target = Target(200, 100);
    box->Draw(target.get(), {}, 0);
    EXPECT_LE(box->ContentBitmap()->Width(), 200) << c.left;
    EXPECT_EQ(box->ContentBitmap()->Width(), c.expectedWidth) << c.left;
    EXPECT_LE(box->ContentBitmap()->Height(), 100);
  }
}

namespace {

// A progressive JPEG whose last scan is sent a hundred times more: a decode reads past the
// scans it may read, while the header is sound.
QByteArray JpegRefusedWhenDecoded() {
  auto bitmap = Target(64, 48, Rtl::TColor(0x00FF00));
  Rtl::TOwned<Rtl::TJPEGImage> jpeg = Rtl::MakeOwned<Rtl::TJPEGImage>();
  jpeg->SetProgressiveEncoding(true);
  jpeg->Assign(bitmap.get());
  const QByteArray bytes = jpeg->Data();
  const qsizetype scan = bytes.lastIndexOf("\xFF\xDA"), end = bytes.lastIndexOf("\xFF\xD9");
  return bytes.left(end) + bytes.mid(scan, end - scan).repeated(100) + bytes.mid(end);
}

}  // namespace

// A picture refused when loaded or when decoded is left out: the item's fill shows.
TEST(DesignItemBadInput, PictureThatFailsToDecodeLeavesTheFill) {
  const struct {
    const char* Name;
    QByteArray Bytes;
  } cases[] = {
      {"damaged header", QByteArray("\xFF\xD8 not really a picture")},
      {"refused by the decoder", JpegRefusedWhenDecoded()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    PageFixture f;
    TXDBorderItem* box = SolidBox(f, 0x0000FF);
    box->SetImagePosition(XMedia::Types::ipStretch);
    box->Image()->SetDataClass("TJPEGImage");
    box->Image()->DataStream()->WriteBuffer(c.Bytes.constData(), c.Bytes.size());
    box->Image()->SetWidth(100);
    box->Image()->SetHeight(100);
    f.Layout();
    auto target = Target(200, 100);
    box->Draw(target.get(), {}, 0);
    EXPECT_EQ(PixelAt(target.get(), 15, 15), 0xFF0000u);
  }
}

// ---- Background item -----------------------------------------------------------------

TEST(DesignBackground, AlphaWashesThePictureAreaToBgColorThenWhite) {
  for (uint8_t alpha : {uint8_t(255), uint8_t(0)}) {
    PageFixture f(40, 30);
    TXDBgItem* bg = f.page->GetBgItem();
    bg->SetBgColor(0x00FF00);
    bg->SetImagePosition(XMedia::Types::ipStretch);
    bg->SetAlpha(alpha);
    LoadSolidPicture(bg->Image(), 8, 6, 0x0000FF);
    f.Layout();
    auto target = Target(40, 30, 0);
    bg->Draw(target.get(), {}, 0);
    // The expected washes, done with the imaging routines on the drawn picture.
    auto expected = Target(40, 30, 0x0000FF);
    if (alpha != 255) {
      XGraphics::FillRectColor(expected.get(), 0x00FF00, Rtl::Rect(0, 0, 40, 30), 255 - alpha);
      XGraphics::FillRectColor(expected.get(), Rtl::clWhite, Rtl::Rect(0, 0, 40, 30), 255 - alpha);
    }
    EXPECT_EQ(PixelAt(target.get(), 20, 15), PixelAt(expected.get(), 20, 15)) << int(alpha);
  }
}

// ---- Measuring -----------------------------------------------------------------------

TEST(DesignItemMeasuring, SizesShadowsAndBorders) {
  PageFixture f;
  auto* item = f.Add<TXDBorderItem>(0, 0, 10, 8);
  item->SetWidth(-5);
  EXPECT_EQ(item->Width(), 0);
  item->SetShadowDX(-3);
  item->SetShadowDY(2);
  item->SetBorderWidth(2);
  item->TXDesignItem::SetWidth(10);
  item->TXDesignItem::SetHeight(8);
  EXPECT_EQ(item->GetWidth(), 10 + 3 + 4);
  EXPECT_EQ(item->GetHeight(), 8 + 2 + 4);
  item->SetWidth(17);
  EXPECT_EQ(item->Width(), 10);
  item->SetHeight(3);
  EXPECT_EQ(item->Height(), 0);
}

TEST(DesignItemMeasuring, BlurredShadowMovesFourPixelsFurtherOnlyWithBothOffsets) {
  struct Case {
    int dx, dy, extraW, extraH;
  } cases[] = {{5, 0, 5, 0}, {5, 5, 9, 9}, {-5, 5, 9, 9}};
  for (const Case& c : cases) {
    PageFixture f;
    auto* item = f.Add<TXDShadowItem>(0, 0, 50, 40);
    item->SetShadowStyle(ssBlur);
    item->SetShadowDX(c.dx);
    item->SetShadowDY(c.dy);
    f.Layout();
    item->ResetSize();  // measuring twice adds nothing more
    EXPECT_EQ(item->CurrentWidth(), 50 + c.extraW) << c.dx << "," << c.dy;
    EXPECT_EQ(item->CurrentHeight(), 40 + c.extraH) << c.dx << "," << c.dy;
  }
}

TEST(DesignItemMeasuring, AutoSizeTakesThePictureAndScalesItWhenPrinted) {
  PageFixture f;
  auto* item = f.Add<TXDImageItem>(0, 0, 1, 1);
  LoadSolidPicture(item->Image(), 640, 480, 0x808080);
  item->SetAutoSize(true);
  EXPECT_EQ(item->Width(), 640);
  EXPECT_EQ(item->Height(), 480);
  item->CalcBounds(600, 0);
  EXPECT_EQ(item->NaturalWidth(), 2743);
  EXPECT_EQ(item->NaturalHeight(), 2057);
}

TEST(DesignItemMeasuring, ScaleRoundsHalvesToEvenAndSkipsUnscaledItems) {
  PageFixture f;
  auto* item = f.Add<TXDesignItem>(0, 0, 101, 10);
  item->Scale(0.5f, 1);
  EXPECT_EQ(item->Width(), 50);
  item->SetScaled(false);
  item->Scale(2, 3);
  EXPECT_EQ(item->Width(), 50);
  EXPECT_EQ(item->Height(), 10);
}

TEST(DesignItemDrawing, FrameStripsStopShortOfTheShadow) {
  PageFixture f;
  TXDBorderItem* box = SolidBox(f, Rtl::clWhite, 0, 0, 33, 23);  // 40 x 30 with border and shadow
  box->SetBorderWidth(2);
  box->SetBorderColor(0xFF0000);
  box->SetShadowDX(3);
  box->SetShadowDY(3);
  box->SetShadowColor(0x00FF00);
  f.Layout();
  ASSERT_EQ(box->CurrentWidth(), 40);
  auto target = Target(40, 30, 0x808080);
  box->Draw(target.get(), {}, 0);
  EXPECT_EQ(PixelAt(target.get(), 36, 0), 0x0000FFu);  // top strip ends 3 pixels before the edge
  EXPECT_EQ(PixelAt(target.get(), 37, 0), 0x808080u);
  EXPECT_EQ(PixelAt(target.get(), 0, 26), 0x0000FFu);  // left strip ends 3 pixels above the bottom
  EXPECT_EQ(PixelAt(target.get(), 0, 27), 0x808080u);
  EXPECT_EQ(PixelAt(target.get(), 38, 28), 0x00FF00u);  // shadow
}

TEST(DesignShape, ShadowDrawnWhenEitherOffsetIsPositive) {
  struct Case {
    int dx, dy;
  } cases[] = {{3, 3}, {4, 2}, {2, 4}};
  for (const Case& c : cases) {
    PageFixture f;
    auto* shape = f.Add<TXDShapeItem>(0, 0, 30, 30);
    shape->SetBgColor(0x0000FF);
    shape->SetShadowColor(0x00FF00);
    shape->SetShadowDX(c.dx);
    shape->SetShadowDY(c.dy);
    f.Layout();
    auto target = Target(60, 60);
    shape->Draw(target.get(), {}, 0);
    EXPECT_EQ(PixelAt(target.get(), 10, 10), 0xFF0000u);
    EXPECT_EQ(PixelAt(target.get(), 30 + c.dx - 2, 30 + c.dy - 2), 0x00FF00u) << c.dx << "," << c.dy;
  }
}

// ---- Page ----------------------------------------------------------------------------

TEST(DesignPage, ScaleToScalesScaledItemsOnly) {
  PageFixture f(1024, 768);
  auto* scaled = f.Add<TXDesignItem>(10, 30, 100, 90);
  auto* fixed = f.Add<TXDesignItem>(10, 30, 100, 90);
  fixed->SetScaled(false);
  f.page->ScaleTo(1280, 1024, 0, 0, 0, 0);
  EXPECT_EQ(scaled->Width(), 125);
  EXPECT_EQ(scaled->Left(), 12);  // 12.5 to even
  EXPECT_EQ(scaled->Height(), 120);
  EXPECT_EQ(scaled->Top(), 40);
  EXPECT_EQ(fixed->Width(), 100);
  EXPECT_EQ(f.page->Width(), 1280);
  EXPECT_EQ(f.page->GetBgItem()->Width(), 1280);
}

TEST(DesignPage, RightEdgeChainFollowsAHiddenFirstItem) {
  PageFixture f(1000, 500);
  f.page->SetRightMargin(20);
  auto* first = f.Add<TXDesignItem>(0, 0, 100, 10);
  first->SetIntProp(5, 1);
  first->SetIntProp(13, 0);
  first->SetIntProp(9, 30);
  auto* second = f.Add<TXDesignItem>(0, 0, 50, 10);
  second->SetIntProp(5, 2);
  second->SetIntProp(13, 1);
  second->SetIntProp(9, 10);
  f.Layout();
  EXPECT_EQ(first->X(), 850);
  EXPECT_EQ(second->X(), 790);
  first->SetVisible(false);
  f.Layout();
  EXPECT_EQ(second->X(), 920);
}

TEST(DesignPage, BothAnchorsStretchTheItem) {
  PageFixture f(500, 300);
  auto* item = f.Add<TXDShadowItem>(0, 0, 10, 10);
  item->SetShadowDX(4);
  for (int index : {11, 13}) item->SetIntProp(index, 0);
  item->SetIntProp(7, 10);
  item->SetIntProp(9, 20);
  f.Layout();
  EXPECT_EQ(item->X(), 10);
  EXPECT_EQ(item->CurrentWidth(), 470);
  EXPECT_EQ(item->NaturalWidth(), 466);  // the shadow's share stays
  f.Layout();  // a second layout of the unchanged page keeps the anchored place
  EXPECT_EQ(item->X(), 10);
  EXPECT_EQ(item->CurrentWidth(), 470);
}

TEST(DesignPage, AnchorSearchEndsAtThePageEdge) {
  struct Case {
    int anchorOfA, anchorOfB;
  } cases[] = {{2, 1}, {99, 99}};  // a loop of invisible items; numbers no item has
  for (const Case& c : cases) {
    PageFixture f(1000, 500);
    auto* a = f.Add<TXDesignItem>(0, 0, 10, 10);
    a->SetIntProp(5, 1);
    a->SetIntProp(13, c.anchorOfA);
    a->SetVisible(false);
    auto* b = f.Add<TXDesignItem>(0, 0, 10, 10);
    b->SetIntProp(5, 2);
    b->SetIntProp(13, c.anchorOfB);
    b->SetVisible(false);
    auto* item = f.Add<TXDesignItem>(0, 0, 50, 10);
    item->SetIntProp(5, 3);
    item->SetIntProp(13, 1);
    f.Layout();
    EXPECT_EQ(item->X(), 950) << c.anchorOfA;
  }
}

TEST(DesignPage, MarginChangeMarksItemsDirtyAndReportsTheSizeOnce) {
  PageFixture f(300, 200);
  auto* item = f.Add<TXDesignItem>(0, 0, 10, 10);
  int calls = 0;
  struct Counter : Rtl::TObject {
    int* calls;
    void Count(Rtl::TObject*) { ++*calls; }
  };
  Rtl::TOwned<Counter> counter = Rtl::MakeOwned<Counter>();
  counter->calls = &calls;
  f.page->OnSizeChanged = Rtl::TNotifyEvent(counter.get(), &Counter::Count);
  item->SetDirty(false);
  f.page->SetLeftMargin(15);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(item->Dirty());
  EXPECT_EQ(item->Width(), 10);
  EXPECT_EQ(f.page->GetBgItem()->Width(), 300);
  f.page->SetLeftMargin(15);
  EXPECT_EQ(calls, 1);
}

TEST(DesignPage, GetBgItemInsertsAWhiteBackgroundWhenMissing) {
  PageFixture f;
  f.page->Clear();
  EXPECT_EQ(f.page->ItemList()->Count(), 0);
  TXDBgItem* bg = f.page->GetBgItem();
  EXPECT_EQ(f.page->ItemList()->Item(0), bg);
  EXPECT_EQ(bg->BgColor(), Rtl::clWhite);
  EXPECT_TRUE(bg->FullPage());
  EXPECT_EQ(f.page->GetBgItem(), bg);
}

TEST(DesignPage, CopyClonesItemsAndBindsThem) {
  PageFixture f;
  TXDBorderItem* box = SolidBox(f, 0x0000FF);
  box->SetIntProp(5, 1);
  Rtl::TOwned<TXPageObject> copy = Rtl::MakeOwned<TXPageObject>();
  copy->Assign(f.page.get());
  ASSERT_EQ(copy->ItemList()->Count(), 2);
  auto* clone = dynamic_cast<TXDBorderItem*>(copy->ItemList()->Item(1));
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone, box);
  EXPECT_EQ(clone->Page(), copy.get());
  EXPECT_EQ(clone->BgColor(), 0x0000FF);
  EXPECT_EQ(copy->XChain()->IndexOf(clone), 0);
}

// ---- Defaults ------------------------------------------------------------------------

TEST(DesignDefaults, NamesMatchWithCaseOnlyInApplyDefaults) {
  PageFixture f;
  auto* item = f.Add<TXDesignItem>(0, 0, 10, 10);
  item->SetDefaultName("Fade");
  item->SetDataName("FADE");
  auto* fade = Rtl::New<TXDDefaultAlpha>();
  fade->SetName("fade");
  fade->Alpha = 40;
  Rtl::TOwned<TXDDefaultList> list = Rtl::MakeOwned<TXDDefaultList>();
  list->Add(fade);
  item->ApplyDefaults(list.get());
  EXPECT_EQ(item->Alpha(), 255);
  item->ApplyNamedDefault(fade);
  EXPECT_EQ(item->Alpha(), 40);

  auto* pageFade = Rtl::New<TXDDefaultAlpha>();
  pageFade->Assign(fade);
  pageFade->Alpha = 70;
  f.page->DefaultList()->Add(pageFade);
  item->UpdateData();
  EXPECT_EQ(item->Alpha(), 70);
  EXPECT_TRUE(item->Dirty());
}

namespace {

// Records the order of the blending setters.
class TRecordingItem : public TXDesignItem {
  RTL_CLASS(TRecordingItem, TXDesignItem)
public:
  std::vector<std::string> calls;
  void SetBoolProp(int Index, bool Value) override {
    calls.push_back("bool" + std::to_string(Index));
    inherited::SetBoolProp(Index, Value);
  }
  void SetColorProp(int Index, Rtl::TColor Value) override {
    calls.push_back("color" + std::to_string(Index));
    inherited::SetColorProp(Index, Value);
  }
  void SetByteProp(int Index, uint8_t Value) override {
    calls.push_back("byte" + std::to_string(Index));
    inherited::SetByteProp(Index, Value);
  }
};

RTL_CLASS_IMPL(TRecordingItem)

}  // namespace

TEST(DesignDefaults, AlphaDefaultSetsItsValuesInOrder) {
  Rtl::TOwned<TRecordingItem> item = Rtl::MakeOwned<TRecordingItem>();
  Rtl::TOwned<TXDDefaultAlpha> def = Rtl::MakeOwned<TXDDefaultAlpha>();
  def->UseBgAlpha = true;
  def->TransparentColor = 0x00FF00;
  def->Alpha = 10;
  def->BgAlpha = 20;
  item->ApplyDefault(def.get());
  EXPECT_EQ(item->calls, (std::vector<std::string>{"bool2", "color0", "byte0", "byte1"}));
  EXPECT_TRUE(item->UseBgAlpha());
  EXPECT_EQ(item->TransparentColor(), 0x00FF00);
  EXPECT_EQ(item->BgAlpha(), 20);
}

TEST(DesignDefaults, KindsSetTheirTargetsAndCaptureFromItems) {
  PageFixture f;
  TXDBorderItem* source = SolidBox(f, 0x123456);
  source->SetBorderStyle(bsBlendLowered);
  source->SetBorderWidth(5);
  source->SetBorderColor(0x654321);
  Rtl::TOwned<TXDDefaultBorderStyle> style = Rtl::MakeOwned<TXDDefaultBorderStyle>();
  Rtl::TOwned<TXDDefaultBorderColor> color = Rtl::MakeOwned<TXDDefaultBorderColor>();
  Rtl::TOwned<TXDDefaultBg> bg = Rtl::MakeOwned<TXDDefaultBg>();
  Rtl::TOwned<TXDDefaultVisible> visible = Rtl::MakeOwned<TXDDefaultVisible>();
  style->Assign(source);
  color->Assign(source);
  bg->Assign(source);
  visible->Visible = false;
  auto* target = f.Add<TXDImageItem>(0, 0, 10, 10);
  for (TXDDefaultItem* def : std::initializer_list<TXDDefaultItem*>{style.get(), color.get(), bg.get(), visible.get()})
    target->ApplyDefault(def);
  EXPECT_EQ(target->BorderStyle(), bsBlendLowered);
  EXPECT_EQ(target->BorderWidth(), 5);
  EXPECT_EQ(target->BorderColor(), 0x654321);
  EXPECT_EQ(target->BgColor(), 0x123456);
  EXPECT_EQ(target->ImagePosition(), XMedia::Types::ipColorOnly);
  EXPECT_FALSE(target->Visible());
}

TEST(DesignDefaults, PageListCarriesDateAndFormat) {
  Rtl::TOwned<TXPageObject> page = Rtl::MakeOwned<TXPageObject>();
  TXDDefaultList* list = page->DefaultList();
  ASSERT_NE(dynamic_cast<TXDDefaultDate*>(list->FindByName("date")), nullptr);
  ASSERT_NE(dynamic_cast<TXDDefaultFormat*>(list->FindByName("Format")), nullptr);
  list->SetDate(29, 2, 2012);
  EXPECT_TRUE(list->Changed());
  EXPECT_EQ(static_cast<TXDDefaultDate*>(list->FindByName("Date"))->Month, 2);
  page->Layout(0, 0);
  EXPECT_FALSE(list->Changed());

  Rtl::TOwned<TXDDefaultList> bare = Rtl::MakeOwned<TXDDefaultList>();
  bare->SetDate(1, 1, 2000);
  EXPECT_FALSE(bare->Changed());
}

TEST(DesignLiveImage, HotAreaOnlyWithAHitKind) {
  PageFixture f;
  auto* live = f.Add<TXDLiveImageItem>(10, 20, 30, 40);
  f.Layout();
  Rtl::TOwned<XControls::TXAreaCollection> areas = Rtl::MakeOwned<XControls::TXAreaCollection>(nullptr);
  live->GetHitAreas(areas.get());
  EXPECT_EQ(areas->Count(), 0);
  live->Hit()->SetHit(XEngine::xhtCustom);
  live->Hit()->SetCommand("quick_note");
  live->GetHitAreas(areas.get());
  ASSERT_EQ(areas->Count(), 1);
  EXPECT_EQ(areas->GetItem(0)->Command(), "quick_note");
  EXPECT_EQ(areas->GetItem(0)->Area(), Rtl::Rect(10, 20, 40, 60));
}

// ---- A page for a person to look at --------------------------------------------------

TEST(DesignPage, TestPageIsSavedForViewing) {
  PageFixture f(480, 320);
  TXDBgItem* bg = f.page->GetBgItem();
  bg->SetImagePosition(XMedia::Types::ipStretch);
  LoadSolidPicture(bg->Image(), 32, 24, 0xC08040);
  TXDBorderItem* frame = SolidBox(f, 0xE0F0FF, 30, 30, 160, 110);
  frame->SetBorderStyle(bsBlendRaised);
  frame->SetBorderWidth(8);
  frame->SetBorderColor(0x2060C0);
  frame->SetShadowDX(6);
  frame->SetShadowDY(6);
  frame->SetAlpha(200);
  auto* embossed = f.Add<TXDImageItem>(240, 30, 200, 150);
  LoadSolidPicture(embossed->Image(), 50, 40, 0x60A0E0);
  embossed->SetImageStyle(isBlendLowered);
  embossed->SetBlendContrast(80);
  embossed->SetCopyright("(c) Example");
  for (TXDShapeType type : {stRectangle, stRoundRect, stEllipse}) {
    auto* shape = f.Add<TXDShapeItem>(30 + int(type) * 100, 200, 80, 80);
    shape->SetShapeType(type);
    shape->SetBgColor(0x40C040);
    shape->SetBorderWidth(3);
    shape->SetBorderColor(0x204020);
    shape->SetShadowDX(4);
    shape->SetShadowDY(4);
  }
  f.Layout();
  auto target = Target(480, 320);
  f.page->Render(target.get(), 0);
  const QString file = QCoreApplication::applicationDirPath() + "/design_test_page.png";
  EXPECT_TRUE(target->Image().convertToFormat(QImage::Format_RGB32).save(file));
}
