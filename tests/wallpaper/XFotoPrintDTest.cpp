// The print dialog offscreen: its form, the month shown, the styles of the month grid, the
// colours dialog, the font dialog, printing to a PDF file and to a failing printer, and the
// memory a print took given back when the window goes.
#include "../support/NoRoom.h"
#include "../support/ComboChoices.h"
#include "Rtl.Dialogs.h"
#include "Rtl.Forms.h"
#include "Rtl.Messages.h"
#include "Rtl.PixelMemory.h"
#include "Rtl.ObjectText.h"
#include "Rtl.Printers.h"
#include "Rtl.StdCtrls.h"
#include "Rtl.RecordingPrinter.h"
#include "Rtl.UpDown.h"
#include "XCalColorFrD.h"
#include "XCore.DateTime.h"
#include "XDesign.MonthItems.h"
#include "XDesign.TextItems.h"
#include "XDesign.h"
#include "XDesignCtrls.h"
#include "XDesignDef.h"
#include "XDesignFiler.h"
#include "XFotoPrintD.h"
#include "XForms.h"
#include "XGraphicCtrls.h"
#include "XIThnPanels.h"
#include "XMedia.Colors.Containers.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.VCL.Bars.h"
#include "XMorel.VCL.DateTime.h"
#include "XVActiveCalendarE.h"
#include "XVData.Classes.h"
#include "VornWords.h"

#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>
#include <optional>

using namespace XFotoPrintD;
using XDesign::MonthItems::TXDMonthItem;

namespace {

// Two inches square: 1200 pixels a side at 600 pixels per inch. The framed background
// makes the whole page one picture on the printer.
QByteArray TemplateText(const char* Items) {
  return QByteArray("object TXStoredPage\r\n  Page.Units = muHiMetric\r\n  Page.Width = 5080\r\n  Page.Height = 5080\r\n"
                    "  Page.Items = <\r\n    item\r\n      ObjClassName = 'TXDBgItem'\r\n      Obj.Width = 5080\r\n"
                    "      Obj.Height = 5080\r\n      Obj.BgColor = clWhite\r\n      Obj.BorderWidth = 1\r\n"
                    "      Obj.ImagePosition = ipColorOnly\r\n    end") +
         Items + ">\r\n end\r\n";
}

constexpr char MonthItems[] =
    "\r\n    item\r\n      ObjClassName = 'TXDMonthItem'\r\n      Obj.Name = 'Month'\r\n"
    "      Obj.DefaultName = 'DefaultMonth'#13#10'DefaultCalendar'#13#10\r\n      Obj.Left = 500\r\n      Obj.Top = 2000\r\n"
    "      Obj.Width = 4000\r\n      Obj.Height = 2800\r\n    end\r\n    item\r\n      ObjClassName = 'TXDMonthTextItem'\r\n"
    "      Obj.Name = 'MonthText'\r\n      Obj.Left = 500\r\n      Obj.Top = 500\r\n      Obj.Width = 4000\r\n"
    "      Obj.Height = 1000\r\n    end";

constexpr Rtl::TColor PackBg = 0x10A010, UserBg = 0x2040C0;

class PrintDialog : public testing::Test {
protected:
  void SetUp() override {
    AddTemplate("Month", TemplateText(MonthItems));
    AddTemplate("Plain", TemplateText(""));
    dialog->SetTemplates(templates.get());
    auto* pack = Rtl::New<XDesignDef::TXDDefaultMonthColor>();
    pack->SetName("DefaultMonth");
    pack->CalendarColors()->SetColor(0, PackBg);
    dialog->DesignDefaults()->Add(pack);
    dialog->MonthColors()->SetName("DefaultMonth");
    dialog->MonthColors()->CalendarColors()->SetColor(0, UserBg);
    dialog->MonthStyle()->SetName("DefaultCalendar");
    dialog->MonthStyle()->DaySpace = 4;
    dialog->MonthStyle()->Font()->SetName("DejaVu Sans");
    dialog->FontStyle()->SetName("DefaultCalendar");
    dialog->FontStyle()->Font()->SetName("DejaVu Sans Mono");
    dialog->Alpha()->SetName("DefaultMonth");
    dialog->Alpha()->BgAlpha = 63;
    Rtl::Application()->SetTitle("Calendar Print Test");
  }
  void TearDown() override {
    dialog->Close(1);
    Rtl::SetCommonDialogHook({});
  }
  void AddTemplate(const char* Name, const QByteArray& Text) {
    XMedia::Graphics::Containers::TXTemplateItem* item = templates->Items()->Add();
    item->SetDisplayName(Name);
    item->TemplateData()->DataStream()->Write(Text.constData(), Text.size());
  }
  TXFotoPrintDlg* Shown() {
    EXPECT_TRUE(dialog->Show());
    return dialog->Dlg();
  }
  TXDMonthItem* MonthItem() const {
    XDesign::TXPageObject* page = dialog->Dlg()->Preview()->Page();
    const int index = page->ItemList()->IndexOfName("Month");
    return index >= 0 ? dynamic_cast<TXDMonthItem*>(page->ItemList()->Item(index)) : nullptr;
  }
  static void Pick(Rtl::TCustomComboBox* Box, int Index) { static_cast<QComboBox*>(Box->Widget())->setCurrentIndex(Index); }

  Rtl::TOwned<XMedia::Graphics::Containers::TXTemplatesBox> templates =
      Rtl::MakeOwned<XMedia::Graphics::Containers::TXTemplatesBox>(nullptr);
  Rtl::TOwned<TXFotoPrintDialog> dialog = Rtl::MakeOwned<TXFotoPrintDialog>(nullptr);
};

TEST_F(PrintDialog, TheFormStartsOnTheFirstTemplateWithThisMonthAndTheDialogsStyles) {
  TXFotoPrintDlg* form = Shown();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->ClientWidth(), 782);
  EXPECT_EQ(form->ClientHeight(), 532);
  EXPECT_EQ(form->TemplateBox()->Width(), 234);
  EXPECT_EQ(form->Control("PreviewPanel")->Color(), Rtl::SystemColor(12)) << "the application work space";
  XDesignCtrls::TXPagePreview* preview = form->Preview();
  EXPECT_EQ(preview->Zoom(), XDesignCtrls::zoFit);
  EXPECT_TRUE(preview->AutoCenter());
  EXPECT_EQ(preview->MinZoom(), 10);
  EXPECT_EQ(preview->MaxZoom(), 500);
  EXPECT_EQ(preview->Page()->ResampleQuality(), 1) << "the photo previewed and printed with the kernel";
  EXPECT_EQ(form->YearUpDown()->Min(), 1900);
  EXPECT_EQ(form->YearUpDown()->Max(), 9999);
  EXPECT_FALSE(form->YearUpDown()->Thousands());

  const QDate today = QDate::currentDate();
  EXPECT_EQ(form->Year(), today.year());
  EXPECT_EQ(form->Month(), today.month());
  XIPanels::TXIPanelList* list = form->TemplateBox()->Groups()->GroupList()->GetItem(0);
  ASSERT_EQ(list->Count(), 2);
  EXPECT_TRUE(list->GetItem(0)->Selected());
  TXDMonthItem* month = MonthItem();
  ASSERT_NE(month, nullptr);
  EXPECT_EQ(month->ShownMonth(), today.month());
  EXPECT_EQ(month->ShownYear(), today.year());
  EXPECT_GT(preview->Bitmap()->Width(), 0);

  EXPECT_EQ(form->TransparencyTrack()->Position(), 19);
  EXPECT_EQ(dialog->Alpha()->BgAlpha, 63) << "setting the track up is no edit";
  EXPECT_EQ(month->BgAlpha(), 63);
  EXPECT_EQ(month->DaySpace(), 4);
  EXPECT_EQ(month->Font()->Name(), "DejaVu Sans Mono") << "the font style comes after the month style";
  EXPECT_EQ(month->CalendarColors()->BgColor(), PackBg) << "the colours dialog starts on the default colours";
  auto* text = dynamic_cast<XDesign::TextItems::TXDTextItem*>(
      preview->Page()->ItemList()->Item(preview->Page()->ItemList()->IndexOfName("MonthText")));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->BlendContrast(), 150);

  list->GetItem(1)->SetSelected(true);
  EXPECT_EQ(MonthItem(), nullptr) << "the plain template replaced the page";
  EXPECT_EQ(preview->Page()->ItemList()->Count(), 1);
}

TEST_F(PrintDialog, ATemplateInTheBinaryFormShowsTheSamePage) {
  templates->Items()->Clear();
  AddTemplate("Month", Rtl::ObjectTextToBinary(TemplateText(MonthItems)));
  Shown();
  ASSERT_NE(MonthItem(), nullptr);
  EXPECT_EQ(MonthItem()->ShownMonth(), QDate::currentDate().month());
  EXPECT_EQ(MonthItem()->DaySpace(), 4);
}

TEST_F(PrintDialog, TheMonthGridFollowsTheChosenMonthAndYear) {
  TXFotoPrintDlg* form = Shown();
  const struct {
    int Year, Month, Days;
  } cases[] = {{2012, 2, 29}, {2011, 2, 28}, {2000, 2, 29}, {1900, 2, 28}, {2013, 7, 31}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Year);
    form->YearUpDown()->SetPosition(c.Year);
    Pick(form->MonthEdit(), c.Month - 1);
    ASSERT_NE(MonthItem(), nullptr);
    EXPECT_EQ(MonthItem()->ShownYear(), c.Year);
    EXPECT_EQ(MonthItem()->ShownMonth(), c.Month);
    EXPECT_EQ(MonthItem()->DaysShown(), c.Days);
    EXPECT_FALSE(form->Preview()->Page()->LayoutDirty()) << "laid out again";
  }
}

// A month chosen in its list, with the mouse, the arrow keys or its name typed, is the
// list's text and selection and the month the page shows.
TEST_F(PrintDialog, AMonthChosenInItsListIsTheListsTextAndTheMonthShown) {
  using namespace ComboChoices;
  TVornWords words;
  TXFotoPrintDlg* form = Shown();
  form->YearUpDown()->SetPosition(2026);
  ASSERT_NE(MonthItem(), nullptr);
  Rtl::TCustomComboBox* months = form->MonthEdit();
  months->SetItemIndex(11);
  const auto shown = [&] { return MonthItem()->ShownMonth() - 1; };
  const TChoice choices[] = {{months, Mouse, 5, shown}, {months, ArrowKeys, 4, shown}, {months, Typing, 0, shown}};
  for (const TChoice& choice : choices) MakeAndCheck(choice);
}

// "27" is 2027 as the date settings read two digits, drawn at once; the box shows it once
// the typing is done: when it is left, and before an arrow steps from it.
TEST_F(PrintDialog, AYearTypedWithTwoDigitsIsReadInTheCenturyWindowAndTheBoxShowsIt) {
  dialog->FormatSettings.TwoDigitYearCenturyWindow = 50;
  TXFotoPrintDlg* form = Shown();
  Rtl::TCustomEdit* box = form->YearUpDown()->Associate();
  ASSERT_NE(box, nullptr);
  const int now = QDate::currentDate().year();
  const auto twoDigits = [](int Year) { return QString::number(Year % 100).rightJustified(2, u'0'); };
  const struct {
    QString Typed;
    int Year;
  } cases[] = {{twoDigits(now + 1), now + 1}, {twoDigits(now - 50), now - 50}, {twoDigits(now + 49), now + 49},
               {QStringLiteral("7"), XCore::DateTime::ExpandTwoDigitYear(7, 50, now)}, {QStringLiteral("2031"), 2031}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed.toStdString());
    box->SetText(c.Typed);
    EXPECT_EQ(form->Year(), c.Year);
    ASSERT_NE(MonthItem(), nullptr);
    EXPECT_EQ(MonthItem()->ShownYear(), c.Year) << "drawn as it will print";
    EXPECT_EQ(box->Text(), c.Typed) << "the typing is left alone";
    box->OnExit(box);
    EXPECT_EQ(box->Text(), QString::number(c.Year));
  }
  box->SetText(twoDigits(now + 1));
  form->YearUpDown()->Step(1);
  EXPECT_EQ(box->Text(), QString::number(now + 2)) << "the arrow steps from the year shown";
  EXPECT_EQ(MonthItem()->ShownYear(), now + 2);
}

// A holiday's colours changed in another window while the print window is open are drawn
// when the user comes back to it, and printed: the page reads the calendar again.
TEST_F(PrintDialog, HolidayColoursChangedWhileOpenAreShownOnReturnAndPrinted) {
  QTemporaryDir folder;
  Rtl::TOwned<XVData::Classes::TXVCalendars> calendars = Rtl::MakeOwned<XVData::Classes::TXVCalendars>(nullptr);
  calendars->Open(folder.filePath(QStringLiteral("Calendars/")));
  Rtl::TOwned<XVActiveCalendarE::TXVActiveCalendarEngine> days =
      Rtl::MakeOwned<XVActiveCalendarE::TXVActiveCalendarEngine>(nullptr);
  days->SetCalendars(calendars.get());
  auto* holiday = static_cast<XVData::Classes::TXCustomVEventObject*>(calendars->Holidays()->NewObject());
  holiday->DTStart()->DateOnly = true;
  holiday->DTStart()->DDate = holiday->DTEnd()->DDate = XCore::DateTime::EncodeDateDef(2024, 6, 10, {});
  holiday->ColorType = XVData::Classes::vdcCustom;
  holiday->BgColor = 0x0000FF;
  days->AddEvent(holiday);
  dialog->CalendarEngine = days.get();
  TXFotoPrintDlg* form = Shown();
  form->YearUpDown()->SetPosition(2024);
  Pick(form->MonthEdit(), 5);
  ASSERT_NE(MonthItem(), nullptr);
  ASSERT_EQ(MonthItem()->MonthLive()->Days(10)->HolidayBgColor, 0x0000FF);

  // As the holidays page commits an edit.
  const auto recolour = [&](Rtl::TColor Colour) {
    days->RemoveEvent(holiday);
    holiday->BgColor = Colour;
    days->AddEvent(holiday);
  };
  recolour(0x00FF00);
  form->Perform(Rtl::WM_ACTIVATE, 1, 0);
  EXPECT_EQ(MonthItem()->MonthLive()->Days(10)->HolidayBgColor, 0x00FF00) << "the page shown on return";

  recolour(0xFF0000);
  Rtl::SetCommonDialogHook([](QDialog& Shown) { Shown.done(QDialog::Rejected); });
  form->PrintBtnClick(nullptr);
  EXPECT_EQ(MonthItem()->MonthLive()->Days(10)->HolidayBgColor, 0xFF0000) << "the page printed";
}

TEST_F(PrintDialog, TheTransparencyTrackSetsTheAlphaAndRestylesThePage) {
  TXFotoPrintDlg* form = Shown();
  const struct {
    int32_t Position;
    uint8_t BgAlpha;
  } cases[] = {{25, 0}, {0, 255}, {24, 15}};
  for (const auto& c : cases) {
    form->TransparencyTrack()->SetPosition(c.Position);
    EXPECT_EQ(dialog->Alpha()->BgAlpha, c.BgAlpha) << c.Position;
    EXPECT_EQ(MonthItem()->BgAlpha(), c.BgAlpha) << c.Position;
  }
}

// The colours dialog runs modally; Edit runs inside it, then ends it with Result.
void RunColors(TXFotoPrintDlg* Form, int32_t Result, Rtl::TColor Picked, bool& ChangedWhileOpen, Rtl::TColor& Shown,
               const std::function<Rtl::TColor()>& MonthBg) {
  XCalColorFrD::TXCalendarColorsDialog* colors = Form->CalColorsDlg();
  QTimer::singleShot(0, [=, &ChangedWhileOpen, &Shown] {
    colors->Frame()->DefaultChk()->SetChecked(false);
    colors->Frame()->Picker()->SetColor(Picked);
    Shown = MonthBg();
    ChangedWhileOpen = true;
    colors->Close(Result);
  });
  Form->ColorsBtnClick(nullptr);
}

TEST_F(PrintDialog, TheColoursDialogRestylesLiveAndItsColoursAreTakenEvenWhenCancelled) {
  TXFotoPrintDlg* form = Shown();
  const auto monthBg = [this] { return MonthItem()->CalendarColors()->BgColor(); };
  bool ran = false;
  Rtl::TColor whileOpen = 0;
  RunColors(form, 1, 0x336699, ran, whileOpen, monthBg);
  ASSERT_TRUE(ran);
  EXPECT_EQ(whileOpen, 0x336699) << "each change shows at once";
  EXPECT_EQ(dialog->MonthColors()->CalendarColors()->BgColor(), 0x336699);
  EXPECT_EQ(monthBg(), 0x336699);
  EXPECT_FALSE(form->CalColorsDlg()->UseDefaultColors);

  ran = false;
  RunColors(form, 2, 0x00FFFF, ran, whileOpen, monthBg);
  ASSERT_TRUE(ran);
  EXPECT_EQ(whileOpen, 0x00FFFF);
  EXPECT_EQ(dialog->MonthColors()->CalendarColors()->BgColor(), 0x336699)
      << "Cancel applies the dialog's colours, which it kept";
  EXPECT_EQ(monthBg(), 0x336699) << "the page was styled again after Cancel";
}

TEST_F(PrintDialog, TheFontDialogsChoiceBecomesTheFontStyle) {
  TXFotoPrintDlg* form = Shown();
  QString offered;
  for (bool confirm : {false, true}) {
    Rtl::SetCommonDialogHook([&](QDialog& Shown) {
      auto& fonts = static_cast<QFontDialog&>(Shown);
      offered = fonts.currentFont().family();
      QFont chosen("DejaVu Serif", 14);
      chosen.setBold(true);
      fonts.setCurrentFont(chosen);
      if (confirm) Shown.accept();
      else Shown.reject();
    });
    form->FontBtnClick(nullptr);
    EXPECT_EQ(offered, "DejaVu Sans Mono");
    EXPECT_EQ(dialog->FontStyle()->Font()->Name(), confirm ? "DejaVu Serif" : "DejaVu Sans Mono");
  }
  EXPECT_TRUE(dialog->FontStyle()->Font()->Style().Contains(Rtl::fsBold));
  EXPECT_EQ(MonthItem()->Font()->Name(), "DejaVu Serif");
  EXPECT_TRUE(MonthItem()->Font()->Style().Contains(Rtl::fsBold));
}

// The program's printer writes PDF files for one test.
class PrintDialogPrinting : public PrintDialog {
protected:
  void TearDown() override {
    PrintDialog::TearDown();
    Rtl::PrintToPdfFile(QString(), 600);
  }
  void AnswerPrintDialog(bool Confirm) {
    Rtl::SetCommonDialogHook([Confirm](QDialog& Shown) {
      if (qobject_cast<QPrintDialog*>(&Shown) && Confirm) Shown.done(QDialog::Accepted);
      else Shown.done(QDialog::Rejected);
    });
  }
  QTemporaryDir folder;
};

int Occurrences(const QByteArray& Text, const QByteArray& Part) { return int(Text.count(Part)); }

TEST_F(PrintDialogPrinting, PrintingWritesOnePageAtSixHundredDotsPerInchNamedAfterTheProgram) {
  TXFotoPrintDlg* form = Shown();
  const QString file = folder.filePath("page.pdf");
  Rtl::PrintToPdfFile(file, PrintDPI);
  AnswerPrintDialog(false);
  form->PrintBtnClick(nullptr);
  EXPECT_FALSE(QFile::exists(file)) << "nothing without the print dialog's OK";

  AnswerPrintDialog(true);
  form->PrintBtnClick(nullptr);
  QFile pdf(file);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QByteArray bytes = pdf.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  EXPECT_EQ(Occurrences(bytes, "/Type /Page\n") + Occurrences(bytes, "/Type /Page\r") +
                Occurrences(bytes, "/Type /Page "),
            1);
  EXPECT_TRUE(bytes.contains("/Width 1200") && bytes.contains("/Height 1200"))
      << "two inches at 600 pixels per inch";
  // The document's title is written in UTF-16, high byte first.
  const QString title = "Calendar Print Test";
  QByteArray utf16;
  for (QChar c : title) utf16 += char(c.unicode() >> 8), utf16 += char(c.unicode() & 0xFF);
  EXPECT_TRUE(bytes.contains(utf16) || bytes.contains(title.toLatin1())) << "the document is named after the program";
  EXPECT_TRUE(form->Control("PrintBtn")->Enabled());
}

// The page drawn at the printer's resolution waits in the large-image reserve while the
// window is open, for the next print; the window's end gives it back to the system.
TEST_F(PrintDialogPrinting, ClosingTheWindowGivesBackWhatThePrintDrew) {
  Rtl::ReleaseLargeImageReserve();
  TXFotoPrintDlg* form = Shown();
  Rtl::PrintToPdfFile(folder.filePath("page.pdf"), PrintDPI);
  AnswerPrintDialog(true);
  form->PrintBtnClick(nullptr);
  ASSERT_TRUE(QFileInfo(folder.filePath("page.pdf")).size() > 0);
  ASSERT_GT(Rtl::LargeImageReserveHeld(), size_t(0)) << "the page was drawn in a large image";

  const QPointer<QWidget> window = form->Widget();
  dialog->Close(1);
  ASSERT_TRUE(Rtl::ProcessMessagesUntil([&] { return window.isNull(); }, 10000)) << "the window was not released";
  EXPECT_EQ(Rtl::LargeImageReserveHeld(), size_t(0));
}

QStringList gShownTexts;

int32_t NoteBox(const QString& Text, const QString&, const XForms::TXMessageIcon&, int32_t, Rtl::TClass) {
  gShownTexts << Text;
  return 1;
}

// A printer that refuses the page (a file in a missing folder) or a document that cannot be
// written whole (a full disk, a file the system takes no more of) is said once, naming the
// file and the system's reason; the button is enabled again and the cursor back.
TEST_F(PrintDialogPrinting, AFailingPrinterIsSaidAndLeavesThePrintButtonEnabledAndTheCursorRestored) {
  TXFotoPrintDlg* form = Shown();
  AnswerPrintDialog(true);
  const XForms::TXMessageDlgProc previous = std::exchange(XForms::MessageDlgProc, &NoteBox);
  const struct {
    QString File;
    int Reason;
    bool NoRoom;
  } cases[] = {{folder.filePath("missing/folder/page.pdf"), ENOENT, false},
               {QStringLiteral("/dev/full"), ENOSPC, false},
               {folder.filePath("page.pdf"), EFBIG, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File.toStdString());
    Rtl::PrintToPdfFile(c.File, PrintDPI);
    gShownTexts.clear();
    {
      std::optional<TNoRoom> noRoom;
      if (c.NoRoom) noRoom.emplace();
      EXPECT_NO_THROW(form->PrintBtnClick(nullptr));
    }
    EXPECT_EQ(gShownTexts, QStringList{QStringLiteral("The page could not be printed.\r\n%1: %2")
                                           .arg(c.File, QString::fromLocal8Bit(std::strerror(c.Reason)))});
    EXPECT_FALSE(QFileInfo(c.File).isFile()) << "no cut document stays";
    EXPECT_TRUE(form->Control("PrintBtn")->Enabled());
    EXPECT_EQ(Rtl::Screen()->Cursor(), Rtl::crDefault);
    EXPECT_FALSE(Rtl::Printer()->Printing());
  }
  XForms::MessageDlgProc = previous;
}

// The window, frame included, covers the work area once the window system has maximised it
// (the frame's edges lie inside the area, the photo page inside the frame).
TEST_F(PrintDialog, RunningTheDialogFillsTheWorkAreaAndCloseEndsItWithOne) {
  const Rtl::TRect area = Rtl::Screen()->WorkAreaRect();
  const QRect workArea(area.Left, area.Top, area.Width(), area.Height());
  QRect frame;
  int looks = 0;
  QTimer waiter;
  QObject::connect(&waiter, &QTimer::timeout, [&] {
    TXFotoPrintDlg* form = dialog->Dlg();
    if (!form || !form->IsModal()) return;
    frame = form->Widget()->frameGeometry();
    if (frame != workArea && ++looks < 250) return;
    waiter.stop();
    dynamic_cast<Rtl::TCustomButton*>(form->Control("CloseBtn"))->Click();
  });
  waiter.start(20);
  EXPECT_TRUE(dialog->Execute());
  EXPECT_EQ(frame, workArea);
  EXPECT_EQ(dialog->Form(), nullptr) << "the form is released after the run";
}

TEST_F(PrintDialog, FreedTemplatesAreForgotten) {
  templates.reset();
  EXPECT_EQ(dialog->Templates(), nullptr);
  TXFotoPrintDlg* form = Shown();
  EXPECT_EQ(form->TemplateBox()->Groups()->GroupList()->Count(), 0);
}

}  // namespace
