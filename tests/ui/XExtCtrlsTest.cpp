// The framework's containers: the flow panel's rows (wrapping, centring, spacers, Tag order
// and the height it takes), the skin panel's bevels, transparency and skin changes, and the
// desktop panels' placement, commands, pop-up place and enabling again.
#include "../support/LauncherDouble.h"
#include "Rtl.Forms.h"
#include "Rtl.Messages.h"
#include "Rtl.StdCtrls.h"
#include "Rtl.Themes.h"
#include "XControls.h"
#include "XExtCtrls.h"
#include "XSkin.h"
#include "XWinUtils.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace Rtl;
using namespace XExtCtrls;
using XControls::TXSpacer;

namespace {

class FlowPanelTest : public testing::Test {
protected:
  void SetUp() override { flow->SetBounds(0, 0, 100, 200); }
  // A child of Width x Height with that Tag.
  TControl* Child(int32_t Width, int32_t Height, intptr_t Tag = 0) {
    auto* child = New<TPanel>(flow.get());
    child->SetTag(Tag);
    child->SetBounds(0, 0, Width, Height);
    child->SetParent(flow.get());
    return child;
  }
  TOwned<TXFlowPanel> flow = MakeOwned<TXFlowPanel>(nullptr);
};

}  // namespace

TEST_F(FlowPanelTest, ThreeFortyPixelControlsMakeRowsOfTwoAndOne) {
  TControl* a = Child(40, 20);
  TControl* b = Child(40, 20);
  TControl* c = Child(40, 20);
  EXPECT_EQ(a->BoundsRect(), Bounds(6, 6, 40, 20));
  EXPECT_EQ(b->BoundsRect(), Bounds(52, 6, 40, 20));
  EXPECT_EQ(c->BoundsRect(), Bounds(6, 32, 40, 20));
  EXPECT_EQ(flow->ClientHeight(), 6 + 20 + 6 + 20 + 6);
}

TEST_F(FlowPanelTest, OverWideControlSitsAloneAtTheLeftPadding) {
  TControl* wide = Child(150, 20);
  TControl* next = Child(20, 20);
  EXPECT_EQ(wide->BoundsRect(), Bounds(6, 6, 150, 20));
  EXPECT_EQ(next->BoundsRect(), Bounds(6, 32, 20, 20));
}

TEST_F(FlowPanelTest, ControlsAreCentredInTheirRow) {
  TControl* low = Child(30, 10);
  TControl* high = Child(30, 30);
  EXPECT_EQ(low->Top(), 6 + 10);
  EXPECT_EQ(high->Top(), 6);
}

TEST_F(FlowPanelTest, WrappingSpacerEndsItsRowAndTagsGiveTheOrder) {
  TControl* last = Child(10, 10, 3);
  auto* spacer = New<TXSpacer>(flow.get());
  spacer->SetWrap(true);
  spacer->SetTag(2);
  spacer->SetBounds(0, 0, 5, 10);
  spacer->SetParent(flow.get());
  TControl* first = Child(10, 10, 1);
  EXPECT_EQ(first->Left(), 6);
  EXPECT_EQ(spacer->Left(), 22);
  EXPECT_EQ(last->BoundsRect(), Bounds(6, 22, 10, 10));
  spacer->SetWrap(false);
  flow->Realign();
  EXPECT_EQ(last->BoundsRect(), Bounds(33, 6, 10, 10)) << "without Wrap it is a plain control";
}

TEST_F(FlowPanelTest, SpacingAndAClientAlignedPanelSizeItsParent) {
  auto parent = MakeOwned<TPanel>(nullptr);
  parent->SetBounds(0, 0, 100, 300);
  flow->SetParent(parent.get());
  flow->SetAlign(alClient);
  Child(40, 20);
  Child(40, 20);
  Child(40, 20);
  flow->SetVertSpacing(10);
  EXPECT_EQ(flow->ClientHeight(), 6 + 20 + 10 + 20 + 10);
  EXPECT_EQ(parent->ClientHeight(), flow->Top() + 66);
  flow->SetParent(nullptr);  // the fixture frees the panel, not its parent
}

namespace {

// A child that notes the skin changes it hears of.
class TXSkinListener : public TGraphicControl {
  RTL_CLASS(TXSkinListener, TGraphicControl)
public:
  using TGraphicControl::TGraphicControl;
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == XSkin::XM_SKINCHANGED) ++Heard;
    inherited::Dispatch(Message);
  }
  int Heard = 0;
};

class SkinPanelTest : public testing::Test {
protected:
  void SetUp() override {
    form->SetBounds(0, 0, 200, 100);
    form->SetColor(clRed);
    panel = New<TXSkinPanel>(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(10, 10, 40, 20);
    panel->SetColor(TColor(0x808080));
    panel->SetBevelOuter(bvNone);
    form->Show();
  }
  void TearDown() override { SetStyleServicesEnabled(true); }
  QColor At(int32_t X, int32_t Y) {
    return form->Widget()->grab().toImage().pixelColor(panel->Left() + X, panel->Top() + Y);
  }
  static QColor Qt(TColor Color) {
    const uint32_t c = ColorToRGB(Color);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
  }

  TOwned<TForm> form = MakeOwned<TForm>(nullptr);
  TXSkinPanel* panel = nullptr;
};

}  // namespace

RTL_CLASS_IMPL(TXSkinListener)

TEST_F(SkinPanelTest, StartsWithItsOwnColourALoweredBoxAndControlsRegion) {
  auto fresh = MakeOwned<TXSkinPanel>(nullptr);
  EXPECT_FALSE(fresh->ParentColor());
  EXPECT_EQ(fresh->BevelStyle(), bvLowered);
  EXPECT_EQ(fresh->BevelShape(), bsBox);
  EXPECT_FALSE(fresh->Transparent());
  EXPECT_EQ(fresh->TitleBorder()->InnerRect(10, 10), Rect(0, 0, 10, 10));
}

TEST_F(SkinPanelTest, LineBevelsDrawTwoShadesOfThePanelsColourAlongTheirEdge) {
  const QColor shadow = Qt(GetShadowColor(TColor(0x808080), -50));
  const QColor light = Qt(GetHighLightColor(TColor(0x808080), 19));
  struct TCase {
    TBevelShape Shape;
    TBevelCut Style;
    TPoint First, Second;  // a pixel of the first line and one of the second
    QColor FirstColour, SecondColour;
  };
  const TCase cases[] = {
      {bsTopLine, bvLowered, {20, 0}, {20, 1}, shadow, light},
      {bsTopLine, bvRaised, {20, 0}, {20, 1}, light, shadow},
      {bsBottomLine, bvLowered, {20, 18}, {20, 19}, shadow, light},
      {bsLeftLine, bvLowered, {0, 10}, {1, 10}, shadow, light},
      {bsRightLine, bvSpace, {38, 10}, {39, 10}, light, shadow},
  };
  for (const TCase& c : cases) {
    panel->SetBevelShape(c.Shape);
    panel->SetBevelStyle(c.Style);
    EXPECT_EQ(At(c.First.X, c.First.Y), c.FirstColour) << c.Shape << " " << c.Style;
    EXPECT_EQ(At(c.Second.X, c.Second.Y), c.SecondColour) << c.Shape << " " << c.Style;
    EXPECT_EQ(At(20, 10), Qt(TColor(0x808080))) << "the middle keeps the panel's colour";
  }
  panel->SetBevelShape(bsBox);
  panel->SetBevelOuter(bvRaised);
  EXPECT_EQ(At(0, 0), light) << "a box frames the panel with its outer bevel";
  EXPECT_EQ(At(39, 10), shadow);
  EXPECT_EQ(At(20, 19), shadow);
}

TEST_F(SkinPanelTest, ATransparentPanelShowsItsParentAndAnOpaqueOneItsColour) {
  EXPECT_EQ(At(20, 10), Qt(TColor(0x808080)));
  panel->SetTransparent(true);
  EXPECT_EQ(At(20, 10), QColor(255, 0, 0));
  panel->SetTransparent(false);
  EXPECT_EQ(At(20, 10), Qt(TColor(0x808080)));
  SetStyleServicesEnabled(false);
  panel->SetParentColor(true);
  EXPECT_EQ(At(20, 10), QColor(255, 0, 0)) << "without styles the panel fills itself in its parent's colour";
}

TEST_F(SkinPanelTest, ASkinChangeReachesEveryChild) {
  auto* first = New<TXSkinListener>(form.get());
  auto* second = New<TXSkinListener>(form.get());
  first->SetParent(panel);
  second->SetParent(panel);
  panel->Perform(XSkin::XM_SKINCHANGED);
  EXPECT_EQ(first->Heard, 1);
  EXPECT_EQ(second->Heard, 1);
}

namespace {

class TCommandLog : public TComponent {
  RTL_CLASS(TCommandLog, TComponent)
public:
  using TComponent::TComponent;
  void Command(TObject* Sender, int32_t Monitor, XEngine::TXHitType Hit, const QString& HitName, const QString& Command,
               const QString& Args) {
    Notes << QStringLiteral("%1 %2 %3 %4 %5").arg(Sender == Panel).arg(Monitor).arg(int(Hit)).arg(HitName, Command + Args);
  }
  TObject* Panel = nullptr;
  QStringList Notes;
};

class DesktopPanelTest : public testing::Test {
protected:
  void SetUp() override {
    panel = New<TXHitDesktopPanel>(log.get());
    log->Panel = panel;
    panel->OnCommand = XEngine::TXCommandEvent(log.get(), &TCommandLog::Command);
  }
  void SetHit(XEngine::TXHitType Hit, const QString& Args) {
    TOwned<XControls::TXHitItem> item(New<XControls::TXHitItem>(nullptr));
    item->SetHit(Hit);
    item->SetDisplayName(QStringLiteral("Area"));
    item->SetCommand(QStringLiteral("next"));
    item->SetArgs(Args);
    item->SetHint(QStringLiteral("Next photo"));
    panel->SetHit(item.get(), Rect(10, 20, 110, 70));
  }

  TLauncherDouble launcher;
  TOwned<TCommandLog> log = MakeOwned<TCommandLog>(nullptr);
  TXHitDesktopPanel* panel = nullptr;
};

}  // namespace

RTL_CLASS_IMPL(TCommandLog)

TEST_F(DesktopPanelTest, SetHitPlacesThePanelWithTheItemsHintAndCursor) {
  EXPECT_EQ(panel->Cursor(), XWinUtils::crHPoint);
  EXPECT_TRUE(panel->ShowHint());
  EXPECT_TRUE(panel->AutoEnable());
  SetHit(XEngine::xhtCustom, {});
  EXPECT_EQ(panel->BoundsRect(), Rect(10, 20, 110, 70));
  EXPECT_EQ(panel->HitRect(), Rect(10, 20, 110, 70));
  EXPECT_EQ(panel->Hint(), QStringLiteral("Next photo"));
  EXPECT_EQ(panel->Cursor(), XControls::HitCursor(XEngine::xhtCustom));
  EXPECT_EQ(panel->HitItem()->Command(), QStringLiteral("next"));
  EXPECT_EQ(panel->Widget()->geometry(), QRect(10, 20, 100, 50)) << "a window of its own on the desktop";
  EXPECT_TRUE(panel->Widget()->isWindow());
  EXPECT_TRUE(panel->Widget()->windowFlags() & Qt::WindowDoesNotAcceptFocus);
}

TEST_F(DesktopPanelTest, ACustomHitRaisesOnCommandFiftyMillisecondsLaterAndAWebHitOpensInstead) {
  SetHit(XEngine::xhtCustom, QStringLiteral("-x"));
  panel->Click();
  EXPECT_TRUE(log->Notes.isEmpty()) << "not at once";
  ASSERT_TRUE(ProcessMessagesUntil([&] { return !log->Notes.isEmpty(); }, 2000));
  EXPECT_EQ(log->Notes, QStringList{QStringLiteral("1 0 %1 Area next-x").arg(int(XEngine::xhtCustom))});
  SetHit(XEngine::xhtWeb, QStringLiteral("example.com"));
  panel->Click();
  ProcessMessagesUntil([] { return false; }, 120);
  EXPECT_EQ(log->Notes.size(), 1) << "a web hit raises nothing";
  ASSERT_EQ(launcher.Requests.size(), 1u);
  EXPECT_EQ(launcher.Requests[0], (QStringList{"open", "http://example.com"}));
}

TEST_F(DesktopPanelTest, APanelFreedBeforeItsCommandRaisesNothing) {
  SetHit(XEngine::xhtCustom, {});
  panel->Click();
  panel->Free();
  ProcessMessagesUntil([] { return false; }, 120);
  EXPECT_TRUE(log->Notes.isEmpty());
}

TEST_F(DesktopPanelTest, CancelModeEnablesTheWindowAgainAfterAHundredMilliseconds) {
  for (bool autoEnable : {true, false}) {
    panel->SetAutoEnable(autoEnable);
    panel->Widget()->setEnabled(false);  // as a modal box disables the program's windows
    panel->Perform(WM_CANCELMODE);
    EXPECT_FALSE(panel->Widget()->isEnabled()) << "not at once";
    ProcessMessagesUntil([&] { return panel->Widget()->isEnabled(); }, 400);
    EXPECT_EQ(panel->Widget()->isEnabled(), autoEnable);
  }
}

TEST_F(DesktopPanelTest, AShownPanelHasItsWindowOnTheDesktopAndIsAChildWindowOnACover) {
  SetHit(XEngine::xhtCustom, {});
  panel->SetParent(nullptr);  // as the page's hot windows are placed on the desktop
  panel->Show();
  ASSERT_NE(panel->WidgetIfAllocated(), nullptr) << "shown without a parent, the panel is a window on the desktop";
  EXPECT_TRUE(panel->WidgetIfAllocated()->isWindow());
  EXPECT_TRUE(panel->WidgetIfAllocated()->isVisible());

  TOwned<TForm> cover(New<TForm>(nullptr));
  cover->SetBounds(0, 0, 400, 300);
  cover->Show();
  panel->SetParent(cover.get());
  ASSERT_NE(panel->WidgetIfAllocated(), nullptr);
  EXPECT_EQ(panel->WidgetIfAllocated()->parentWidget(), cover->Widget()) << "on a cover it draws nothing of its own";
  EXPECT_EQ(panel->WidgetIfAllocated()->geometry(), QRect(10, 20, 100, 50));
  EXPECT_TRUE(panel->WidgetIfAllocated()->isVisible());

  panel->SetParent(nullptr);
  ASSERT_NE(panel->WidgetIfAllocated(), nullptr) << "back on the desktop when the cover goes";
  EXPECT_TRUE(panel->WidgetIfAllocated()->isWindow());
  EXPECT_TRUE(panel->WidgetIfAllocated()->isVisible());
}

TEST(DesktopPanel, ThePopupGoesUpLeftOfThePointerInsideTheWorkArea) {
  struct TCase {
    TPoint Pointer;
    TPoint Expected;
  };
  const TRect area = Rect(0, 0, 800, 560);
  for (const TCase& c : {TCase{{100, 100}, {92, 92}}, {{790, 100}, {680, 92}}, {{100, 555}, {92, 480}},
                         {{799, 559}, {680, 480}}})
    EXPECT_EQ(PopupPlace(c.Pointer, 120, 80, area), c.Expected) << c.Pointer.X << "," << c.Pointer.Y;
}
