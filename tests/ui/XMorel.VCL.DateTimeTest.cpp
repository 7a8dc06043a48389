// Date pickers: the eager change events; the month box's names in the current language.
#include "Rtl.Forms.h"
#include "Rtl.StdCtrls.h"
#include "Rtl.StringList.h"
#include "Rtl.Streams.h"
#include "XCore.Strings.h"
#include "XMorel.Lg.h"
#include "XMorel.VCL.DateTime.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace Rtl;
using namespace XMorel::VCL::DateTime;
using XCore::Strings::xStr;
using XMorel::Lg::CurrentLg;

namespace {

class TChanges : public TObject {
public:
  void Changed(TObject*) { ++Count; }
  int Count = 0;
};

}  // namespace

TEST(DateTimePicker, KeysAndPickerNotificationsRunTheChange) {
  auto changes = MakeOwned<TChanges>();
  auto picker = MakeOwned<TXDateTimePicker>(nullptr);
  picker->OnChange = TNotifyEvent(changes.get(), &TChanges::Changed);
  picker->Perform(WM_KEYDOWN, 0x26);
  EXPECT_EQ(changes->Count, 1);
  for (int32_t code : {DTN_USERSTRINGA, DTN_WMKEYDOWNA, DTN_DROPDOWN, DTN_USERSTRINGW, DTN_WMKEYDOWNW}) picker->CNNotify(code);
  EXPECT_EQ(changes->Count, 6);
  picker->CNNotify(DTN_CLOSEUP);
  EXPECT_EQ(changes->Count, 6);
}

// A click on the drop-down arrow opens the calendar, and the opening runs OnChange.
TEST(DateTimePicker, OpeningTheCalendarWithTheMouseRunsTheChange) {
  auto changes = MakeOwned<TChanges>();
  auto form = MakeOwned<TForm>(nullptr);
  form->SetBounds(0, 0, 240, 80);
  auto* picker = New<TXDateTimePicker>(form.get());
  picker->SetParent(form.get());
  picker->SetBounds(10, 10, 186, 21);
  picker->OnChange = TNotifyEvent(changes.get(), &TChanges::Changed);
  form->Show();
  auto* edit = static_cast<QDateTimeEdit*>(picker->Widget());
  QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 6, edit->height() / 2));
  EXPECT_TRUE(ProcessMessagesUntil([&] { return edit->calendarWidget()->isVisible(); }, 2000)) << "no calendar";
  EXPECT_EQ(changes->Count, 1);
  edit->calendarWidget()->window()->hide();
}

TEST(MonthCalendar, SelectionsAndKeysFireOnChange) {
  auto changes = MakeOwned<TChanges>();
  auto calendar = MakeOwned<TXMonthCalendar>(nullptr);
  calendar->OnChange = TNotifyEvent(changes.get(), &TChanges::Changed);
  calendar->CNNotify(MCN_SELCHANGE);
  calendar->CNNotify(MCN_SELECT);
  calendar->Perform(WM_KEYDOWN, 0x27);
  EXPECT_EQ(changes->Count, 3);
}

namespace {

// Loads month names "<Prefix> 1" .. "<Prefix> 12" as the current language's words.
void LoadMonthNames(const QString& Prefix) {
  const char* ids[] = {"8100CCBF", "81001B94", "8100913E", "81008C06", "81008233", "81002ACE",
                       "81009FEF", "81008BF8", "8100A324", "81004957", "8100BC78", "81005BB9"};
  QByteArray text;
  for (int i = 0; i < 12; ++i)
    text += QByteArray(ids[i]) + "=" + xStr::BytesToDigits((Prefix + QStringLiteral(" %1").arg(i + 1)).toUtf8(), 36).toLatin1() + "\r\n";
  CurrentLg->Clear();
  auto stream = MakeOwned<TBytesStream>(text);
  ASSERT_TRUE(CurrentLg->LoadWords(stream.get(), true));
}

}  // namespace

TEST(MonthComboBox, FillsWhenParentedAndRefillsOnALanguageChangeKeepingTheMonth) {
  LoadMonthNames(QStringLiteral("Month"));
  auto parent = MakeOwned<TPanel>(nullptr);
  auto box = MakeOwned<TXMonthComboBox>(nullptr);
  EXPECT_EQ(box->Items()->Count(), 0) << "no parent, no names";
  box->SetParent(parent.get());
  ASSERT_EQ(box->Items()->Count(), 12);
  EXPECT_EQ(box->Items()->Strings(0), QStringLiteral("Month 1"));
  box->SetItemIndex(4);
  LoadMonthNames(QStringLiteral("Mois"));
  EXPECT_EQ(box->Items()->Strings(11), QStringLiteral("Mois 12"));
  EXPECT_EQ(box->ItemIndex(), 4);
  box->SetParent(nullptr);
  CurrentLg->Clear();
}
