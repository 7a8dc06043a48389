// The track bar's allowed range and the marquee animation of progress bars.
#include "Rtl.Controls.h"
#include "Rtl.Themes.h"
#include "XMorel.VCL.Bars.h"
#include "XMorel.VCL.Indicators.h"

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
