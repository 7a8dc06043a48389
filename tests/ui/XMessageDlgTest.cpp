// The message box, offscreen: wrapping at half the screen, the caption's minimum width, a
// line centred on the icon, the check box's button and state, the answer of the clicked
// button, the other windows enabled again when showing fails, and the focus of the window
// that was active before.
#include "../support/MessageBoxDriver.h"
#include "Rtl.Desktop.h"
#include "Rtl.Messages.h"
#include "Rtl.Screen.h"
#include "Rtl.StdCtrls.h"
#include "XCommandFr.h"
#include "XForms.h"
#include "XMessageDlg.h"
#include "XMorel.VCL.Buttons.h"

#include <QFontMetrics>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Rtl;
using XCommandFr::TXCommandFrame;

namespace {

template <class T>
T* Find(TComponent* Owner) {
  for (int i = 0; i < Owner->ComponentCount(); ++i)
    if (auto* found = dynamic_cast<T*>(Owner->Components(i))) return found;
  return nullptr;
}

using MessageBoxDriver::WhenShown;

TControl* MessageLabel(TCustomForm* Box) { return dynamic_cast<TControl*>(Box->FindComponent(QStringLiteral("MessageLabel"))); }

int32_t ShowBox(const QString& Text, const QString& Caption, XForms::TXMessageIcon Icon, TClass Frame) {
  return XForms::MessageDlgProc(Text, Caption, Icon, 1, Frame);
}

}  // namespace

TEST(MessageBox, ALongTextWrapsAtHalfTheScreenAndTheClickedButtonAnswers) {
  const QString text = QString(QStringLiteral("A sentence that goes on and on. ")).repeated(40);
  TRect label;
  WhenShown([&](TCustomForm* Box) { label = MessageLabel(Box)->BoundsRect(); }, 1);
  EXPECT_EQ(ShowBox(text, QStringLiteral("Box"), 0, XCommandFr::TXCmdOKCancel::StaticClass()), 2);
  EXPECT_LE(label.Width(), Screen()->Width() / 2);
  EXPECT_GT(label.Width(), Screen()->Width() / 2 - 100);
  EXPECT_GT(label.Height(), 3 * QFontMetrics(XMorel::VCL::Buttons::DefaultFont->ToQFont()).height());
  EXPECT_EQ(label.Left, 16);
  EXPECT_EQ(label.Top, 16);
}

TEST(MessageBox, AShortTextsBoxIsAsWideAsItsBoldCaptionBesideTheTitleBarsIconAndThreeButtons) {
  const QString caption = QStringLiteral("A rather long title for a message box that says very little");
  int32_t clientWidth = 0;
  WhenShown([&](TCustomForm* Box) { clientWidth = Box->ClientWidth(); }, 0);
  EXPECT_EQ(ShowBox(QStringLiteral("Hi"), caption, 0, XCommandFr::TXCmdOKCancel::StaticClass()), 1);
  int buttonWidth = SystemMetric(TSystemMetric::CaptionButtonWidth);
  if (buttonWidth <= 0) buttonWidth = 16;
  EXPECT_EQ(clientWidth,
            QFontMetrics(XMessageDlg::TitleBarFont()).horizontalAdvance(caption) + 4 * buttonWidth);
}

TEST(MessageBox, ASingleLineBesideTheIconIsCentredOnIt) {
  TRect label, icon;
  WhenShown(
      [&](TCustomForm* Box) {
        label = MessageLabel(Box)->BoundsRect();
        icon = dynamic_cast<TControl*>(Box->FindComponent(QStringLiteral("IconImage")))->BoundsRect();
      },
      0);
  EXPECT_EQ(ShowBox(QStringLiteral("One line."), {}, 0x7F04, XCommandFr::TXCmdOK::StaticClass()), 1);
  EXPECT_EQ(icon.Left, 16);
  EXPECT_EQ(label.Left, icon.Right + 16);
  EXPECT_EQ(label.Top, 16 + (32 - label.Height()) / 2);
}

TEST(MessageBox, RightToLeftMirrorsTheLabelAndTheCheckBoxFollowsIt) {
  const QString text = QStringLiteral("Keep the pictures?");
  struct TPlaced {
    TRect Label, Check;
    int32_t ClientWidth = 0;
    bool RightToLeft = false;
  };
  const auto show = [&](TBiDiMode Mode) {
    Application()->SetBiDiMode(Mode);
    TPlaced placed;
    WhenShown(
        [&](TCustomForm* Box) {
          placed.Label = MessageLabel(Box)->BoundsRect();
          placed.Check = Find<TCheckBox>(Box)->BoundsRect();
          placed.ClientWidth = Box->ClientWidth();
          placed.RightToLeft = MessageLabel(Box)->UseRightToLeftReading();
        },
        0);
    bool checked = false;
    XForms::MessageDlgCheckProc(text, {}, QStringLiteral("Always"), 0x7F02, 1, -1,
                                XCommandFr::TXCmdOKCancel::StaticClass(), checked);
    Application()->SetBiDiMode(bdLeftToRight);
    return placed;
  };
  const TPlaced left = show(bdLeftToRight), right = show(bdRightToLeft);
  ASSERT_EQ(left.ClientWidth, right.ClientWidth);
  EXPECT_EQ(left.Label.Left, 16 + 32 + 16) << "after the icon";
  EXPECT_EQ(right.Label.Left, right.ClientWidth - left.Label.Left - left.Label.Width());
  EXPECT_EQ(right.Label.Width(), left.Label.Width());
  EXPECT_TRUE(right.RightToLeft);
  EXPECT_FALSE(left.RightToLeft);
  EXPECT_EQ(left.Check.Left, left.Label.Left);
  EXPECT_EQ(right.Check.Left, right.Label.Left);
}

TEST(MessageBox, TheCheckBoxEnablesItsButtonOnlyWhileCheckedAndItsStateComesBack) {
  for (bool start : {false, true}) {
    bool checked = start;
    std::vector<bool> enabled;
    WhenShown(
        [&](TCustomForm* Box) {
          auto* frame = Find<TXCommandFrame>(Box);
          auto* check = Find<TCheckBox>(Box);
          enabled.push_back(frame->Controls(0)->Enabled());
          check->SetChecked(!check->Checked());
          enabled.push_back(frame->Controls(0)->Enabled());
          check->SetChecked(!check->Checked());
          check->SetChecked(!check->Checked());
        },
        1);
    const int32_t result = XForms::MessageDlgCheckProc(QStringLiteral("Delete it?"), {}, QStringLiteral("I am sure"), 0x7F03,
                                                       2, 6, XCommandFr::TXCmdDeleteCancel::StaticClass(), checked);
    EXPECT_EQ(result, 7);
    EXPECT_EQ(enabled, (std::vector<bool>{start, !start})) << start;
    EXPECT_EQ(checked, !start) << "three clicks turn the box over";
  }
}

TEST(MessageBox, WhenShowingFailsTheOtherWindowsAreEnabledAgain) {
  TOwned<TForm> other = MakeOwned<TForm>(nullptr);
  other->Show();
  EXPECT_THROW(ShowBox(QStringLiteral("x"), {}, 0, TForm::StaticClass()), Exception);
  EXPECT_TRUE(other->Enabled());
  other->SetEnabled(false);
  EXPECT_THROW(ShowBox(QStringLiteral("x"), {}, 0, nullptr), Exception);
  EXPECT_FALSE(other->Enabled()) << "a window disabled before stays disabled";
}

TEST(MessageBox, TheWindowActiveBeforeIsActiveAgainAfterwardsUnlessItWentMeanwhile) {
  TOwned<TForm> owner = MakeOwned<TForm>(nullptr);
  owner->SetBounds(10, 10, 200, 100);
  owner->Show();
  ASSERT_TRUE(ProcessMessagesUntil([&] { return owner->Active(); }, 2000));
  WhenShown([&](TCustomForm* Box) { ASSERT_TRUE(ProcessMessagesUntil([&] { return Box->Active(); }, 2000)); }, 0);
  EXPECT_EQ(ShowBox(QStringLiteral("x"), {}, 0, XCommandFr::TXCmdOKCancel::StaticClass()), 1);
  EXPECT_TRUE(ProcessMessagesUntil([&] { return owner->Active(); }, 2000));
  EXPECT_EQ(Screen()->ActiveForm(), owner.get());

  WhenShown([&](TCustomForm*) { owner.reset(); }, 1);
  EXPECT_EQ(ShowBox(QStringLiteral("x"), {}, 0, XCommandFr::TXCmdOKCancel::StaticClass()), 2);
}

// On two screens side by side a box stands in the middle of the active window's screen, or
// of the primary one, never across the seam.
TEST(MessageBox, TheBoxIsCentredOnTheActiveWindowsMonitor) {
  SetDesktopMonitors(QList<TMonitor>{{QStringLiteral("A"), {}, QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040), true},
                                     {QStringLiteral("B"), {}, QRect(1920, 0, 1920, 1080), QRect(1920, 0, 1920, 1080), false}});
  const struct {
    bool Owner;
    QRect Monitor;
  } cases[] = {{true, QRect(1920, 0, 1920, 1080)}, {false, QRect(0, 0, 1920, 1040)}};
  for (const auto& c : cases) {
    TOwned<TForm> owner = MakeOwned<TForm>(nullptr);
    if (c.Owner) {
      owner->SetBounds(2400, 300, 400, 300);
      owner->Show();
      ASSERT_TRUE(ProcessMessagesUntil([&] { return owner->Active(); }, 2000));
    }
    TRect box;
    WhenShown([&](TCustomForm* Box) { box = Box->BoundsRect(); }, 0);
    ShowBox(QStringLiteral("x"), {}, 0, XCommandFr::TXCmdOK::StaticClass());
    const QPoint centre((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
    EXPECT_LE((centre - c.Monitor.center()).manhattanLength(), 2) << c.Owner << " " << centre.x() << "," << centre.y();
  }
  SetDesktopMonitors(std::nullopt);
}

// Escape answers a box with a single button as that button does; a box with a cancel button
// answers it with the cancel button's result.
TEST(MessageBox, EscapeClosesABoxOfOneButtonAsThatButtonDoes) {
  const struct {
    const char* Buttons;
    TClass Frame;
    int32_t Answer;
  } boxes[] = {
      {"OK", XCommandFr::TXCmdOK::StaticClass(), 1},
      {"Close", XCommandFr::TXCmdClose::StaticClass(), 1},
      {"OK, Cancel", XCommandFr::TXCmdOKCancel::StaticClass(), 2},
  };
  for (const auto& box : boxes) {
    SCOPED_TRACE(box.Buttons);
    MessageBoxDriver::PressWhenShown(Qt::Key_Escape);
    EXPECT_EQ(ShowBox(QStringLiteral("Done."), QString(), 0, box.Frame), box.Answer);
  }
}

// The control with the focus hidden or freed while a box asks: the window's focus goes to
// its default button, else to the control after it in tab order, never back to the window's
// first control, which Return would press.
TEST(MessageBox, AFocusedControlThatWentWhileTheBoxAskedLeavesTheFocusToTheDefaultButtonOrTheNext) {
  const struct {
    const char* Case;
    bool WithDefault;
    bool Freed;
    const char* Focused;
  } cases[] = {
      {"hidden, with a default button", true, false, "OK"},
      {"hidden", false, false, "After"},
      {"freed", false, true, "After"},
      {"freed, with a default button", true, true, "OK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    TOwned<TForm> owner = MakeOwned<TForm>(nullptr);
    owner->SetBounds(10, 10, 300, 200);
    auto add = [&](TWinControl* Control, const char* Name, int32_t Top) {
      Control->SetName(QString::fromLatin1(Name));
      Control->SetParent(owner.get());
      Control->SetBounds(10, Top, 100, 24);
      return Control;
    };
    add(New<TButton>(owner.get()), "First", 10);
    TWinControl* gone = add(New<TEdit>(owner.get()), "Gone", 40);
    add(New<TEdit>(owner.get()), "After", 70);
    auto* ok = static_cast<TButton*>(add(New<TButton>(owner.get()), "OK", 100));
    ok->SetDefault(c.WithDefault);
    owner->Show();
    ASSERT_TRUE(ProcessMessagesUntil([&] { return owner->Active(); }, 2000));
    gone->SetFocus();
    ASSERT_EQ(owner->ActiveControl(), gone);
    WhenShown(
        [&](TCustomForm*) {
          if (c.Freed) gone->Free();
          else gone->SetVisible(false);
        },
        0);
    ShowBox(QStringLiteral("x"), {}, 0, XCommandFr::TXCmdOK::StaticClass());
    ASSERT_TRUE(ProcessMessagesUntil([&] { return owner->Active() && owner->ActiveControl(); }, 2000));
    EXPECT_EQ(owner->ActiveControl()->Name(), QString::fromLatin1(c.Focused));
  }
}

// An ampersand in the text is shown as it is, never taken as a shortcut marker: a row of
// them is written as wide as the box measured it.
TEST(MessageBox, AmpersandsInTheTextAreShownAsTheyAre) {
  const QString text(8, u'&');
  const QFontMetrics metrics(XMorel::VCL::Buttons::DefaultFont->ToQFont());
  int inkRight = -1;
  TRect label;
  WhenShown(
      [&](TCustomForm* Box) {
        label = MessageLabel(Box)->BoundsRect();
        const QImage shot = Box->Widget()->grab().toImage();
        const QRgb background = shot.pixel(label.Right + 2, label.Top);
        for (int y = label.Top; y < label.Bottom; ++y)
          for (int x = label.Left; x < label.Right; ++x)
            if (shot.pixel(x, y) != background) inkRight = std::max(inkRight, x - label.Left);
      },
      0);
  ShowBox(text, {}, 0, XCommandFr::TXCmdOK::StaticClass());
  EXPECT_GT(inkRight, metrics.horizontalAdvance(QString(6, u'&')));
}
