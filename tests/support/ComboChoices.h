// Makes a choice in a combo box as a user does: an entry clicked in the dropped-down list,
// the arrow keys pressed until it is selected, or its text typed (over the whole text and
// ended with Return in a box with an edit; its letters, the list's keyboard search, in a
// drop-down list). Then tells whether the box reads and shows that entry as its choice and
// the form keeps it.
#pragma once

#include "Rtl.StdCtrls.h"
#include "Rtl.StringList.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace ComboChoices {

enum TWay { Mouse, ArrowKeys, Typing };

inline const char* WayName(TWay Way) {
  switch (Way) {
    case Mouse: return "picked with the mouse";
    case ArrowKeys: return "reached with the arrow keys";
    case Typing: return "typed";
  }
  return "";
}

inline QComboBox* WidgetOf(Rtl::TCustomComboBox* Box) { return static_cast<QComboBox*>(Box->Widget()); }

// What the box shows: its edit's text, or the selected entry of a list.
inline QString Shown(Rtl::TCustomComboBox* Box) {
  QComboBox* box = WidgetOf(Box);
  return box->lineEdit() ? box->lineEdit()->text() : box->currentText();
}

// Entry Row of the dropped-down list is clicked.
inline void PickWithMouse(QComboBox* Box, int Row) {
  Box->showPopup();
  QAbstractItemView* list = Box->view();
  const QModelIndex entry = list->model()->index(Row, 0);
  list->scrollTo(entry);
  // The part of the row that the list shows: an entry wider than a narrow list runs past it.
  const QRect row = list->visualRect(entry).intersected(list->viewport()->rect());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
}

// Where the user's next key goes: the focused control of the box's window (which a handler
// may have moved), or the box where that window holds no focus (not active).
inline QWidget* KeyTarget(QComboBox* Box) {
  QWidget* focus = QApplication::focusWidget();
  return focus && focus->window() == Box->window() ? focus : Box;
}

// The box gets the focus, then Down or Up is pressed where the keys go, one entry at a time,
// until entry Row is selected.
inline void PressArrowsTo(QComboBox* Box, int Row) {
  Box->setFocus(Qt::TabFocusReason);
  for (int left = Box->count(); left > 0 && Box->currentIndex() != Row; --left)
    QTest::keyClick(KeyTarget(Box), Box->currentIndex() < Row ? Qt::Key_Down : Qt::Key_Up);
}

// The box gets the focus, then each character of Text is typed where the keys go.
inline void TypeText(QComboBox* Box, const QString& Text) {
  Box->setFocus(Qt::TabFocusReason);
  for (const QChar letter : Text)
    QTest::sendKeyEvent(QTest::Click, KeyTarget(Box), Qt::Key(letter.toUpper().unicode()), QString(letter), {});
}

// The text of entry Row is typed: over the whole text and ended with Return in an edit; in
// a list, as a new search after the pause that ends an earlier one.
inline void TypeEntry(Rtl::TCustomComboBox* Box, int Row) {
  QComboBox* box = WidgetOf(Box);
  const QString text = Box->Items()->Strings(Row);
  if (QLineEdit* edit = box->lineEdit()) {
    edit->selectAll();
    TypeText(box, text);
    QTest::keyClick(KeyTarget(box), Qt::Key_Return);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(Box->AutoCompleteDelay() + 1));
  TypeText(box, text);
}

// The user chooses entry Row of Box in that way.
inline void Choose(Rtl::TCustomComboBox* Box, int Row, TWay Way) {
  switch (Way) {
    case Mouse: PickWithMouse(WidgetOf(Box), Row); break;
    case ArrowKeys: PressArrowsTo(WidgetOf(Box), Row); break;
    case Typing: TypeEntry(Box, Row); break;
  }
}

// The box's selection is entry Row, and its text and what it shows are that entry's (which
// has a text, so that an empty one cannot pass for it).
inline testing::AssertionResult HoldsEntry(Rtl::TCustomComboBox* Box, int Row) {
  const QString entry = Box->Items()->Strings(Row);
  if (entry.isEmpty()) return testing::AssertionFailure() << "entry " << Row << " has no text";
  if (Box->ItemIndex() == Row && Box->Text() == entry && Shown(Box) == entry) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "entry " << Row << " \"" << entry.toStdString() << "\" chosen; ItemIndex "
                                     << Box->ItemIndex() << ", Text() \"" << Box->Text().toStdString() << "\", shown \""
                                     << Shown(Box).toStdString() << '"';
}

// A row of a table of choices: entry Row of Box chosen in that way, and Kept, which reads
// the entry that the form keeps as chosen (-1 for none) from where the form keeps it.
struct TChoice {
  Rtl::TCustomComboBox* Box;
  TWay Way;
  int Row;
  std::function<int()> Kept;
};

// Makes the choice of another entry than the box holds, then checks that the box holds the
// entry chosen and that the form keeps it.
inline void MakeAndCheck(const TChoice& Choice) {
  SCOPED_TRACE(testing::Message() << Choice.Box->Name().toStdString() << ", entry " << Choice.Row << " "
                                  << WayName(Choice.Way));
  ASSERT_LT(Choice.Row, Choice.Box->Items()->Count());
  ASSERT_NE(Choice.Box->ItemIndex(), Choice.Row) << "the entry is chosen already";
  Choose(Choice.Box, Choice.Row, Choice.Way);
  EXPECT_TRUE(HoldsEntry(Choice.Box, Choice.Row));
  EXPECT_EQ(Choice.Kept(), Choice.Row);
}

}  // namespace ComboChoices
