// A custom test style whose colours are all told apart from the desktop's, and a test fixture
// that registers it and binds the skin named "Test" to it for the length of each test.
#pragma once

#include "Rtl.Controls.h"
#include "Rtl.Graphics.h"
#include "Rtl.Themes.h"
#include "XMorel.VCL.Skins.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

namespace StyleFixtures {

// The test style's colours ($00BBGGRR).
constexpr Rtl::TColor StyleFace = 0x2A4B6C;
constexpr Rtl::TColor StyleWindow = 0x3C2A1E;
constexpr Rtl::TColor StyleButton = 0x1E90C8;
constexpr Rtl::TColor StyleEdit = 0xD0F0E0;
constexpr Rtl::TColor StyleBorder = 0x101010;
constexpr Rtl::TColor StyleText = 0x00FFFF;
constexpr Rtl::TColor StyleGroupFrame = 0x8000FF;
constexpr Rtl::TColor StyleBar = 0x405060;
constexpr Rtl::TColor StyleChunk = 0x00C000;
constexpr Rtl::TColor StyleRadio = 0xC0C000;
constexpr Rtl::TColor StylePanel = 0x602040;
constexpr Rtl::TColor StyleCaption = 0xA03010;
constexpr Rtl::TColor StyleCaptionInactive = 0x707070;
constexpr Rtl::TColor StyleFrame = 0x103070;
constexpr Rtl::TColor StyleCloseHot = 0x2020E0;
constexpr Rtl::TColor StyleClosePushed = 0x101090;
// The test style's frame sizes.
constexpr int32_t CaptionHeight = 24;
constexpr int32_t FrameWidth = 4;

QColor ToQColor(Rtl::TColor Color);
QImage Grab(Rtl::TWinControl* Control);

// A new style named "Test Style" in the colours and sizes above.
Rtl::TCustomStyleServices* NewTestStyle();

// Registers the test style and a skin named "Test" on it; both go after the test.
class TestStyleSkin : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  XMorel::VCL::Skins::TXStyleSkin* fSkin = nullptr;
};

}  // namespace StyleFixtures
