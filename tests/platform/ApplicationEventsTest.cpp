// The application object's events as the Qt loop raises them: modal levels, activation,
// minimising, short cuts before the controls, hints of the control under the mouse and
// their display, idle time with its Done flag, setting changes, and actions routed through
// the application, their own handlers and the forms' controls.
#include "Rtl.Actions.h"
#include "Rtl.Forms.h"
#include "Rtl.Screen.h"

#include <QApplication>
#include <QEventLoop>
#include <QHelpEvent>
#include <QPalette>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace Rtl;

namespace {

// Notes the application's events.
class TAppRecorder : public TObject {
public:
  void ModalBegin(TObject*) { Notes << QStringLiteral("modal begin"); }
  void ModalEnd(TObject*) { Notes << QStringLiteral("modal end"); }
  void Activate(TObject*) { Notes << QStringLiteral("activate"); }
  void Deactivate(TObject*) { Notes << QStringLiteral("deactivate"); }
  void Minimize(TObject*) { Notes << QStringLiteral("minimize"); }
  void Restore(TObject*) { Notes << QStringLiteral("restore"); }
  void Hint(TObject*) { Notes << QStringLiteral("hint ") + Application()->Hint(); }
  void ShortCut(TWMKey& Msg, bool& Handled) {
    Notes << QStringLiteral("shortcut %1%2").arg(Msg.CharCode).arg(Msg.KeyData & AltMask ? " alt" : "");
    Handled = Msg.CharCode == 0x74;  // F5
  }
  void ShowHint(QString& HintStr, bool& CanShow, THintInfo& Info) {
    Notes << QStringLiteral("show %1 %2").arg(HintStr, Info.HintControl ? Info.HintControl->Name() : QString());
    HintStr = QStringLiteral("[") + HintStr + u']';
    CanShow = ShowHints;
  }
  void Idle(TObject*, bool& Done) {
    ++IdleCount;
    Done = IdleDone;
  }
  void Setting(TObject*, int32_t Flag, const QString& Section, int32_t&) {
    Notes << QStringLiteral("setting %1 %2").arg(Flag).arg(Section);
  }
  void ActionExecute(TBasicAction* Action, bool& Handled) {
    Notes << QStringLiteral("app execute ") + Action->Name();
    Handled = TakeActions;
  }
  void ActionUpdate(TBasicAction* Action, bool& Handled) {
    Notes << QStringLiteral("app update ") + Action->Name();
    Handled = TakeActions;
  }
  void Execute(TObject* Sender) { Notes << QStringLiteral("own execute"); }
  bool Help(uint16_t Command, intptr_t Data, bool& CallHelp) {
    Notes << QStringLiteral("help %1 %2").arg(Command).arg(Data);
    return true;
  }

  QStringList Notes;
  int IdleCount = 0;
  bool IdleDone = true;
  bool ShowHints = true;
  bool TakeActions = false;
};

// A control that shows hint actions, as a status bar does, and notes the keys it gets.
class THintBar : public TCustomControl {
  RTL_CLASS(THintBar, TCustomControl)
public:
  using TCustomControl::TCustomControl;
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == CM_ACTIONEXECUTE) {
      if (auto* hint = dynamic_cast<THintAction*>(reinterpret_cast<TBasicAction*>(Message.LParam))) {
        Shown << hint->Hint();
        Message.Result = 1;
      }
      return;
    }
    inherited::Dispatch(Message);
  }
  void KeyDown(uint16_t& Key, TShiftState Shift) override {
    Keys << Key;
    inherited::KeyDown(Key, Shift);
  }
  QStringList Shown;
  QList<uint16_t> Keys;
};

RTL_CLASS_IMPL(THintBar)

class ApplicationEvents : public testing::Test {
protected:
  void TearDown() override {
    TApplication* app = Application();
    for (auto* event : {&app->OnActivate, &app->OnDeactivate, &app->OnHint, &app->OnMinimize, &app->OnRestore,
                        &app->OnModalBegin, &app->OnModalEnd})
      event->Clear();
    app->OnActionExecute.Clear();
    app->OnActionUpdate.Clear();
    app->OnHelp.Clear();
    app->OnIdle.Clear();
    app->OnShortCut.Clear();
    app->OnShowHint.Clear();
    app->OnSettingChange.Clear();
    app->SetHint({});
  }

  // A shown, active form with a hint bar named "bar" that fills its top half.
  TOwned<TForm> ShownForm() {
    TOwned<TForm> form = MakeOwned<TForm>(nullptr);
    form->SetName(QStringLiteral("form"));
    form->SetBounds(0, 0, 200, 100);
    auto* bar = New<THintBar>(form.get());
    bar->SetName(QStringLiteral("bar"));
    bar->SetParent(form.get());
    bar->SetBounds(0, 0, 200, 50);
    form->Show();
    form->Widget()->activateWindow();
    ProcessMessagesUntil([&] { return form->Active(); }, 2000);
    return form;
  }

  THintBar* Bar(TForm* Form) { return static_cast<THintBar*>(Form->FindComponent(QStringLiteral("bar"))); }

  TOwned<TAppRecorder> recorder = MakeOwned<TAppRecorder>();
};

// Runs the loop until it has waited for Milliseconds.
void RunLoopFor(int Milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(Milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

TEST_F(ApplicationEvents, NestedModalFormsRaiseModalBeginAndEndOnlyForTheOutermostLevel) {
  Application()->OnModalBegin = TNotifyEvent(recorder.get(), &TAppRecorder::ModalBegin);
  Application()->OnModalEnd = TNotifyEvent(recorder.get(), &TAppRecorder::ModalEnd);
  TOwned<TForm> outer = MakeOwned<TForm>(nullptr);
  TOwned<TForm> inner = MakeOwned<TForm>(nullptr);
  QTimer::singleShot(20, [&] {
    recorder->Notes << QStringLiteral("outer shown");
    QTimer::singleShot(20, [&] { inner->SetModalResult(mrOk); });
    inner->ShowModal();
    recorder->Notes << QStringLiteral("inner closed");
    outer->SetModalResult(mrCancel);
  });
  EXPECT_EQ(outer->ShowModal(), mrCancel);
  EXPECT_EQ(recorder->Notes, (QStringList{"modal begin", "outer shown", "inner closed", "modal end"}));
}

TEST_F(ApplicationEvents, TheProgramGainingAndLosingTheFocusRaiseActivateAndDeactivateOnce) {
  QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
  QApplicationStateChangeEvent active(Qt::ApplicationActive);
  QCoreApplication::sendEvent(qApp, &inactive);  // the state changes as the window system reports it
  Application()->OnActivate = TNotifyEvent(recorder.get(), &TAppRecorder::Activate);
  Application()->OnDeactivate = TNotifyEvent(recorder.get(), &TAppRecorder::Deactivate);
  for (QApplicationStateChangeEvent* event : {&active, &active, &inactive, &inactive})
    QCoreApplication::sendEvent(qApp, event);
  EXPECT_EQ(recorder->Notes, (QStringList{"activate", "deactivate"}));
}

TEST_F(ApplicationEvents, MinimisingAndRestoringTheProgramRaiseMinimizeAndRestoreOnce) {
  Application()->OnMinimize = TNotifyEvent(recorder.get(), &TAppRecorder::Minimize);
  Application()->OnRestore = TNotifyEvent(recorder.get(), &TAppRecorder::Restore);
  TOwned<TForm> form = ShownForm();
  Application()->Minimize();
  ProcessMessagesFor(20);
  EXPECT_TRUE(ApplicationMinimized());
  Application()->Minimize();
  Application()->Restore();
  ProcessMessagesFor(20);
  EXPECT_FALSE(ApplicationMinimized());
  EXPECT_EQ(recorder->Notes, (QStringList{"minimize", "restore"}));
}

TEST_F(ApplicationEvents, KeysAreOfferedAsShortCutsFirstAndAHandledOneNeverReachesTheControl) {
  Application()->OnShortCut = TShortCutEvent(recorder.get(), &TAppRecorder::ShortCut);
  TOwned<TForm> form = ShownForm();
  THintBar* bar = Bar(form.get());
  bar->Widget()->setFocusPolicy(Qt::StrongFocus);
  bar->SetFocus();
  QTest::keyClick(bar->Widget(), Qt::Key_F5);
  QTest::keyClick(bar->Widget(), Qt::Key_A, Qt::AltModifier);
  // Alt goes down on its own before A.
  EXPECT_EQ(recorder->Notes, (QStringList{"shortcut 116", "shortcut 18 alt", "shortcut 65 alt"}));
  EXPECT_EQ(bar->Keys, (QList<uint16_t>{0x12, 0x41}));
}

TEST_F(ApplicationEvents, TheHintFollowsTheControlUnderTheMouseAndGoesToTheControlsUnlessOnHintTakesIt) {
  TOwned<TForm> form = ShownForm();
  THintBar* bar = Bar(form.get());
  bar->SetHint(QStringLiteral("Bar|The bar's long hint"));
  form->SetHint(QStringLiteral("Form"));
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QEvent leave(QEvent::Leave);

  QCoreApplication::sendEvent(bar->Widget(), &enter);
  EXPECT_EQ(Application()->Hint(), QStringLiteral("The bar's long hint"));
  QCoreApplication::sendEvent(bar->Widget(), &leave);  // back on the form
  EXPECT_EQ(Application()->Hint(), QStringLiteral("Form"));
  EXPECT_EQ(bar->Shown, (QStringList{"The bar's long hint", "Form"}));

  Application()->OnHint = TNotifyEvent(recorder.get(), &TAppRecorder::Hint);
  QCoreApplication::sendEvent(bar->Widget(), &enter);
  QCoreApplication::sendEvent(bar->Widget(), &enter);  // no change, no event
  EXPECT_EQ(recorder->Notes, QStringList{"hint The bar's long hint"});
  EXPECT_EQ(bar->Shown.size(), 2);
}

TEST_F(ApplicationEvents, AControlsShortHintIsShownAsOnShowHintLeavesIt) {
  Application()->OnShowHint = TShowHintEvent(recorder.get(), &TAppRecorder::ShowHint);
  TOwned<TForm> form = ShownForm();
  THintBar* bar = Bar(form.get());
  bar->SetHint(QStringLiteral("Bar|The long one"));
  bar->SetShowHint(true);
  QWidget* widget = bar->Widget();
  const QPoint global = widget->mapToGlobal(QPoint(10, 10));

  QHelpEvent shown(QEvent::ToolTip, QPoint(10, 10), global);
  QCoreApplication::sendEvent(widget, &shown);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), QStringLiteral("[Bar]"));

  recorder->ShowHints = false;
  QHelpEvent refused(QEvent::ToolTip, QPoint(10, 10), global);
  QCoreApplication::sendEvent(widget, &refused);
  EXPECT_TRUE(ProcessMessagesUntil([] { return !QToolTip::isVisible(); }, 3000));
  EXPECT_EQ(recorder->Notes, (QStringList{"show Bar bar", "show Bar bar"}));
}

TEST_F(ApplicationEvents, IdleRunsWhenTheLoopHasNothingLeftAndAgainAtOnceWhileNotDone) {
  Application()->OnIdle = TIdleEvent(recorder.get(), &TAppRecorder::Idle);
  RunLoopFor(30);
  const int done = recorder->IdleCount;
  EXPECT_GE(done, 1);
  EXPECT_LT(done, 20);  // one per wait, and the loop waited about twice

  recorder->IdleCount = 0;
  recorder->IdleDone = false;
  RunLoopFor(50);
  EXPECT_GT(recorder->IdleCount, 20);  // raised again and again although no event came
}

TEST_F(ApplicationEvents, IdleBringsTheActionsOfTheShownFormsUpToDateWhenDone) {
  Application()->OnActionUpdate = TActionEvent(recorder.get(), &TAppRecorder::ActionUpdate);
  Application()->OnIdle = TIdleEvent(recorder.get(), &TAppRecorder::Idle);
  TOwned<TForm> form = ShownForm();
  New<TBasicAction>(form.get())->SetName(QStringLiteral("refresh"));
  recorder->IdleDone = false;
  RunLoopFor(20);
  EXPECT_TRUE(recorder->Notes.isEmpty());
  recorder->IdleDone = true;
  RunLoopFor(20);
  EXPECT_TRUE(recorder->Notes.contains("app update refresh"));
}

TEST_F(ApplicationEvents, FontPaletteAndLocaleChangesRaiseOneSettingChangeEach) {
  Application()->OnSettingChange = TSettingChangeEvent(recorder.get(), &TAppRecorder::Setting);
  const QFont font = QApplication::font();
  const QPalette palette = QApplication::palette();
  QFont bigger = font;
  bigger.setPointSize(font.pointSize() + 3);
  QApplication::setFont(bigger);
  QPalette red = palette;
  red.setColor(QPalette::Window, Qt::red);
  QApplication::setPalette(red);
  QEvent locale(QEvent::LocaleChange);
  QCoreApplication::sendEvent(qApp, &locale);
  Application()->OnSettingChange.Clear();
  QApplication::setFont(font);
  QApplication::setPalette(palette);
  EXPECT_EQ(recorder->Notes, (QStringList{"setting 42 WindowMetrics", "setting 0 Colors", "setting 0 intl"}));
}

TEST_F(ApplicationEvents, AnActionRunsThroughTheApplicationThenItsOwnHandlerThenTheFormsControls) {
  Application()->OnActionExecute = TActionEvent(recorder.get(), &TAppRecorder::ActionExecute);
  TOwned<TForm> form = ShownForm();
  TOwned<TBasicAction> action = MakeOwned<TBasicAction>(nullptr);
  action->SetName(QStringLiteral("go"));
  action->OnExecute = TNotifyEvent(recorder.get(), &TAppRecorder::Execute);

  recorder->TakeActions = true;
  EXPECT_TRUE(action->Execute());
  recorder->TakeActions = false;
  EXPECT_TRUE(action->Execute());
  action->OnExecute.Clear();
  EXPECT_FALSE(action->Execute());  // no control handles a plain action
  EXPECT_EQ(recorder->Notes, (QStringList{"app execute go", "app execute go", "own execute", "app execute go"}));

  TOwned<THintAction> hint = MakeOwned<THintAction>(nullptr);
  hint->SetHint(QStringLiteral("ready"));
  EXPECT_TRUE(hint->Execute());
  EXPECT_EQ(Bar(form.get())->Shown, QStringList{"ready"});
}

TEST_F(ApplicationEvents, HelpIsAnsweredByOnHelpAndIsFalseWithoutIt) {
  EXPECT_FALSE(Application()->HelpCommand(1, 7));
  Application()->OnHelp = THelpEvent(recorder.get(), &TAppRecorder::Help);
  EXPECT_TRUE(Application()->HelpCommand(1, 7));
  EXPECT_EQ(recorder->Notes, QStringList{"help 1 7"});
}

TEST(Hints, ShortAndLongPartsSplitAtTheFirstBar) {
  struct Case {
    const char* Hint;
    const char* Short;
    const char* Long;
  } cases[] = {{"", "", ""}, {"Open", "Open", "Open"}, {"Open|Opens a file", "Open", "Opens a file"},
               {"|Only long", "", "Only long"}, {"a|b|c", "a", "b|c"}};
  for (const Case& c : cases) {
    EXPECT_EQ(GetShortHint(QString::fromUtf8(c.Hint)), QString::fromUtf8(c.Short)) << c.Hint;
    EXPECT_EQ(GetLongHint(QString::fromUtf8(c.Hint)), QString::fromUtf8(c.Long)) << c.Hint;
  }
}
