// The design page offscreen: the month-grid tracks, the font and its character sets, the
// layout thumbnails, the commands of every edit and the colours button.
#include "EngineCommands.h"
#include "Rtl.StdCtrls.h"
#include "Rtl.ToolBars.h"
#include "XBrindlexData.h"
#include "XCalColorFrD.h"
#include "XDesignDef.h"
#include "XFotoLEDesignFrD.h"
#include "XGraphicCtrls.h"
#include "XIThnPanels.h"
#include "XMedia.Colors.Containers.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.VCL.Bars.h"
#include "XMorel.VCL.Colors.h"
#include "XMorel.VCL.Fonts.h"

#include "../support/ComboChoices.h"
#include "VornWords.h"

#include <QComboBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace XFotoLEDesignFrD;

namespace {

void Pick(Rtl::TCustomComboBox* Box, int Index) { static_cast<QComboBox*>(Box->Widget())->setCurrentIndex(Index); }

TEST(DesignTracks, StoredValuesAndTrackPositionsMapBothWays) {
  const struct {
    int32_t Position;
    uint8_t Contrast, Alpha;
  } fromTrack[] = {{0, 0, 255}, {1, 10, 245}, {24, 240, 15}, {25, 255, 0}};
  for (const auto& c : fromTrack) {
    EXPECT_EQ(ContrastOfPosition(c.Position), c.Contrast) << c.Position;
    EXPECT_EQ(AlphaOfPosition(c.Position), c.Alpha) << c.Position;
  }
  const struct {
    uint8_t Value;
    int32_t Contrast, Alpha;
  } toTrack[] = {{255, 25, 0}, {251, 25, 0}, {250, 25, 0}, {249, 24, 0}, {128, 12, 12}, {0, 0, 25}, {5, 0, 25}};
  for (const auto& c : toTrack) {
    EXPECT_EQ(ContrastPosition(c.Value), c.Contrast) << int(c.Value);
    EXPECT_EQ(AlphaPosition(c.Value), c.Alpha) << int(c.Value);
  }
}

class DesignPage : public testing::Test {
protected:
  void SetUp() override {
    for (int m = 0; m < 2; ++m) desktop->Monitors()->Add()->Design()->BeginEdit();
    for (const char* name : {"classic", "wide"}) layouts->Items()->Add()->SetDisplayName(name);
    dialog = Rtl::New<TXFotoLEDesignDialog>(commands.Engine());
    dialog->Desktop = desktop.get();
    dialog->Layouts = layouts.get();
    Design()->LayoutID = "nowhere";
    ASSERT_TRUE(dialog->Show());
    frame = dialog->Frame();
  }
  void TearDown() override { dialog->Close(2); }
  XBrindlexData::TXFotoDesignIniObject* Design() { return desktop->Monitors()->GetItem(0)->Design(); }
  XIPanels::TXIPanelList* Layouts() { return frame->LayoutView()->Groups()->GroupList()->GetItem(0); }

  EngineCommands commands;
  Rtl::TOwned<XBrindlexData::TXBrindlexIniObject> desktop = Rtl::MakeOwned<XBrindlexData::TXBrindlexIniObject>();
  Rtl::TOwned<XMedia::Graphics::Containers::TXTemplatesBox> layouts =
      Rtl::MakeOwned<XMedia::Graphics::Containers::TXTemplatesBox>(nullptr);
  TXFotoLEDesignDialog* dialog = nullptr;
  TXFotoLEDesignFre* frame = nullptr;
};

TEST_F(DesignPage, AnUnknownLayoutSelectsTheFirstAndAChosenOneIsStored) {
  ASSERT_EQ(Layouts()->Count(), 2);
  EXPECT_TRUE(Layouts()->GetItem(0)->Selected());
  EXPECT_EQ(Design()->LayoutID, "nowhere") << "showing changes nothing";
  Layouts()->GetItem(1)->SetSelected(true);
  EXPECT_EQ(Design()->LayoutID, "wide");
  ASSERT_TRUE(commands.WaitFor(1));
  EXPECT_EQ(commands.Lines, QStringList({"0 layout "}));
}

TEST_F(DesignPage, TheFontControlsAndTheLayoutThumbnailsShowInsideTheirGroups) {
  auto bounds = [&](const char* Name) { return dynamic_cast<Rtl::TControl*>(frame->FindComponent(Name))->BoundsRect(); };
  const Rtl::TRect group = bounds("CalendarFontGroup");
  const Rtl::TRect bar = bounds("StyleBar");
  for (const char* box : {"CalFontBox", "CalFontCharsetBox", "StyleBar"}) {
    const Rtl::TRect r = bounds(box);
    EXPECT_TRUE(r.Left >= 0 && r.Top > 0 && r.Right <= group.Width() && r.Bottom <= group.Height()) << box;
    if (std::string(box) != "StyleBar") {
      EXPECT_TRUE(r.Right <= bar.Left || r.Left >= bar.Right || r.Bottom <= bar.Top || r.Top >= bar.Bottom)
          << box << " lies under the style buttons";
    }
  }
  for (const char* button : {"CalBoldBtn", "CalItalicBtn"}) {
    Rtl::TToolButton* b = frame->ToolButton(button);
    EXPECT_TRUE(b->Visible() && b->Width() > 0 && !b->Caption().isEmpty()) << button;
    EXPECT_LE(b->BoundsRect().Right, bar.Width()) << button;
  }
  XIPanels::TXIPanelList* list = Layouts();
  ASSERT_EQ(list->Count(), 2);
  EXPECT_GT(list->GetItem(0)->Width(), 40);
  EXPECT_GT(list->GetItem(0)->Height(), 40);
  EXPECT_GE(list->GroupPanel()->Height(), list->GetItem(1)->BoundsRect().Bottom) << "the group shows its thumbnails";
}

TEST_F(DesignPage, EachEditWritesTheWorkingCopyAndPostsItsCommand) {
  const XBrindlexData::TXMonthDefaults& month = Design()->Working();
  month.MonthFontStyle->Font()->SetCharset(238);
  month.MonthStyle->Font()->SetCharset(238);
  XMorel::VCL::Fonts::TXFontComboBox* fonts = frame->CalFontBox();
  fonts->Widget();
  const int dejaVu = fonts->Items()->IndexOf("DejaVu Sans");
  ASSERT_GE(dejaVu, 0);
  Pick(fonts, dejaVu);
  EXPECT_EQ(month.MonthFontStyle->Font()->Name(), "DejaVu Sans");
  EXPECT_EQ(month.MonthStyle->Font()->Name(), "DejaVu Sans");
  EXPECT_EQ(month.MonthFontStyle->Font()->Charset(), 1) << "a new font resets both character sets";
  EXPECT_EQ(month.MonthStyle->Font()->Charset(), 1);

  frame->ToolButton("CalBoldBtn")->Click();
  EXPECT_TRUE(month.MonthFontStyle->Font()->Style().Contains(Rtl::fsBold));
  Pick(frame->Box("DaySpaceBox"), 3);
  EXPECT_EQ(month.MonthStyle->DaySpace, 3);
  frame->Track("MonthContrastTrack")->SetPosition(25);
  EXPECT_EQ(month.MonthContrast->BlendContrast, 255);
  frame->Track("TransparencyTrack")->SetPosition(25);
  EXPECT_EQ(month.MonthAlpha->BgAlpha, 0);
  frame->Track("NotesTransparencyTrack")->SetPosition(1);
  EXPECT_EQ(month.NotesAlpha->NotesAlpha, 245);
  EXPECT_NE(Design()->MonthAlpha()->BgAlpha, 0) << "the published defaults wait for the window to close";
  ASSERT_TRUE(commands.WaitFor(6));
  EXPECT_EQ(commands.Lines, QStringList(6, "0 style "));
}

// A font, a script, a day spacing or a monitor chosen in its list, with the mouse, the arrow
// keys or its entry's text typed, is the list's text and selection and what the page keeps:
// the monitor's working month face, its character set and its day spacing, or the monitor
// whose design it shows.
TEST_F(DesignPage, AChoiceInEachListIsTheListsTextAndTheMonitorsDesign) {
  using namespace ComboChoices;
  TVornWords words;
  frame->UpdateLanguage();
  Rtl::TCustomComboBox* monitors = frame->Box("MonitorsBox");
  monitors->Items()->Clear();
  for (const char* name : {"One", "Two"}) monitors->Items()->Add(name);
  monitors->SetItemIndex(0);
  auto month = [&](int Monitor) -> const XBrindlexData::TXMonthDefaults& {
    return desktop->Monitors()->GetItem(Monitor)->Design()->Working();
  };
  month(1).MonthStyle->DaySpace = 3;
  XMorel::VCL::Fonts::TXFontComboBox* fonts = frame->CalFontBox();
  XMorel::VCL::Fonts::TXFontCharsetComboBox* scripts = frame->CalFontCharsetBox();
  Rtl::TCustomComboBox* spaces = frame->Box("DaySpaceBox");
  const int dejaVu = fonts->Items()->IndexOf("DejaVu Sans");
  ASSERT_GE(dejaVu, 0);
  // Each reads the entry of its list that the page keeps; -1 for none.
  const auto face = [&] {
    const QString name = month(0).MonthFontStyle->Font()->Name();
    return month(0).MonthStyle->Font()->Name() == name ? fonts->Items()->IndexOf(name) : -1;
  };
  const auto script = [&]() -> int {
    const uint8_t charset = month(0).MonthFontStyle->Font()->Charset();
    for (int i = 0; i < scripts->Items()->Count(); ++i)
      if (scripts->GetCharsets(i) == charset && month(0).MonthStyle->Font()->Charset() == charset) return i;
    return -1;
  };
  const auto daySpace = [&] { return month(0).MonthStyle->DaySpace; };
  const auto shownMonitor = [&] {
    const int shown = spaces->ItemIndex();
    return shown == month(0).MonthStyle->DaySpace ? 0 : shown == month(1).MonthStyle->DaySpace ? 1 : -1;
  };
  const TChoice choices[] = {
      {fonts, Mouse, dejaVu + 1, face},
      {fonts, ArrowKeys, dejaVu, face},
      {fonts, Typing, 0, face},
      {scripts, Mouse, 1, script},
      {scripts, ArrowKeys, 0, script},
      {scripts, Typing, 1, script},
      {spaces, Mouse, 4, daySpace},
      {spaces, ArrowKeys, 2, daySpace},
      {spaces, Typing, 0, daySpace},
      {monitors, Mouse, 1, shownMonitor},
      {monitors, ArrowKeys, 0, shownMonitor},
      {monitors, Typing, 1, shownMonitor},
  };
  for (const TChoice& choice : choices) MakeAndCheck(choice);
}

// A month face the system lacks is drawn with another one: the script box offers the
// scripts of the face the font box names, not only "(Default)".
TEST_F(DesignPage, TheScriptBoxOffersTheScriptsOfTheFaceTheFontBoxNames) {
  Design()->Working().MonthFontStyle->Font()->SetName("No Such Face Here");
  frame->RefreshDesignFrame();
  const QString drawn = frame->CalFontBox()->FontName();
  ASSERT_FALSE(drawn.isEmpty());
  Rtl::TOwned<XMorel::VCL::Fonts::TXFontCharsetComboBox> scripts =
      Rtl::MakeOwned<XMorel::VCL::Fonts::TXFontCharsetComboBox>(nullptr);
  scripts->SetAddDefaultCharset(frame->CalFontCharsetBox()->AddDefaultCharset());
  scripts->SetDefaultCharsetCaption(frame->CalFontCharsetBox()->DefaultCharsetCaption());
  scripts->SetFontName(drawn);
  EXPECT_GT(frame->CalFontCharsetBox()->Items()->Count(), 1);
  EXPECT_EQ(frame->CalFontCharsetBox()->Items()->Text(), scripts->Items()->Text());
}

// The colours dialog offers "Use default colors", ticked as the monitor's settings say: with
// it ticked every colour is greyed, unticking it with a click lets the user pick colours.
TEST_F(DesignPage, TheColoursButtonsOKWritesThePublishedColoursAndTheWorkingCopy) {
  Design()->UseDefaultColors = true;
  const Rtl::TColor before = Design()->MonthColors()->CalendarColors()->BgColor();
  ASSERT_NE(before, 0x336699);
  for (int32_t result : {2, 1}) {
    XCalColorFrD::TXCalendarColorsDialog* colors = frame->CalColorsDlg();
    QTimer::singleShot(0, [=] {
      XCalColorFrD::TXCalendarColorsFre* colorFrame = colors->Frame();
      EXPECT_TRUE(colorFrame->DefaultChk()->Visible()) << "no way out of the default colours";
      EXPECT_TRUE(colorFrame->DefaultChk()->Checked());
      EXPECT_FALSE(colorFrame->Picker()->Enabled());
      QWidget* box = colorFrame->DefaultChk()->Widget();
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));  // on the box itself
      EXPECT_TRUE(colorFrame->Picker()->Enabled());
      EXPECT_TRUE(colorFrame->Cell(0)->Enabled());
      colorFrame->Picker()->SetColor(0x336699);
      colors->Close(result);
    });
    QTest::mouseClick(dynamic_cast<Rtl::TWinControl*>(frame->FindComponent("ColorsBtn"))->Widget(), Qt::LeftButton);
    const Rtl::TColor expected = result == 1 ? 0x336699 : before;
    EXPECT_EQ(Design()->MonthColors()->CalendarColors()->BgColor(), expected) << result;
    EXPECT_EQ(Design()->Working().MonthColors->CalendarColors()->BgColor(), expected) << result;
    EXPECT_EQ(Design()->UseDefaultColors, result != 1);
  }
  ASSERT_TRUE(commands.WaitFor(1));
  EXPECT_EQ(commands.Lines, QStringList({"0 image_style "}));
}

}  // namespace
