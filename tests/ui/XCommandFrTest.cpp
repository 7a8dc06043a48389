// Command frames: the button rows and their re-spacing for long captions, the command
// target's say over a click, the default button and tab order, the tag messages, Escape,
// the check box's button, and the close command posted to a dialog component.
#include "Rtl.Messages.h"
#include "Rtl.StdCtrls.h"
#include "XCommandFr.h"
#include "XEngine.h"
#include "XMorel.Lg.h"
#include "XMorel.VCL.Buttons.h"
#include "XPlatform.System.h"

#include <QFontMetrics>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Rtl;
using namespace XCommandFr;

namespace {

// Stands in for a dialog component: notes the integer commands posted to it.
class TDialogGear : public XEngine::TXGear {
public:
  using TXGear::TXGear;
  void DoIntCommand(TObject*, int32_t, XEngine::TXHitType, const QString&, int32_t Command,
                    const QString& Args) override {
    Commands << QStringLiteral("%1 %2").arg(Command).arg(Args);
  }
  QStringList Commands;
};

// A command target that answers clicks with Answer and notes the frame's announcement.
class TTarget : public TWinControl {
public:
  using TWinControl::TWinControl;
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == XM_CMDFRAME) ++Announced;
    if (Message.Msg == XM_CMDCLICK) {
      Asked.push_back(intptr_t(Message.WParam));
      Message.Result = Answer;
      return;
    }
    TWinControl::Dispatch(Message);
  }
  LRESULT Answer = 0;
  int Announced = 0;
  std::vector<intptr_t> Asked;
};

struct TButtonBox {
  int32_t Left, Width;
  bool operator==(const TButtonBox&) const = default;
};

std::vector<TButtonBox> Boxes(TWinControl* Frame) {
  std::vector<TButtonBox> boxes;
  for (int i = 0; i < Frame->ControlCount(); ++i) boxes.push_back({Frame->Controls(i)->Left(), Frame->Controls(i)->Width()});
  return boxes;
}

TCustomButton* Button(TWinControl* Frame, int Index) { return dynamic_cast<TCustomButton*>(Frame->Controls(Index)); }

// A form holding a frame of FrameClass owned by Owner (the form itself when nil).
struct TFrameOnForm {
  TOwned<TForm> Form = MakeOwned<TForm>(nullptr);
  TXCommandFrame* Frame;
  TFrameOnForm(TClass FrameClass, TComponent* Owner = nullptr)
      : Frame(TXCommandFrame::CreateScaled(FrameClass, Owner ? Owner : Form.get(), false)) {
    Form->SetBounds(0, 0, 451, 200);
    Frame->SetParent(Form.get());
  }
};

}  // namespace

TEST(CommandFrames, ShortCaptionsKeepTheRowAndALongOneWidensEveryButton) {
  TFrameOnForm on(TXCmdOKCancel::StaticClass());
  TXCommandFrame* frame = on.Frame;
  for (int i = 0; i < 2; ++i) Button(frame, i)->SetCaption(QStringLiteral("OK"));
  frame->ArrangeButtons();
  EXPECT_EQ(Boxes(frame), (std::vector<TButtonBox>{{289, 75}, {370, 75}})) << "75 wide, 6 apart";
  EXPECT_EQ(frame->Height(), 29) << "a scaled-created bottom frame loses 6 pixels";

  const QString longCaption = QStringLiteral("Open the folder that holds the pictures");
  Button(frame, 1)->SetCaption(longCaption);
  frame->ArrangeButtons();
  const int32_t w = QFontMetrics(XMorel::VCL::Buttons::DefaultFont->ToQFont()).horizontalAdvance(longCaption) + 20;
  EXPECT_EQ(Boxes(frame), (std::vector<TButtonBox>{{443 - 2 * w - 7, w}, {443 - w, w}})) << "8 from the edge, 7 apart";
}

TEST(CommandFrames, RowsCarryTheirResultsAndOnlyTheirCancelButtonAnswersEscape) {
  const struct {
    TClass Frame;
    std::vector<intptr_t> Tags;
    int Cancel;  // -1: none
  } cases[] = {{TXCmdOK::StaticClass(), {1}, 0},
               {TXCmdClose::StaticClass(), {1}, 0},
               {TXCmdOKCancel::StaticClass(), {1, 2}, 1},
               {TXCmdDeleteCancel::StaticClass(), {6, 7}, 1},
               {TXCmdDownloadCancel::StaticClass(), {1, 2}, -1},
               {TXCmdYesNoCancel::StaticClass(), {6, 7, 2}, 2},
               {TXCmdDeleteAllCancel::StaticClass(), {6, 7}, 1},
               {TXCmdImportCancel::StaticClass(), {1, 2}, 1},
               {TXCmdRunOpenFolderCancel::StaticClass(), {1, 6, 2}, 2},
               {TXCmdOpenSaveOKCancel::StaticClass(), {-10, -13, 1, 2}, 3}};
  for (const auto& c : cases) {
    TFrameOnForm on(c.Frame);
    std::vector<intptr_t> tags;
    for (int i = 0; i < on.Frame->ControlCount(); ++i) {
      tags.push_back(on.Frame->Controls(i)->Tag());
      EXPECT_EQ(Button(on.Frame, i)->Cancel(), i == c.Cancel) << c.Frame->Name.toStdString() << i;
    }
    EXPECT_EQ(tags, c.Tags) << c.Frame->Name.toStdString();
  }

  // Escape on a modal form: the download row stays open, OK and Cancel ends with Cancel.
  for (TClass frameClass : {TXCmdDownloadCancel::StaticClass(), TXCmdOKCancel::StaticClass()}) {
    TFrameOnForm on(frameClass);
    bool openAfterEscape = false;
    QTimer::singleShot(0, [&] {
      QTest::keyClick(on.Form->Widget(), Qt::Key_Escape);
      openAfterEscape = on.Form->IsModal() && on.Form->ModalResult() == mrNone;
      if (openAfterEscape) Button(on.Frame, 0)->Click();
    });
    const TModalResult result = on.Form->ShowModal();
    EXPECT_EQ(openAfterEscape, frameClass == TXCmdDownloadCancel::StaticClass()) << frameClass->Name.toStdString();
    EXPECT_EQ(result, openAfterEscape ? 1 : 2);
  }
}

// A notice shown before the language is loaded (a start that stopped at the data folder)
// still names its buttons: the language's texts are not there yet, the English ones are.
TEST(CommandFrames, BeforeALanguageIsLoadedTheButtonsShowTheirEnglishCaptions) {
  ASSERT_TRUE(XMorel::Lg::CurrentLg->GetText(0x81004792).isEmpty()) << "these tests load no language";
  const struct {
    TClass Frame;
    QStringList Captions;
  } cases[] = {{TXCmdOK::StaticClass(), {"OK"}},
               {TXCmdClose::StaticClass(), {"Close"}},
               {TXCmdOKCancel::StaticClass(), {"OK", "Cancel"}},
               {TXCmdNextCancel::StaticClass(), {"Next", "Cancel"}},
               {TXCmdCheckNowNoThanks::StaticClass(), {"Check Now", "No Thanks"}},
               {TXCmdDeleteCancel::StaticClass(), {"Delete", "Cancel"}},
               {TXCmdDownloadCancel::StaticClass(), {"Download", "Cancel"}},
               {TXCmdYesNoCancel::StaticClass(), {"Yes", "No", "Cancel"}},
               {TXCmdDeleteAllCancel::StaticClass(), {"Delete All", "Cancel"}},
               {TXCmdImportCancel::StaticClass(), {"Import", "Cancel"}},
               {TXCmdRunOpenFolderCancel::StaticClass(), {"Run", "Open Folder", "Cancel"}},
               {TXCmdOpenOpenFolderCancel::StaticClass(), {"Open", "Open Folder", "Cancel"}},
               {TXCmdOpenSaveOKCancel::StaticClass(), {"Open...", "Save...", "OK", "Cancel"}}};
  for (const auto& c : cases) {
    TFrameOnForm on(c.Frame);
    QStringList captions;
    for (int i = 0; i < on.Frame->ControlCount(); ++i) captions << Button(on.Frame, i)->Caption();
    EXPECT_EQ(captions, c.Captions) << c.Frame->Name.toStdString();
  }
}

// A frame told of its target before it has a parent made its window then; it must still
// show inside its form, never as a window of its own.
TEST(CommandFrames, AFrameTargetedBeforeItHasAParentShowsInsideItsForm) {
  TOwned<TForm> form = MakeOwned<TForm>(nullptr);
  form->SetBounds(0, 0, 451, 200);
  TTarget* target = New<TTarget>(form.get());
  target->SetParent(form.get());
  TXCommandFrame* frame = TXCommandFrame::CreateScaled(TXCmdOKCancel::StaticClass(), form.get(), false);
  frame->SetTarget(target);
  EXPECT_FALSE(frame->Widget()->isVisible()) << "a control without a parent shows nowhere";
  form->Show();
  frame->SetParent(form.get());
  ProcessMessagesFor(20);
  EXPECT_EQ(frame->Widget()->window(), form->Widget());
  EXPECT_TRUE(frame->Widget()->isVisible());
  for (int i = 0; i < frame->ControlCount(); ++i)
    EXPECT_EQ(Button(frame, i)->Widget()->window(), form->Widget()) << i;
}

// Return presses the focused button, also one outside the command row, else the default
// one; Escape presses the cancel one.
TEST(CommandFrames, ReturnAndEscapeAnswerTheFormsDialog) {
  constexpr int EditFocused = -1, OtherButtonFocused = -2;
  const struct {
    int Key;
    int Focused;  // a button of the frame, or the form's edit or its button outside the frame
    TModalResult Expected;
  } cases[] = {{Qt::Key_Return, EditFocused, 1},        {Qt::Key_Enter, EditFocused, 1}, {Qt::Key_Return, 1, 2},
               {Qt::Key_Return, OtherButtonFocused, mrYes}, {Qt::Key_Escape, EditFocused, 2}};
  for (const auto& c : cases) {
    TFrameOnForm on(TXCmdOKCancel::StaticClass());
    TXCommandFrame::SetDefaultButton(on.Frame, 1);
    TEdit* edit = New<TEdit>(on.Form.get());
    edit->SetParent(on.Form.get());
    TButton* other = New<TButton>(on.Form.get());
    other->SetParent(on.Form.get());
    other->SetModalResult(mrYes);
    QTimer::singleShot(0, [&] {
      QWidget* focus = c.Focused == EditFocused          ? edit->Widget()
                       : c.Focused == OtherButtonFocused ? other->Widget()
                                                         : Button(on.Frame, c.Focused)->Widget();
      ProcessMessagesUntil([&] { return on.Form->Active(); }, 2000);
      focus->setFocus();
      ProcessMessagesUntil([&] { return focus->hasFocus(); }, 2000);
      QTest::keyClick(focus, Qt::Key(c.Key));
      if (on.Form->ModalResult() == mrNone) on.Form->SetModalResult(mrAbort);
    });
    EXPECT_EQ(on.Form->ShowModal(), c.Expected) << c.Key << " " << c.Focused;
  }
}

TEST(CommandFrames, TheTargetKeepsBlocksOrOverridesTheResultPostedToTheDialog) {
  const struct {
    LRESULT Answer;
    QStringList Posted;
  } cases[] = {{0, {QStringLiteral("104 2")}}, {-3, {}}, {6, {QStringLiteral("104 6")}}};
  for (const auto& c : cases) {
    TOwned<TDialogGear> dialog = MakeOwned<TDialogGear>(nullptr);
    TFrameOnForm on(TXCmdOKCancel::StaticClass(), dialog.get());
    TTarget* target = New<TTarget>(on.Form.get());
    target->SetParent(on.Form.get());
    target->Answer = c.Answer;
    on.Frame->SetTarget(target);
    EXPECT_EQ(target->Announced, 1);
    Button(on.Frame, 1)->Click();
    EXPECT_EQ(target->Asked, std::vector<intptr_t>{2});
    ProcessMessagesFor(80);
    EXPECT_EQ(dialog->Commands, c.Posted) << c.Answer;
    target->Free();
    EXPECT_EQ(on.Frame->CommandTarget(), nullptr) << "a freed target is forgotten";
  }
}

TEST(CommandFrames, TheDefaultButtonStartsTheTabOrderAndAnUnknownTagSetsNoDefault) {
  const struct {
    intptr_t Tag;
    int Default;
    std::vector<int> TabOrders;
  } cases[] = {{6, 1, {2, 0, 1}}, {1, 0, {0, 1, 2}}, {99, -1, {0, 1, 2}}};
  for (const auto& c : cases) {
    TFrameOnForm on(TXCmdRunOpenFolderCancel::StaticClass());
    TXCommandFrame::SetDefaultButton(on.Frame, c.Tag);
    std::vector<int> orders;
    for (int i = 0; i < 3; ++i) {
      orders.push_back(Button(on.Frame, i)->TabOrder());
      EXPECT_EQ(Button(on.Frame, i)->Default(), i == c.Default) << c.Tag << i;
    }
    EXPECT_EQ(orders, c.TabOrders) << c.Tag;
  }
}

TEST(CommandFrames, TagMessagesShowEnableAndRetagOnlyMatchingButtons) {
  TFrameOnForm on(TXCmdOpenSaveOKCancel::StaticClass());
  TXCommandFrame* frame = on.Frame;
  frame->Perform(XM_CMDSHOW, 2, 0);
  EXPECT_FALSE(Button(frame, 3)->Visible());
  frame->Perform(XM_CMDENABLE, 1, 0);
  EXPECT_FALSE(Button(frame, 2)->Enabled());
  frame->Perform(XM_CMDENABLE, WPARAM(intptr_t(-10)), 0);
  EXPECT_TRUE(Button(frame, 0)->Enabled()) << "negative tags never match";
  frame->Perform(XM_CMDSETTAG, 1, 5);
  EXPECT_EQ(Button(frame, 2)->Tag(), 5);
  frame->Perform(XM_CMDSHOW, 2, 1);
  EXPECT_TRUE(Button(frame, 3)->Visible());
}

TEST(CommandFrames, TheCheckBoxEnablesTheCheckTagButtonWhileChecked) {
  TFrameOnForm on(TXCmdOKCancel::StaticClass());
  TCheckBox* check = New<TCheckBox>(on.Form.get());
  on.Frame->CheckBoxClick(check);
  EXPECT_TRUE(Button(on.Frame, 0)->Enabled()) << "CheckTag -1 leaves the buttons alone";
  on.Frame->SetCheckTag(1);
  for (bool checked : {false, true, false}) {
    check->SetChecked(checked);
    on.Frame->CheckBoxClick(check);
    EXPECT_EQ(Button(on.Frame, 0)->Enabled(), checked);
    EXPECT_TRUE(Button(on.Frame, 1)->Enabled());
  }
}

TEST(CommandFrames, SeveralFramesOnOneFormGetNumberedNames) {
  TFrameOnForm on(TXCmdOK::StaticClass());
  on.Frame->SetName(QStringLiteral("CmdFrame"));
  TXCommandFrame* second = TXCommandFrame::CreateScaled(TXCmdClose::StaticClass(), on.Form.get(), false);
  second->SetName(QStringLiteral("CmdFrame"));
  EXPECT_EQ(second->Name(), QStringLiteral("CmdFrame1"));
}
