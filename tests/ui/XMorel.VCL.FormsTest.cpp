// Forms and frames of the newer generation, offscreen: window commands and sizing asked of
// the observers before they act, closing, the order of notifications, the default icon,
// the task-bar list, unique names, the routing of observed aspects and the pop-up frame;
// and the skinned frame's logic (border sizes, caption buttons, hit test, button clicks).
#include "Rtl.Icons.h"
#include "XCore.App.h"
#include "XCore.Engine.Notifications.h"
#include "XMorel.App.h"
#include "XMorel.VCL.Forms.h"
#include "XMorel.VCL.Frames.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Rtl;
using namespace XMorel::VCL::Forms;
using namespace XMorel::VCL::Frames;
using XCore::Engine::TXNotificationMethod;
using XCore::Engine::Interfaces::IXNotification;
using XCore::Engine::Interfaces::TXNotificationRef;
namespace Aspects = XCore::Engine::Aspects;

namespace {

// Records the notifications of one observable; denies the requests for one action code.
class TObserver : public XCore::Classes::TXObject {
public:
  void Listen(XCore::Engine::IXObservable* Observable) {
    fObservable = Observable;
    Observable->Subscribe(Aspects::TXCustomAspect::StaticClass(), TXNotificationMethod::Create<&TObserver::Handle>(this));
  }
  void Destroy() override {
    if (fObservable) fObservable->UnsubscribeObject(this);
    inherited::Destroy();
  }
  void Handle(IXNotification<>* Notification) {
    TObject* aspect = Notification->GetAspect();
    QString entry = aspect->ClassName();
    if (auto* request = dynamic_cast<Aspects::TXRequestActionAspect*>(aspect)) {
      entry += QString::number(request->Action);
      if (request->Action == Deny) request->Answer();
    }
    if (auto* action = dynamic_cast<Aspects::TXActionAspect*>(aspect)) entry += QString::number(action->Action);
    Seen << entry;
    Notifications.push_back(Notification);
  }
  // Only the entries of these aspects.
  QStringList Only(const QStringList& Names) const {
    QStringList result;
    for (const QString& entry : Seen)
      for (const QString& name : Names)
        if (entry.startsWith(name)) result << entry;
    return result;
  }
  // The observable is gone.
  void Forget() { fObservable = nullptr; }
  void Clear() {
    Seen.clear();
    Notifications.clear();
  }

  int32_t Deny = 0;
  QStringList Seen;
  std::vector<IXNotification<>*> Notifications;

private:
  XCore::Engine::IXObservable* fObservable = nullptr;
};

struct FormFixture : testing::Test {
  void SetUp() override {
    form = MakeOwned<TXCustomForm>(nullptr);
    observer = MakeOwned<TObserver>();
    observer->Listen(form->Skin());
  }
  void TearDown() override {
    observer.reset();
    form.reset();
  }
  void ShowForm() {
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Widget()));
    observer->Clear();
  }
  TOwned<TXCustomForm> form;
  TOwned<TObserver> observer;
};

TXNotificationRef NewAction(int32_t Action) {
  return New<XCore::Engine::Notifications::TXNotification<Aspects::TXActionAspect>>(
      XCore::Classes::cmPlain, nullptr, New<Aspects::TXActionAspect>(Action));
}

}  // namespace

TEST_F(FormFixture, WindowCommandsAreAskedForFirstAndToldAfterUnlessDenied) {
  struct TCase {
    const char* Name;
    WPARAM Command;
    int32_t Deny;
    QStringList Expected;
    TWindowState State;
  };
  const TCase cases[] = {
      {"minimise", SC_MINIMIZE, 0, {"TXRequestActionAspect-7", "TXActionAspect-7"}, wsMinimized},
      {"denied minimise", SC_MINIMIZE, -7, {"TXRequestActionAspect-7"}, wsNormal},
      {"maximise", SC_MAXIMIZE, 0, {"TXRequestActionAspect-6", "TXActionAspect-6"}, wsMaximized},
      {"move by the caption", 0xF012, 0, {}, wsNormal},
      {"restore", SC_RESTORE, 0, {}, wsNormal},
  };
  for (const TCase& c : cases) {
    TearDown();
    SetUp();
    ShowForm();
    observer->Deny = c.Deny;
    form->Perform(WM_SYSCOMMAND, c.Command, 0);
    EXPECT_EQ(observer->Only({"TXRequestActionAspect", "TXActionAspect"}), c.Expected) << c.Name;
    EXPECT_EQ(form->WindowState(), c.State) << c.Name;
  }
}

TEST_F(FormFixture, TheWindowSystemsOwnMinimiseIsPutBackWhenDenied) {
  ShowForm();
  observer->Deny = -7;
  form->Widget()->setWindowState(Qt::WindowMinimized);
  EXPECT_EQ(form->WindowState(), wsNormal);
  EXPECT_FALSE(form->Widget()->windowState() & Qt::WindowMinimized);
  observer->Deny = 0;
  form->Widget()->setWindowState(Qt::WindowMinimized);
  EXPECT_EQ(form->WindowState(), wsMinimized);
  EXPECT_EQ(observer->Only({"TXActionAspect"}), QStringList({"TXActionAspect-7"}));
}

TEST_F(FormFixture, ADeniedSizingKeepsTheBounds) {
  ShowForm();
  const TRect before = form->BoundsRect();
  observer->Deny = -5;
  TRect asked = Rect(before.Left, before.Top, before.Right + 50, before.Bottom + 40);
  EXPECT_EQ(form->Perform(WM_SIZING, WMSZ_BOTTOMRIGHT, LPARAM(&asked)), 1);
  EXPECT_EQ(asked, before);
  form->Widget()->resize(before.Width() + 50, before.Height() + 40);  // as the window manager would
  EXPECT_EQ(form->BoundsRect(), before);
  EXPECT_EQ(form->Widget()->size(), QSize(before.Width(), before.Height()));
  EXPECT_TRUE(observer->Only({"TXActionAspect"}).isEmpty());

  observer->Deny = 0;
  form->Widget()->resize(before.Width() + 50, before.Height() + 40);
  EXPECT_EQ(form->Width(), before.Width() + 50);
  EXPECT_EQ(observer->Only({"TXRequestActionAspect"}).last(), "TXRequestActionAspect-5");
}

TEST_F(FormFixture, ARefusedCloseKeepsTheFormAndAGrantedOneHidesIt) {
  ShowForm();
  observer->Deny = -3;
  form->Close();
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(observer->Only({"TXRequestActionAspect", "TXActionAspect"}), QStringList({"TXRequestActionAspect-3"}));
  observer->Deny = 0;
  observer->Clear();
  form->Close();
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(observer->Only({"TXRequestActionAspect", "TXActionAspect"}),
            QStringList({"TXRequestActionAspect-3", "TXActionAspect-3"}));
}

// Terminating cannot be undone, so the main form is closed in a child process.
TEST(FormClose, ClosingTheMainFormMarksTheApplicationTerminating) {
  EXPECT_EXIT(
      {
        auto* form = Application()->CreateForm<TXCustomForm>();
        if (Application()->MainForm() != form) std::_Exit(2);
        form->Show();
        bool before = XCore::App::BVCoreApp()->Terminating();
        form->Close();
        std::_Exit(!before && XCore::App::BVCoreApp()->Terminating() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(FormFixture, NotificationsComeInOrderOnShowSizeHideAndDestroy) {
  const QStringList watched = {"TXShownAspect", "TXHiddenAspect", "TXSizeChangedAspect", "TXDestroyingAspect"};
  form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Widget()));
  EXPECT_EQ(observer->Only(watched).last(), "TXShownAspect");
  observer->Clear();
  form->SetBounds(form->Left(), form->Top(), 300, 200);
  EXPECT_EQ(observer->Only(watched), QStringList({"TXSizeChangedAspect"}));
  observer->Clear();
  form->Hide();
  form->Show();
  EXPECT_EQ(observer->Only(watched), QStringList({"TXHiddenAspect", "TXShownAspect"}));
  observer->Clear();
  form.reset();  // freed while shown
  observer->Forget();
  EXPECT_EQ(observer->Only(watched), QStringList({"TXHiddenAspect", "TXDestroyingAspect"}));
}

TEST_F(FormFixture, AFormWithoutIconShowsTheApplications16PixelIcon) {
  ASSERT_NE(form->Icon(), nullptr);
  EXPECT_FALSE(form->Icon()->Empty());
  EXPECT_EQ(form->Icon()->Width(), 16);
  // The frame's small icon is the form's own when it has one.
  TOwned<TIcon> own = MakeOwned<TIcon>(), shown = MakeOwned<TIcon>();
  ASSERT_TRUE(FrameSmallIcon(nullptr, own.get()));
  EXPECT_EQ(own->Width(), 16);
  TOwned<TIcon> big = MakeOwned<TIcon>();
  big->Assign(own.get());
  ASSERT_TRUE(FrameSmallIcon(big.get(), shown.get()));
  EXPECT_EQ(shown->Image(), big->Image());
}

TEST_F(FormFixture, ShowInTaskBarOffTakesTheFormOutOfTheListAtOnce) {
  auto listed = [&] { return XMorel::App::BVApp()->Components().contains(form.get()); };
  EXPECT_FALSE(listed());
  ShowForm();
  EXPECT_TRUE(listed());
  form->SetShowInTaskBar(false);
  EXPECT_FALSE(listed());
  form->Hide();
  form->Show();
  EXPECT_FALSE(listed());
  form->SetShowInTaskBar(true);
  EXPECT_TRUE(listed());
  form->Hide();
  EXPECT_FALSE(listed());
}

TEST(FormNames, ATakenNameGetsTheFirstFreeNumber) {
  TOwned<TComponent> owner = MakeOwned<TComponent>(nullptr);
  auto* first = New<TXCustomForm>(owner.get());
  auto* second = New<TXCustomForm>(owner.get());
  EXPECT_EQ(first->Name(), "XCustomForm");
  EXPECT_EQ(second->Name(), "XCustomForm1");
  second->SetName(QStringLiteral("XCustomForm"));
  EXPECT_EQ(second->Name(), "XCustomForm1");
  auto* frame1 = New<TXCustomFrame>(first);
  auto* frame2 = New<TXCustomFrame>(first);
  EXPECT_EQ(frame1->Name(), "XCustomFrame");
  EXPECT_EQ(frame2->Name(), "XCustomFrame1");
  EXPECT_EQ(frame1->Width(), 320);
  EXPECT_EQ(first->ClientWidth(), 320);
  EXPECT_EQ(first->ClientHeight(), 240);
  EXPECT_EQ(first->Caption(), "XCustomForm");
}

namespace {

// Counts the actions that reach DoAction.
class TActionFrame : public TXCustomFrame {
  RTL_CLASS(TActionFrame, TXCustomFrame)
public:
  using TXCustomFrame::TXCustomFrame;
  int Actions = 0;

protected:
  void DoAction(IXNotification<>* Notification) override {
    ++Actions;
    inherited::DoAction(Notification);
  }
};

}  // namespace

RTL_CLASS_IMPL(TActionFrame)

namespace {

// A form without a definition of its own: it notes the colour and font its stored defaults
// gave it and the showing changes of its window.
class TDefaultsProbe : public TXCustomForm {
  RTL_CLASS(TDefaultsProbe, TXCustomForm)
public:
  using TXCustomForm::TXCustomForm;
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == CM_SHOWINGCHANGED) ++ShowingChanges;
    inherited::Dispatch(Message);
  }
  TColor StoredColor = clNone;
  QString StoredFontName;
  int32_t StoredFontHeight = 0;
  int ShowingChanges = 0;

  // Before the shared font replaces the stored one.
  void Loaded() override {
    StoredColor = Color();
    StoredFontName = Font()->Name();
    StoredFontHeight = Font()->Height();
    inherited::Loaded();
  }
};

}  // namespace

RTL_CLASS_IMPL(TDefaultsProbe)

TEST(FormDefaults, TheStoredDefaultsGiveTheColourAndTheFont) {
  TOwned<TDefaultsProbe> form(New<TDefaultsProbe>(nullptr));
  EXPECT_EQ(form->StoredColor, clBtnFace);
  EXPECT_EQ(form->StoredFontName, "Tahoma");
  EXPECT_EQ(form->StoredFontHeight, -11);
  EXPECT_EQ(form->ClientWidth(), 320);
  EXPECT_EQ(form->Caption(), "XCustomForm");
}

TEST(FormDefaults, ShowingAndHidingTheWindowEachTellTheFormOnce) {
  TOwned<TDefaultsProbe> form(New<TDefaultsProbe>(nullptr));
  form->Show();
  EXPECT_EQ(form->ShowingChanges, 1);
  form->Show();
  EXPECT_EQ(form->ShowingChanges, 1) << "a shown form that is shown again changes nothing";
  form->Hide();
  EXPECT_EQ(form->ShowingChanges, 2);
}

TEST(ObserveAspect, FramesRouteActionsThroughDoActionAndPassOtherAspectsOnUnchanged) {
  TOwned<TXCustomForm> form = MakeOwned<TXCustomForm>(nullptr);
  auto* source = New<TXCustomFrame>(form.get());
  auto* frame = New<TActionFrame>(form.get());
  TOwned<TObserver> frameObserver = MakeOwned<TObserver>(), formObserver = MakeOwned<TObserver>();
  frameObserver->Listen(frame->Observable());
  formObserver->Listen(form->Skin());
  frame->Observe(source->Observable(), Aspects::TXActionAspect::StaticClass());
  frame->Observe(source->Observable(), Aspects::TXSizeChangedAspect::StaticClass());
  form->Observe(frame->Observable(), Aspects::TXActionAspect::StaticClass());

  TXNotificationRef action = NewAction(6);
  source->Observable()->Notify(action);
  EXPECT_EQ(frame->Actions, 1);
  EXPECT_EQ(formObserver->Seen, QStringList({"TXActionAspect6"}));
  ASSERT_EQ(formObserver->Notifications.size(), 1u);
  EXPECT_EQ(formObserver->Notifications[0], action.get());

  frameObserver->Clear();
  TXNotificationRef sized = New<XCore::Engine::Notifications::TXNotification<Aspects::TXSizeChangedAspect>>(
      XCore::Classes::cmPlain, source, New<Aspects::TXSizeChangedAspect>());
  source->Observable()->Notify(sized);
  EXPECT_EQ(frame->Actions, 1);
  ASSERT_EQ(frameObserver->Notifications.size(), 1u);
  EXPECT_EQ(frameObserver->Notifications[0], sized.get());
  EXPECT_EQ(frameObserver->Notifications[0]->GetSender(), source);
}

TEST(Frames, VisibilityReportsByWhetherTheFrameShowsNotByTheOldValue) {
  TOwned<TXCustomForm> form = MakeOwned<TXCustomForm>(nullptr);  // never shown
  auto* frame = New<TXCustomFrame>(form.get());
  frame->SetParent(form.get());
  TOwned<TObserver> observer = MakeOwned<TObserver>();
  observer->Listen(frame->Observable());
  frame->Hide();  // its parent does not show: the frame reports a show
  frame->Show();
  EXPECT_EQ(observer->Only({"TXShownAspect", "TXHiddenAspect"}), QStringList({"TXShownAspect", "TXShownAspect"}));
  form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Widget()));
  observer->Clear();
  frame->Hide();
  EXPECT_EQ(observer->Only({"TXShownAspect", "TXHiddenAspect"}), QStringList({"TXHiddenAspect"}));
}

TEST(Frames, AClickOnAShownPopupFrameLeavesItsFormActive) {
  TOwned<TXCustomForm> form = MakeOwned<TXCustomForm>(nullptr);
  form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
  auto* popup = New<TXPopupFrame>(form.get());
  popup->SetBounds(form->Left() + 20, form->Top() + 20, 80, 40);
  popup->SetParent(form.get());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(popup->Widget()));
  EXPECT_TRUE(popup->Widget()->isWindow());
  EXPECT_TRUE(popup->Widget()->windowFlags() & Qt::WindowDoesNotAcceptFocus);
  QTest::mouseClick(popup->Widget(), Qt::LeftButton, {}, QPoint(10, 10));
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), form->Widget());
  EXPECT_TRUE(form->Active());
}

// ---- Skinned window frame ------------------------------------------------------------

namespace {

const TXFrameElementSizes ElementSizes{30, 20, 8, 4, 9, 5, 7, 3};

// A 200 x 150 window with its border and the caption buttons of a normal window.
TXFrameLayout Layout(TFormBorderStyle BorderStyle, TWindowState State) {
  TXFrameLayout layout;
  layout.BorderStyle = BorderStyle;
  layout.WindowState = State;
  layout.Border = FrameBorderSize(BorderStyle, ElementSizes, true);
  layout.Width = 200;
  layout.Height = 150;
  layout.Caption = Rect(30, 0, 120, 30);
  layout.CloseButton = Rect(170, 4, 190, 24);
  layout.MaxButton = Rect(148, 4, 168, 24);
  layout.MinButton = Rect(126, 4, 146, 24);
  layout.SysMenuIcon = Rect(8, 7, 24, 23);
  return layout;
}

}  // namespace

TEST(FrameLogic, BorderSizesComeFromTheStylesElements) {
  EXPECT_EQ(FrameBorderSize(bsSizeable, ElementSizes, true), (TRect{8, 30, 9, 7}));
  EXPECT_EQ(FrameBorderSize(bsDialog, ElementSizes, true), (TRect{8, 30, 9, 7}));
  EXPECT_EQ(FrameBorderSize(bsToolWindow, ElementSizes, true), (TRect{4, 20, 5, 3}));
  EXPECT_EQ(FrameBorderSize(bsSizeToolWin, ElementSizes, true), (TRect{4, 20, 5, 3}));
  EXPECT_EQ(FrameBorderSize(bsNone, ElementSizes, true), TRect{});
  EXPECT_EQ(FrameBorderSize(bsSizeable, ElementSizes, false), TRect{});
}

TEST(FrameLogic, CaptionButtonsFollowBorderStyleAndIcons) {
  const TXBorderIcons all{biSystemMenu, biMinimize, biMaximize, biHelp};
  struct TCase {
    const char* Name;
    TFormBorderStyle Style;
    TXBorderIcons Icons;
    TXCaptionButtons Expected;  // close, maximize, minimize, help, icon
  };
  const TCase cases[] = {
      {"sizeable, all icons", bsSizeable, all, {true, true, true, false, true}},
      {"sizeable, help only", bsSizeable, {biSystemMenu, biHelp}, {true, false, false, true, true}},
      {"dialog", bsDialog, {biSystemMenu, biMinimize, biMaximize}, {true, false, false, false, false}},
      {"dialog with help", bsDialog, all, {true, false, false, true, false}},
      {"tool window", bsToolWindow, all, {true, false, false, false, false}},
      {"no system menu", bsSizeable, {biMinimize, biMaximize, biHelp}, {}},
  };
  for (const TCase& c : cases) EXPECT_EQ(VisibleCaptionButtons(c.Style, c.Icons), c.Expected) << c.Name;
}

TEST(FrameLogic, HitTestAnswersTheSystemsCodes) {
  struct TCase {
    const char* Name;
    TFormBorderStyle Style;
    TWindowState State;
    TPoint Point;
    LRESULT Expected;
  };
  const TCase cases[] = {
      {"one pixel inside the top-left corner", bsSizeable, wsNormal, {1, 1}, HTTOPLEFT},
      {"top band as high as the left border", bsSizeable, wsNormal, {125, 7}, HTTOP},
      {"below the top band, beside the caption", bsSizeable, wsNormal, {125, 8}, HTCLIENT},
      {"caption below the band", bsSizeable, wsNormal, {60, 8}, HTCAPTION},
      {"caption inside the band is sizing", bsSizeable, wsNormal, {60, 2}, HTTOP},
      {"top-right corner", bsSizeable, wsNormal, {195, 3}, HTTOPRIGHT},
      {"left edge", bsSizeable, wsNormal, {0, 80}, HTLEFT},
      {"right edge", bsSizeable, wsNormal, {191, 80}, HTRIGHT},
      {"right edge excluded", bsSizeable, wsNormal, {190, 80}, HTCLIENT},
      {"bottom edge", bsSizeable, wsNormal, {100, 143}, HTBOTTOM},
      {"bottom-left corner", bsSizeable, wsNormal, {2, 149}, HTBOTTOMLEFT},
      {"bottom-right corner", bsSizeable, wsNormal, {199, 149}, HTBOTTOMRIGHT},
      {"close button", bsSizeable, wsNormal, {175, 10}, HTCLOSE},
      {"maximize button", bsSizeable, wsNormal, {150, 10}, HTMAXBUTTON},
      {"minimize button", bsSizeable, wsNormal, {130, 10}, HTMINBUTTON},
      {"system menu icon", bsSizeable, wsNormal, {10, 10}, HTSYSMENU},
      {"dialog border outside", bsDialog, wsNormal, {2, 80}, HTBORDER},
      {"dialog border top band", bsDialog, wsNormal, {125, 3}, HTBORDER},
      {"dialog client", bsDialog, wsNormal, {100, 80}, HTCLIENT},
      {"maximised edge", bsSizeable, wsMaximized, {0, 80}, HTCLIENT},
      {"maximised button still", bsSizeable, wsMaximized, {175, 10}, HTCLOSE},
      {"no border", bsNone, wsNormal, {0, 0}, HTCLIENT},
  };
  for (const TCase& c : cases) EXPECT_EQ(FrameHitTest(Layout(c.Style, c.State), c.Point), c.Expected) << c.Name;
}

TEST(FrameLogic, HitTestFindsTheMenuBarFirst) {
  TXFrameLayout layout = Layout(bsNone, wsNormal);
  layout.MenuBar = Rect(0, 0, 200, 20);
  EXPECT_EQ(FrameHitTest(layout, {5, 5}), HTMENU);
  layout = Layout(bsSizeable, wsNormal);
  layout.MenuBar = Rect(8, 30, 191, 50);
  EXPECT_EQ(FrameHitTest(layout, {10, 35}), HTMENU);
}

TEST(FrameLogic, ReleasingOnThePressedButtonRunsItsCommand) {
  const TXBorderIcons all{biSystemMenu, biMinimize, biMaximize, biHelp};
  struct TCase {
    const char* Name;
    LRESULT Press, Release;
    TWindowState State;
    TXBorderIcons Icons;
    WPARAM Expected;
  };
  const TCase cases[] = {
      {"close", HTCLOSE, HTCLOSE, wsNormal, all, SC_CLOSE},
      {"close released elsewhere", HTCLOSE, HTCAPTION, wsNormal, all, 0},
      {"close released on another button", HTCLOSE, HTMAXBUTTON, wsNormal, all, 0},
      {"maximize", HTMAXBUTTON, HTMAXBUTTON, wsNormal, all, SC_MAXIMIZE},
      {"maximize while maximised restores", HTMAXBUTTON, HTMAXBUTTON, wsMaximized, all, SC_RESTORE},
      {"minimize", HTMINBUTTON, HTMINBUTTON, wsNormal, all, SC_MINIMIZE},
      {"minimize without its icon", HTMINBUTTON, HTMINBUTTON, wsNormal, {biSystemMenu}, 0},
      {"help", HTHELP, HTHELP, wsNormal, all, SC_CONTEXTHELP},
      {"press on the caption", HTCAPTION, HTCAPTION, wsNormal, all, 0},
  };
  for (const TCase& c : cases) {
    TXCaptionButtonTracker tracker;
    tracker.Press(c.Press);
    EXPECT_EQ(tracker.Release(c.Release, c.State, c.Icons), c.Expected) << c.Name;
    EXPECT_EQ(tracker.Pressed(), 0) << c.Name;
  }
}
