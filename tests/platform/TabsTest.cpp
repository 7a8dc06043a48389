// The page control: one sheet shown at a time in the page area, the user's tab choice with
// its question, the page keys from the controls of its window, and sheets that move between
// page controls.
#include "Rtl.Forms.h"
#include "Rtl.HotKeys.h"
#include "Rtl.StdCtrls.h"
#include "Rtl.Tabs.h"

#include <QKeySequence>
#include <QTabBar>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Rtl;

class TTabEvents : public TComponent {
  RTL_CLASS(TTabEvents, TComponent)
public:
  using TComponent::TComponent;
  void Changing(TObject*, bool& AllowChange) {
    ++Asked;
    AllowChange = Allow;
  }
  void Changed(TObject*) { ++Changes; }
  bool Allow = true;
  int Asked = 0, Changes = 0;
};

RTL_CLASS_IMPL(TTabEvents)

namespace {

class PageControl : public testing::Test {
protected:
  void SetUp() override {
    fControl->SetBounds(0, 0, 300, 200);
    for (const char* caption : {"One", "Two", "Three"}) {
      TTabSheet* sheet = New<TTabSheet>(fControl.get());
      sheet->SetCaption(QString::fromLatin1(caption));
      sheet->SetPageControl(fControl.get());
      fSheets.push_back(sheet);
    }
  }
  QTabBar* TabBar() { return fControl->Widget()->findChild<QTabBar*>(); }
  std::vector<bool> Shown() const {
    std::vector<bool> shown;
    for (TTabSheet* sheet : fSheets) shown.push_back(sheet->Visible());
    return shown;
  }

  TOwned<TPageControl> fControl = MakeOwned<TPageControl>(nullptr);
  std::vector<TTabSheet*> fSheets;
};

TEST_F(PageControl, ShowsOnlyTheActiveSheetInThePageAreaUnderTheTabs) {
  EXPECT_EQ(fControl->PageCount(), 3);
  EXPECT_EQ(fControl->ActivePage(), fSheets[0]) << "the first sheet added is shown";
  EXPECT_EQ(Shown(), std::vector<bool>({true, false, false}));
  fControl->SetActivePageIndex(2);
  EXPECT_EQ(Shown(), std::vector<bool>({false, false, true}));
  fControl->SetActivePageIndex(5);
  EXPECT_EQ(fControl->ActivePageIndex(), 2) << "an index out of range changes nothing";
  QTabBar* tabs = TabBar();
  ASSERT_EQ(tabs->count(), 3);
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("Two"));
  EXPECT_EQ(tabs->currentIndex(), 2);
  for (TTabSheet* sheet : fSheets) {
    EXPECT_GE(sheet->Top(), tabs->height()) << "the page area lies below the tabs";
    EXPECT_LE(sheet->Left() + sheet->Width(), fControl->Width());
    EXPECT_LE(sheet->Top() + sheet->Height(), fControl->Height());
  }
  fSheets[1]->SetCaption(QStringLiteral("Second"));
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("Second"));
}

TEST_F(PageControl, TheUsersTabChoiceAsksFirstAndMayBeRefused) {
  TOwned<TTabEvents> events = MakeOwned<TTabEvents>(nullptr);
  fControl->OnChanging = TTabChangingEvent(events.get(), &TTabEvents::Changing);
  fControl->OnChange = TNotifyEvent(events.get(), &TTabEvents::Changed);
  fControl->SetActivePageIndex(1);
  EXPECT_EQ(events->Asked + events->Changes, 0) << "a change in code asks nothing";
  QWidget* window = fControl->Widget();
  window->show();
  QTabBar* tabs = TabBar();
  events->Allow = false;
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
  EXPECT_EQ(fControl->ActivePageIndex(), 1);
  EXPECT_EQ(tabs->currentIndex(), 1) << "the refused tab is not left selected";
  EXPECT_EQ(events->Changes, 0);
  events->Allow = true;
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
  EXPECT_EQ(fControl->ActivePageIndex(), 2);
  EXPECT_EQ(Shown(), std::vector<bool>({false, false, true}));
  EXPECT_EQ(events->Asked, 2);
  EXPECT_EQ(events->Changes, 1);
}

TEST_F(PageControl, ASheetMovesToAnotherPageControl) {
  TOwned<TPageControl> other = MakeOwned<TPageControl>(nullptr);
  fControl->SetActivePage(fSheets[0]);
  fSheets[0]->SetPageControl(other.get());
  EXPECT_EQ(fSheets[0]->PageControl(), other.get());
  EXPECT_EQ(other->PageCount(), 1);
  EXPECT_EQ(other->ActivePage(), fSheets[0]);
  EXPECT_TRUE(fSheets[0]->Visible());
  EXPECT_EQ(fControl->PageCount(), 2);
  EXPECT_EQ(fControl->ActivePage(), fSheets[1]) << "the sheet that moved away is no longer shown here";
  EXPECT_EQ(fSheets[2]->PageIndex(), 1);
  fControl->SetActivePage(fSheets[0]);
  EXPECT_EQ(fControl->ActivePage(), fSheets[1]) << "a sheet of another page control is refused";
  fSheets[1]->Free();
  EXPECT_EQ(fControl->ActivePage(), fSheets[2]);
  EXPECT_EQ(TabBar()->count(), 1);
}

}  // namespace

// The page keys, pressed in an edit on the shown sheet: each asks and changes the page as a
// click on its tab does, round the ends; a key without Ctrl changes nothing.
TEST_F(PageControl, CtrlTabAndCtrlPageKeysTurnThePagesFromAControlOnTheSheet) {
  TOwned<TTabEvents> events = MakeOwned<TTabEvents>(nullptr);
  fControl->OnChanging = TTabChangingEvent(events.get(), &TTabEvents::Changing);
  fControl->OnChange = TNotifyEvent(events.get(), &TTabEvents::Changed);
  fControl->Widget()->show();
  // A hot-key field takes keys with modifiers, but not the page keys.
  const struct {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    bool InHotKeyField;
    int Page;
  } presses[] = {
      {Qt::Key_Tab, Qt::ControlModifier, false, 1},
      {Qt::Key_PageDown, Qt::ControlModifier, false, 2},
      {Qt::Key_Tab, Qt::ControlModifier, false, 0},
      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, false, 2},
      {Qt::Key_PageUp, Qt::ControlModifier, false, 1},
      {Qt::Key_PageDown, Qt::NoModifier, false, 1},
      {Qt::Key_Tab, Qt::ControlModifier, true, 2},
      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, true, 1},
      {Qt::Key_PageDown, Qt::ControlModifier, true, 2},
      {Qt::Key_PageUp, Qt::ControlModifier, true, 1},
  };
  int changes = 0;
  for (const auto& press : presses) {
    SCOPED_TRACE(QKeySequence(press.Key | press.Modifiers).toString().toStdString() + (press.InHotKeyField ? " in a hot-key field" : ""));
    TWinControl* field = press.InHotKeyField ? static_cast<TWinControl*>(New<THotKey>(fControl.get()))
                                             : static_cast<TWinControl*>(New<TEdit>(fControl.get()));
    field->SetParent(fControl->ActivePage());
    QTest::keyClick(field->Widget(), press.Key, press.Modifiers);
    if (auto* hotKey = dynamic_cast<THotKey*>(field)) EXPECT_EQ(hotKey->HotKey(), 0);
    EXPECT_EQ(fControl->ActivePageIndex(), press.Page);
    EXPECT_EQ(Shown()[size_t(press.Page)], true);
    if (press.Modifiers & Qt::ControlModifier) ++changes;
    EXPECT_EQ(events->Changes, changes);
    EXPECT_EQ(events->Asked, changes);
  }
}

// A window's OK button stands outside the sheets: the page keys turn the pages from it too.
TEST_F(PageControl, ThePageKeysTurnThePagesFromAButtonOfTheWindowOutsideThem) {
  TOwned<TForm> form = MakeOwned<TForm>(nullptr);
  fControl->SetParent(form.get());
  TButton* ok = New<TButton>(form.get());
  ok->SetParent(form.get());
  form->Show();
  const struct {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    int Page;
  } presses[] = {{Qt::Key_Tab, Qt::ControlModifier, 1},
                 {Qt::Key_PageUp, Qt::ControlModifier, 0},
                 {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2},
                 {Qt::Key_PageDown, Qt::ControlModifier, 0},
                 {Qt::Key_Tab, Qt::NoModifier, 0}};
  for (const auto& press : presses) {
    SCOPED_TRACE(QKeySequence(press.Key | press.Modifiers).toString().toStdString());
    QTest::keyClick(ok->Widget(), press.Key, press.Modifiers);
    EXPECT_EQ(fControl->ActivePageIndex(), press.Page);
  }
  fControl->SetParent(nullptr);
}
