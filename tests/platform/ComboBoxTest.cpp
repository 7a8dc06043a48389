// The combo box: its entries and selection kept by the control and mirrored in its widget,
// OnChange for the user's choice only, and the selection read before the entries.
#include "Rtl.ComponentStreaming.h"
#include "Rtl.Forms.h"
#include "Rtl.ObjectText.h"
#include "Rtl.StdCtrls.h"
#include "Rtl.StringList.h"
#include "Rtl.Streams.h"
#include "../support/ComboChoices.h"
#include "../support/RowCounter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace Rtl;

QT_BEGIN_NAMESPACE
static void PrintTo(const QString& Text, std::ostream* Out) { *Out << '"' << Text.toStdString() << '"'; }
QT_END_NAMESPACE

class TChangeCounter : public TComponent {
  RTL_CLASS(TChangeCounter, TComponent)
public:
  using TComponent::TComponent;
  void Changed(TObject* Sender) { Indexes.push_back(static_cast<TCustomComboBox*>(Sender)->ItemIndex()); }
  std::vector<int> Indexes;
};

RTL_CLASS_IMPL(TChangeCounter)

// Keeps what a handler of the box reads when it hears of a change, as a form stores it.
class TChoiceReader : public TComponent {
  RTL_CLASS(TChoiceReader, TComponent)
public:
  using TComponent::TComponent;
  void Changed(TObject* Sender) {
    auto* box = static_cast<TCustomComboBox*>(Sender);
    Stored = box->Text();
    StoredIndex = box->ItemIndex();
    ++Heard;
  }
  QString Stored;
  int StoredIndex = -2;
  int Heard = 0;
};

RTL_CLASS_IMPL(TChoiceReader)

namespace {

QStringList WidgetEntries(QComboBox* Box) {
  QStringList entries;
  for (int i = 0; i < Box->count(); ++i) entries << Box->itemText(i);
  return entries;
}

class ComboBox : public testing::Test {
protected:
  void SetUp() override {
    fForm.reset(New<TForm>(nullptr));
    fCombo = New<TComboBox>(fForm.get());
    fCombo->SetParent(fForm.get());
    for (const char* entry : {"one", "two", "three"}) fCombo->Items()->Add(entry);
  }
  QComboBox* Box() { return static_cast<QComboBox*>(fCombo->Widget()); }

  TOwned<TForm> fForm;
  TComboBox* fCombo = nullptr;
};

}  // namespace

TEST_F(ComboBox, TheSelectionStaysWithinTheEntries) {
  struct TCase {
    int Set;
    int Expected;
  };
  for (const TCase& c : {TCase{1, 1}, {2, 2}, {3, -1}, {-1, -1}, {-5, -1}, {0, 0}}) {
    fCombo->SetItemIndex(c.Set);
    EXPECT_EQ(fCombo->ItemIndex(), c.Expected) << c.Set;
    EXPECT_EQ(Box()->currentIndex(), c.Expected) << c.Set;
  }
  EXPECT_EQ(WidgetEntries(Box()), (QStringList{"one", "two", "three"}));
  fCombo->SetItemIndex(2);
  fCombo->Items()->Delete(2);
  EXPECT_EQ(fCombo->ItemIndex(), -1);
  fCombo->SetItemIndex(1);
  fCombo->Items()->Add("four");
  EXPECT_EQ(WidgetEntries(Box()), (QStringList{"one", "two", "four"}));
  EXPECT_EQ(fCombo->ItemIndex(), 1);
  fCombo->Items()->Clear();
  EXPECT_EQ(fCombo->ItemIndex(), -1);
  EXPECT_EQ(Box()->count(), 0);
}

TEST_F(ComboBox, OnChangeRunsForTheUsersChoiceOnly) {
  TOwned<TChangeCounter> counter = MakeOwned<TChangeCounter>(nullptr);
  fCombo->OnChange = TNotifyEvent(counter.get(), &TChangeCounter::Changed);
  fCombo->SetItemIndex(1);
  fCombo->Items()->Add("four");
  EXPECT_TRUE(counter->Indexes.empty());
  Box()->setCurrentIndex(2);  // as the user picks the third entry
  EXPECT_EQ(counter->Indexes, std::vector<int>{2});
  EXPECT_EQ(fCombo->ItemIndex(), 2);
}

TEST_F(ComboBox, TheStyleDecidesWhetherTheTextCanBeEdited) {
  EXPECT_TRUE(Box()->isEditable());
  fCombo->SetItemIndex(1);
  fCombo->SetStyle(csDropDownList);
  EXPECT_FALSE(Box()->isEditable());
  EXPECT_EQ(Box()->currentIndex(), 1);  // the new widget keeps the entries and selection
  EXPECT_EQ(Box()->count(), 3);
}

TEST(ComboBoxText, TheSelectionIsReadBeforeItsEntries) {
  const QByteArray text =
      "object Form: TForm\r\n"
      "  object Choice: TComboBox\r\n"
      "    ItemIndex = 1\r\n"
      "    Items.Strings = (\r\n"
      "      'red'\r\n"
      "      'green')\r\n"
      "    Style = csDropDownList\r\n"
      "  end\r\n"
      "end";
  TOwned<TForm> form(New<TForm>(nullptr));
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>(ObjectTextToBinary(text));
  ReadComponentBinary(stream.get(), form.get());
  auto* combo = dynamic_cast<TComboBox*>(form->FindComponent("Choice"));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->Items()->Count(), 2);
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(combo->Style(), csDropDownList);
}

// Entries added one by one keep the rows made before; a change in the middle makes the rows
// from there again, and a cleared list starts anew.
TEST_F(ComboBox, AddedEntriesEachMakeOneRow) {
  constexpr int Count = 3000;
  TestRows::TRowCounter rows(Box()->model());
  for (int i = 0; i < Count; ++i) fCombo->Items()->Add(QString::number(i));
  EXPECT_EQ(rows.RowsMade, Count);
  EXPECT_EQ(Box()->count(), Count + 3);
  EXPECT_EQ(Box()->itemText(Count + 2), QString::number(Count - 1));
  fCombo->Items()->Put(Count + 1, QStringLiteral("changed"));
  EXPECT_EQ(rows.RowsMade, Count + 2);
  EXPECT_EQ(WidgetEntries(Box()).mid(Count + 1, 2), (QStringList{"changed", QString::number(Count - 1)}));
  fCombo->Items()->Clear();
  fCombo->Items()->Add(QStringLiteral("alone"));
  EXPECT_EQ(WidgetEntries(Box()), QStringList{"alone"});
}

// Whatever way the user chooses, the box's text, its selection, what it shows and what its
// handler reads when told of the choice agree: a picked entry is the text, a typed text is
// no entry (until Return finds it among them).
TEST_F(ComboBox, APickArrowKeysOrTypingLeaveTextSelectionAndTheHandlersReadingAgreeing) {
  enum TAction { PickSecond, ArrowDown, TypeTw, TypeOverThenPickSame, TypeTwoReturn, TypeThr };
  const struct {
    const char* Name;
    TComboBoxStyle Style;
    TAction Action;
    const char* Text;
    int Index;
  } cases[] = {
      {"edit: mouse pick", csDropDown, PickSecond, "two", 1},
      {"edit: arrow key", csDropDown, ArrowDown, "two", 1},
      {"edit: typed", csDropDown, TypeTw, "tw", -1},
      {"edit: typed over, the same entry picked again", csDropDown, TypeOverThenPickSame, "one", 0},
      {"edit: an entry typed and Return", csDropDown, TypeTwoReturn, "two", 1},
      {"list: mouse pick", csDropDownList, PickSecond, "two", 1},
      {"list: arrow key", csDropDownList, ArrowDown, "two", 1},
      {"list: letters typed", csDropDownList, TypeThr, "three", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    fCombo->SetStyle(c.Style);
    fCombo->SetItemIndex(0);
    TOwned<TChoiceReader> reader = MakeOwned<TChoiceReader>(nullptr);
    fCombo->OnChange = TNotifyEvent(reader.get(), &TChoiceReader::Changed);
    QComboBox* box = Box();
    using ComboChoices::PickWithMouse;
    switch (c.Action) {
      case PickSecond: PickWithMouse(box, 1); break;
      case ArrowDown: QTest::keyClick(box, Qt::Key_Down); break;
      case TypeTw:
        box->lineEdit()->selectAll();
        QTest::keyClicks(box, QStringLiteral("tw"));
        break;
      case TypeOverThenPickSame:
        box->lineEdit()->selectAll();
        QTest::keyClicks(box, QStringLiteral("x"));
        PickWithMouse(box, 0);
        break;
      case TypeTwoReturn: ComboChoices::TypeEntry(fCombo, 1); break;
      case TypeThr: QTest::keyClicks(box, QStringLiteral("thr")); break;
    }
    const QString text = QString::fromLatin1(c.Text);
    EXPECT_EQ(fCombo->Text(), text);
    EXPECT_EQ(fCombo->ItemIndex(), c.Index);
    EXPECT_EQ(ComboChoices::Shown(fCombo), text);
    EXPECT_GT(reader->Heard, 0);
    EXPECT_EQ(reader->Stored, text);
    EXPECT_EQ(reader->StoredIndex, c.Index);
    EXPECT_EQ(WidgetEntries(box), (QStringList{"one", "two", "three"})) << "no typed text joins the entries";
    fCombo->OnChange.Clear();
  }
}

// The program's selection is the text too: an entry selected shows and reads as its text;
// none selected leaves an edit's own text and empties a list's.
TEST_F(ComboBox, TheSelectedEntryIsTheText) {
  const struct {
    TComboBoxStyle Style;
    int Select;
    const char* Text;
  } cases[] = {{csDropDown, 2, "three"}, {csDropDown, -1, "typed"}, {csDropDownList, 2, "three"}, {csDropDownList, -1, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Style) + " " + std::to_string(c.Select));
    fCombo->SetStyle(c.Style);
    fCombo->SetText(QStringLiteral("typed"));
    fCombo->SetItemIndex(c.Select);
    EXPECT_EQ(fCombo->Text(), QString::fromLatin1(c.Text));
    EXPECT_EQ(ComboChoices::Shown(fCombo), QString::fromLatin1(c.Text));
  }
}
