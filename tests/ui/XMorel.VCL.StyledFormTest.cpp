// A form whose skin is bound to a custom style beside a form on the desktop's own style:
// the styled form's frame, background, button, check box, radio button, label, group box,
// scroll box and progress bar paint in the style's colours, the other form's as the widgets
// do; switching the skin's style repaints and keeps captions, bounds and check states. The
// style path opens only on the routing conditions, the frame's caption buttons follow the
// mouse, and the framework's hooks are registered while their units run.
#include "Rtl.ComponentStreaming.h"
#include "Rtl.Forms.h"
#include "Rtl.ObjectText.h"
#include "Rtl.Streams.h"
#include "Rtl.ImgList.h"
#include "Rtl.Menus.h"
#include "Rtl.Themes.h"
#include "StyleFixtures.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Forms.h"
#include "XMorel.VCL.Indicators.h"
#include "XMorel.VCL.Labels.h"
#include "XMorel.VCL.Panels.h"
#include "XMorel.VCL.RichEdit.h"
#include "XMorel.VCL.Skins.h"

#include <QIcon>
#include <QMenu>
#include <QTest>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Rtl;
using namespace StyleFixtures;
using namespace XMorel::VCL::Buttons;
using XMorel::VCL::Forms::TXCustomForm;
using XMorel::VCL::Forms::TXFormStyleHook;
using XMorel::VCL::Indicators::TXProgressBar;
using XMorel::VCL::Labels::TXLabel;
using XMorel::VCL::Panels::TXGroupBox;
using XMorel::VCL::Panels::TXScrollBox;

namespace {

// Whether any pixel of Rect in Image has Color.
bool AnyPixel(const QImage& Image, const TRect& Rect, TColor Color) {
  for (int y = Rect.Top; y < Rect.Bottom; ++y)
    for (int x = Rect.Left; x < Rect.Right; ++x)
      if (Image.pixelColor(x, y) == ToQColor(Color)) return true;
  return false;
}

class TClickCounter : public TObject {
  RTL_CLASS(TClickCounter, TObject)
public:
  void Clicked(TObject* Sender) { ++Count; }
  int Count = 0;
};

RTL_CLASS_IMPL(TClickCounter)

// One shown form of the framework with one control of each styled kind, every skin named
// SkinName.
struct TTestForm {
  TOwned<TClickCounter> Clicks = MakeOwned<TClickCounter>();  // outlives the form's menu
  TOwned<TXCustomForm> Form;
  TXButton* Button;
  TXCheckBox* Check;
  TXRadioButton* Radio;
  TXLabel* Label;
  TXGroupBox* Group;
  TXScrollBox* Scroll;
  TXProgressBar* Bar;

  // With WithMenu the form owns a main menu: "Help" (counting its clicks in Clicks) and
  // "&File" with one sub-item.
  explicit TTestForm(const QString& SkinName, bool WithMenu = false) : Form(MakeOwned<TXCustomForm>(nullptr)) {
    TXCustomForm* form = Form.get();
    if (WithMenu) AddMenu();
    form->SetCaption(QStringLiteral("Styled"));
    form->SetClientSize(320, 240);
    Button = Place<TXButton>(10, 10, 90, 30, QStringLiteral("Go"));
    Check = Place<TXCheckBox>(10, 50, 120, 20, QStringLiteral("Tick"));
    Check->SetChecked(true);
    Radio = Place<TXRadioButton>(140, 50, 120, 20, QStringLiteral("Pick"));
    Radio->SetChecked(true);
    Label = Place<TXLabel>(10, 80, 0, 0, QStringLiteral("Label text"));
    Group = Place<TXGroupBox>(10, 110, 150, 60, QStringLiteral("Group"));
    Scroll = Place<TXScrollBox>(170, 110, 100, 60, QString());
    Bar = Place<TXProgressBar>(170, 10, 100, 20, QString());
    Bar->SetPosition(50);
    for (XMorel::VCL::Skins::TXControlSkin* skin : {Button->Skin(), Check->Skin(), Radio->Skin(), Label->Skin(),
                                                    Group->Skin(), Scroll->Skin(), Bar->Skin()})
      skin->SetSkinName(SkinName);
    form->Skin()->SetSkinName(SkinName);
    form->Show();
  }

  void AddMenu() {
    auto* menu = New<TMainMenu>(Form.get());
    auto* help = New<TMenuItem>(menu);
    help->SetCaption(QStringLiteral("Help"));
    help->OnClick = TNotifyEvent(Clicks.get(), &TClickCounter::Clicked);
    menu->Items()->Add(help);
    auto* file = New<TMenuItem>(menu);
    file->SetCaption(QStringLiteral("&File"));
    menu->Items()->Add(file);
    auto* open = New<TMenuItem>(menu);
    open->SetCaption(QStringLiteral("Open"));
    file->Add(open);
  }

  template <class C>
  C* Place(int32_t X, int32_t Y, int32_t W, int32_t H, const QString& Caption) {
    C* control = New<C>(Form.get());
    control->SetParent(Form.get());
    control->SetLeft(X);
    control->SetTop(Y);
    if (W > 0) control->SetBounds(X, Y, W, H);
    if (!Caption.isEmpty()) control->SetCaption(Caption);
    return control;
  }

  // A point of a control in the form window's pixels.
  QColor FormPixel(TControl* Control, int X, int Y) const {
    const TPoint offset = Form->ClientOffset();
    return Grab(Form.get()).pixelColor(offset.X + Control->Left() + X, offset.Y + Control->Top() + Y);
  }
  bool LabelShows(TColor Color) const {
    const TPoint offset = Form->ClientOffset();
    return AnyPixel(Grab(Form.get()),
                    Rect(offset.X + Label->Left(), offset.Y + Label->Top(), offset.X + Label->Left() + Label->Width(),
                         offset.Y + Label->Top() + Label->Height()),
                    Color);
  }
};

class StyledForm : public StyleFixtures::TestStyleSkin {};

// What each probe sees on the styled form; the desktop-look form shows none of it.
struct TProbe {
  const char* What;
  std::function<QColor(const TTestForm&)> Pixel;
  TColor Styled;
};

const std::vector<TProbe>& Probes() {
  static const std::vector<TProbe> probes = {
      {"button face", [](const TTestForm& F) { return Grab(F.Button).pixelColor(5, 15); }, StyleButton},
      {"button border", [](const TTestForm& F) { return Grab(F.Button).pixelColor(0, 0); }, StyleBorder},
      {"check box inside", [](const TTestForm& F) { return Grab(F.Check).pixelColor(2, 10); }, StyleEdit},
      {"check box background", [](const TTestForm& F) { return Grab(F.Check).pixelColor(118, 10); }, StyleFace},
      {"radio button inside", [](const TTestForm& F) { return Grab(F.Radio).pixelColor(2, 10); }, StyleRadio},
      {"group box frame", [](const TTestForm& F) { return Grab(F.Group).pixelColor(0, 40); }, StyleGroupFrame},
      {"group box inside", [](const TTestForm& F) { return Grab(F.Group).pixelColor(75, 40); }, StyleFace},
      {"scroll box background", [](const TTestForm& F) { return Grab(F.Scroll).pixelColor(50, 30); }, StylePanel},
      {"progress bar reached", [](const TTestForm& F) { return Grab(F.Bar).pixelColor(20, 10); }, StyleChunk},
      {"progress bar rest", [](const TTestForm& F) { return Grab(F.Bar).pixelColor(80, 10); }, StyleBar},
      {"form background", [](const TTestForm& F) { return F.FormPixel(F.Label, -5, 2); }, StyleWindow},
      {"caption", [](const TTestForm& F) { return Grab(F.Form.get()).pixelColor(F.Form->Width() / 2, 1); }, StyleCaption},
      {"left frame", [](const TTestForm& F) { return Grab(F.Form.get()).pixelColor(1, 100); }, StyleFrame},
      {"bottom frame", [](const TTestForm& F) { return Grab(F.Form.get()).pixelColor(100, F.Form->Height() - 1); },
       StyleFrame},
  };
  return probes;
}

void ExpectStyled(const TTestForm& Form, bool Styled) {
  for (const TProbe& probe : Probes()) {
    if (Styled) EXPECT_EQ(probe.Pixel(Form), ToQColor(probe.Styled)) << probe.What;
    else EXPECT_NE(probe.Pixel(Form), ToQColor(probe.Styled)) << probe.What;
  }
  EXPECT_EQ(Form.LabelShows(StyleText), Styled) << "label text";
}

}  // namespace

TEST_F(StyledForm, PaintsInItsSkinsStyleBesideAFormOnTheDesktopsLookAndRepaintsWhenTheStyleSwitches) {
  TTestForm styled(QStringLiteral("Test"));
  TTestForm plain(QStringLiteral("Windows"));
  ExpectStyled(styled, true);
  ExpectStyled(plain, false);
  EXPECT_EQ(styled.Form->ClientOffset(), TPoint(FrameWidth, CaptionHeight));
  EXPECT_EQ(plain.Form->ClientOffset(), TPoint());
  EXPECT_EQ(styled.Form->ClientWidth(), 320);

  fSkin->SetStyleName(TStyleManager::SystemStyleName);
  styled.Form->Skin()->SetSkinName(QStringLiteral("Test"));
  ExpectStyled(styled, false);
  EXPECT_EQ(styled.Form->ClientOffset(), TPoint());
  EXPECT_EQ(styled.Form->ClientWidth(), 320);
  EXPECT_EQ(styled.Form->ClientHeight(), 240);
  EXPECT_EQ(styled.Button->Caption(), QStringLiteral("Go"));
  EXPECT_EQ(styled.Group->Caption(), QStringLiteral("Group"));
  EXPECT_EQ(styled.Button->BoundsRect(), TRect(10, 10, 100, 40));
  EXPECT_EQ(styled.Group->BoundsRect(), TRect(10, 110, 160, 170));
  EXPECT_TRUE(styled.Check->Checked());
  EXPECT_TRUE(styled.Radio->Checked());

  fSkin->SetStyleName(QStringLiteral("Test Style"));
  styled.Form->Skin()->SetSkinName(QStringLiteral("Test"));
  ExpectStyled(styled, true);
  EXPECT_TRUE(styled.Check->Checked());
  EXPECT_EQ(styled.Form->ClientWidth(), 320);
}

TEST_F(StyledForm, CaptionFollowsActivationAndTheCloseButtonItsMouse) {
  TTestForm form(QStringLiteral("Test"));
  TXCustomForm* f = form.Form.get();
  f->Perform(WM_NCACTIVATE, 0);
  EXPECT_EQ(Grab(f).pixelColor(f->Width() / 2, 1), ToQColor(StyleCaptionInactive));
  f->Perform(WM_NCACTIVATE, 1);
  EXPECT_EQ(Grab(f).pixelColor(f->Width() / 2, 1), ToQColor(StyleCaption));

  // The close button sits at the right end of the caption, 18 pixels square.
  const TPoint offset = f->ClientOffset();
  const int32_t x = f->Width() - FrameWidth - 9, y = CaptionHeight / 2;
  const LPARAM at = PointToLParam(x - offset.X, y - offset.Y);
  const LPARAM away = PointToLParam(10, 10);
  auto closeColor = [&] { return Grab(f).pixelColor(x - 7, y - 7); };
  f->Perform(WM_MOUSEMOVE, 0, at);
  EXPECT_EQ(closeColor(), ToQColor(StyleCloseHot));
  f->Perform(WM_LBUTTONDOWN, MK_LBUTTON, at);
  EXPECT_EQ(closeColor(), ToQColor(StyleClosePushed));
  f->Perform(WM_MOUSEMOVE, MK_LBUTTON, away);
  f->Perform(WM_LBUTTONUP, 0, away);
  EXPECT_TRUE(f->Visible()) << "released elsewhere: only a repaint";
  EXPECT_NE(closeColor(), ToQColor(StyleCloseHot));

  f->Perform(WM_MOUSEMOVE, 0, at);
  f->Perform(WM_LBUTTONDOWN, MK_LBUTTON, at);
  f->Perform(WM_LBUTTONUP, 0, at);
  EXPECT_FALSE(f->Visible()) << "released over it: closed";
}

TEST_F(StyledForm, MainMenuBarSitsUnderTheCaptionFollowsTheMouseAndClicksItsItems) {
  constexpr TColor StyleMenuBar = 0x306090, StyleMenuHot = 0x90C030;
  TCustomStyleServices* style = TStyleManager::Style(QStringLiteral("Test Style"));
  style->SetElementColor(tmMenuBarBackground, StyleMenuBar);
  style->SetElementColor(tmMenuBarItemHot, StyleMenuHot);
  style->SetElementSize(tmMenuBarBackground, 0, 20);
  TTestForm plain(QStringLiteral("Windows"), true);
  EXPECT_EQ(plain.Form->ClientOffset(), TPoint()) << "no bar of the hook on the desktop's look";
  TTestForm styled(QStringLiteral("Test"), true);
  TXCustomForm* f = styled.Form.get();
  EXPECT_EQ(f->ClientOffset(), TPoint(FrameWidth, CaptionHeight + 20));
  EXPECT_EQ(f->ClientHeight(), 240);
  const int32_t barY = CaptionHeight + 1;
  EXPECT_EQ(Grab(f).pixelColor(f->Width() - 20, barY), ToQColor(StyleMenuBar));
  EXPECT_EQ(Grab(f).pixelColor(FrameWidth + 1, barY), ToQColor(StyleMenuBar));
  const TPoint offset = f->ClientOffset();
  const LPARAM overHelp = PointToLParam(FrameWidth + 3 - offset.X, barY + 8 - offset.Y);
  f->Perform(WM_MOUSEMOVE, 0, overHelp);
  EXPECT_EQ(Grab(f).pixelColor(FrameWidth + 1, barY), ToQColor(StyleMenuHot));
  f->Perform(WM_LBUTTONDOWN, MK_LBUTTON, overHelp);
  EXPECT_EQ(styled.Clicks->Count, 1);
  f->Perform(WM_MOUSEMOVE, 0, PointToLParam(10, 10));
  EXPECT_EQ(Grab(f).pixelColor(FrameWidth + 1, barY), ToQColor(StyleMenuBar));
  const QPoint origin = f->Widget()->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(f->Perform(WM_NCHITTEST, 0, PointToLParam(origin.x() + 100, origin.y() + barY)), HTMENU);
}

TEST_F(StyledForm, StylePathOpensOnlyWithAWindowAliveNoOverrideAndAStyleThatHandlesMessages) {
  struct Case {
    const char* What;
    bool Handle, Destroying, DestroyingHandle, Override, Custom;
    bool Open;
  };
  const Case cases[] = {
      {"all conditions hold", true, false, false, false, true, true},
      {"no window", false, false, false, false, true, false},
      {"control being destroyed", true, true, false, false, true, false},
      {"window being destroyed", true, false, true, false, true, false},
      {"overrides style painting", true, false, false, true, true, false},
      {"style does not handle messages", true, false, false, false, false, false},
  };
  TCustomStyleServices* custom = fSkin->StyleServices();
  TCustomStyleServices* system = TStyleManager::Style(TStyleManager::SystemStyleName);
  for (const Case& c : cases) {
    TOwned<TForm> host(New<TForm>(nullptr));
    TOwned<TXCustomForm> form(MakeOwned<TXCustomForm>(nullptr));
    auto* button = New<TXButton>(host.get());
    button->SetParent(host.get());
    for (TWinControl* control : {static_cast<TWinControl*>(button), static_cast<TWinControl*>(form.get())}) {
      if (c.Handle) control->HandleNeeded();
      if (c.Destroying) control->Destroying();
      if (c.DestroyingHandle) control->SetControlState(control->ControlState().Include(csDestroyingHandle));
      if (c.Override) control->SetControlStyle(control->ControlStyle().Include(csOverrideStylePaint));
      EXPECT_EQ(XMorel::VCL::StyleMessagePathOpen(control, c.Custom ? custom : system), c.Open)
          << c.What << " " << control->ClassName().toStdString();
    }
  }
}

TEST_F(StyledForm, FormMessagesReachTheFrameHookOnlyUnderItsSkinsCustomStyle) {
  TTestForm plain(QStringLiteral("Windows"));
  const QPoint origin = plain.Form->Widget()->mapToGlobal(QPoint(0, 0));
  const LPARAM corner = PointToLParam(origin.x() + 1, origin.y() + 1);
  EXPECT_EQ(plain.Form->Perform(WM_NCHITTEST, 0, corner), HTCLIENT) << "the desktop frames the window";
  TTestForm styled(QStringLiteral("Test"));
  const QPoint styledOrigin = styled.Form->Widget()->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(styled.Form->Perform(WM_NCHITTEST, 0, PointToLParam(styledOrigin.x() + 1, styledOrigin.y() + 1)),
            HTTOPLEFT);
  EXPECT_EQ(styled.Form->Perform(WM_NCHITTEST, 0, PointToLParam(styledOrigin.x() + 100, styledOrigin.y() + 12)),
            HTCAPTION);
  EXPECT_EQ(TStyleEngine::FindStyleHookClass(TXCustomForm::StaticClass()), TXFormStyleHook::StaticClass());
}

// ---- The button's images -------------------------------------------------------------

namespace {

// A list of three 16 x 16 images: red, green, blue.
TOwned<TImageList> ThreeColours() {
  auto list = MakeOwned<TImageList>(nullptr);
  auto strip = MakeOwned<TBitmap>();
  strip->SetPixelFormat(pf24bit);
  strip->SetSize(48, 16);
  const TColor colours[] = {0x0000FF, 0x00FF00, 0xFF0000};
  for (int i = 0; i < 3; ++i) {
    strip->Canvas()->Brush()->SetColor(colours[i]);
    strip->Canvas()->FillRect(Rect(16 * i, 0, 16 * i + 16, 16));
  }
  list->Add(strip.get(), nullptr);
  return list;
}

QByteArray ObjectText(TComponent* Component) {
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>();
  WriteComponentBinary(stream.get(), Component);
  return ObjectBinaryToText(stream->Bytes());
}

QColor IconColour(TXButton* Button) {
  auto* widget = static_cast<QPushButton*>(Button->Widget());
  return widget->icon().pixmap(16, 16).toImage().pixelColor(8, 8);
}

}  // namespace

TEST_F(StyledForm, ButtonShowsItsImageTheHotOneUnderTheMouseAndThePressedOneWhilePressed) {
  TOwned<TImageList> images = ThreeColours();
  TTestForm styled(QStringLiteral("Test"));
  TTestForm plain(QStringLiteral("Windows"));
  for (TXButton* button : {styled.Button, plain.Button}) {
    button->SetImages(images.get());
    button->SetImageIndex(0);
    button->SetHotImageIndex(1);
    button->SetPressedImageIndex(2);
  }
  struct Step {
    const char* What;
    UINT Msg;
    QColor Shown;
  };
  const Step steps[] = {{"at rest", 0, Qt::red},
                        {"under the mouse", CM_MOUSEENTER, Qt::green},
                        {"pressed", WM_LBUTTONDOWN, Qt::blue},
                        {"released", WM_LBUTTONUP, Qt::green},
                        {"mouse gone", CM_MOUSELEAVE, Qt::red}};
  for (const Step& step : steps) {
    for (TXButton* button : {styled.Button, plain.Button})
      if (step.Msg) button->Perform(step.Msg, step.Msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, PointToLParam(5, 5));
    EXPECT_EQ(Grab(styled.Button).pixelColor(3 + 8, 15), step.Shown) << step.What << " (styled)";
    EXPECT_EQ(IconColour(plain.Button), step.Shown) << step.What << " (desktop look)";
  }
  images.reset();
  EXPECT_EQ(plain.Button->Images(), nullptr) << "a freed list leaves the button";
  EXPECT_EQ(styled.Button->CurrentImageIndex(), -1);
}

TEST_F(StyledForm, SplitButtonDrawsItsSeparatorsAndArrowAndACommandLinkItsCaptionBesideTheGlyphRoom) {
  TTestForm styled(QStringLiteral("Test"));
  TXButton* button = styled.Button;  // 90 x 30
  button->SetStyle(bsSplitButton);
  const QImage split = Grab(button);
  const QColor font = ToQColor(ColorToRGB(button->Font()->Color()));
  EXPECT_EQ(split.pixelColor(75, 10), ToQColor(ColorToRGB(clBtnShadow))) << "separator at width - 15";
  EXPECT_EQ(split.pixelColor(76, 10), ToQColor(ColorToRGB(clBtnHighlight))) << "separator at width - 14";
  // The arrow: rows 13 to 16 (half the height + 1 - n), 7, 5, 3 and 1 pixels wide.
  struct Row {
    int Y, First, Last;
  };
  for (const Row& row : {Row{13, 79, 85}, Row{14, 80, 84}, Row{15, 81, 83}, Row{16, 82, 82}}) {
    EXPECT_EQ(split.pixelColor(row.First, row.Y), font) << row.Y;
    EXPECT_EQ(split.pixelColor(row.Last, row.Y), font) << row.Y;
    EXPECT_NE(split.pixelColor(row.First - 1, row.Y), font) << row.Y;
    EXPECT_NE(split.pixelColor(row.Last + 1, row.Y), font) << row.Y;
  }

  button->SetStyle(bsCommandLink);
  button->SetBounds(button->Left(), button->Top(), 200, 60);
  const QImage link = Grab(button);
  int left = link.width(), top = link.height();
  for (int y = 1; y < link.height() - 1; ++y)
    for (int x = 1; x < link.width() - 1; ++x)
      if (link.pixelColor(x, y) == font) {
        left = std::min(left, x);
        top = std::min(top, y);
      }
  EXPECT_GE(left, 40) << "35 pixels of glyph room and 5 more";
  EXPECT_LT(left, 50);
  EXPECT_GE(top, 15);
}

// A check box whose caption is left-justified draws its box at the right; a focused one
// frames its caption with the dotted focus rectangle.
TEST_F(StyledForm, CheckBoxBoxGoesRightForALeftCaptionAndTheFocusFramesTheCaption) {
  TTestForm styled(QStringLiteral("Test"));
  TXCheckBox* check = styled.Check;  // 120 x 20
  check->SetAlignment(taLeftJustify);
  QImage image = Grab(check);
  image.save(QStringLiteral("styled-check-right.png"));
  EXPECT_EQ(image.pixelColor(120 - 14 + 6, 10), ToQColor(StyleEdit)) << "the box in the rightmost 14 pixels";
  EXPECT_NE(image.pixelColor(6, 10), ToQColor(StyleEdit)) << "no box at the left";

  check->SetAlignment(taRightJustify);
  const QColor dots = ToQColor(StyleFace ^ 0xFFFFFF);
  auto focusColumn = [&](const QImage& Picture) {
    for (int y = 0; y < Picture.height(); ++y)
      if (Picture.pixelColor(16, y) == dots) return true;  // two pixels left of the caption at 18
    return false;
  };
  EXPECT_FALSE(focusColumn(Grab(check))) << "no focus yet";
  check->SetFocus();
  ASSERT_TRUE(ProcessMessagesUntil([&] { return check->Focused(); }, 2000));
  image = Grab(check);
  image.save(QStringLiteral("styled-check-focused.png"));
  EXPECT_TRUE(focusColumn(image)) << "the focus rectangle's left edge";
}

// A panel fills itself in its skin's panel colour and writes its caption in the panel text
// colour; the frame shows a help button when the form's border icons ask for one.
TEST_F(StyledForm, PanelTakesTheStylesColoursAndTheFrameItsFormsBorderIcons) {
  constexpr TColor StyleHelp = 0x00A0A0;
  TCustomStyleServices* style = TStyleManager::Style(QStringLiteral("Test Style"));
  style->SetElementColor(twHelpButtonNormal, StyleHelp);
  style->SetElementColor(twHelpButtonDisabled, StyleHelp);
  TTestForm styled(QStringLiteral("Test"));
  auto* panel = styled.Place<XMorel::VCL::Panels::TXPanel>(170, 180, 140, 40, QStringLiteral("Panel"));
  panel->SetParentBackground(false);
  panel->Skin()->SetSkinName(QStringLiteral("Test"));
  const QImage image = Grab(panel);
  image.save(QStringLiteral("styled-panel.png"));
  EXPECT_EQ(image.pixelColor(4, 4), ToQColor(StylePanel));
  EXPECT_TRUE(AnyPixel(image, Rect(0, 0, 140, 40), StyleText)) << "the caption in the panel text colour";

  TXCustomForm* f = styled.Form.get();
  f->SetBorderStyle(bsDialog);
  f->SetBorderIcons({biSystemMenu, biHelp});
  // The close button (18 wide) at the right border, the help button (20 wide) 2 pixels
  // left of it.
  const QPoint help(f->Width() - FrameWidth - 18 - 2 - 10, CaptionHeight / 2);
  const QImage frame = Grab(f);
  frame.save(QStringLiteral("styled-frame-help.png"));
  EXPECT_EQ(frame.pixelColor(help.x() - 6, help.y() - 6), ToQColor(StyleHelp));
  const QPoint origin = f->Widget()->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(f->Perform(WM_NCHITTEST, 0, PointToLParam(origin.x() + help.x(), origin.y() + help.y())), HTHELP);
}

// A command link without an image draws its glyph; a split button opens its drop-down menu
// from its drop-down part, which shows pressed while the menu is open.
TEST_F(StyledForm, CommandLinkDrawsItsGlyphAndSplitButtonOpensItsMenuPressed) {
  constexpr TColor StyleGlyph = 0x00A000, StylePressed = 0x4080F0;
  TCustomStyleServices* style = TStyleManager::Style(QStringLiteral("Test Style"));
  style->SetElementColor(tbCommandLinkGlyphNormal, StyleGlyph);
  style->SetStyleColor(scButtonPressed, StylePressed);
  TTestForm styled(QStringLiteral("Test"));
  TXButton* button = styled.Button;
  button->SetStyle(bsCommandLink);
  button->SetBounds(button->Left(), button->Top(), 200, 60);
  QImage image = Grab(button);
  image.save(QStringLiteral("styled-command-link.png"));
  EXPECT_TRUE(AnyPixel(image, Rect(3, 10, 35, 42), StyleGlyph)) << "the glyph";

  auto* menu = New<TPopupMenu>(styled.Form.get());
  auto* item = New<TMenuItem>(menu);
  item->SetCaption(QStringLiteral("Other"));
  menu->Items()->Add(item);
  button->SetStyle(bsSplitButton);
  button->SetBounds(button->Left(), button->Top(), 90, 30);
  button->SetDropDownMenu(menu);
  QTest::mousePress(button->Widget(), Qt::LeftButton, {}, QPoint(90 - 7, 15));
  QMenu* popup = menu->Items()->SubMenu();
  EXPECT_TRUE(ProcessMessagesUntil([&] { return popup->isVisible(); }, 2000)) << "the drop-down menu";
  image = Grab(button);
  image.save(QStringLiteral("styled-split-dropped.png"));
  EXPECT_EQ(image.pixelColor(90 - 5, 4), ToQColor(StylePressed)) << "the drop-down part pressed";
  EXPECT_NE(image.pixelColor(10, 4), ToQColor(StylePressed)) << "the rest not";
  popup->hide();
  EXPECT_NE(Grab(button).pixelColor(90 - 5, 4), ToQColor(StylePressed)) << "released with the menu";
}

TEST(StandardProperties, AreLoadedAndSavedBackUnchangedOnButtonsAndLabels) {
  const QByteArray shared =
      "  BiDiMode = bdRightToLeft\n"
      "  DragCursor = -21\n"
      "  DragKind = dkDock\n"
      "  DragMode = dmAutomatic\n"
      "  ParentBiDiMode = False\n"
      "  ParentShowHint = False\n";
  struct Case {
    TClass Class;
    QByteArray Own;
  };
  const Case cases[] = {
      {TXButton::StaticClass(),
       "  Align = alTop\n"
       "  Anchors = [akLeft, akTop, akRight]\n"
       "  Cancel = True\n"
       "  CommandLinkHint = 'Note'\n"
       "  Default = True\n"
       "  ElevationRequired = True\n"
       "  Enabled = False\n"
       "  ModalResult = 1\n"
       "  ShowHint = True\n"
       "  Style = bsSplitButton\n"
       "  StyleElements = [seFont]\n"
       "  TabOrder = 3\n"
       "  Visible = False\n"
       "  WordWrap = True\n"
       "  Caption = 'Go'\n"
       "  DoubleBuffered = True\n"
       "  ParentDoubleBuffered = False\n"
       "  DisabledImageIndex = 4\n"
       "  HotImageIndex = 1\n"
       "  ImageAlignment = iaRight\n"
       "  ImageIndex = 0\n"
       "  ImageMargins.Left = 2\n"
       "  ImageMargins.Top = 3\n"
       "  ImageMargins.Right = 4\n"
       "  ImageMargins.Bottom = 5\n"
       "  PressedImageIndex = 2\n"
       "  SelectedImageIndex = 3\n"
       "  StylusHotImageIndex = 5\n"},
      {TXLabel::StaticClass(), "  Caption = 'Text'\n"},
  };
  for (const Case& c : cases) {
    const QByteArray text = "object Control1: " + c.Class->Name.toUtf8() + "\n" + shared + c.Own + "end\n";
    TOwned<TComponent> control(c.Class->NewComponent(nullptr));
    ReadComponentText(text, control.get());
    auto* read = static_cast<TControl*>(control.get());
    EXPECT_EQ(read->DragKind(), dkDock);
    EXPECT_EQ(read->DragMode(), dmAutomatic);
    EXPECT_EQ(read->DragCursor(), crHandPoint);
    EXPECT_FALSE(read->ParentBiDiMode());
    const QByteArray saved = ObjectText(control.get());
    for (const QByteArray& line : (shared + c.Own).split('\n')) {
      if (line.isEmpty()) continue;
      EXPECT_TRUE(saved.contains(line.trimmed())) << c.Class->Name.toStdString() << line.toStdString();
    }

    TOwned<TComponent> fresh(c.Class->NewComponent(nullptr));
    const QByteArray defaults = ObjectText(fresh.get());
    for (const char* name : {"Image", "Drag", "Parent", "DoubleBuffered", "Stylus"})
      EXPECT_FALSE(defaults.contains(name)) << name << " is stored only when changed";
  }
}

// ---- Unit start and end --------------------------------------------------------------

TEST(StyleHookUnits, RegisterTheirHooksAtStartAndLeaveTheEngineEmptyAtTheEnd) {
  struct Hooked {
    TClass Control;
    TClass Hook;
  };
  const Hooked hooked[] = {
      {TXButton::StaticClass(), TXButtonStyleHook::StaticClass()},
      {TXCheckBox::StaticClass(), TXCheckBoxStyleHook::StaticClass()},
      {TXRadioButton::StaticClass(), TXRadioButtonStyleHook::StaticClass()},
      {TXGroupBox::StaticClass(), TStyleHook::StaticClass()},
      {TXScrollBox::StaticClass(), XMorel::VCL::Panels::TXScrollBoxStyleHook::StaticClass()},
      {TXProgressBar::StaticClass(), XMorel::VCL::Indicators::TXProgressBarStyleHook::StaticClass()},
      {XMorel::VCL::RichEdit::TXRichEdit::StaticClass(), XMorel::VCL::RichEdit::TXRichEditStyleHook::StaticClass()},
      {TXCustomForm::StaticClass(), TXFormStyleHook::StaticClass()},
  };
  for (const Hooked& h : hooked) EXPECT_EQ(TStyleEngine::FindStyleHookClass(h.Control), h.Hook) << h.Control->Name.toStdString();

  XMorel::VCL::Panels::FinalizePanels();
  XMorel::VCL::Indicators::FinalizeIndicators();
  XMorel::VCL::RichEdit::FinalizeRichEdit();
  XMorel::VCL::Forms::FinalizeForms();
  XMorel::VCL::Buttons::FinalizeButtons();
  EXPECT_EQ(TStyleEngine::RegisteredCount(), 0);
  XMorel::VCL::Buttons::InitializeButtons();
  XMorel::VCL::Forms::InitializeForms();
  XMorel::VCL::RichEdit::InitializeRichEdit();
  XMorel::VCL::Indicators::InitializeIndicators();
  XMorel::VCL::Panels::InitializePanels();
  for (const Hooked& h : hooked) EXPECT_EQ(TStyleEngine::FindStyleHookClass(h.Control), h.Hook);
}
