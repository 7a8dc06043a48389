// The locale dialog: the pages and columns the options leave, whole column headings, the
// record in and out of the frame, runs ended by its buttons from the message loop, and
// Return at its opening.
#include "XMorel.VCL.Dlgs.Locale.h"

#include "Rtl.ExtCtrls.h"
#include "Rtl.StdCtrls.h"
#include "Rtl.Tabs.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Dlgs.ActionFrm.h"
#include "../support/ComboChoices.h"
#include "../support/LanguageWords.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace XMorel::VCL::Dlgs::Locale;
using XCore::Locale::BVLocale;
using XMorel::VCL::Buttons::TXButton;
using XMorel::VCL::Dlgs::ActionFrm::TXActFrm;

namespace {

Rtl::TOwned<TXLocaleFrm> MakeFrame() { return Rtl::MakeOwned<TXLocaleFrm>(nullptr); }

TEST(LocaleFrame, OptionsLeaveOnlyTheShownPagesAndColumnsWithoutGaps) {
  struct TShown {
    bool LongMonth, ShortMonth, LongDay, ShortDay, Letter, WeekDay;
  };
  const struct {
    const char* Name;
    TShown Options;
    std::vector<const char*> Pages;
    std::vector<std::pair<const char*, int32_t>> Lefts;  // visible controls and their left
    std::vector<const char*> Hidden;
  } cases[] = {
      {"everything", {true, true, true, true, true, true}, {"MonthTab", "DayTab"},
       {{"LM1Edit", 104}, {"SM12Edit", 248}, {"LD1Edit", 104}, {"SD7Edit", 224}, {"FL1Edit", 328}, {"FirstDayBox", 152}},
       {}},
      {"short names only", {false, true, false, true, false, false}, {"MonthTab", "DayTab"},
       {{"ShortMonthLabel", 104}, {"SM1Edit", 104}, {"SM12Edit", 104}, {"ShortDayLabel", 104}, {"SD7Edit", 104}},
       {"LongMonthLabel", "LM1Edit", "LD1Edit", "LetterLabel", "FL7Edit", "WDayLabel", "FirstDayBox"}},
      {"letters only", {true, false, false, false, true, true}, {"MonthTab", "DayTab"},
       {{"LM1Edit", 104}, {"LetterLabel", 104}, {"FL3Edit", 104}, {"FirstDayBox", 152}},
       {"SM1Edit", "LD1Edit", "SD1Edit"}},
      {"long day names only", {true, true, true, false, true, false}, {"MonthTab", "DayTab"},
       {{"LD1Edit", 104}, {"FL1Edit", 224}}, {"SD1Edit", "FirstDayBox"}},
      {"no day options", {true, true, false, false, false, false}, {"MonthTab"}, {}, {}},
      {"no month options", {false, false, true, true, true, true}, {"DayTab"}, {}, {}},
  };
  for (const auto& c : cases) {
    Rtl::TOwned<TXLocaleFrm> frame = MakeFrame();
    Rtl::TOwned<TXLocaleDialogOptions> options = Rtl::MakeOwned<TXLocaleDialogOptions>(nullptr);
    options->ShowLongMonth = c.Options.LongMonth;
    options->ShowShortMonth = c.Options.ShortMonth;
    options->ShowLongDay = c.Options.LongDay;
    options->ShowShortDay = c.Options.ShortDay;
    options->ShowLetterDay = c.Options.Letter;
    options->ShowWeekDay = c.Options.WeekDay;
    frame->SetOptions(options.get());
    std::vector<QString> pages, expectedPages;
    for (int i = 0; i < frame->PageControl()->PageCount(); ++i) pages.push_back(frame->PageControl()->Pages(i)->Name());
    for (const char* page : c.Pages) expectedPages.push_back(QString::fromLatin1(page));
    EXPECT_EQ(pages, expectedPages) << c.Name;
    for (const auto& [name, left] : c.Lefts) {
      Rtl::TControl* control = frame->Part(QString::fromLatin1(name));
      EXPECT_TRUE(control->Visible()) << c.Name << ": " << name;
      EXPECT_EQ(control->Left(), left) << c.Name << ": " << name;
    }
    for (const char* name : c.Hidden) EXPECT_FALSE(frame->Part(QString::fromLatin1(name))->Visible()) << c.Name << ": " << name;
  }
}

TEST(LocaleFrame, DataGoesInAndOutMondayFirstAndOtherFieldsStay) {
  Rtl::TOwned<TXLocaleFrm> frame = MakeFrame();
  TXFormatSettings in = BVLocale()->GetFormatSettings();
  in.LongMonthNames[11] = QStringLiteral("Dezember");
  // Every day name list runs Monday first, Sunday last.
  in.LongDayNames[0] = QStringLiteral("Montag");
  in.ShortDayNames[6] = QStringLiteral("So");
  in.UltraShortDayNames[6] = QStringLiteral("S");
  in.FirstDay = 7;
  frame->SetData(&in);
  EXPECT_EQ(frame->Part(QStringLiteral("LM12Edit"))->Text(), QStringLiteral("Dezember"));
  EXPECT_EQ(frame->Part(QStringLiteral("LD1Edit"))->Text(), QStringLiteral("Montag"));
  EXPECT_EQ(frame->Part(QStringLiteral("SD7Edit"))->Text(), QStringLiteral("So"));
  EXPECT_EQ(frame->Part(QStringLiteral("FL7Edit"))->Text(), QStringLiteral("S"));
  EXPECT_EQ(frame->FirstDayBox()->ItemIndex(), 6) << "Sunday is the last entry";
  TXFormatSettings out;
  out.ShortDateFormat = QStringLiteral("yy/MM/dd");
  out.CurrencyString = QStringLiteral("kr");
  frame->Part(QStringLiteral("SM2Edit"))->SetText(QStringLiteral("Feb."));
  frame->FirstDayBox()->SetItemIndex(0);
  frame->GetData(&out);
  TXFormatSettings expected = in;
  expected.ShortMonthNames[1] = QStringLiteral("Feb.");
  expected.FirstDay = 1;
  EXPECT_EQ(out.LongMonthNames, expected.LongMonthNames);
  EXPECT_EQ(out.ShortMonthNames, expected.ShortMonthNames);
  EXPECT_EQ(out.LongDayNames, expected.LongDayNames);
  EXPECT_EQ(out.ShortDayNames, expected.ShortDayNames);
  EXPECT_EQ(out.UltraShortDayNames, expected.UltraShortDayNames);
  EXPECT_EQ(out.FirstDay, 1);
  EXPECT_EQ(out.ShortDateFormat, QStringLiteral("yy/MM/dd")) << "a field the frame does not show keeps its value";
  EXPECT_EQ(out.CurrencyString, QStringLiteral("kr"));
}

class TTestLocaleDialog : public TXLocaleDialog {
  RTL_CLASS(TTestLocaleDialog, TXLocaleDialog)
public:
  using TXLocaleDialog::TXLocaleDialog;
  TXLocaleFrm* Page() const { return dynamic_cast<TXLocaleFrm*>(Frame()); }
  TXActFrm* Buttons() const { return dynamic_cast<TXActFrm*>(ActionFrame()); }
};

}  // namespace

RTL_CLASS_IMPL(TTestLocaleDialog)

namespace {

void Click(Rtl::TWinControl* Panel, int Index) {
  QTest::mouseClick(dynamic_cast<TXButton*>(Panel->Controls(Index))->Widget(), Qt::LeftButton);
}

// In the font the dialog's window gives it, each column heading shows the whole of its
// English caption.
TEST(LocaleDialog, EveryColumnHeadingShowsItsWholeCaption) {
  const std::pair<const char*, const char*> headings[] = {{"LongMonthLabel", "Long Month Names"},
                                                          {"ShortMonthLabel", "Short Month Names"},
                                                          {"LongDayLabel", "Long Day Names"},
                                                          {"ShortDayLabel", "Short Day Names"},
                                                          {"LetterLabel", "First Letter"}};
  Rtl::TOwned<TTestLocaleDialog> dialog = Rtl::MakeOwned<TTestLocaleDialog>(nullptr);
  TTestLocaleDialog* running = dialog.get();
  QTimer::singleShot(0, [&] {
    for (const auto& [name, caption] : headings) {
      auto* label = dynamic_cast<Rtl::TLabel*>(running->Page()->Part(QString::fromLatin1(name)));
      ASSERT_NE(label, nullptr) << name;
      const QFontMetrics metrics(label->Font()->ToQFont());
      const QRect needed = metrics.boundingRect(QRect(0, 0, label->Width(), 1000),
                                                label->WordWrap() ? Qt::TextWordWrap : 0, QString::fromLatin1(caption));
      EXPECT_LE(needed.width(), label->Width()) << name;
      EXPECT_LE(needed.height(), label->Height()) << name;
    }
    Click(running->Buttons()->RightPanel(), 1);
  });
  dialog->ExecuteModal();
}

// The dialog opens with the focus on a field or on OK, never on Restore Defaults: Return at
// its opening answers as OK does and keeps the names it was given.
TEST(LocaleDialog, ReturnAtTheOpeningAnswersAsOKAndKeepsTheGivenNames) {
  Rtl::TOwned<TTestLocaleDialog> dialog = Rtl::MakeOwned<TTestLocaleDialog>(nullptr);
  dialog->Data()->LongMonthNames[0] = QStringLiteral("Brumaire");
  TTestLocaleDialog* running = dialog.get();
  QObject fallback;
  QTimer::singleShot(0, [&] {
    QWidget* window = running->Page()->Widget()->window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_NE(focus, dynamic_cast<Rtl::TWinControl*>(running->Buttons()->LeftPanel()->Controls(0))->Widget())
        << "the focus is on Restore Defaults";
    QTest::keyClick(focus, Qt::Key_Return);
    // Where Return left the dialog open, Cancel ends the run.
    QTimer::singleShot(2000, &fallback, [&] {
      if (running->IsModal()) Click(running->Buttons()->RightPanel(), 1);
    });
  });
  EXPECT_EQ(dialog->ExecuteModal(), 1);
  TXFormatSettings result;
  dialog->GetData(&result);
  EXPECT_EQ(result.LongMonthNames[0], QStringLiteral("Brumaire"));
}

// Return in an edit answers as OK does, Escape as Cancel does.
TEST(LocaleDialog, RestoreDefaultsKeepsTheRunOpenAndCancelReturnsTheRecordUnchanged) {
  Rtl::TOwned<TTestLocaleDialog> dialog = Rtl::MakeOwned<TTestLocaleDialog>(nullptr);
  const TXFormatSettings user = BVLocale()->GetFormatSettings();
  EXPECT_EQ(*dialog->Data(), user) << "the dialog starts from the user's settings";
  dialog->Data()->LongMonthNames[0] = QStringLiteral("Stored");
  const TXFormatSettings stored = *dialog->Data();
  struct TCase {
    const char* Name;
    int Button;  // in the right panel: 0 OK, 1 Cancel; -1 the key pressed in the edit
    Qt::Key Key;
    int32_t Result;
    QString FirstMonth;
  } cases[] = {{"Cancel", 1, Qt::Key_unknown, 2, QStringLiteral("Stored")},
               {"OK", 0, Qt::Key_unknown, 1, QStringLiteral("Edited")},
               {"Return", -1, Qt::Key_Return, 1, QStringLiteral("Edited")},
               {"Escape", -1, Qt::Key_Escape, 2, QStringLiteral("Stored")}};
  for (const TCase& c : cases) {
    *dialog->Data() = stored;
    TTestLocaleDialog* running = dialog.get();
    QTimer::singleShot(0, [&] {
      TXLocaleFrm* page = running->Page();
      EXPECT_EQ(page->Part(QStringLiteral("LM1Edit"))->Text(), QStringLiteral("Stored"));
      page->Part(QStringLiteral("LM1Edit"))->SetText(QStringLiteral("Typed"));
      Click(running->Buttons()->LeftPanel(), 0);  // restore defaults
      QTest::qWait(20);
      EXPECT_TRUE(running->IsModal()) << c.Name;
      EXPECT_EQ(page->Part(QStringLiteral("LM1Edit"))->Text(), user.LongMonthNames[0]) << c.Name;
      page->Part(QStringLiteral("LM1Edit"))->SetText(QStringLiteral("Edited"));
      if (c.Button >= 0) Click(running->Buttons()->RightPanel(), c.Button);
      else {
        // Typed into the edit, which has the focus again after the click on Restore Defaults.
        QWidget* edit = dynamic_cast<Rtl::TWinControl*>(page->Part(QStringLiteral("LM1Edit")))->Widget();
        edit->setFocus();
        QTest::keyClick(edit, c.Key);
      }
    });
    EXPECT_EQ(dialog->ExecuteModal(), c.Result) << c.Name;
    TXFormatSettings result;
    dialog->GetData(&result);
    EXPECT_EQ(result.LongMonthNames[0], c.FirstMonth) << c.Name;
    EXPECT_EQ(result.LongMonthNames[1], user.LongMonthNames[1]) << c.Name;
  }
}

// The first day chosen with the mouse, the arrow keys or its name typed is the box's text
// and selection while the dialog runs, and the dialog's answer after OK.
TEST(LocaleDialog, AFirstDayChosenInItsListIsTheBoxsTextAndTheAnswerAfterOK) {
  using namespace ComboChoices;
  TestWords::LoadWords({{0x81005C0C, QStringLiteral("Monday")},
                        {0x8100303C, QStringLiteral("Tuesday")},
                        {0x8100898F, QStringLiteral("Wednesday")},
                        {0x81000405, QStringLiteral("Thursday")},
                        {0x8100E07E, QStringLiteral("Friday")},
                        {0x8100C912, QStringLiteral("Saturday")},
                        {0x8100DD92, QStringLiteral("Sunday")}});
  const struct {
    TWay Way;
    int Row;
  } cases[] = {{Mouse, 6}, {ArrowKeys, 2}, {Typing, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "day " << c.Row << " " << WayName(c.Way));
    Rtl::TOwned<TTestLocaleDialog> dialog = Rtl::MakeOwned<TTestLocaleDialog>(nullptr);
    dialog->Data()->FirstDay = 1;
    TTestLocaleDialog* running = dialog.get();
    QTimer::singleShot(0, [&] {
      Rtl::TComboBox* box = running->Page()->FirstDayBox();
      Choose(box, c.Row, c.Way);
      EXPECT_TRUE(HoldsEntry(box, c.Row));
      Click(running->Buttons()->RightPanel(), 0);
    });
    EXPECT_EQ(dialog->ExecuteModal(), 1);
    TXFormatSettings result;
    dialog->GetData(&result);
    EXPECT_EQ(result.FirstDay, c.Row + 1);
  }
  XMorel::Lg::CurrentLg->Clear();
}

}  // namespace
