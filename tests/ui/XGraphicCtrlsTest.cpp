// The colour controls: the slider's value under the pointer and what it repaints, the
// picker's edits, toggle and change events.
#include "XGraphicCtrls.h"

#include "StyleFixtures.h"

#include "Rtl.Buttons.h"
#include "Rtl.Forms.h"
#include "Rtl.Images.h"
#include "Rtl.StdCtrls.h"

#include <gtest/gtest.h>

using namespace XGraphicCtrls;
using namespace XMedia::Colors;

// A slider whose mouse handlers the test calls and whose repaint requests it records.
class TProbeSlider : public TXColorSlider {
  RTL_CLASS(TProbeSlider, TXColorSlider)
public:
  using TXColorSlider::TXColorSlider;
  using TXColorSlider::MouseDown;
  using TXColorSlider::MouseMove;
  using TXColorSlider::MouseUp;
  void InvalidateRect(const Rtl::TRect& Rect) override {
    Invalidated.push_back(Rect);
    inherited::InvalidateRect(Rect);
  }
  void Changed(Rtl::TObject*) { ++Changes; }
  std::vector<Rtl::TRect> Invalidated;
  int Changes = 0;
};

RTL_CLASS_IMPL(TProbeSlider)

class TChangeCount : public Rtl::TComponent {
  RTL_CLASS(TChangeCount, Rtl::TComponent)
public:
  using Rtl::TComponent::TComponent;
  void Changed(Rtl::TObject*) { ++Count; }
  int Count = 0;
};

RTL_CLASS_IMPL(TChangeCount)

namespace {

// 266 wide: the track starts at x 5 and is 256 pixels long at 96 DPI.
Rtl::TOwned<TProbeSlider> MakeSlider(TXColorChannel Channel) {
  Rtl::TOwned<TProbeSlider> slider = Rtl::MakeOwned<TProbeSlider>(nullptr);
  slider->SetBounds(0, 0, 266, 14);
  slider->SetChannel(Channel);
  slider->OnChange = Rtl::TNotifyEvent(slider.get(), &TProbeSlider::Changed);
  return slider;
}

float ChannelValue(const TProbeSlider& Slider) {
  const TXFotoPixel p = Slider.IsHSLChannel() ? Slider.GetHSL() : Slider.GetRGB();
  switch (Slider.Channel()) {
    case ccBlue: case ccHue: return p.C1;
    case ccGreen: case ccSaturation: return p.C2;
    default: return p.C3;
  }
}

TEST(ColorSlider, ReleaseSetsTheValueUnderThePointerClampedAtBothEnds) {
  const struct {
    TXColorChannel Channel;
    int32_t X;
    float Value;
  } cases[] = {
    {ccRed, -40, 0}, {ccRed, 5 + 128, 128}, {ccRed, 5 + 255, 255}, {ccRed, 900, 255},
    {ccGreen, 5 + 64, 64}, {ccBlue, 5 + 1, 1},
    {ccHue, 0, 0}, {ccHue, 5 + 128, 180}, {ccHue, 900, 360},  // 180.5 rounds to even
    {ccSaturation, 5 + 128, 0.5f}, {ccSaturation, 900, 1}, {ccLight, 5 + 64, 0.25f}, {ccLight, -3, 0},
  };
  for (const auto& c : cases) {
    Rtl::TOwned<TProbeSlider> slider = MakeSlider(c.Channel);
    slider->MouseUp(Rtl::mbLeft, {}, c.X, 2);  // no press before: a click jumps there
    EXPECT_FLOAT_EQ(ChannelValue(*slider), c.Value) << int(c.Channel) << " at " << c.X;
    EXPECT_EQ(slider->Changes, 1);
  }
}

TEST(ColorSlider, OnlyAPressOnTheMarkerStartsADrag) {
  Rtl::TOwned<TProbeSlider> slider = MakeSlider(ccRed);
  slider->SetRGB({0, 0, 100});  // marker offset 100, hit area x 100..110, y 6..13
  slider->MouseDown(Rtl::mbLeft, {}, 60, 12);
  slider->MouseMove({Rtl::ssLeft}, 30, 12);
  EXPECT_FALSE(slider->Dragging());
  EXPECT_EQ(slider->GetRGB().C3, 100);
  EXPECT_EQ(slider->Changes, 0);
  slider->MouseDown(Rtl::mbLeft, {}, 104, 12);
  ASSERT_TRUE(slider->Dragging());
  slider->MouseMove({Rtl::ssLeft}, 5 + 30, 12);
  EXPECT_EQ(slider->GetRGB().C3, 30);
  slider->MouseUp(Rtl::mbLeft, {}, 5 + 20, 12);
  EXPECT_FALSE(slider->Dragging());
  EXPECT_EQ(slider->GetRGB().C3, 20);
  EXPECT_EQ(slider->Changes, 2);
}

TEST(ColorSlider, AChannelOutsideRGBAndHSLGivesARedSliderOnBlack) {
  for (TXColorChannel channel : {ccAlpha, ccMaster, ccCyan}) {
    Rtl::TOwned<TProbeSlider> slider = MakeSlider(ccHue);
    slider->SetHSL({200, 0.5f, 0.5f});
    slider->SetChannel(channel);
    EXPECT_EQ(slider->Channel(), ccRed);
    EXPECT_EQ(slider->GetRGB(), TXFotoPixel{});
  }
}

TEST(ColorSlider, ASettingRepaintsTheMarkerBandOrTheStripAsItChangedThem) {
  const Rtl::TRect band = Rtl::Rect(0, 14 - 6, 266, 14), strip = Rtl::Rect(5, 2, 266 - 5, 14 - 6);
  const struct {
    const char* What;
    bool HSLSetter;
    TXFotoPixel Pixel;
    std::vector<Rtl::TRect> Expected;
  } cases[] = {
    {"own channel", false, {10, 20, 99}, {band}},
    {"other channels", false, {11, 21, 30}, {strip}},
    {"both", false, {12, 22, 31}, {band, strip}},
    {"nothing", false, {10, 20, 30}, {}},
    {"the other space", true, {0, 0, 0.5f}, {band, strip}},
  };
  for (const auto& c : cases) {
    Rtl::TOwned<TProbeSlider> slider = MakeSlider(ccRed);
    slider->SetRGB({10, 20, 30});
    slider->Invalidated.clear();
    if (c.HSLSetter) slider->SetHSL(c.Pixel);
    else slider->SetRGB(c.Pixel);
    EXPECT_EQ(slider->Invalidated, c.Expected) << c.What;
    EXPECT_EQ(slider->Changes, 0) << "a setting in code fires no change";
  }
}

class ColorPicker : public testing::Test {
protected:
  void SetUp() override { fPicker->OnChange = Rtl::TNotifyEvent(fCounter.get(), &TChangeCount::Changed); }
  Rtl::TOwned<TXColorPicker> fPicker = Rtl::MakeOwned<TXColorPicker>(nullptr);
  Rtl::TOwned<TChangeCount> fCounter = Rtl::MakeOwned<TChangeCount>(nullptr);
};

TEST_F(ColorPicker, StartsBlackInRGBAtItsDesignSize) {
  EXPECT_EQ(fPicker->GetColor(), Rtl::clBlack);
  EXPECT_EQ(fPicker->Width(), 240);
  EXPECT_EQ(fPicker->Height(), 105);
  EXPECT_EQ(fPicker->Edits(0)->Text(), QStringLiteral("0"));
  EXPECT_EQ(fPicker->Toggle()->Caption(), QStringLiteral("HSL"));
  EXPECT_TRUE(fPicker->Sliders(0)->Visible());
  EXPECT_FALSE(fPicker->Sliders(3)->Visible());
  EXPECT_EQ(fPicker->Spectrum()->Top(), 75);
  EXPECT_EQ(fPicker->Edits(0)->Left(), 240 - 33);
}

TEST_F(ColorPicker, EditsTakeTheirNumberWithinTheChannelsRange) {
  const struct {
    int Edit;
    const char* Typed;
    const char* Shown;
    TColor Color;
  } cases[] = {
    {0, "300", "255", 0x0000FF}, {0, "abc", "0", 0x000000}, {1, "128", "128", 0x008000}, {2, "7", "7", 0x070000},
  };
  for (const auto& c : cases) {
    fPicker->SetColor(Rtl::clBlack);
    fPicker->Edits(c.Edit)->SetText(QString::fromLatin1(c.Typed));
    EXPECT_EQ(fPicker->GetColor(), c.Color) << c.Typed;
    EXPECT_EQ(fPicker->Edits(c.Edit)->Text(), QString::fromLatin1(c.Shown)) << c.Typed;
  }
  fPicker->SetColor(0x00FF00);
  EXPECT_EQ(fPicker->Sliders(1)->GetRGB().C2, 255) << "the sliders follow";
  EXPECT_EQ(fPicker->Swatch()->BgColor(), 0x00FF00);
}

TEST_F(ColorPicker, TheSameColourAgainFiresNothing) {
  fPicker->SetColor(0x336699);
  EXPECT_EQ(fCounter->Count, 1);
  fPicker->SetColor(0x336699);
  EXPECT_EQ(fCounter->Count, 1);
  fPicker->SetColor(Rtl::clBlack);
  EXPECT_EQ(fCounter->Count, 2);
}

TEST_F(ColorPicker, ToggleToHSLAndBackKeepsTheColourWithinRounding) {
  for (TColor color : {TColor(0x336699), TColor(0x010203), TColor(0xFEFDFC), TColor(0x00FF80)}) {
    fPicker->SetColor(color);
    fPicker->ToggleHSL(fPicker->Toggle());
    ASSERT_TRUE(fPicker->ShowHSL());
    EXPECT_EQ(fPicker->Toggle()->Caption(), QStringLiteral("RGB"));
    EXPECT_TRUE(fPicker->Edits(3)->Visible());
    EXPECT_FALSE(fPicker->Edits(0)->Visible());
    fPicker->ToggleHSL(fPicker->Toggle());
    const TColor back = fPicker->GetColor();
    for (int shift : {0, 8, 16})
      EXPECT_LE(std::abs(((back >> shift) & 0xFF) - ((color >> shift) & 0xFF)), 1) << std::hex << color << " " << back;
  }
}

TEST_F(ColorPicker, ASliderMovesThePickersColour) {
  fPicker->Sliders(0)->OnChange(fPicker->Sliders(0));  // unchanged: nothing
  EXPECT_EQ(fCounter->Count, 0);
  fPicker->Sliders(0)->SetRGB({0, 0, 200});
  fPicker->ValueChanged(fPicker->Sliders(0));
  EXPECT_EQ(fPicker->GetColor(), 0x0000C8);
  EXPECT_EQ(fPicker->Edits(0)->Text(), QStringLiteral("200"));
  EXPECT_EQ(fCounter->Count, 1);
}

}  // namespace

namespace {

// Whether the picture holds a pixel darker than the button's shadow inside Rect (less its
// one-pixel frame): the ink of a caption.
bool HasInk(const QImage& Picture, const Rtl::TRect& Rect) {
  for (int y = Rect.Top + 1; y < Rect.Bottom - 1; ++y)
    for (int x = Rect.Left + 1; x < Rect.Right - 1; ++x)
      if (qGray(Picture.pixel(x, y)) < 100) return true;
  return false;
}

}  // namespace

// On a shown form the RGB/HSL toggle writes its caption, and each slider's marker is an
// outline in black below the strip, also after the strip's bevel frame was drawn.
TEST(ColorPickerPicture, TheToggleShowsItsCaptionAndTheMarkersAreBlack) {
  Rtl::TOwned<Rtl::TForm> form = Rtl::MakeOwned<Rtl::TForm>(nullptr);
  form->SetBounds(0, 0, 260, 120);
  TXColorPicker* picker = Rtl::New<TXColorPicker>(form.get());
  picker->SetParent(form.get());
  picker->SetColor(0x336699);
  form->Show();
  const QImage picture = StyleFixtures::Grab(form.get());
  picture.save(QStringLiteral("color-picker.png"));
  const Rtl::TRect toggle = picker->Toggle()->BoundsRect();
  EXPECT_TRUE(HasInk(picture, Rtl::Rect(picker->Left() + toggle.Left, picker->Top() + toggle.Top,
                                        picker->Left() + toggle.Right, picker->Top() + toggle.Bottom)))
      << "the toggle shows no caption";
  const int values[3] = {0x99, 0x66, 0x33};  // red, green, blue
  for (int i = 0; i < 3; ++i) {
    TXColorSlider* slider = picker->Sliders(i);
    const int32_t x = picker->Left() + slider->Left() + 5 + (slider->Width() - 10) * values[i] / 256;
    const int32_t baseline = picker->Top() + slider->Top() + slider->Height() - 1;
    EXPECT_EQ(picture.pixel(x, baseline) & 0xFFFFFF, 0u) << "slider " << i << ": the marker's base is not black";
  }
}
