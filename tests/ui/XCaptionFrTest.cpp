// Caption frames: presses on the label or an empty part become caption actions of the form,
// on the system button a system-menu action; the close glyph ends the dialog; the glyphs
// are placed from the right edge; the label shows the form's caption.
#include "Rtl.Messages.h"
#include "XCapDialogAFr.h"
#include "XForms.h"
#include "XImageCtrls.h"
#include "XMorel.VCL.Labels.h"

#include <QTimer>
#include <gtest/gtest.h>

using namespace Rtl;
using namespace XCapDialogAFr;

namespace {

constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;

// Notes the non-client presses it is sent.
class TRecordingForm : public TForm {
public:
  using TForm::TForm;
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == WM_NCLBUTTONDOWN) HitCodes.push_back(Message.WParam);
    TForm::Dispatch(Message);
  }
  std::vector<WPARAM> HitCodes;
};

struct TCaptionOnForm {
  TOwned<TRecordingForm> Form = MakeOwned<TRecordingForm>(nullptr);
  TXCapDialogA* Frame;
  explicit TCaptionOnForm(TClass FrameClass)
      : Frame(static_cast<TXCapDialogA*>(XCommandFr::TXCommandFrame::CreateScaled(FrameClass, Form.get(), false))) {
    Form->SetCaption(QStringLiteral("Pictures"));
    Form->SetBounds(0, 0, 451, 300);
    Frame->SetParent(Form.get());
  }
  void Press(TControl* Over) {
    const TPoint p = Over ? TPoint{Over->Left() + 2, Over->Top() + 2} : TPoint{200, 20};
    Frame->Perform(WM_LBUTTONDOWN, 0, PointToLParam(p.X, p.Y));
    Frame->Perform(WM_LBUTTONUP, 0, PointToLParam(p.X, p.Y));
  }
};

}  // namespace

TEST(CaptionFrames, PressesOnTheLabelOrEmptyPartsMoveAndOnTheSystemButtonOpenTheMenu) {
  TCaptionOnForm on(TXCapDialogA::StaticClass());
  on.Frame->SysBtn()->Show();
  on.Frame->ArrangeCaptionButtons();
  on.Press(on.Frame->CaptionLabel());
  on.Press(nullptr);
  on.Press(on.Frame->SysBtn());
  ProcessMessagesFor(30);
  EXPECT_EQ(on.Form->HitCodes, (std::vector<WPARAM>{WPARAM(HTCAPTION), WPARAM(HTCAPTION), WPARAM(HTSYSMENU)}));
  EXPECT_EQ(on.Frame->CaptionLabel()->Caption(), QStringLiteral("Pictures "));
}

TEST(CaptionFrames, TheCloseGlyphEndsTheDialogWithItsTag) {
  const struct {
    TClass Frame;
    TModalResult Result;
  } cases[] = {{TXCapDialogA::StaticClass(), 2}, {TXCapCloseA::StaticClass(), 1}, {TXCapCloseAM::StaticClass(), 1}};
  for (const auto& c : cases) {
    TCaptionOnForm on(c.Frame);
    QTimer::singleShot(0, [&] { on.Frame->CloseBtn()->Click(); });
    EXPECT_EQ(on.Form->ShowModal(), c.Result) << c.Frame->Name.toStdString();
    EXPECT_TRUE(on.Form->HitCodes.empty());
  }
}

TEST(CaptionFrames, VisibleGlyphsArePlacedFromTheRightTwoApart) {
  TCaptionOnForm on(TXCapDialogA::StaticClass());
  EXPECT_EQ(on.Frame->CloseBtn()->Left(), 431);
  EXPECT_EQ(on.Frame->CaptionLabel()->Left(), 4);
  on.Frame->MiniBtn()->Show();
  on.Frame->SysBtn()->Show();
  on.Frame->ArrangeCaptionButtons();
  EXPECT_EQ(on.Frame->CloseBtn()->Left(), 431);
  EXPECT_EQ(on.Frame->MiniBtn()->Left(), 409);
  EXPECT_EQ(on.Frame->CaptionLabel()->Left(), 25);
  on.Frame->SetHideCaption(true);
  EXPECT_FALSE(on.Frame->CaptionLabel()->Visible());
}

TEST(CaptionFrames, OnAnOlderFormAPressOnTheCaptionAsksForAWindowMove) {
  class TMoveRecorder : public XForms::TXWinForm {
  public:
    using TXWinForm::TXWinForm;
    void Dispatch(TMessage& Message) override {
      if (Message.Msg == WM_SYSCOMMAND && (Message.WParam & 0xFFF0) == SC_MOVE) {
        ++Moves;
        return;
      }
      TXWinForm::Dispatch(Message);
    }
    int Moves = 0;
  };
  TOwned<TMoveRecorder> form = MakeOwned<TMoveRecorder>(nullptr);
  form->SetBounds(0, 0, 451, 300);
  auto* frame = static_cast<TXCapToolA*>(XCommandFr::TXCommandFrame::CreateScaled(TXCapToolA::StaticClass(), form.get(), false));
  frame->SetParent(form.get());
  EXPECT_EQ(frame->BtnGroup()->Width(), 70);
  const TControl* label = frame->CaptionLabel();
  frame->Perform(WM_LBUTTONDOWN, 0, PointToLParam(label->Left() + 1, label->Top() + 1));
  ProcessMessagesFor(30);
  EXPECT_EQ(form->Moves, 1);
}
