// The journal and quick-note dialogs shown offscreen: the listed entries, the first keystroke
// on a day without an entry, the title taken from the first line, the splitter between the
// list and the calendar, the default quick note, and pictures of both dialogs with their
// geometry checked.
#include "XVSimpleJournalFrD.h"

#include "EditorTestSupport.h"
#include "Rtl.ComCtrls.h"
#include "Rtl.Forms.h"
#include "Rtl.Splitters.h"
#include "Rtl.SystemTime.h"
#include "XCore.DateTime.h"
#include "XEditorFormatFrD.h"
#include "XEditorFrD.h"
#include "XMorel.VCL.DateTime.h"
#include "XMorel.VCL.Fonts.h"
#include "XMorel.VCL.RichEdit.h"
#include "XVJournalEditorFrD.h"
#include "XVQNoteEditorFrD.h"
#include "XVTreeFrD.h"

#include <QApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace CalendarTest;
using namespace XVSimpleJournalFrD;

namespace {

void TypeInto(XMorel::VCL::RichEdit::TXRichEdit* Editor, const QString& Text) {
  QTest::keyClicks(Editor->Widget(), Text);
}

class JournalDialog : public testing::Test {
protected:
  void SetUp() override {
    fDialog.reset(Rtl::New<TXVSimpleJournalDialog>(nullptr));
    fDialog->DataGear()->SetEngine(fHome.Engine());
  }
  void TearDown() override {
    if (fDialog->IsVisible()) fDialog->Close(2);
    fDialog.reset();
  }
  TXVJournalObject* SavedEntry(Rtl::TDateTime Day, const QString& Summary) {
    TXVJournalObject* entry = fHome.Calendars()->Journals()->GetDatedObject(Day);
    entry->Summary = Summary;
    entry->Changed();
    return entry;
  }
  TXVSimpleJournalFre* Show(Rtl::TDateTime Day) {
    fDialog->SetDate(Day);
    EXPECT_TRUE(fDialog->Show());
    return dynamic_cast<TXVSimpleJournalFre*>(fDialog->ContentFrame());
  }
  XMorel::VCL::RichEdit::TXRichEdit* Editor(TXVSimpleJournalFre* Frame) {
    return Frame->EditorFrame()->EditorFrame()->Editor();
  }

  TCalendarHome fHome;
  Rtl::TOwned<TXVSimpleJournalDialog> fDialog;
};

// The journal opened again holds no entry of its last opening, which the calendar may have
// deleted meanwhile: the day shown then has its own entry, or none.
TEST_F(JournalDialog, OpensAgainWithoutTheEntryOfItsLastOpening) {
  TXVJournalObject* entry = SavedEntry(D(2024, 1, 10), QStringLiteral("gone"));
  ASSERT_NE(Show(D(2024, 1, 10)), nullptr);
  ASSERT_EQ(fDialog->DataGear()->CurrentJournal(), entry);
  fDialog->Close(1);
  fDialog->DataGear()->SetDate(Rtl::TDateTime());
  EXPECT_EQ(fDialog->DataGear()->Current(), nullptr) << "a journal without its list keeps the last opening's entry";
  fHome.Calendars()->Journals()->DeleteObject(entry);
  TXVSimpleJournalFre* frame = Show(D(2024, 2, 20));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(fDialog->DataGear()->Current(), nullptr);
  EXPECT_TRUE(Editor(frame)->Lines()->Text().trimmed().isEmpty());
}

TEST_F(JournalDialog, ListsTheEntriesNewestFirstAndOpensOnTheDialogsDate) {
  TXVJournalObject* older = SavedEntry(D(2024, 1, 10), QStringLiteral("older"));
  TXVJournalObject* newer = SavedEntry(D(2024, 2, 20), QStringLiteral("newer"));
  TXVSimpleJournalFre* frame = Show(D(2024, 1, 10));
  ASSERT_NE(frame, nullptr);
  Rtl::TCustomTreeView* view = frame->TreeFrame()->View();
  ASSERT_EQ(view->NodeCount(), 2);
  EXPECT_EQ(view->Nodes(0)->Data(), newer);
  EXPECT_EQ(view->Nodes(1)->Data(), older);
  EXPECT_EQ(view->Selected(), view->Nodes(1));
  EXPECT_EQ(fDialog->DataGear()->CurrentJournal(), older);
  EXPECT_TRUE(XCore::DateTime::SameDay(frame->MonthCalendar()->Date(), D(2024, 1, 10)));
  EXPECT_TRUE(frame->MonthCalendar()->WeekNumbers());
}

// Opened on a day without an entry, the journal stays on that day when its list gets the
// focus; the entry typed there takes its place among the others by date.
TEST_F(JournalDialog, OnADayWithoutAnEntryTheListKeepsTheDayAndTheTypedEntryGoesInDateOrder) {
  TXVJournalObject* older = SavedEntry(D(2024, 1, 10), QStringLiteral("older"));
  TXVJournalObject* newer = SavedEntry(D(2024, 2, 20), QStringLiteral("newer"));
  TXVSimpleJournalFre* frame = Show(D(2024, 2, 1));
  ASSERT_NE(frame, nullptr);
  Rtl::TCustomTreeView* view = frame->TreeFrame()->View();
  QWidget* window = fDialog->Form()->Widget();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  view->Widget()->setFocus(Qt::TabFocusReason);
  QCoreApplication::processEvents();
  ASSERT_TRUE(view->Widget()->hasFocus());
  EXPECT_EQ(view->Selected(), nullptr);
  EXPECT_EQ(fDialog->DataGear()->CurrentJournal(), nullptr);
  EXPECT_TRUE(XCore::DateTime::SameDay(frame->MonthCalendar()->Date(), D(2024, 2, 1)));

  TypeInto(Editor(frame), QStringLiteral("February"));
  TXVJournalObject* typed = fDialog->DataGear()->CurrentJournal();
  ASSERT_NE(typed, nullptr);
  EXPECT_TRUE(XCore::DateTime::SameDay(typed->DTStart()->DDate, D(2024, 2, 1)));
  ASSERT_EQ(view->NodeCount(), 3);
  EXPECT_EQ(view->Nodes(0)->Data(), newer);
  EXPECT_EQ(view->Nodes(1)->Data(), typed);
  EXPECT_EQ(view->Nodes(2)->Data(), older);
  EXPECT_EQ(view->Selected(), view->Nodes(1));
}

TEST_F(JournalDialog, ADialogGivenNoDayOpensOnToday) {
  ASSERT_TRUE(fDialog->Show());
  auto* frame = dynamic_cast<TXVSimpleJournalFre*>(fDialog->ContentFrame());
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(XCore::DateTime::SameDay(fDialog->DataGear()->SelectedDate(), Rtl::Now()));
  EXPECT_TRUE(XCore::DateTime::SameDay(frame->MonthCalendar()->Date(), Rtl::Now()));
}

TEST_F(JournalDialog, TheFirstKeystrokeOnAnEmptyDayMakesTheEntryAndALeadingEmptyLineLeavesNoTitle) {
  TXVSimpleJournalFre* frame = Show(D(2024, 4, 2));
  ASSERT_NE(frame, nullptr);
  Rtl::TCustomTreeView* view = frame->TreeFrame()->View();
  EXPECT_EQ(view->NodeCount(), 0);
  EXPECT_EQ(fDialog->DataGear()->CurrentJournal(), nullptr);

  QTest::keyClick(Editor(frame)->Widget(), Qt::Key_Return);
  TXVJournalObject* entry = fDialog->DataGear()->CurrentJournal();
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(QFileInfo::exists(entry->FileName()));
  EXPECT_EQ(view->NodeCount(), 1);
  TypeInto(Editor(frame), QStringLiteral("Second line"));
  EXPECT_EQ(view->NodeCount(), 1);

  // Choosing another day in the calendar saves the entry and captions its node.
  frame->MonthCalendar()->SetDate(D(2024, 4, 3));
  fDialog->DataGear()->CalendarChange(frame->MonthCalendar());
  EXPECT_TRUE(entry->DescriptionTitle.isEmpty());
  EXPECT_TRUE(entry->GetCaption().endsWith(QStringLiteral(" - "))) << entry->GetCaption().toStdString();
  EXPECT_EQ(view->Nodes(0)->Text(), entry->GetCaption());
  Rtl::TOwned<TXVJournalObject> reread(Rtl::New<TXVJournalObject>());
  ASSERT_TRUE(reread->Load(entry->FileName()));
  EXPECT_TRUE(Bytes(reread->Description()).contains("Second line"));
}

TEST_F(JournalDialog, ShowsEveryControlInsideItsFrame) {
  SavedEntry(D(2024, 5, 1), QStringLiteral("May"));
  TXVSimpleJournalFre* frame = Show(D(2024, 5, 1));
  ASSERT_NE(frame, nullptr);
  TypeInto(Editor(frame), QStringLiteral("A day in May"));
  QCoreApplication::processEvents();
  ExpectSoundGeometry(fDialog->Form());
  EXPECT_GE(frame->Width(), 420);
  EXPECT_GE(frame->Height(), 300);
  EXPECT_FALSE(SaveScreenshot(fDialog->Form(), QStringLiteral("journal-dialog")).isEmpty());
}

// The splitter stands between the list and the calendar below it; dragging it up gives the
// calendar the room the list gives up.
TEST_F(JournalDialog, TheSplitterBetweenTheListAndTheCalendarDragsTheirBorder) {
  TXVSimpleJournalFre* frame = Show(D(2024, 5, 1));
  ASSERT_NE(frame, nullptr);
  auto* splitter = dynamic_cast<Rtl::TSplitter*>(frame->FindComponent(QStringLiteral("CalendarSplitter")));
  ASSERT_NE(splitter, nullptr);
  Rtl::TControl* list = frame->TreeFrame();
  Rtl::TControl* calendar = frame->MonthCalendar();
  EXPECT_EQ(list->Top() + list->Height(), splitter->Top());
  EXPECT_EQ(splitter->Top() + splitter->Height(), calendar->Top());
  EXPECT_EQ(calendar->Top() + calendar->Height(), calendar->Parent()->ClientHeight());
  const int32_t listHeight = list->Height(), calendarHeight = calendar->Height();
  QWidget* bar = splitter->Widget();
  QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(10, 1));
  QMouseEvent move(QEvent::MouseMove, QPointF(10, -29), bar->mapToGlobal(QPointF(10, -29)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(bar, &move);
  QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(10, -29));
  EXPECT_EQ(calendar->Height(), calendarHeight + 30);
  EXPECT_EQ(list->Height(), listHeight - 30);
  EXPECT_EQ(splitter->Top() + splitter->Height(), calendar->Top());
}

class QuickNoteDialog : public testing::Test {
protected:
  void SetUp() override {
    fDialog.reset(Rtl::New<XVQNoteEditorFrD::TXVQuickNoteDialog>(nullptr));
    fDialog->DataGear()->SetEngine(fHome.Engine());
  }
  void TearDown() override { fDialog.reset(); }
  TCalendarHome fHome;
  Rtl::TOwned<XVQNoteEditorFrD::TXVQuickNoteDialog> fDialog;
};

TEST_F(QuickNoteDialog, EditsTheDefaultNoteAndWritesItsFileAtTheFirstCommit) {
  ASSERT_TRUE(fDialog->Show());
  auto* frame = dynamic_cast<XVQNoteEditorFrD::TXVQNoteEditorFre*>(fDialog->ContentFrame());
  ASSERT_NE(frame, nullptr);
  TXVQuickNoteObject* note = fDialog->DataGear()->CurrentNote();
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(QFileInfo(note->FileName()).fileName(), QStringLiteral("default.xqnote"));
  EXPECT_FALSE(QFileInfo::exists(note->FileName()));
  EXPECT_FALSE(fDialog->DataGear()->Dirty());

  QTest::keyClicks(frame->EditorFrame()->Editor()->Widget(), QStringLiteral("Buy milk"));
  EXPECT_FALSE(QFileInfo::exists(note->FileName())) << "typing alone writes nothing";
  QCoreApplication::processEvents();
  ExpectSoundGeometry(fDialog->Form());
  EXPECT_FALSE(SaveScreenshot(fDialog->Form(), QStringLiteral("quick-note-dialog")).isEmpty());

  const QString file = note->FileName();
  fDialog->Close(1);
  ASSERT_TRUE(QFileInfo::exists(file));
  Rtl::TOwned<TXVQuickNoteObject> reread(Rtl::New<TXVQuickNoteObject>());
  ASSERT_TRUE(reread->Load(file));
  EXPECT_EQ(reread->DescriptionTitle, QStringLiteral("Buy milk"));
}

// The note opens with the focus in its text: what the user types is the note, not a choice
// in the toolbar's boxes.
TEST_F(QuickNoteDialog, OpensWithTheFocusInTheText) {
  ASSERT_TRUE(fDialog->Show());
  auto* frame = dynamic_cast<XVQNoteEditorFrD::TXVQNoteEditorFre*>(fDialog->ContentFrame());
  ASSERT_NE(frame, nullptr);
  QWidget* window = fDialog->Form()->Widget();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  XMorel::VCL::RichEdit::TXRichEdit* editor = frame->EditorFrame()->Editor();
  ASSERT_EQ(QApplication::focusWidget(), editor->Widget());
  const QString charset = frame->FormatFrame()->FontCharsetBox()->Text();
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Hello"));
  EXPECT_TRUE(editor->Lines()->Text().contains(QStringLiteral("Hello")));
  EXPECT_EQ(frame->FormatFrame()->FontCharsetBox()->Text(), charset);
}

}  // namespace
