// The older dialog components, offscreen: runs ended by the close command posted from the
// running loop, failures, the cancel state, sizing, placement on a two-monitor layout and
// the pages of a tab-page dialog.
#include "XDlg.h"

#include "Rtl.Forms.h"
#include "Rtl.Tabs.h"
#include "XCommandFr.h"
#include "XForms.h"
#include "XMorel.Lg.h"

#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace XDlg;

// A 300 x 200 content frame.
class TDlgTestFrame : public Rtl::TFrame {
  RTL_CLASS(TDlgTestFrame, Rtl::TFrame)
public:
  using TFrame::TFrame;
  void Construct() override {
    inherited::Construct();
    SetBounds(0, 0, 300, 200);
  }
};

// A frame made larger than the pages it is shown in.
class TLargeTestFrame : public Rtl::TFrame {
  RTL_CLASS(TLargeTestFrame, Rtl::TFrame)
public:
  using TFrame::TFrame;
  void Construct() override {
    inherited::Construct();
    SetBounds(0, 0, 600, 500);
  }
};

class TFailingFrame : public Rtl::TFrame {
  RTL_CLASS(TFailingFrame, Rtl::TFrame)
public:
  using TFrame::TFrame;
  void Construct() override { throw Rtl::Exception(QStringLiteral("no frame")); }
};

// A frame dialog that counts its hooks and events; like every dialog, it stores the form's
// data only when it closes with OK.
class TCountingDialog : public TXCustomDialog {
  RTL_CLASS(TCountingDialog, TXCustomDialog)
public:
  using TXCustomDialog::TXCustomDialog;
  static inline Rtl::TClass NextFrame = nullptr;
  int Stored = 0, Hidden = 0, Shown = 0;
  void Count(Rtl::TObject*) { ++Shown; }

protected:
  void InitDialog() override {
    fFrameClass = NextFrame ? NextFrame : TDlgTestFrame::StaticClass();
    fCommandFrameClass = XCommandFr::TXCmdOK::StaticClass();
  }
  void UpdateData() override {
    if (ModalResult() == 1) ++Stored;
  }
  void DoHide() override {
    ++Hidden;
    inherited::DoHide();
  }
};

class TCountingCancelDialog : public TXCustomCancelDialog {
  RTL_CLASS(TCountingCancelDialog, TXCustomCancelDialog)
public:
  using TXCustomCancelDialog::TXCustomCancelDialog;
  int Canceled = 0, Hidden = 0;
  void CountCancel(Rtl::TObject*) { ++Canceled; }

protected:
  void InitDialog() override { fFormClass = XForms::TXWinForm::StaticClass(); }
  void DoHide() override { ++Hidden; }
};

RTL_CLASS_IMPL(TDlgTestFrame)
RTL_CLASS_IMPL(TLargeTestFrame)
RTL_CLASS_IMPL(TFailingFrame)
RTL_CLASS_IMPL(TCountingDialog)
RTL_CLASS_IMPL(TCountingCancelDialog)

namespace {

Rtl::TOwned<TCountingDialog> MakeDialog(Rtl::TClass Frame = nullptr) {
  TCountingDialog::NextFrame = Frame;
  return Rtl::MakeOwned<TCountingDialog>(nullptr);
}

// Runs the dialog modally; once its loop runs, Steps runs and the close command with Args
// is posted as a button or the close box posts it.
int32_t RunClosedWith(TXCustomWinDialog* Dialog, const QString& Args, const std::function<void()>& Steps = {}) {
  QTimer::singleShot(0, [=] {
    if (Steps) Steps();
    Dialog->PostIntCommand(nullptr, 0, XEngine::xhtNone, QString(), CloseDialogCommand, Args);
  });
  return Dialog->ExecuteModal();
}

TEST(OlderDialogs, TheCloseCommandsArgumentIsTheRunsResult) {
  const struct {
    const char* Args;
    int32_t Result;
    bool Executed;
  } cases[] = {{"7", 7, false}, {"", 2, false}, {"x", 2, false}, {"1", 1, true}, {"6", 6, false}};
  for (const auto& c : cases) {
    Rtl::TOwned<TCountingDialog> dialog = MakeDialog();
    EXPECT_EQ(RunClosedWith(dialog.get(), QString::fromLatin1(c.Args)), c.Result) << c.Args;
    EXPECT_FALSE(dialog->HasForm()) << "a dynamic dialog frees its form";
    TCountingDialog* running = dialog.get();
    QTimer::singleShot(0, [=] { running->PostIntCommand(nullptr, 0, XEngine::xhtNone, QString(), 104, QString::fromLatin1(c.Args)); });
    EXPECT_EQ(dialog->Execute(), c.Executed) << c.Args;
  }
}

TEST(OlderDialogs, AModalRunWhileOneRunsAnswersZero) {
  Rtl::TOwned<TCountingDialog> dialog = MakeDialog();
  int32_t inner = -1;
  TCountingDialog* running = dialog.get();
  EXPECT_EQ(RunClosedWith(running, QStringLiteral("1"), [&] { inner = running->ExecuteModal(); }), 1);
  EXPECT_EQ(inner, 0);
}

TEST(OlderDialogs, AfterADynamicRunTheClosingStepsRunOnce) {
  for (bool dynamic : {true, false}) {
    Rtl::TOwned<TCountingDialog> dialog = MakeDialog();
    dialog->SetDynamicDlg(dynamic);
    RunClosedWith(dialog.get(), QStringLiteral("1"));
    EXPECT_EQ(dialog->Stored, dynamic ? 1 : 2) << "dynamic " << dynamic;
    EXPECT_EQ(dialog->Hidden, dynamic ? 1 : 2) << "dynamic " << dynamic;
    EXPECT_EQ(dialog->Close(1), !dynamic) << "a freed form: the second Close answers False";
  }
}

// A form lives on until its release is handled; freed with its dialog before then, it no
// longer reaches the dialog (an activation in between would).
TEST(OlderDialogs, AFormReleasedWithItsDialogNoLongerReachesTheDialog) {
  Rtl::TOwned<TCountingDialog> dialog = MakeDialog();
  ASSERT_TRUE(dialog->Show());
  auto* form = dynamic_cast<XForms::TXForm*>(dialog->Form());
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->Dialog(), dialog.get());
  QPointer<QWidget> widget = form->Widget();
  dialog.reset();
  ASSERT_FALSE(widget.isNull()) << "the form was freed at once";
  EXPECT_EQ(form->Dialog(), nullptr);
  Rtl::Application()->ProcessMessages();
  EXPECT_TRUE(widget.isNull()) << "the release was not handled";
}

struct TWarnings {
  static inline int Count = 0;
  static int32_t Show(const QString&, const QString&, const XForms::TXMessageIcon& Icon, int32_t, Rtl::TClass Frame) {
    EXPECT_EQ(Icon.Number, XForms::IconWarning);
    EXPECT_EQ(Frame, XCommandFr::TXCmdOK::StaticClass());
    ++Count;
    return 1;
  }
};

TEST(OlderDialogs, AFormThatCannotBeMadeGivesTwoAndAWarningUnlessSilent) {
  XForms::TXMessageDlgProc saved = std::exchange(XForms::MessageDlgProc, &TWarnings::Show);
  for (bool silent : {false, true}) {
    TWarnings::Count = 0;
    Rtl::TOwned<TCountingDialog> dialog = MakeDialog(TFailingFrame::StaticClass());
    dialog->optSilentError = silent;
    EXPECT_EQ(dialog->ExecuteModal(), 2);
    EXPECT_EQ(TWarnings::Count, silent ? 0 : 1);
  }
  XForms::MessageDlgProc = saved;
}

TEST(OlderDialogs, CancelingTwiceClosesOnceAndTellsOnce) {
  Rtl::TOwned<TCountingCancelDialog> dialog = Rtl::MakeOwned<TCountingCancelDialog>(nullptr);
  dialog->OnCanceled = Rtl::TNotifyEvent(dialog.get(), &TCountingCancelDialog::CountCancel);
  dialog->SetDynamicDlg(false);
  ASSERT_TRUE(dialog->Show());
  dialog->SetCanceled(true);
  dialog->SetCanceled(true);
  EXPECT_EQ(dialog->Canceled, 1);
  EXPECT_EQ(dialog->Hidden, 1);
  EXPECT_EQ(dialog->ModalResult(), 2);
  EXPECT_FALSE(dialog->IsVisible());
  dialog->SetCanceled(false);
  EXPECT_EQ(dialog->Canceled, 1);
  EXPECT_EQ(dialog->Hidden, 1);
}

TEST(OlderDialogs, ZeroSizesTakeTheFramesSizeAndAddTheCommandAndCaptionFrames) {
  Rtl::TOwned<TCountingDialog> dialog = MakeDialog();
  ASSERT_TRUE(dialog->Show());
  auto* form = dynamic_cast<XForms::TXForm*>(dialog->Form());
  ASSERT_NE(form, nullptr);
  ASSERT_NE(dialog->CommandFrame(), nullptr);
  EXPECT_EQ(form->ClientWidth(), 300);
  EXPECT_EQ(form->ClientHeight(), 200 + dialog->CommandFrame()->Height() + XForms::GetCaptionHeight(form));
  dialog->Close(2);
}

TEST(OlderDialogs, ShowOnAVisibleDialogNeitherMovesNorTellsAgain) {
  Rtl::TOwned<TCountingDialog> dialog = MakeDialog();
  dialog->OnShow = Rtl::TNotifyEvent(dialog.get(), &TCountingDialog::Count);
  ASSERT_TRUE(dialog->Show());
  EXPECT_EQ(dialog->Shown, 1);
  Rtl::TCustomForm* form = dialog->Form();
  form->SetBounds(7, 9, form->Width(), form->Height());
  ASSERT_TRUE(dialog->Show());
  EXPECT_EQ(dialog->Shown, 1);
  EXPECT_EQ(form->Left(), 7);
  EXPECT_EQ(form->Top(), 9);
  dialog->optAlwaysRearrange = true;
  dialog->Show();
  EXPECT_EQ(dialog->Shown, 2);
  dialog->Close(2);
}

// Two monitors: the first 1280 x 1024 at the origin with a 40 pixel panel at the bottom,
// the second 1024 x 768 to its left.
const QList<Rtl::TMonitor> TwoMonitors = {
    {QStringLiteral("A"), {}, QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984), true},
    {QStringLiteral("B"), {}, QRect(-1024, 0, 1024, 768), QRect(-1024, 0, 1024, 768), false},
};
const Rtl::TRect Desktop = Rtl::Rect(-1024, 0, 1280, 1024);

TEST(DialogPlacement, FlagsPlaceTheFormOnTheScreen) {
  const struct {
    const char* Name;
    uint8_t Flags;
    Rtl::TPoint Point;
    Rtl::TRect Form;
    Rtl::TDefaultMonitor Monitor;
    int32_t Left, Top;
    bool Ask;
  } cases[] = {
      {"centred on the first monitor", 0x20, {-500, 100}, Rtl::Rect(5, 5, 405, 305), Rtl::dmActiveForm, 440, 342, true},
      {"no bit centres as well", 0, {0, 0}, Rtl::Rect(5, 5, 405, 305), Rtl::dmActiveForm, 440, 342, true},
      {"too large for the first: never negative", 0x20, {0, 0}, Rtl::Rect(0, 0, 1400, 1100), Rtl::dmActiveForm, 0, 0, true},
      {"desktop: the monitor under the point", 0x20, {-500, 100}, Rtl::Rect(5, 5, 405, 305), Rtl::dmDesktop, -712, 234, true},
      {"desktop: may be negative", 0x20, {-500, 100}, Rtl::Rect(0, 0, 1100, 900), Rtl::dmDesktop, -1062, -66, true},
      {"desktop: no monitor holds the point", 0x20, {5000, 5000}, Rtl::Rect(5, 5, 405, 305), Rtl::dmDesktop, 440, 342, true},
      {"20: bottom-right corner at the point", 20, {900, 700}, Rtl::Rect(5, 5, 405, 305), Rtl::dmActiveForm, 500, 400, true},
      {"20: clamped to the desktop", 20, {-900, 100}, Rtl::Rect(5, 5, 405, 305), Rtl::dmActiveForm, -1024, 0, true},
      {"12: left edge and bottom edge", 12, {100, 700}, Rtl::Rect(5, 5, 405, 305), Rtl::dmActiveForm, 100, 400, true},
      {"0x02: top edge only", 0x02, {100, 700}, Rtl::Rect(5, 5, 405, 305), Rtl::dmActiveForm, 5, 700, true},
      {"0x01 parks below the desktop", 0x01, {100, 700}, Rtl::Rect(5, 5, 405, 305), Rtl::dmActiveForm, 5, 1044, false},
  };
  for (const auto& c : cases) {
    const TXDialogPlacement place = PlaceDialogForm(c.Flags, c.Point, c.Form, c.Monitor, TwoMonitors, Desktop);
    EXPECT_EQ(place.Left, c.Left) << c.Name;
    EXPECT_EQ(place.Top, c.Top) << c.Name;
    EXPECT_EQ(place.AskRealign, c.Ask) << c.Name;
  }
}

// A page that counts how often it stored its data.
class TabPages : public testing::Test {
protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      fPages.push_back(MakeDialog());
      fPages.back()->SetCaption(QStringLiteral("Page %1").arg(i + 1));
      fDialog->Pages()->Add(fPages.back().get());
    }
    fDialog->SetCommandFrameClass(XCommandFr::TXCmdOK::StaticClass());
    fDialog->SetDlgWidth(320);
    fDialog->SetDlgHeight(240);
  }
  std::vector<int> Stored() const {
    std::vector<int> stored;
    for (const auto& page : fPages) stored.push_back(page->Stored);
    return stored;
  }

  std::vector<Rtl::TOwned<TCountingDialog>> fPages;
  Rtl::TOwned<TXTabPageDialog> fDialog = Rtl::MakeOwned<TXTabPageDialog>(nullptr);
};

TEST_F(TabPages, APageIndexBeyondThePagesOpensTheFirst) {
  fDialog->PageIndex = 5;
  int active = -1;
  TXTabPageDialog* running = fDialog.get();
  QTimer::singleShot(0, [&] {
    active = running->PageControl()->ActivePageIndex();
    EXPECT_EQ(running->PageControl()->Pages(1)->Caption(), QStringLiteral("Page 2"));
    running->Form()->SetModalResult(2);
  });
  fDialog->ExecuteModal();
  EXPECT_EQ(active, 0);
}

// A page that names itself only by its default caption still names its tab, also after a
// change of language while the window is open.
TEST_F(TabPages, ATabShowsThePagesCaptionElseItsDefaultCaption) {
  fPages[1]->SetCaption(QString());
  fPages[1]->SetDefaultCaption(QStringLiteral("Images"));
  QStringList opened, afterLanguage;
  TXTabPageDialog* running = fDialog.get();
  const auto tabs = [&] {
    QStringList captions;
    for (int i = 0; i < running->PageControl()->PageCount(); ++i) captions << running->PageControl()->Pages(i)->Caption();
    return captions;
  };
  QTimer::singleShot(0, [&] {
    opened = tabs();
    XMorel::Lg::NotifyLanguageListeners();
    afterLanguage = tabs();
    running->Form()->SetModalResult(2);
  });
  fDialog->ExecuteModal();
  const QStringList expected{QStringLiteral("Page 1"), QStringLiteral("Images"), QStringLiteral("Page 3")};
  EXPECT_EQ(opened, expected);
  EXPECT_EQ(afterLanguage, expected) << "a change of language while open";
}

TEST_F(TabPages, APageFillsItsSheetWhateverTheSizeItsFrameWasMadeWith) {
  for (Rtl::TClass frameClass : {TLargeTestFrame::StaticClass(), TDlgTestFrame::StaticClass()}) {
    std::vector<Rtl::TOwned<TCountingDialog>> pages;
    Rtl::TOwned<TXTabPageDialog> dialog = Rtl::MakeOwned<TXTabPageDialog>(nullptr);
    dialog->SetDlgWidth(320);
    dialog->SetDlgHeight(240);
    for (int i = 0; i < 2; ++i) {
      pages.push_back(MakeDialog(frameClass));
      dialog->Pages()->Add(pages.back().get());
    }
    TXTabPageDialog* running = dialog.get();
    QTimer::singleShot(0, [&] {
      for (int i = 0; i < 2; ++i) {
        running->PageControl()->SetActivePageIndex(i);
        Rtl::TWinControl* sheet = running->PageControl()->Pages(i);
        Rtl::TFrame* frame = pages[size_t(i)]->ContentFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->Width(), sheet->ClientWidth()) << i;
        EXPECT_LE(frame->BoundsRect().Bottom, sheet->ClientHeight()) << i;
        EXPECT_GT(frame->Height(), 100) << i;
      }
      running->Form()->SetModalResult(2);
    });
    dialog->ExecuteModal();
  }
  TCountingDialog::NextFrame = nullptr;
}

TEST_F(TabPages, OnlyOKLetsThePagesStoreTheirData) {
  const struct {
    int32_t Result;
    std::vector<int> Stored;
  } cases[] = {{2, {0, 0, 0}}, {1, {1, 1, 1}}, {6, {0, 0, 0}}};
  for (const auto& c : cases) {
    for (const auto& page : fPages) page->Stored = 0;
    TXTabPageDialog* running = fDialog.get();
    QTimer::singleShot(0, [&] { running->Form()->SetModalResult(c.Result); });
    EXPECT_EQ(fDialog->ExecuteModal(), c.Result);
    EXPECT_EQ(Stored(), c.Stored) << c.Result;
    EXPECT_EQ(fDialog->PageControl(), nullptr);
  }
}

TEST_F(TabPages, FreeingTheDialogWithItsFormOpenStoresNothing) {
  fDialog->SetDynamicDlg(false);
  ASSERT_TRUE(fDialog->Show());
  ASSERT_NE(fDialog->PageControl(), nullptr);
  fDialog.reset();
  EXPECT_EQ(Stored(), std::vector<int>({0, 0, 0}));
}

}  // namespace
