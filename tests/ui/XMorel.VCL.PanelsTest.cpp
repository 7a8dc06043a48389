// Panels: the scroll bar's wheel, the group box's client area and classic painting, the
// roll-up group panels with their header, and the monitors combo box.
#include "Rtl.Buttons.h"
#include "Rtl.Forms.h"
#include "Rtl.Messages.h"
#include "Rtl.Screen.h"
#include "Rtl.StringList.h"
#include "Rtl.Themes.h"
#include "XControls.h"
#include "XExtCtrls.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Panels.h"

#include <QImage>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Rtl;
using namespace XExtCtrls;
using namespace XMorel::VCL;
using namespace XMorel::VCL::Panels;

namespace {

// Keeps the scroll position off the last 100 positions and notes each scroll.
class TScrollLimiter : public TObject {
public:
  void Scroll(TObject*, TScrollCode Code, int32_t& Position) {
    Codes.push_back(Code);
    Position = std::min(Position, 900);
  }
  std::vector<TScrollCode> Codes;
};

QRgb RgbOf(TColor Color) {
  uint32_t c = ColorToRGB(Color);
  return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

WPARAM WheelDelta(int16_t Delta) { return WPARAM(uint32_t(uint16_t(Delta)) << 16); }

}  // namespace

TEST(ScrollBar, WheelMoves120PositionsPerNotchThroughTheScrollHandler) {
  auto limiter = MakeOwned<TScrollLimiter>();
  auto bar = MakeOwned<TXScrollBar>(nullptr);
  bar->SetMax(1000);
  bar->SetPosition(200);
  bar->OnScroll = TScrollEvent(limiter.get(), &TScrollLimiter::Scroll);
  struct Case {
    int16_t Delta;
    int32_t Position;
  };
  const Case cases[] = {{120, 80}, {-240, 320}, {-720, 900}, {240, 660}};
  for (const Case& c : cases) {
    EXPECT_EQ(bar->Perform(WM_MOUSEWHEEL, WheelDelta(c.Delta)), 1);
    EXPECT_EQ(bar->Position(), c.Position) << c.Delta;
  }
  EXPECT_EQ(limiter->Codes, std::vector<TScrollCode>(4, scPosition));
}

namespace {

class GroupBoxTest : public testing::Test {
protected:
  void TearDown() override { SetStyleServicesEnabled(true); }
  TOwned<TXGroupBox> box = MakeOwned<TXGroupBox>(nullptr);
};

}  // namespace

TEST_F(GroupBoxTest, ChildrenShareTheAreaInsideTheFrame) {
  auto child = MakeOwned<TPanel>(nullptr);
  child->SetParent(box.get());
  child->SetAlign(alClient);
  box->SetCaption(QStringLiteral("Options"));
  const int32_t zero = box->Canvas()->TextHeight(QStringLiteral("0"));
  ASSERT_GT(zero, 0);
  struct Case {
    TXFrameStyle Style;
    bool Ctl3D;
    TRect Client;
  };
  const Case cases[] = {{xfsGroupBox, true, Rect(2, zero + 2, 183, 103)},
                        {xfsGroupBox, false, Rect(1, zero + 1, 184, 104)},
                        {xfsDivider, true, Rect(0, zero + 1, 185, 105)},
                        {xfsNone, true, Rect(0, 0, 185, 105)}};
  for (const Case& c : cases) {
    box->SetCtl3D(c.Ctl3D);
    box->SetFrameStyle(xfsNone);
    box->SetFrameStyle(c.Style);
    EXPECT_EQ(child->BoundsRect(), c.Client) << int(c.Style) << " 3-D " << c.Ctl3D;
  }
}

TEST(GroupBox, TheCaptionsMnemonicFocusesTheFirstChildWhileTheBoxCanTakeFocus) {
  TOwned<TForm> form(New<TForm>(nullptr));
  form->SetBounds(0, 0, 300, 200);
  auto* outside = New<TEdit>(form.get());
  outside->SetParent(form.get());
  auto* box = New<TXGroupBox>(form.get());
  box->SetParent(form.get());
  box->SetBounds(0, 40, 200, 100);
  box->SetCaption(QStringLiteral("&Options"));
  auto* label = New<TPanel>(form.get());  // takes no tab key: passed over
  label->SetParent(box);
  auto* inside = New<TEdit>(form.get());
  inside->SetParent(box);
  inside->SetTabStop(true);
  form->Show();
  form->Widget()->activateWindow();
  ASSERT_TRUE(ProcessMessagesUntil([&] { return form->Active(); }, 2000));
  struct TCase {
    Qt::Key Key;
    bool BoxEnabled;
    bool InsideFocused;
  };
  for (const TCase& c : {TCase{Qt::Key_X, true, false}, {Qt::Key_O, false, false}, {Qt::Key_O, true, true}}) {
    outside->SetFocus();
    outside->SetText(QString());
    box->SetEnabled(c.BoxEnabled);
    QTest::keyClick(outside->Widget(), c.Key, Qt::AltModifier);
    EXPECT_EQ(inside->Focused(), c.InsideFocused) << c.Key << " enabled " << c.BoxEnabled;
  }
  EXPECT_TRUE(outside->Text().isEmpty()) << "a taken mnemonic is not typed";
  EXPECT_TRUE(inside->Text().isEmpty());
}

TEST_F(GroupBoxTest, WithoutStylesAFramelessBoxFillsItsClientAreaWithTheWindowColour) {
  SetStyleServicesEnabled(false);
  box->SetFrameStyle(xfsNone);
  box->SetCaption(QStringLiteral("Hidden"));
  box->SetColor(clBtnFace);
  QImage image = box->Widget()->grab().toImage();
  ASSERT_EQ(image.size(), QSize(185, 105));
  const QRgb window = RgbOf(clWindow);
  int others = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) others += image.pixel(x, y) != window;
  EXPECT_EQ(others, 0);
  SetStyleServicesEnabled(true);
  EXPECT_EQ(box->Widget()->grab().toImage().pixel(90, 50), RgbOf(clBtnFace)) << "styled, the box shows its colour";
}

TEST_F(GroupBoxTest, WithoutStylesTheCaptionSitsEightPixelsInOnItsFrame) {
  SetStyleServicesEnabled(false);
  box->SetCaption(QStringLiteral("Options"));
  EXPECT_EQ(box->CaptionRect().Left, 8);
  box->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(box->CaptionRect().Right, 185 - 8);
  box->SetCaption(QString());
  EXPECT_EQ(box->CaptionRect(), TRect());
}

namespace {

// Notes the events of a group panel.
class TGroupLog : public TObject {
public:
  void Selected(TObject*) { Log << QStringLiteral("select"); }
  void Deselected(TObject*) { Log << QStringLiteral("deselect"); }
  void Checked(TObject*) { Log << QStringLiteral("check"); }
  void Rolled(TObject*) { Log << QStringLiteral("roll"); }
  QStringList Log;
};

class GroupPanelTest : public testing::Test {
protected:
  void SetUp() override {
    group->SetBounds(0, 0, 200, 150);
    group->OnSelect = TNotifyEvent(log.get(), &TGroupLog::Selected);
    group->OnDeselect = TNotifyEvent(log.get(), &TGroupLog::Deselected);
    group->OnCheckChanged = TNotifyEvent(log.get(), &TGroupLog::Checked);
    group->OnRollUpChanged = TNotifyEvent(log.get(), &TGroupLog::Rolled);
  }
  TOwned<TGroupLog> log = MakeOwned<TGroupLog>();
  TOwned<TXGroupPanel> group = MakeOwned<TXGroupPanel>(nullptr);
};

}  // namespace

TEST_F(GroupPanelTest, HeaderIsLaidOutAtTheTop) {
  TXGroupToolPanel* header = group->GroupToolPanel();
  EXPECT_EQ(header->Name(), QStringLiteral("SubPanel"));
  EXPECT_EQ(header->BoundsRect(), Rect(0, 0, 200, 21));
  EXPECT_EQ(header->RollUpButton()->BoundsRect(), Rect(200 - 17 - 2, 2, 200 - 2, 19));
  EXPECT_EQ(header->CheckBox()->Left(), 4);
  EXPECT_EQ(header->CheckBox()->Width(), header->CheckBox()->Height());
  EXPECT_EQ(header->TitleBorder()->Left(), 4 + header->CheckBox()->Width() + 4);
  EXPECT_FALSE(header->CheckBox()->Visible());
  group->SetWidth(300);
  EXPECT_EQ(header->RollUpButton()->Left(), 300 - 17 - 2) << "the button stays at the right edge";
}

TEST_F(GroupPanelTest, RollingUpAndDownRestoresTheHeightAlsoAfterAResize) {
  group->SetRollUpState(true);
  EXPECT_EQ(group->Height(), 21);
  EXPECT_EQ(group->FullHeight(), 150);
  group->SetRollUpState(false);
  EXPECT_EQ(group->Height(), 150);
  group->SetHeight(180);
  group->SetRollUpState(true);
  group->SetRollUpState(false);
  EXPECT_EQ(group->Height(), 180);
  group->SetHeight(5);
  EXPECT_EQ(group->Height(), 21) << "never lower than the header";
  EXPECT_EQ(log->Log, QStringList({"roll", "roll", "roll", "roll"}));
}

TEST_F(GroupPanelTest, FullHeightWaitsWhileRolledUp) {
  group->SetRollUpState(true);
  group->SetContentHeight(100);
  EXPECT_EQ(group->Height(), 21);
  group->SetRollUpState(false);
  EXPECT_EQ(group->Height(), 121);
}

TEST_F(GroupPanelTest, HeaderSelectsRollsAndChecksItsGroup) {
  TXGroupToolPanel* header = group->GroupToolPanel();
  header->Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(50, 5));
  header->Perform(WM_LBUTTONUP, 0, PointToLParam(50, 5));
  EXPECT_TRUE(group->Selected());
  header->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, PointToLParam(50, 5));
  EXPECT_TRUE(group->RollUpState());
  header->RollUpButton()->Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(3, 3));
  header->RollUpButton()->Perform(WM_LBUTTONUP, 0, PointToLParam(3, 3));
  EXPECT_FALSE(group->RollUpState());
  group->SetShowCheckBox(true);
  EXPECT_TRUE(header->CheckBox()->Visible());
  header->CheckBox()->SetChecked(true);
  EXPECT_TRUE(group->Checked());
  group->SetChecked(false);
  EXPECT_FALSE(header->CheckBox()->Checked());
  group->SetSelected(false);
  EXPECT_EQ(log->Log, QStringList({"select", "roll", "roll", "check", "check", "deselect"}));
}

TEST(SingleGroupPanel, HasNoVisibleHeaderAndRollsUpToNothing) {
  auto group = MakeOwned<TXISingleGroupPanel>(nullptr);
  group->SetBounds(0, 0, 200, 150);
  EXPECT_EQ(group->ToolPanel()->Height(), 0);
  group->SetRollUpState(true);
  EXPECT_EQ(group->Height(), 0);
  group->SetRollUpState(false);
  EXPECT_EQ(group->Height(), 150);
}

TEST(MonitorsComboBox, RefillKeepsTheSelectionWhereItCanElseTheFirstMonitor) {
  auto box = MakeOwned<TXMonitorsComboBox>(nullptr);
  box->HandleNeeded();
  const int monitors = int(Monitors().size());
  ASSERT_GE(monitors, 1);
  EXPECT_EQ(box->Items()->Count(), monitors);
  for (const char* entry : {"a", "b", "c", "d", "e"}) box->Items()->Add(QString::fromLatin1(entry));
  box->SetItemIndex(monitors + 2);
  box->Perform(XM_UPDATEMONITORS);
  EXPECT_EQ(box->Items()->Count(), monitors);
  EXPECT_EQ(box->ItemIndex(), 0);
  box->SetItemIndex(-1);
  EXPECT_EQ(SafeItemIndex(box.get()), 0);
  box->Perform(XM_UPDATEMONITORS);
  EXPECT_EQ(box->ItemIndex(), 0) << "no selection counts as the first";
}
