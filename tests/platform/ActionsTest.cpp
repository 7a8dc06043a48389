// Actions of an action list: the controls that show them follow their changes and run them
// on a click; a form's action lists answer the short cuts typed in the form.
#include "Rtl.Actions.h"
#include "Rtl.Forms.h"
#include "Rtl.StdCtrls.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Rtl;

namespace {

class TActionCalls : public TComponent {
  RTL_CLASS(TActionCalls, TComponent)
public:
  using TComponent::TComponent;
  void Executed(TObject* Sender) { Calls << static_cast<TComponent*>(Sender)->Name(); }
  void Clicked(TObject* Sender) { Calls << QStringLiteral("click"); }
  QStringList Calls;
};

constexpr uint16_t VK_DELETE = 0x2E;
constexpr uint16_t VK_S = 0x53;

}  // namespace

RTL_CLASS_IMPL(TActionCalls)

TEST(ShortCuts, KeepTheKeyAndTheShiftState) {
  struct TCase {
    uint16_t Key;
    TShiftState Shift;
    TShortCut Expected;
  };
  const TCase cases[] = {{VK_DELETE, {}, 0x2E}, {VK_S, {ssCtrl}, 0x4053}, {VK_S, {ssCtrl, ssShift}, 0x6053},
                         {0x70, {ssAlt}, 0x8070}};
  for (const TCase& c : cases) {
    EXPECT_EQ(ShortCut(c.Key, c.Shift), c.Expected) << c.Key;
    uint16_t key = 0;
    TShiftState shift;
    ShortCutToKey(c.Expected, key, shift);
    EXPECT_EQ(key, c.Key);
    EXPECT_EQ(shift, c.Shift);
  }
  EXPECT_EQ(ShortCut(0x1234, {}), 0) << "no virtual key is above a byte";
}

TEST(ShortCuts, TextNamesModifiersThenTheKey) {
  const struct {
    TShortCut ShortCut;
    const char* Text;
  } cases[] = {{0, ""},
               {scCtrl | 0x74, "Ctrl+F5"},
               {scCtrl | scShift | 0x74, "Ctrl+Shift+F5"},
               {scAlt | 'W', "Alt+W"},
               {scCtrl | scShift | scAlt | '7', "Ctrl+Shift+Alt+7"},
               {0x87, "F24"},
               {scShift | 0x2E, "Shift+Del"},
               {scCtrl | 0x20, "Ctrl+Space"},
               {scCtrl, ""},
               {scCtrl | 0xE5, ""}};
  for (const auto& c : cases) EXPECT_EQ(ShortCutToText(c.ShortCut).toStdString(), c.Text) << c.ShortCut;
}

TEST(Actions, AControlShowsItsActionAndFollowsItsChanges) {
  TOwned<TForm> form(New<TForm>(nullptr));
  auto* calls = New<TActionCalls>(form.get());
  auto* action = New<TAction>(form.get());
  action->SetName(QStringLiteral("actSave"));
  action->SetCaption(QStringLiteral("Save"));
  action->SetHint(QStringLiteral("Saves the set"));
  action->OnExecute = TNotifyEvent(calls, &TActionCalls::Executed);
  auto* button = New<TButton>(form.get());
  button->SetParent(form.get());
  button->SetAction(action);
  EXPECT_EQ(button->Caption(), QStringLiteral("Save"));
  EXPECT_EQ(button->Hint(), QStringLiteral("Saves the set"));
  action->SetCaption(QStringLiteral("Save As"));
  action->SetEnabled(false);
  EXPECT_EQ(button->Caption(), QStringLiteral("Save As"));
  EXPECT_FALSE(button->Enabled());
  button->Click();
  EXPECT_TRUE(calls->Calls.isEmpty()) << "a disabled action does not run";
  action->SetEnabled(true);
  action->SetVisible(false);
  EXPECT_FALSE(button->Visible());
  button->Click();
  EXPECT_EQ(calls->Calls, QStringList{"actSave"});
  button->OnClick = TNotifyEvent(calls, &TActionCalls::Clicked);
  button->Click();
  EXPECT_EQ(calls->Calls, (QStringList{"actSave", "click"})) << "an own OnClick goes first";
}

TEST(Actions, ControlAndActionLetGoOfEachOtherWhenEitherGoes) {
  TOwned<TForm> form(New<TForm>(nullptr));
  auto* action = New<TAction>(form.get());
  auto* kept = New<TButton>(form.get());
  auto* freed = New<TButton>(form.get());
  kept->SetAction(action);
  freed->SetAction(action);
  freed->Free();
  action->SetCaption(QStringLiteral("still told"));  // must not reach the freed button
  EXPECT_EQ(kept->Caption(), QStringLiteral("still told"));
  action->Free();
  EXPECT_EQ(kept->Action(), nullptr);
  kept->Click();  // nothing left to run
}

TEST(Actions, ActionsReadInsideTheirListJoinIt) {
  TOwned<TForm> form(New<TForm>(nullptr));
  auto* list = New<TActionList>(form.get());
  auto* first = New<TAction>(form.get());
  auto* second = New<TAction>(form.get());
  first->SetParentComponent(list);
  second->SetActionList(list);
  ASSERT_EQ(list->ActionCount(), 2);
  EXPECT_EQ(list->Actions(0), first);
  EXPECT_EQ(first->ActionList(), list);
  second->Free();
  EXPECT_EQ(list->ActionCount(), 1);
  list->Free();
  EXPECT_EQ(first->ActionList(), nullptr);
}

// A short cut runs its action unless the focused control takes the key as its own (an
// edit's Delete or a letter); a frame's short cuts run only while the focus is inside it.
TEST(Actions, ShortCutsTypedInAFormRunTheirActions) {
  TOwned<TForm> form(New<TForm>(nullptr));
  form->SetBounds(0, 0, 300, 200);
  auto* calls = New<TActionCalls>(form.get());
  auto* frame = New<TFrame>(form.get());
  frame->SetParent(form.get());
  frame->SetBounds(0, 100, 300, 100);
  auto addAction = [&](TComponent* Owner, const char* Name, TShortCut Key) {
    auto* list = New<TActionList>(Owner);
    auto* action = New<TAction>(Owner);
    action->SetName(QString::fromLatin1(Name));
    action->SetShortCut(Key);
    action->SetActionList(list);
    action->OnExecute = TNotifyEvent(calls, &TActionCalls::Executed);
    return action;
  };
  addAction(form.get(), "actDeleteImage", ShortCut(VK_DELETE, {}));
  TAction* save = addAction(form.get(), "actSave", ShortCut(VK_S, {ssCtrl}));
  addAction(frame, "actBold", ShortCut(0x42, {ssCtrl}));
  auto* edit = New<TEdit>(form.get());
  edit->SetParent(form.get());
  auto* button = New<TButton>(form.get());
  button->SetParent(form.get());
  button->SetBounds(0, 40, 80, 25);
  auto* frameButton = New<TButton>(frame);
  frameButton->SetParent(frame);
  form->Show();
  form->Widget()->activateWindow();
  ASSERT_TRUE(ProcessMessagesUntil([&] { return form->Active(); }, 2000));
  edit->SetText(QStringLiteral("ab"));
  const struct {
    TWinControl* Focus;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    QStringList Ran;
  } cases[] = {
      {edit, Qt::Key_Delete, Qt::NoModifier, {}},  // deletes the edit's "a"
      {button, Qt::Key_Delete, Qt::NoModifier, {"actDeleteImage"}},
      {edit, Qt::Key_S, Qt::NoModifier, {}},  // typed into the edit
      {edit, Qt::Key_S, Qt::ControlModifier, {"actSave"}},
      {button, Qt::Key_B, Qt::ControlModifier, {}},
      {frameButton, Qt::Key_B, Qt::ControlModifier, {"actBold"}},
      {frameButton, Qt::Key_S, Qt::ControlModifier, {"actSave"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Focus->ClassName().toStdString() + ' ' + QKeySequence(c.Key | c.Modifiers).toString().toStdString());
    c.Focus->SetFocus();
    if (c.Focus == edit) static_cast<QLineEdit*>(edit->Widget())->setCursorPosition(0);
    calls->Calls.clear();
    QTest::keyClick(c.Focus->Widget(), c.Key, c.Modifiers);
    EXPECT_EQ(calls->Calls, c.Ran);
  }
  EXPECT_EQ(edit->Text(), QStringLiteral("sb"));
  save->SetEnabled(false);
  calls->Calls.clear();
  QTest::keyClick(edit->Widget(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(calls->Calls, QStringList());
}

// Asking the focused control whether it takes Tab leaves the toolkit's record that the focus
// moved by the keyboard, which the style needs to draw the focus mark on the next control.
TEST(Actions, TabPastTheShortCutQuestionMovesTheFocusByTheKeyboard) {
  TOwned<TForm> form(New<TForm>(nullptr));
  form->SetBounds(0, 0, 300, 200);
  auto* edit = New<TEdit>(form.get());
  edit->SetParent(form.get());
  auto* box = New<TComboBox>(form.get());
  box->SetParent(form.get());
  box->SetBounds(0, 40, 120, 25);
  form->Show();
  form->Widget()->activateWindow();
  ASSERT_TRUE(ProcessMessagesUntil([&] { return form->Active(); }, 2000));
  edit->SetFocus();
  form->Widget()->setAttribute(Qt::WA_KeyboardFocusChange, false);
  QTest::keyClick(edit->Widget(), Qt::Key_Tab);
  EXPECT_TRUE(box->Focused());
  EXPECT_TRUE(form->Widget()->testAttribute(Qt::WA_KeyboardFocusChange)) << "the focus mark stays off";
}
