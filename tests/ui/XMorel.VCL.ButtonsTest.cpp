// The framework's buttons and check boxes under visual styles: a control whose skin is bound
// to a custom style is painted by its hook in that style's colours while one on the desktop's
// own style paints as its widget does; switching the skin's style repaints and keeps the
// caption, bounds and check state; the style path opens only on the routing conditions.
#include "Rtl.Forms.h"
#include "Rtl.Themes.h"
#include "StyleFixtures.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Skins.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace Rtl;
using namespace StyleFixtures;
using namespace XMorel::VCL::Buttons;

namespace {

QColor PixelOf(TWinControl* Control, int X, int Y) { return Grab(Control).pixelColor(X, Y); }

// Records whether the style path is open while its window and then the button itself go.
class TDyingButton : public TXButton {
  RTL_CLASS(TDyingButton, TXButton)
public:
  using TXButton::TXButton;
  void DestroyWnd() override {
    OpenWhileWindowGoes = XMorel::VCL::StyleMessagePathOpen(this, SkinStyle());
    inherited::DestroyWnd();
  }
  void Destroy() override {
    OpenWhileDestroyed = XMorel::VCL::StyleMessagePathOpen(this, SkinStyle());
    inherited::Destroy();
  }
  static inline bool OpenWhileWindowGoes = true;
  static inline bool OpenWhileDestroyed = true;
};

RTL_CLASS_IMPL(TDyingButton)

class StyledButtons : public StyleFixtures::TestStyleSkin {
protected:
  // A shown form with a button and a check box on the skin named SkinName.
  TForm* MakeForm(const QString& SkinName, TXButton*& Button, TXCheckBox*& Check) {
    TForm* form = New<TForm>(nullptr);
    form->SetBounds(0, 0, 240, 120);
    Button = New<TXButton>(form);
    Button->SetParent(form);
    Button->SetBounds(10, 10, 90, 30);
    Button->SetCaption(QStringLiteral("Go"));
    Check = New<TXCheckBox>(form);
    Check->SetParent(form);
    Check->SetBounds(10, 60, 120, 20);
    Check->SetCaption(QStringLiteral("Tick"));
    Check->SetChecked(true);
    Button->Skin()->SetSkinName(SkinName);
    Check->Skin()->SetSkinName(SkinName);
    form->Show();
    return form;
  }
};

}  // namespace

TEST_F(StyledButtons, PaintInTheirSkinsStyleBesideControlsOnTheDesktopsLookAndRepaintOnASwitch) {
  TXButton *styledButton, *plainButton;
  TXCheckBox *styledCheck, *plainCheck;
  TOwned<TForm> styled(MakeForm(QStringLiteral("Test"), styledButton, styledCheck));
  TOwned<TForm> plain(MakeForm(QString(), plainButton, plainCheck));

  EXPECT_EQ(PixelOf(styledButton, 5, 15), ToQColor(StyleButton));
  EXPECT_EQ(PixelOf(styledButton, 0, 0), ToQColor(StyleBorder));
  EXPECT_EQ(PixelOf(styledCheck, 2, 10), ToQColor(StyleEdit)) << "inside the box";
  EXPECT_EQ(PixelOf(styledCheck, 0, 0), ToQColor(StyleFace)) << "the background above the box";
  EXPECT_EQ(PixelOf(styledCheck, 118, 10), ToQColor(StyleFace)) << "right of the caption";
  EXPECT_NE(PixelOf(plainButton, 5, 15), ToQColor(StyleButton));
  EXPECT_NE(PixelOf(plainCheck, 2, 10), ToQColor(StyleEdit));

  styledButton->Skin()->SetSkinName(QStringLiteral("Windows"));
  styledCheck->Skin()->SetSkinName(QStringLiteral("Windows"));
  EXPECT_NE(PixelOf(styledButton, 5, 15), ToQColor(StyleButton));
  EXPECT_NE(PixelOf(styledCheck, 2, 10), ToQColor(StyleEdit));
  EXPECT_EQ(styledButton->Caption(), QStringLiteral("Go"));
  EXPECT_EQ(styledButton->BoundsRect(), TRect(10, 10, 100, 40));
  EXPECT_TRUE(styledCheck->Checked());
  styledButton->Skin()->SetSkinName(QStringLiteral("Test"));
  EXPECT_EQ(PixelOf(styledButton, 5, 15), ToQColor(StyleButton));
}

TEST_F(StyledButtons, TakeTheStylePathOnlyWithAWindowNoOverrideAndAStyleThatHandlesMessages) {
  TOwned<TForm> form(New<TForm>(nullptr));
  auto* button = New<TXButton>(form.get());
  button->SetParent(form.get());
  button->Skin()->SetSkinName(QStringLiteral("Test"));
  TCustomStyleServices* custom = fSkin->StyleServices();
  TCustomStyleServices* system = TStyleManager::Style(TStyleManager::SystemStyleName);
  EXPECT_FALSE(XMorel::VCL::StyleMessagePathOpen(button, custom)) << "no window yet";
  button->HandleNeeded();
  EXPECT_TRUE(XMorel::VCL::StyleMessagePathOpen(button, custom));
  EXPECT_FALSE(XMorel::VCL::StyleMessagePathOpen(button, system));
  EXPECT_FALSE(XMorel::VCL::StyleMessagePathOpen(button, nullptr));
  button->SetControlStyle(button->ControlStyle().Include(csOverrideStylePaint));
  EXPECT_FALSE(XMorel::VCL::StyleMessagePathOpen(button, custom));
  button->SetControlStyle(button->ControlStyle().Exclude(csOverrideStylePaint));

  auto* dying = New<TDyingButton>(form.get());
  dying->SetParent(form.get());
  dying->Skin()->SetSkinName(QStringLiteral("Test"));
  dying->HandleNeeded();
  ASSERT_TRUE(XMorel::VCL::StyleMessagePathOpen(dying, custom));
  dying->RecreateWnd();
  EXPECT_FALSE(TDyingButton::OpenWhileWindowGoes);
  dying->Free();
  EXPECT_FALSE(TDyingButton::OpenWhileDestroyed);

  EXPECT_EQ(TStyleEngine::FindStyleHookClass(TXButton::StaticClass()), TXButtonStyleHook::StaticClass());
  EXPECT_EQ(TStyleEngine::FindStyleHookClass(TXCheckBox::StaticClass()), TXCheckBoxStyleHook::StaticClass());
}

namespace {

// The pixels of Image in Color inside Area.
int PixelsIn(const QImage& Image, const QRect& Area, const QColor& Color) {
  int count = 0;
  for (int y = Area.top(); y <= Area.bottom(); ++y)
    for (int x = Area.left(); x <= Area.right(); ++x) count += Image.pixelColor(x, y) == Color;
  return count;
}

}  // namespace

// A disabled check box or radio button, on a style that names no disabled text colour,
// writes its caption in the system's grey, never in the enabled caption's colour.
TEST_F(StyledButtons, DisabledCheckBoxesAndRadioButtonsWriteTheirCaptionsInGrey) {
  for (bool radio : {false, true}) {
    SCOPED_TRACE(radio ? "radio button" : "check box");
    TOwned<TForm> form(New<TForm>(nullptr));
    form->SetBounds(0, 0, 240, 80);
    TWinControl* control = nullptr;
    if (radio) {
      auto* button = New<TXRadioButton>(form.get());
      button->Skin()->SetSkinName(QStringLiteral("Test"));
      control = button;
    } else {
      auto* check = New<TXCheckBox>(form.get());
      check->Skin()->SetSkinName(QStringLiteral("Test"));
      control = check;
    }
    control->SetParent(form.get());
    control->SetBounds(10, 10, 120, 20);
    control->SetCaption(QStringLiteral("Tick Tick"));
    control->Font()->SetColor(clBlack);
    form->Show();
    const QRect caption(20, 0, 100, 20);
    const QColor enabled = ToQColor(clBlack);
    const QColor grey = ToQColor(fSkin->StyleServices()->GetSystemColor(clGrayText));
    EXPECT_GT(PixelsIn(Grab(control), caption, enabled), 10);
    control->SetEnabled(false);
    const QImage disabled = Grab(control);
    EXPECT_EQ(PixelsIn(disabled, caption, enabled), 0);
    EXPECT_GT(PixelsIn(disabled, caption, grey), 10);
  }
}
