// Background forms: a borderless tool window that shows without taking the focus, takes the
// bounds its dialog keeps, runs the dialog's Escape action and brings the dialog's front
// controls forward when it activates.
#include "Rtl.Actions.h"
#include "Rtl.Forms.h"
#include "XBgF.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Rtl;
using XBgF::TXBgFrm;
using XBgF::TXCustomBgForm;

namespace {

class TCounter : public TComponent {
  RTL_CLASS(TCounter, TComponent)
public:
  using TComponent::TComponent;
  void Count(TObject*) { ++Runs; }
  int Runs = 0;
};

}  // namespace

RTL_CLASS_IMPL(TCounter)

TEST(BgForm, ShowsAsABorderlessToolWindowWithoutTakingTheFocus) {
  TOwned<TXCustomBgForm> dialog = MakeOwned<TXCustomBgForm>(nullptr);
  dialog->SetFormBounds(Rect(40, 30, 360, 270));
  ASSERT_TRUE(dialog->Show());
  auto* form = dynamic_cast<TXBgFrm*>(dialog->Form());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->BoundsRect(), Rect(40, 30, 360, 270));
  EXPECT_EQ(form->BorderStyle(), bsNone);
  EXPECT_FALSE(form->ShowInTaskBar());
  EXPECT_TRUE(form->Caption().isEmpty());
  EXPECT_TRUE(form->NoActivate());
  QWidget* window = form->Widget();
  EXPECT_TRUE(window->windowFlags() & Qt::Tool);
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowDoesNotAcceptFocus);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnBottomHint) << "below the other windows";
  EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_TRUE(window->isVisible());
  EXPECT_NE(QApplication::activeWindow(), window);

  dialog->SetFormBounds(Rect(0, 0, 200, 100));
  EXPECT_EQ(form->BoundsRect(), Rect(0, 0, 200, 100)) << "a shown form follows its bounds";
  dialog->SetWorkArea(Rect(0, 0, 800, 560));
  EXPECT_EQ(dialog->WorkArea(), Rect(0, 0, 800, 560));
}

TEST(BgForm, EscapeRunsTheDialogsEscapeAction) {
  TOwned<TXCustomBgForm> dialog = MakeOwned<TXCustomBgForm>(nullptr);
  TOwned<TCounter> counter = MakeOwned<TCounter>(nullptr);
  TAction* action = New<TAction>(counter.get());
  action->OnExecute = TNotifyEvent(counter.get(), &TCounter::Count);
  dialog->SetEscAction(action);
  ASSERT_TRUE(dialog->Show());
  QTest::keyClick(dialog->Form()->Widget(), Qt::Key_Escape);
  EXPECT_EQ(counter->Runs, 1);
  QTest::keyClick(dialog->Form()->Widget(), Qt::Key_Return);
  EXPECT_EQ(counter->Runs, 1);
  action->Free();
  EXPECT_EQ(dialog->EscAction(), nullptr) << "a freed action is forgotten";
  QTest::keyClick(dialog->Form()->Widget(), Qt::Key_Escape);
  EXPECT_EQ(counter->Runs, 1);
}

// With an Escape action the shown form takes the focus, so that a user's Escape reaches
// it; without one it gives the focus up for good again.
TEST(BgForm, AFormWithAnEscapeActionTakesTheFocusForEscape) {
  TOwned<TXCustomBgForm> dialog = MakeOwned<TXCustomBgForm>(nullptr);
  TOwned<TCounter> counter = MakeOwned<TCounter>(nullptr);
  TAction* action = New<TAction>(counter.get());
  action->OnExecute = TNotifyEvent(counter.get(), &TCounter::Count);
  dialog->SetFormBounds(Rect(0, 0, 200, 100));
  ASSERT_TRUE(dialog->Show());
  dialog->SetEscAction(action);
  auto* form = dynamic_cast<TXBgFrm*>(dialog->Form());
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->NoActivate());
  ASSERT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
  EXPECT_TRUE(form->Widget()->windowFlags() & Qt::WindowStaysOnBottomHint) << "still below the other windows";
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form->Widget(), Qt::Key_Escape);
  EXPECT_EQ(counter->Runs, 1);
  // Without the action it gives the keyboard up once the event that ended the action is over.
  dialog->SetEscAction(nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return form->NoActivate(); }));
  EXPECT_TRUE(form->Widget()->windowFlags() & Qt::WindowDoesNotAcceptFocus);
}
