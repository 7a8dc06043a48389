// The track bar's allowed range and the marquee animation of progress bars.
#include "Rtl.Controls.h"
#include "Rtl.Themes.h"
#include "XMorel.VCL.Bars.h"
#include "XMorel.VCL.Indicators.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Rtl;
using namespace XMorel::VCL::Bars;
using namespace XMorel::VCL::Indicators;

namespace {

// A 0..100 bar whose thumb settles inside 20..80.
TOwned<TXTrackBar> LimitedBar() {
  auto bar = MakeOwned<TXTrackBar>(nullptr);
  bar->SetMax(100);
  bar->SetMinPosition(20);
  bar->SetMaxPosition(80);
  return bar;
}

}  // namespace

TEST(TrackBar, StartsWithTheWholeBarAllowed) {
  auto bar = MakeOwned<TXTrackBar>(nullptr);
  EXPECT_EQ(bar->MinPosition(), bar->Min());
  EXPECT_EQ(bar->MaxPosition(), bar->Max());
}

TEST(TrackBar, ThumbSettlesInsideTheRangeOnReleaseAndFocusLoss) {
  struct Case {
    int32_t Dragged;
    UINT Message;
    int32_t Settled;
  };
  const Case cases[] = {{90, WM_LBUTTONUP, 80}, {5, WM_KILLFOCUS, 20}, {50, WM_LBUTTONUP, 50}, {85, WM_KILLFOCUS, 80}};
  for (const Case& c : cases) {
    auto bar = LimitedBar();
    bar->SetPosition(c.Dragged);
    EXPECT_EQ(bar->Position(), c.Dragged) << "the thumb may leave the range while dragged";
    bar->Perform(c.Message, 0, PointToLParam(1, 1));
    EXPECT_EQ(bar->Position(), c.Settled) << c.Dragged;
  }
}

TEST(TrackBar, AllowedRangeStaysInsideTheBar) {
  auto bar = LimitedBar();
  bar->SetMinPosition(-5);
  bar->SetMaxPosition(150);
  EXPECT_EQ(bar->MinPosition(), 0);
  EXPECT_EQ(bar->MaxPosition(), 100);
}

namespace {

constexpr TColor TrackColour = 0x0000C0;
constexpr TColor TrackVertColour = 0xC00000;
constexpr TColor TicsColour = 0x30A060;

QColor ToQColor(TColor Color) { return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF); }

// How many pixels of Image have Color.
int CountPixels(const QImage& Image, TColor Color) {
  int count = 0;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x) count += Image.pixelColor(x, y) == ToQColor(Color);
  return count;
}

// A form with a framework track bar beside a plain one, each horizontal or vertical, under
// an application style whose track elements have colours of their own.
class StyledTrackBar : public testing::Test {
protected:
  void SetUp() override {
    auto* style = New<TCustomStyleServices>(QStringLiteral("Track Style"), false);
    style->SetElementColor(ttbTrack, TrackColour);
    style->SetElementColor(ttbTrackVert, TrackVertColour);
    style->SetElementColor(ttbThumbTics, TicsColour);
    TStyleManager::RegisterStyle(style);
    fForm = MakeOwned<TWinControl>(nullptr);
    fForm->SetBounds(0, 0, 400, 300);
    fStyled = New<TXTrackBar>(fForm.get());
    fPlain = New<TTrackBar>(fForm.get());
    fStyled->SetBounds(10, 10, 150, 45);
    fPlain->SetBounds(200, 10, 150, 45);
    for (TTrackBar* bar : {static_cast<TTrackBar*>(fStyled), fPlain}) {
      bar->SetParent(fForm.get());
      bar->SetMax(100);
      bar->SetPosition(50);
    }
    fForm->Widget()->show();
  }
  void TearDown() override {
    fForm.reset();
    TStyleManager::UnRegisterStyle(QStringLiteral("Track Style"));
  }
  static QImage Grab(TWinControl* Control) { return Control->Widget()->grab().toImage(); }

  TOwned<TWinControl> fForm;
  TXTrackBar* fStyled = nullptr;
  TTrackBar* fPlain = nullptr;
};

}  // namespace

TEST_F(StyledTrackBar, ChannelIsAThinTrackInTheApplicationsCustomStyleOnly) {
  EXPECT_EQ(CountPixels(Grab(fStyled), TrackColour), 0) << "the desktop's style leaves the bar as it paints itself";
  ASSERT_TRUE(TStyleManager::TrySetStyle(QStringLiteral("Track Style")));
  for (TTrackBarOrientation orientation : {trHorizontal, trVertical}) {
    const bool horizontal = orientation == trHorizontal;
    for (TTrackBar* bar : {static_cast<TTrackBar*>(fStyled), fPlain}) {
      bar->SetOrientation(orientation);
      bar->SetBounds(bar->Left(), 10, horizontal ? 150 : 45, horizontal ? 45 : 150);
    }
    const QImage styled = Grab(fStyled);
    const TColor track = horizontal ? TrackColour : TrackVertColour;
    // The track runs along the bar beside the thumb, 3 pixels thick (4 where the slider's own
    // channel is an even number of pixels thicker), in the band cleared to the style's
    // background.
    const int along = horizontal ? fStyled->Width() : fStyled->Height();
    int thickest = 0;
    for (int i = 0; i < along; ++i) {
      int across = 0;
      for (int j = 0; j < (horizontal ? styled.height() : styled.width()); ++j)
        across += (horizontal ? styled.pixelColor(i, j) : styled.pixelColor(j, i)) == ToQColor(track);
      thickest = std::max(thickest, across);
    }
    EXPECT_GE(thickest, 3) << int(orientation);
    EXPECT_LE(thickest, 4) << int(orientation);
    EXPECT_GT(CountPixels(styled, track), along / 2) << int(orientation);
    EXPECT_GT(CountPixels(styled, TicsColour), 0) << int(orientation);
    const QImage plain = Grab(fPlain);
    EXPECT_EQ(CountPixels(plain, track), 0) << "a plain track bar keeps the desktop's look";
    EXPECT_EQ(CountPixels(plain, TicsColour), 0);
  }
  TStyleManager::UnRegisterStyle(QStringLiteral("Track Style"));
  EXPECT_EQ(TStyleManager::ActiveStyle(), TStyleManager::Style(TStyleManager::SystemStyleName))
      << "the system style is active again once the active style is gone";
  EXPECT_EQ(CountPixels(Grab(fStyled), TrackVertColour), 0);
}

TEST(TrackBarChannel, IsNarrowedToThreePixelsCentredAcrossTheBar) {
  auto bar = MakeOwned<TXTrackBar>(nullptr);
  struct Case {
    TTrackBarOrientation Orientation;
    TRect Groove;
    TRect Channel;
  };
  const Case cases[] = {{trHorizontal, Rect(5, 10, 145, 20), Rect(5, 13, 145, 17)},
                        {trHorizontal, Rect(5, 10, 145, 19), Rect(5, 13, 145, 16)},
                        {trVertical, Rect(20, 5, 28, 140), Rect(22, 5, 26, 140)}};
  for (const Case& c : cases) {
    bar->SetOrientation(c.Orientation);
    EXPECT_EQ(bar->ChannelRect(c.Groove), c.Channel) << int(c.Orientation);
  }
}

namespace {

// A custom style whose chunk element is green.
class ProgressBarHook : public testing::Test {
protected:
  void SetUp() override {
    fStyle = New<TCustomStyleServices>(QStringLiteral("Test Bars"), false);
    fStyle->SetElementColor(tpChunk, 0x00C000);
    fStyle->SetElementColor(tpChunkVert, 0x00C000);
    TStyleManager::RegisterStyle(fStyle);
  }
  void TearDown() override { TStyleManager::UnRegisterStyle(QStringLiteral("Test Bars")); }

  TOwned<TXProgressBarStyleHook> HookOn(TProgressBar* Bar) {
    auto hook = MakeOwned<TXProgressBarStyleHook>(Bar);
    hook->SetStyleServices(fStyle);
    return hook;
  }

  TCustomStyleServices* fStyle = nullptr;
};

}  // namespace

TEST_F(ProgressBarHook, MarqueeChunkStepsATenthOfTheBarAndWrapsAfterTen) {
  auto bar = MakeOwned<TProgressBar>(nullptr);
  bar->SetStyle(pbstMarquee);
  auto hook = HookOn(bar.get());
  EXPECT_TRUE(hook->Animating());
  auto bitmap = MakeOwned<TBitmap>();
  bitmap->SetSize(200, 20);
  const TRect whole = Rect(0, 0, 200, 20);
  for (int tick = 0; tick < 10; ++tick) {
    EXPECT_EQ(hook->ChunkRect(whole), Rect(1 + 20 * tick, 1, 21 + 20 * tick, 19)) << tick;
    hook->PaintBar(bitmap->Canvas(), whole);
  }
  EXPECT_EQ(hook->Step(), 0);
  EXPECT_EQ(bitmap->Canvas()->Pixel(190, 10), TColor(0x00C000));
}

TEST_F(ProgressBarHook, VerticalChunkClimbsFromTheBottom) {
  auto bar = MakeOwned<TProgressBar>(nullptr);
  bar->SetStyle(pbstMarquee);
  bar->SetOrientation(pbVertical);
  auto hook = HookOn(bar.get());
  auto bitmap = MakeOwned<TBitmap>();
  bitmap->SetSize(20, 200);
  hook->PaintBar(bitmap->Canvas(), Rect(0, 0, 20, 200));
  EXPECT_EQ(hook->ChunkRect(Rect(0, 0, 20, 200)), Rect(1, 159, 19, 179));
}

TEST_F(ProgressBarHook, AnimatesOnlyBarsThatAreMarqueesWhenHookedAndUnderAStyle) {
  auto bar = MakeOwned<TProgressBar>(nullptr);
  auto late = HookOn(bar.get());
  bar->SetStyle(pbstMarquee);
  EXPECT_FALSE(late->Animating()) << "switched to marquee after the hook was made";

  auto marquee = MakeOwned<TProgressBar>(nullptr);
  marquee->SetStyle(pbstMarquee);
  auto hook = HookOn(marquee.get());
  marquee->SetStyle(pbstNormal);
  hook->Tick();
  EXPECT_FALSE(hook->Animating()) << "a bar that is no marquee any more stops the timer for good";

  marquee->SetStyle(pbstMarquee);
  auto unstyled = MakeOwned<TXProgressBarStyleHook>(marquee.get());
  EXPECT_EQ(unstyled->Step(), 0);
  unstyled->Tick();
  EXPECT_FALSE(unstyled->Animating()) << "no style available";
  EXPECT_EQ(TStyleEngine::FindStyleHookClass(TXProgressBar::StaticClass()), TXProgressBarStyleHook::StaticClass());
}

TEST_F(ProgressBarHook, NormalBarShowsTheReachedPartInTheChunkColour) {
  auto bar = MakeOwned<TProgressBar>(nullptr);
  bar->SetPosition(50);
  auto hook = HookOn(bar.get());
  auto bitmap = MakeOwned<TBitmap>();
  bitmap->SetSize(100, 10);
  bitmap->Canvas()->Brush()->SetColor(clWhite);
  bitmap->Canvas()->FillRect(Rect(0, 0, 100, 10));
  hook->PaintBar(bitmap->Canvas(), Rect(0, 0, 100, 10));
  EXPECT_EQ(bitmap->Canvas()->Pixel(40, 5), TColor(0x00C000));
  EXPECT_EQ(bitmap->Canvas()->Pixel(60, 5), ColorToRGB(clWhite));
  EXPECT_EQ(hook->Step(), 0) << "a normal bar does not step";
}
