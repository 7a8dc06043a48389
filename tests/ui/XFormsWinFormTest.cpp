// The older forms: the close box asks the owning dialog to close with 2 whatever the form's
// handler decided, the stock font wins over a stored one, and the fit into a work area.
#include "Rtl.Messages.h"
#include "Rtl.Screen.h"
#include "XEngine.h"
#include "XForms.h"
#include "XMorel.App.h"
#include "XMorel.VCL.Buttons.h"

#include <gtest/gtest.h>

using namespace Rtl;
using XForms::TXWinForm;

namespace {

// Stands in for a dialog component: notes the integer commands posted to it.
class TDialogGear : public XEngine::TXGear {
public:
  using TXGear::TXGear;
  void DoIntCommand(TObject*, int32_t, XEngine::TXHitType Hit, const QString&, int32_t Command,
                    const QString& Args) override {
    Commands << QStringLiteral("%1 %2 %3").arg(Command).arg(Args).arg(int(Hit));
  }
  QStringList Commands;
};

// Keeps the form open.
class TKeeper : public TObject {
public:
  void Keep(TObject*, bool& Handled) {
    Handled = true;
    ++Calls;
  }
  int Calls = 0;
};

}  // namespace

TEST(WinForm, TheCloseBoxPostsCloseWithTwoEvenWhenTheFormStaysOpen) {
  TOwned<TDialogGear> dialog = MakeOwned<TDialogGear>(nullptr);
  TOwned<TKeeper> keeper = MakeOwned<TKeeper>();
  TOwned<TXWinForm> form = MakeOwned<TXWinForm>(nullptr);
  form->SetDialog(dialog.get());
  form->OnSysClose = XForms::TXSysCommandEvent(keeper.get(), &TKeeper::Keep);
  form->Show();
  form->Perform(WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(keeper->Calls, 1);
  EXPECT_TRUE(form->Visible()) << "the handler kept it open";
  ASSERT_TRUE(ProcessMessagesUntil([&] { return !dialog->Commands.isEmpty(); }, 5000));
  EXPECT_EQ(dialog->Commands, QStringList{QStringLiteral("104 2 %1").arg(int(XEngine::xhtCustom))});

  dialog.reset();
  EXPECT_EQ(form->Dialog(), nullptr) << "a freed dialog is forgotten";
  form->Perform(WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

TEST(WinForm, AStoredFontGivesWayToTheDefaultFont) {
  TOwned<TXWinForm> form = MakeOwned<TXWinForm>(nullptr);
  EXPECT_EQ(form->Font()->Size(), XMorel::VCL::Buttons::DefaultFont->Size());
  form->Font()->SetSize(XMorel::VCL::Buttons::DefaultFont->Size() + 11);
  form->Font()->SetName(QStringLiteral("Stored Font"));
  form->Loaded();
  EXPECT_EQ(form->Font()->Size(), XMorel::VCL::Buttons::DefaultFont->Size());
  EXPECT_EQ(form->Font()->Name(), XMorel::VCL::Buttons::DefaultFont->Name());
}

TEST(WinForm, FitFormToWorkAreaKeepsTheFormInsideWithTheTopLeftWinning) {
  TMonitor monitor;
  monitor.WorkareaRect = QRect(1920, 30, 1280, 994);  // a second monitor with a top panel
  const struct {
    TRect Form, Fitted;
  } cases[] = {{Bounds(2000, 100, 400, 300), Bounds(2000, 100, 400, 300)},
               {Bounds(3100, 900, 400, 300), Bounds(2800, 724, 400, 300)},
               {Bounds(1800, 0, 400, 300), Bounds(1920, 30, 400, 300)},
               {Bounds(2500, 500, 1500, 1200), Bounds(1920, 30, 1500, 1200)}};
  TOwned<TXWinForm> form = MakeOwned<TXWinForm>(nullptr);
  for (const auto& c : cases) {
    form->SetBoundsRect(c.Form);
    XForms::FitFormToWorkArea(form.get(), monitor);
    EXPECT_EQ(form->BoundsRect(), c.Fitted) << c.Form.Left << "," << c.Form.Top;
  }
}

TEST(WindowScreenState, AfterADensityChangeTheFormIsCentredAndStillMaximised) {
  TOwned<TXWinForm> form = MakeOwned<TXWinForm>(nullptr);
  form->SetBounds(40, 50, 300, 200);
  TOwned<XForms::TXWindowScreenState> state = MakeOwned<XForms::TXWindowScreenState>();
  state->SaveForm(form.get());
  const int32_t clientWidth = form->ClientWidth(), clientHeight = form->ClientHeight();

  form->SetBounds(0, 0, 100, 100);
  EXPECT_TRUE(state->RestoreForm(form.get()));
  EXPECT_EQ(form->ClientWidth(), clientWidth);
  EXPECT_EQ(form->ClientHeight(), clientHeight);
  EXPECT_EQ(form->Left(), 40);
  EXPECT_EQ(form->Top(), 50);

  state->SetScaling(state->Scaling() + 24);
  state->SetWindowState(wsMaximized);
  form->SetBounds(0, 0, 100, 100);
  EXPECT_FALSE(state->RestoreForm(form.get()));
  const TRect desktop = Screen()->DesktopRect();
  EXPECT_EQ(form->Width(), 100) << "the stored size is not applied";
  EXPECT_EQ(form->Left(), (desktop.Width() - 100) / 2);
  EXPECT_EQ(form->WindowState(), wsMaximized);
}

TEST(WinForm, AVisibleFormIsInTheTaskBarListOnlyWhileItAsksToBe) {
  const auto listed = [](TComponent* Form) { return XMorel::App::BVApp()->Components().contains(Form); };
  TOwned<TXWinForm> form = MakeOwned<TXWinForm>(nullptr);
  EXPECT_FALSE(listed(form.get())) << "hidden";
  form->Show();
  EXPECT_TRUE(listed(form.get()));
  form->SetShowInTaskBar(false);
  EXPECT_FALSE(listed(form.get()));
  form->SetShowInTaskBar(true);
  EXPECT_TRUE(listed(form.get()));
  form->Hide();
  EXPECT_FALSE(listed(form.get()));
  form->SetShowInTaskBar(true);
  EXPECT_FALSE(listed(form.get())) << "a hidden form stays out";
  form->Show();
  TComponent* gone = form.get();
  form.reset();
  EXPECT_FALSE(listed(gone)) << "a freed form leaves the list";
}

TEST(WinForm, AFormShownAgainstItsAnchorPointEndsThere) {
  const struct {
    TPosition Position;
    TAnchors Anchors;
    TPoint Anchor;
    TPoint Shown;
  } cases[] = {
      {poDesigned, TAnchors{akRight, akBottom}, {500, 400}, {300, 300}},
      {poDesigned, TAnchors{akLeft, akBottom}, {500, 400}, {20, 300}},
      {poDesigned, TAnchors{akRight, akTop}, {500, 400}, {300, 30}},
      {poDesigned, TAnchors{akRight, akBottom}, {0, 400}, {20, 30}},
      {poDesigned, TAnchors{akRight, akBottom}, {500, 0}, {20, 30}},
  };
  for (const auto& c : cases) {
    TOwned<TXWinForm> form = MakeOwned<TXWinForm>(nullptr);
    form->SetPosition(c.Position);
    form->SetAnchors(c.Anchors);
    form->SetAnchorPoint(c.Anchor);
    form->SetBounds(20, 30, 200, 100);
    form->Show();
    EXPECT_EQ(form->Left(), c.Shown.X) << c.Anchor.X << "," << c.Anchor.Y;
    EXPECT_EQ(form->Top(), c.Shown.Y) << c.Anchor.X << "," << c.Anchor.Y;
  }
}
