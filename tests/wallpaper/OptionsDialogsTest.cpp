// The options page, its control panels and hot-key edits, the two-colour dialog and the
// slide-show options, offscreen.
#include "EngineCommands.h"
#include "Rtl.HotKeys.h"
#include "Rtl.StdCtrls.h"
#include "Rtl.UpDown.h"
#include "XBrindlexCtrls.h"
#include "XBrindlexData.h"
#include "XDoubleColorFrD.h"
#include "XFotoLEOptionsFrD.h"
#include "XGraphicCtrls.h"
#include "XMorel.VCL.Bars.h"
#include "XMorel.VCL.Images.h"
#include "XMorel.VCL.Labels.h"
#include "XSlideShowOptionsD.h"

#include "../support/ComboChoices.h"
#include "VornWords.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace XFotoLEOptionsFrD;

namespace {

constexpr uint16_t VK_F5 = 0x74;

void Pick(Rtl::TCustomComboBox* Box, int Index) { static_cast<QComboBox*>(Box->Widget())->setCurrentIndex(Index); }

class OptionsPage : public testing::Test {
protected:
  void SetUp() override {
    for (int m = 0; m < 2; ++m) {
      XBrindlexData::TXBrindlexIconIniObject* icons = desktop->Monitors()->Add()->DeskIcons();
      for (const char* name : {"calendar", "music"}) {
        auto* item = icons->Controls()->Add();
        item->SetDisplayName(name);
        item->Hint = QStringLiteral("Hint of %1").arg(name);
        item->Flag = QString::fromLatin1(name) == "music";
      }
    }
    dialog = Rtl::New<TXFotoLEOptionsDialog>(commands.Engine());
    dialog->Desktop = desktop.get();
    ASSERT_TRUE(dialog->Show());
    frame = dialog->Frame();
    frame->MonitorsBox()->Widget();
    frame->MonitorsBox()->Items()->Clear();
    for (const char* name : {"One", "Two"}) frame->MonitorsBox()->Items()->Add(name);
    frame->MonitorsBox()->SetItemIndex(0);
  }
  void TearDown() override { dialog->Close(2); }
  XBrindlexData::TXBrindlexIconIniObject* Icons(int Monitor) { return desktop->Monitors()->GetItem(Monitor)->DeskIcons(); }
  XBrindlexCtrls::TXIDeskIconPanel* Panel(int Index) {
    return dynamic_cast<XBrindlexCtrls::TXIDeskIconPanel*>(
        frame->HotView()->Groups()->GroupList()->GetItem(0)->GetItem(Index));
  }

  EngineCommands commands;
  Rtl::TOwned<XBrindlexData::TXBrindlexIniObject> desktop = Rtl::MakeOwned<XBrindlexData::TXBrindlexIniObject>();
  TXFotoLEOptionsDialog* dialog = nullptr;
  TXFotoLEOptionsFre* frame = nullptr;
};

TEST_F(OptionsPage, TheTrackShowsTenthsOfTheIconAlphaAndStopsAtFive) {
  Icons(0)->IconAlpha = 128;
  frame->RefreshOptionsFrame();
  XMorel::VCL::Bars::TXTrackBar* track = frame->IconTransparencyTrack();
  EXPECT_EQ(track->Position(), 12);
  const struct {
    int32_t Position;
    int Alpha;
  } cases[] = {{25, 255}, {12, 120}, {2, 50}, {24, 240}};
  for (const auto& c : cases) {
    track->SetPosition(c.Position);
    EXPECT_EQ(Icons(0)->IconAlpha, c.Alpha) << c.Position;
  }
  EXPECT_EQ(Icons(1)->IconAlpha, 128);
  ASSERT_TRUE(commands.WaitFor(4));
  EXPECT_EQ(commands.Lines.first(), "0 image_style ");
}

TEST_F(OptionsPage, TheSizeBoxShowsAndStoresTheThreeIconSizes) {
  const struct {
    int32_t Size;
    int Index;
  } shown[] = {{48, 0}, {32, 1}, {24, 2}, {40, 1}};
  for (const auto& c : shown) {
    Icons(0)->IconSize = c.Size;
    frame->RefreshOptionsFrame();
    EXPECT_EQ(frame->IconSizeBox()->ItemIndex(), c.Index) << c.Size;
  }
  Pick(frame->IconSizeBox(), 2);
  EXPECT_EQ(Icons(0)->IconSize, 24);
  Pick(frame->IconSizeBox(), 0);
  EXPECT_EQ(Icons(0)->IconSize, 48);
}

// An icon size or a monitor chosen in its list, with the mouse, the arrow keys or its
// entry's text typed, is the list's text and selection and what the page keeps: the
// monitor's icon size, or the monitor whose icons the panels show.
TEST_F(OptionsPage, AnIconSizeOrMonitorChosenInItsListIsTheListsTextAndWhatThePageKeeps) {
  using namespace ComboChoices;
  TVornWords words;
  frame->UpdateLanguage();
  // Each reads the entry of its list that the page keeps; -1 for none.
  const auto iconSize = [&] {
    const int32_t size = Icons(0)->IconSize;
    return size == 48 ? 0 : size == 32 ? 1 : size == 24 ? 2 : -1;
  };
  const auto panelsMonitor = [&]() -> int {
    for (int m = 0; m < desktop->Monitors()->Count(); ++m)
      if (Panel(0)->Item() == Icons(m)->Controls()->GetItem(0)) return m;
    return -1;
  };
  const TChoice choices[] = {
      {frame->IconSizeBox(), Mouse, 0, iconSize},         {frame->IconSizeBox(), ArrowKeys, 2, iconSize},
      {frame->IconSizeBox(), Typing, 1, iconSize},        {frame->MonitorsBox(), Mouse, 1, panelsMonitor},
      {frame->MonitorsBox(), ArrowKeys, 0, panelsMonitor}, {frame->MonitorsBox(), Typing, 1, panelsMonitor},
  };
  for (const TChoice& choice : choices) MakeAndCheck(choice);
}

TEST_F(OptionsPage, AControlPanelHasItsDesignedGeometryAndNote) {
  XBrindlexCtrls::TXIDeskIconPanel* panel = Panel(0);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Width(), 390);
  EXPECT_EQ(panel->Height(), 79);
  EXPECT_EQ(panel->HotKeyEdit()->Left(), 261);
  EXPECT_EQ(panel->HotKeyEdit()->Top(), 50);
  EXPECT_EQ(panel->HotKeyEdit()->Width(), 121);
  EXPECT_EQ(panel->CheckBox()->Left(), 8);
  EXPECT_EQ(panel->CheckBox()->Top(), 52);
  EXPECT_EQ(panel->HintLabel()->Left(), 52);
  EXPECT_EQ(panel->HintLabel()->Caption(), "Hint of calendar");
  EXPECT_TRUE(Panel(1)->HintLabel()->Caption().startsWith("Hint of music\n")) << "a conditional control's note";
  for (Rtl::TControl* part : {static_cast<Rtl::TControl*>(panel->Image()), static_cast<Rtl::TControl*>(panel->HintLabel()),
                              static_cast<Rtl::TControl*>(panel->CheckBox()), static_cast<Rtl::TControl*>(panel->HotKeyEdit())}) {
    EXPECT_GT(part->Width(), 0);
    EXPECT_LE(part->Left() + part->Width(), panel->Width());
    EXPECT_LE(part->Top() + part->Height(), panel->Height());
  }
}

TEST_F(OptionsPage, HotKeysAreTypedAsOneKeyAndShiftAloneIsDropped) {
  Rtl::THotKey* edit = Panel(0)->HotKeyEdit();
  auto* widget = static_cast<QKeySequenceEdit*>(edit->Widget());
  const struct {
    Qt::KeyboardModifiers Modifiers;
    Rtl::TShortCut Expected;
  } cases[] = {{Qt::ShiftModifier, VK_F5},
               {Qt::ControlModifier | Qt::ShiftModifier, Rtl::TShortCut(VK_F5 | Rtl::scCtrl | Rtl::scShift)},
               {Qt::AltModifier, Rtl::TShortCut(VK_F5 | Rtl::scAlt)}};
  for (const auto& c : cases) {
    widget->clear();
    QTest::keyClick(widget, Qt::Key_F5, c.Modifiers);
    EXPECT_EQ(widget->keySequence().count(), 1) << "one key, shown as taken";
    EXPECT_EQ(edit->HotKey(), c.Expected) << int(c.Modifiers);
    EXPECT_EQ(Icons(0)->Controls()->GetItem(0)->HotKey, c.Expected) << "written back at once";
  }
}

// Records the key presses that reach a widget.
class TKeyWatch : public QObject {
public:
  explicit TKeyWatch(QObject* Watched) { Watched->installEventFilter(this); }
  QList<int> Keys;

protected:
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::KeyPress) Keys << static_cast<QKeyEvent*>(Event)->key();
    return false;
  }
};

// Return and Escape keep their dialog meaning, Tab, Space and the page keys (Ctrl+Tab,
// Ctrl+PgUp, Ctrl+PgDn) are no hot key, BackSpace and Delete clear the field; other keys,
// bare or with modifiers, are taken; the field shows what is stored.
TEST_F(OptionsPage, AHotKeyFieldLeavesDialogKeysToTheDialogAndClearsOnBackSpaceOrDelete) {
  Rtl::THotKey* edit = Panel(0)->HotKeyEdit();
  auto* widget = static_cast<QKeySequenceEdit*>(edit->Widget());
  TKeyWatch dialog(widget->parentWidget());
  const Rtl::TShortCut held = Rtl::TShortCut(VK_F5 | Rtl::scCtrl);
  const struct {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    Rtl::TShortCut Stored;
    const char* Shown;
    bool ToTheDialog;
  } cases[] = {
      {Qt::Key_Return, Qt::NoModifier, held, "Ctrl+F5", true},
      {Qt::Key_Enter, Qt::KeypadModifier, held, "Ctrl+F5", true},
      {Qt::Key_Escape, Qt::NoModifier, held, "Ctrl+F5", true},
      {Qt::Key_Space, Qt::NoModifier, held, "Ctrl+F5", true},
      {Qt::Key_Return, Qt::ShiftModifier, held, "Ctrl+F5", true},
      {Qt::Key_Tab, Qt::ControlModifier, held, "Ctrl+F5", true},
      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, held, "Ctrl+F5", true},
      {Qt::Key_PageDown, Qt::ControlModifier, held, "Ctrl+F5", true},
      {Qt::Key_PageUp, Qt::ControlModifier, held, "Ctrl+F5", true},
      {Qt::Key_Backspace, Qt::NoModifier, 0, "", false},
      {Qt::Key_Delete, Qt::NoModifier, 0, "", false},
      {Qt::Key_Backspace, Qt::ControlModifier, Rtl::TShortCut(0x08 | Rtl::scCtrl), "Ctrl+Backspace", false},
      {Qt::Key_PageDown, Qt::AltModifier, Rtl::TShortCut(0x22 | Rtl::scAlt), "Alt+PgDown", false},
      {Qt::Key_F7, Qt::NoModifier, 0x76, "F7", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QKeySequence(QKeyCombination(c.Modifiers, c.Key)).toString().toStdString());
    edit->SetHotKey(held);
    Icons(0)->Controls()->GetItem(0)->HotKey = held;
    dialog.Keys.clear();
    QTest::keyClick(widget, c.Key, c.Modifiers);
    EXPECT_EQ(edit->HotKey(), c.Stored);
    EXPECT_EQ(Icons(0)->Controls()->GetItem(0)->HotKey, c.Stored) << "written back";
    EXPECT_EQ(widget->keySequence().toString(QKeySequence::PortableText).toStdString(), c.Shown);
    EXPECT_EQ(!dialog.Keys.isEmpty(), c.ToTheDialog);
  }
}

TEST_F(OptionsPage, AMonitorChangeWritesThePanelsBackToTheMonitorLeft) {
  Panel(0)->CheckBox()->SetChecked(false);
  Icons(0)->Controls()->GetItem(0)->Visible = true;  // as if not yet written
  Panel(1)->HotKeyEdit()->SetHotKey(Rtl::TShortCut(VK_F5 | Rtl::scCtrl));
  Pick(frame->MonitorsBox(), 1);
  EXPECT_FALSE(Icons(0)->Controls()->GetItem(0)->Visible);
  EXPECT_EQ(Icons(0)->Controls()->GetItem(1)->HotKey, Rtl::TShortCut(VK_F5 | Rtl::scCtrl));
  EXPECT_TRUE(Icons(1)->Controls()->GetItem(0)->Visible);
  EXPECT_TRUE(Panel(0)->CheckBox()->Checked()) << "the panels now show monitor 2";
}

// ---- Two colours and the slide show ---------------------------------------------------

TEST(TwoColourDialog, CancelChangesNothingAndOKTakesBothColours) {
  for (int32_t result : {2, 1}) {
    Rtl::TOwned<XDoubleColorFrD::TXDoubleColorDialog> dialog = Rtl::MakeOwned<XDoubleColorFrD::TXDoubleColorDialog>(nullptr);
    dialog->SetColor(0x0000FF);
    dialog->SetColor2(0xFFFFFF);
    XDoubleColorFrD::TXDoubleColorDialog* running = dialog.get();
    QTimer::singleShot(0, [=] {
      XDoubleColorFrD::TXDoubleColorFre* frame = running->Frame();
      EXPECT_EQ(frame->Picker()->GetColor(), 0xFFFFFF) << "the background is chosen first";
      frame->Picker()->SetColor(0x00FF00);
      frame->Cell(1)->Perform(Rtl::WM_LBUTTONDOWN, Rtl::MK_LBUTTON, Rtl::PointToLParam(4, 4));
      frame->Cell(1)->Perform(Rtl::WM_LBUTTONUP, 0, Rtl::PointToLParam(4, 4));
      EXPECT_EQ(frame->Picker()->GetColor(), 0x0000FF);
      frame->Picker()->SetColor(0x123456);
      running->Close(result);
    });
    dialog->ExecuteModal();
    EXPECT_EQ(dialog->GetColor2(), result == 1 ? 0x00FF00 : 0xFFFFFF) << result;
    EXPECT_EQ(dialog->GetColor(), result == 1 ? 0x123456 : 0x0000FF) << result;
  }
}

TEST(SlideShowOptions, OnlySaveAndSaveAndStartStoreTheIntervalOfAtLeastOneSecond) {
  const struct {
    int32_t Result;
    const char* Typed;
    int32_t Stored;
  } cases[] = {{1, "25", 25}, {6, "0", 1}, {2, "25", 10}, {1, "12345", 9999}};
  for (const auto& c : cases) {
    Rtl::TOwned<XSlideShowOptionsD::TXSlideShowOptionsDialog> dialog =
        Rtl::MakeOwned<XSlideShowOptionsD::TXSlideShowOptionsDialog>(nullptr);
    dialog->SlideInterval = 10;
    XSlideShowOptionsD::TXSlideShowOptionsDialog* running = dialog.get();
    QTimer::singleShot(0, [=] {
      Rtl::TUpDown* upDown = running->Dlg()->SecUpDown();
      EXPECT_EQ(upDown->Associate()->Text(), "10");
      upDown->Associate()->SetText(QString::fromLatin1(c.Typed));
      running->Dlg()->SetModalResult(c.Result);
    });
    EXPECT_EQ(dialog->ExecuteModal(), c.Result);
    EXPECT_EQ(dialog->SlideInterval, c.Stored) << c.Result << " " << c.Typed;
  }
}

}  // namespace
