// Frame dialogs built from a plain dialog form, a content frame and an action frame,
// offscreen: the window's size, buttons whose posted actions end a modal run through the
// message loop, the left-hand button that the content frame handles, and Escape.
#include "Rtl.ExtCtrls.h"
#include "XMorel.Dlgs.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Dlgs.ActionFrm.h"

#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Rtl;
using namespace XMorel::Dlgs;
using namespace XMorel::VCL::Dlgs::ActionFrm;
using XMorel::VCL::Buttons::TXButton;
using XMorel::VCL::Frames::TXCustomFrame;
using XCore::Engine::Interfaces::IXNotification;
namespace Aspects = XCore::Engine::Aspects;

namespace {

// A 400 x 300 page that records the actions reaching it and the reads of its data (the
// page goes with its form).
class TContentFrame : public TXCustomFrame, public virtual IXData<TXDialogData> {
  RTL_CLASS(TContentFrame, TXCustomFrame)
public:
  using TXCustomFrame::TXCustomFrame;
  static inline std::vector<int32_t> Actions;
  static inline int Reads = 0;
  void SetData(TXDialogData*) override {}
  void GetData(TXDialogData*) override { ++Reads; }

protected:
  void InitFrame() override {
    inherited::InitFrame();
    SetBounds(0, 0, 400, 300);
  }
  void DoAction(IXNotification<>* Notification) override {
    Actions.push_back(static_cast<Aspects::TXActionAspect*>(Notification->GetAspect())->Action);
    inherited::DoAction(Notification);
  }
};

class TPageDialog : public TXFrameDialog<TXDialogData, TXDialogData> {
  using TBase = TXFrameDialog<TXDialogData, TXDialogData>;
  RTL_CLASS(TPageDialog, TBase)
public:
  using TBase::TBase;
  static inline TClass NextActionFrame = nullptr;

  TXDialogForm* DialogForm() const { return dynamic_cast<TXDialogForm*>(Form()); }
  TContentFrame* Page() const { return dynamic_cast<TContentFrame*>(Frame()); }
  TXActFrm* Buttons() const { return dynamic_cast<TXActFrm*>(ActionFrame()); }

protected:
  void CreateObjects() override {
    fFormClass = TXDialogForm::StaticClass();
    fFrameClass = TContentFrame::StaticClass();
    fActionFrameClass = NextActionFrame;
    fOptions = New<TXDialogData>(this);
    fData = New<TXDialogData>(this);
  }
};

}  // namespace

RTL_CLASS_IMPL(TContentFrame)
RTL_CLASS_IMPL(TPageDialog)

namespace {

TXButton* ButtonIn(TFlowPanel* Panel, int Index) { return dynamic_cast<TXButton*>(Panel->Controls(Index)); }

void Click(TXButton* Button) { QTest::mouseClick(Button->Widget(), Qt::LeftButton); }

// Runs the dialog modal with Steps run from its message loop; answers the run's result.
int32_t RunWith(TPageDialog* Dialog, const std::function<void()>& Steps) {
  QTimer::singleShot(0, Steps);
  return Dialog->ExecuteModal();
}

}  // namespace

TEST(FrameDialogs, TheFormTakesTheContentFramesSizeAndTheActionRowsHeight) {
  TPageDialog::NextActionFrame = TXAct2ButtonFrm::StaticClass();
  TOwned<TPageDialog> dialog = MakeOwned<TPageDialog>(nullptr);
  ASSERT_TRUE(dialog->Show());
  TXDialogForm* form = dialog->DialogForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->ClientWidth(), 400);
  EXPECT_EQ(form->ClientHeight(), 329);
  EXPECT_EQ(dialog->Buttons()->Height(), 29);
  EXPECT_EQ(dialog->Buttons()->Top(), 300);
  EXPECT_EQ(dialog->Page()->BoundsRect(), Rect(0, 0, 400, 300));
  // The buttons sit at the right, inside the padding, 6 apart.
  TFlowPanel* right = dialog->Buttons()->RightPanel();
  EXPECT_EQ(right->Left() + right->Width(), 400 - 6);
  EXPECT_EQ(ButtonIn(right, 1)->Left() - (ButtonIn(right, 0)->Left() + 75), 6);
  dialog->Close(2);
}

TEST(FrameDialogs, ButtonsEndTheRunThroughTheMessageLoopAndTheLeftButtonReachesThePage) {
  struct TCase {
    const char* Name;
    TClass ActionFrame;
    std::function<void(TPageDialog*)> Steps;
    int32_t Result;
    std::vector<int32_t> PageActions;
  };
  auto right = [](TPageDialog* D, int Index) { return ButtonIn(D->Buttons()->RightPanel(), Index); };
  const TCase cases[] = {
      {"OK", TXAct2ButtonFrm::StaticClass(), [&](TPageDialog* D) { Click(right(D, 0)); }, 1, {1}},
      {"Cancel", TXAct2ButtonFrm::StaticClass(), [&](TPageDialog* D) { Click(right(D, 1)); }, 2, {2}},
      {"Delete", TXActDeleteCancelFrm::StaticClass(), [&](TPageDialog* D) { Click(right(D, 0)); }, 6, {6}},
      {"Escape", TXActDeleteCancelFrm::StaticClass(),
       [](TPageDialog* D) { QTest::keyClick(D->DialogForm()->Widget(), Qt::Key_Escape); }, 7, {7}},
      {"restore defaults, then OK", TXActRestoreDefaultsOKCancelFrm::StaticClass(),
       [&](TPageDialog* D) {
         Click(ButtonIn(D->Buttons()->LeftPanel(), 0));
         QTest::qWait(20);  // the posted action is delivered, the dialog stays open
         EXPECT_TRUE(D->IsModal());
         Click(right(D, 0));
       },
       1, {-1, 1}},
  };
  for (const TCase& c : cases) {
    TPageDialog::NextActionFrame = c.ActionFrame;
    TOwned<TPageDialog> dialog = MakeOwned<TPageDialog>(nullptr);
    TContentFrame::Actions.clear();
    TPageDialog* running = dialog.get();
    EXPECT_EQ(RunWith(running, [&] { c.Steps(running); }), c.Result) << c.Name;
    EXPECT_EQ(TContentFrame::Actions, c.PageActions) << c.Name;
    EXPECT_FALSE(dialog->HasForm()) << c.Name;
  }
}

TEST(FrameDialogs, TheDeleteFramesCaptionsAndTagsComeWithTheLanguage) {
  TOwned<TXActDeleteCancelFrm> frame = MakeOwned<TXActDeleteCancelFrm>(nullptr);
  EXPECT_EQ(ButtonIn(frame->RightPanel(), 0)->Tag(), 6);
  EXPECT_EQ(ButtonIn(frame->RightPanel(), 1)->Tag(), 7);
  EXPECT_TRUE(ButtonIn(frame->RightPanel(), 1)->Cancel());
  TOwned<TXActRestoreDefaultsOKCancelFrm> restore = MakeOwned<TXActRestoreDefaultsOKCancelFrm>(nullptr);
  EXPECT_EQ(ButtonIn(restore->LeftPanel(), 0)->Tag(), -1);
  EXPECT_EQ(ButtonIn(restore->LeftPanel(), 0)->Width(), 160);
  EXPECT_EQ(ButtonIn(restore->RightPanel(), 1)->Tag(), 2);
}

TEST(FrameDialogs, TheCloseBoxOfAModalFormCancelsAndReadsNothingBack) {
  TPageDialog::NextActionFrame = TXAct2ButtonFrm::StaticClass();
  for (bool closeBox : {false, true}) {
    TOwned<TPageDialog> dialog = MakeOwned<TPageDialog>(nullptr);
    TContentFrame::Reads = 0;
    TPageDialog* running = dialog.get();
    const int32_t result = RunWith(running, [&] {
      if (closeBox) running->DialogForm()->Widget()->close();  // as the window's close box does
      else Click(ButtonIn(running->Buttons()->RightPanel(), 0));
    });
    EXPECT_EQ(result, closeBox ? 2 : 1) << closeBox;
    EXPECT_EQ(TContentFrame::Reads, closeBox ? 0 : 1) << closeBox;
  }
}
