// The component gear family: commands at once and deferred (handler after 20 ms, event
// after 50 ms), hot keys fanned out to the gears that know them, close queries.
#include "XEngine.h"

#include "Rtl.Actions.h"
#include "Rtl.Exceptions.h"
#include "Rtl.Forms.h"
#include "Rtl.IpcWindows.h"
#include "Rtl.Screen.h"
#include "Rtl.Messages.h"
#include "Rtl.System.h"
#include "XMorel.App.h"
#include "XPlatform.System.h"

#include "../platform/UserEnvironment.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace XEngine;

namespace {

// A gear that notes its commands (with the time since the test began) and answers one hot key.
class TRecordingGear : public TXGear {
  RTL_CLASS(TRecordingGear, TXGear)
public:
  using TXGear::TXGear;
  void DoCommand(Rtl::TObject* Sender, int32_t, TXHitType, const QString&, const QString& Command, const QString&) override {
    Note(QStringLiteral("handler ") + Command, Sender);
  }
  void DoIntCommand(Rtl::TObject* Sender, int32_t, TXHitType Hit, const QString& HitName, int32_t Command,
                    const QString&) override {
    Note(QStringLiteral("int %1 %2 %3").arg(Command).arg(int(Hit)).arg(HitName), Sender);
  }
  void Event(Rtl::TObject* Sender, int32_t, TXHitType, const QString&, const QString& Command, const QString&) {
    Note(QStringLiteral("event ") + Command, Sender);
  }
  int32_t HotKeyCommand(int32_t HotKeyId) override { return HotKeyId == HotKey ? Answer : 0; }
  bool CanClose() override {
    Notes->append(QStringLiteral("asked ") + Name());
    return Closable;
  }

  void Note(const QString& Text, Rtl::TObject* Sender) {
    Notes->append(Text + (Sender ? QStringLiteral(" sender") : QString()));
    Times->append(Clock->elapsed());
  }

  QStringList* Notes = nullptr;
  QList<qint64>* Times = nullptr;
  QElapsedTimer* Clock = nullptr;
  int32_t HotKey = 0;
  int32_t Answer = 0;
  bool Closable = true;
};

RTL_CLASS_IMPL(TRecordingGear)

class Gears : public testing::Test {
protected:
  void SetUp() override { clock.start(); }

  TRecordingGear* NewGear(const char* Name, Rtl::TComponent* Owner = nullptr) {
    TRecordingGear* gear = Rtl::New<TRecordingGear>(Owner);
    gear->SetName(QString::fromLatin1(Name));
    gear->Notes = &notes;
    gear->Times = &times;
    gear->Clock = &clock;
    return gear;
  }

  QStringList notes;
  QList<qint64> times;
  QElapsedTimer clock;
};

}  // namespace

TEST_F(Gears, PostedCommandRunsTheHandlerAfter20msAndTheEventAfter50ms) {
  Rtl::TOwned gear(NewGear("gear"));
  gear->OnCommand = TXCommandEvent(gear.get(), &TRecordingGear::Event);
  gear->PostCommand(gear.get(), 0, xhtClient, QStringLiteral("hit"), QStringLiteral("open"), {});
  EXPECT_TRUE(notes.isEmpty()) << "nothing runs before the loop does";
  ASSERT_TRUE(Rtl::ProcessMessagesUntil([&] { return notes.size() == 2; }, 5000));
  EXPECT_EQ(notes, (QStringList{QStringLiteral("handler open"), QStringLiteral("event open")}));
  EXPECT_GE(times[0], 20);
  EXPECT_GE(times[1], 50);
}

TEST_F(Gears, EventSetAfterPostingIsNotCalledAndAFreedGearGetsNothing) {
  Rtl::TOwned gear(NewGear("gear"));
  gear->PostIntCommand(nullptr, 1, xhtTray, QStringLiteral("tray"), 5, {});
  gear->OnCommand = TXCommandEvent(gear.get(), &TRecordingGear::Event);
  gear->OnIntCommand = TXIntCommandEvent(gear.get(), &TRecordingGear::DoIntCommand);
  Rtl::ProcessMessagesFor(120);
  EXPECT_EQ(notes, QStringList{QStringLiteral("int 5 23 tray")});

  notes.clear();
  gear->PostCommand(nullptr, 0, xhtNone, {}, QStringLiteral("late"), {});
  gear.reset();
  Rtl::ProcessMessagesFor(120);
  EXPECT_TRUE(notes.isEmpty());
}

TEST_F(Gears, HotKeyRunsOneIntegerCommandPerGearThatKnowsIt) {
  Rtl::TOwned box(Rtl::New<TXEngineBox>(nullptr));
  box->OnIntCommand = TXIntCommandEvent(NewGear("listener", box.get()), &TRecordingGear::DoIntCommand);
  for (auto [name, answer] : {std::pair{"first", 11}, std::pair{"other", 0}, std::pair{"second", 12}}) {
    TRecordingGear* gear = NewGear(name);
    gear->HotKey = 3;
    gear->Answer = answer;
    box->Gears()->Add(gear);
  }
  Rtl::SendMessage(box->OwnWindow(), WM_HOTKEY, 3, 0);
  Rtl::SendMessage(box->OwnWindow(), WM_HOTKEY, 4, 0);
  EXPECT_EQ(notes, (QStringList{QStringLiteral("int 11 30 first"), QStringLiteral("int 12 30 second")}));
}

TEST_F(Gears, CloseQueryAsksEveryGearAndAttachesThemToTheBoxWindow) {
  Rtl::TOwned box(Rtl::New<TXEngineBox>(nullptr));
  for (auto [name, closable] : {std::pair{"a", true}, std::pair{"b", false}, std::pair{"c", true}}) {
    TRecordingGear* gear = NewGear(name);
    gear->Closable = closable;
    box->Gears()->Add(gear);
  }
  TXEngineBox* inner = Rtl::New<TXEngineBox>(nullptr);
  box->Gears()->Add(inner);
  TXMessageGear* messageGear = Rtl::New<TXMessageGear>(nullptr);
  box->Gears()->Add(messageGear);
  EXPECT_FALSE(box->CanClose());
  EXPECT_EQ(notes, (QStringList{QStringLiteral("asked a"), QStringLiteral("asked b"), QStringLiteral("asked c")}));
  EXPECT_EQ(box->Window(), box->OwnWindow());
  EXPECT_EQ(box->Gears()->GetItem(0)->Window(), box->OwnWindow());
  EXPECT_EQ(inner->Window(), inner->OwnWindow());
  EXPECT_EQ(messageGear->Window(), messageGear->OwnWindow());
  EXPECT_NE(messageGear->OwnWindow(), box->OwnWindow());

  // A gear freed elsewhere leaves the box; the box frees the rest.
  box->Gears()->GetItem(1)->Free();
  EXPECT_EQ(box->Gears()->Count(), 4);
  notes.clear();
  box->CanClose();
  EXPECT_EQ(notes, (QStringList{QStringLiteral("asked a"), QStringLiteral("asked c")}));
}

namespace {

class TUpdatingBox : public TXGearBox {
  RTL_CLASS(TUpdatingBox, TXGearBox)
public:
  using TXGearBox::TXGearBox;
  void UpdateStarted() override { Notes << QStringLiteral("started"); }
  void UpdateEnded() override { Notes << QStringLiteral("ended"); }
  QStringList Notes;
};

RTL_CLASS_IMPL(TUpdatingBox)

}  // namespace

TEST(GearBox, UpdateHooksRunWhenTheFirstLevelOpensAndTheLastCloses) {
  Rtl::TOwned box(Rtl::New<TUpdatingBox>(nullptr));
  box->EndUpdate();
  box->BeginUpdate();
  box->BeginUpdate();
  box->EndUpdate();
  EXPECT_EQ(box->Notes, QStringList{QStringLiteral("started")});
  box->EndUpdate();
  box->EndUpdate();
  EXPECT_EQ(box->Notes, (QStringList{QStringLiteral("started"), QStringLiteral("ended")}));
}

namespace {

// Notes the start timers that fire and whether they are gone afterwards.
class TTimerWatcher : public Rtl::TComponent {
  RTL_CLASS(TTimerWatcher, Rtl::TComponent)
public:
  using TComponent::TComponent;
  void Fired(Rtl::TObject* Sender) {
    Fires.append(Clock.elapsed());
    if (auto* timer = dynamic_cast<TXStartTimer*>(Sender)) timer->FreeNotification(this);
  }
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override {
    inherited::Notification(AComponent, Operation);
    if (Operation == Rtl::opRemove && dynamic_cast<TXStartTimer*>(AComponent)) ++Freed;
  }
  QList<qint64> Fires;
  int Freed = 0;
  QElapsedTimer Clock;
};

RTL_CLASS_IMPL(TTimerWatcher)

}  // namespace

TEST(StartTimers, OneShotTimerRunsOnceAfterItsIntervalAndFreesItself) {
  Rtl::TOwned watcher(Rtl::New<TTimerWatcher>(nullptr));
  watcher->Clock.start();
  StartOneShotTimer(30, Rtl::TNotifyEvent(watcher.get(), &TTimerWatcher::Fired));
  StartOneShotTimer(10, Rtl::TNotifyEvent(watcher.get(), &TTimerWatcher::Fired));
  ASSERT_TRUE(Rtl::ProcessMessagesUntil([&] { return watcher->Freed == 2; }, 5000));
  Rtl::ProcessMessagesFor(60);
  ASSERT_EQ(watcher->Fires.size(), 2);
  EXPECT_GE(watcher->Fires[0], 10);
  EXPECT_GE(watcher->Fires[1], 30);
}

TEST_F(Gears, CommandTimersCallTheirMethodWithSenderNilUnlessItsComponentWentFirst) {
  Rtl::TOwned gear(NewGear("gear"));
  TRecordingGear* other = NewGear("other");
  StartCommandTimer(10, 0, xhtWeb, QStringLiteral("web"), QStringLiteral("go"), {}, TXCommandEvent(gear.get(), &TRecordingGear::Event));
  StartCommandTimer(10, 0, xhtWeb, QStringLiteral("web"), QStringLiteral("lost"), {}, TXCommandEvent(other, &TRecordingGear::Event));
  StartIntCommandTimer(20, 0, xhtTray, QStringLiteral("tray"), 9, {}, TXIntCommandEvent(gear.get(), &TRecordingGear::DoIntCommand));
  other->Free();
  ASSERT_TRUE(Rtl::ProcessMessagesUntil([&] { return notes.size() == 2; }, 5000));
  Rtl::ProcessMessagesFor(30);
  EXPECT_EQ(notes, (QStringList{QStringLiteral("event go"), QStringLiteral("int 9 23 tray")}));
}

namespace {

// Registers methods with a notifier and notes the calls.
class TNotifierListener : public Rtl::TObject {
  RTL_CLASS(TNotifierListener, Rtl::TObject)
public:
  void Changed(Rtl::TObject* Sender) { Notes << QStringLiteral("changed ") + Name(Sender); }
  void Selected(Rtl::TObject* Sender) { Notes << QStringLiteral("selected ") + Name(Sender); }
  // Not published.
  void Typed(Rtl::TObject*) { Notes << QStringLiteral("typed"); }
  void Erased(Rtl::TObject*) { Notes << QStringLiteral("erased"); }
  static QString Name(Rtl::TObject* Sender) {
    auto* component = dynamic_cast<Rtl::TComponent*>(Sender);
    return component ? component->Name() : QStringLiteral("nil");
  }
  QStringList Notes;
};

RTL_CLASS_IMPL(TNotifierListener, .Method("Changed", &TNotifierListener::Changed).Method("Selected", &TNotifierListener::Selected))

}  // namespace

TEST(EventNotifier, NotifiesTheMethodsOfAKindInOrderAndRemovesTheFirstOfAMethod) {
  Rtl::TOwned notifier(Rtl::New<TXEventNotifier>(nullptr));
  notifier->SetName(QStringLiteral("notes"));
  Rtl::TOwned first(Rtl::New<TNotifierListener>());
  Rtl::TOwned second(Rtl::New<TNotifierListener>());
  const Rtl::TNotifyEvent firstChanged(first.get(), &TNotifierListener::Changed);
  const Rtl::TNotifyEvent firstSelected(first.get(), &TNotifierListener::Selected);
  notifier->AddEvent(0, firstChanged);
  notifier->AddEvent(1, firstSelected);
  notifier->AddEvent(0, Rtl::TNotifyEvent(second.get(), &TNotifierListener::Changed));
  notifier->AddEvent(0, firstChanged);

  notifier->NotifyEvent(notifier.get(), 0);
  notifier->NotifyEvent(nullptr, 1);
  notifier->NotifyEvent(nullptr, 2);
  EXPECT_EQ(first->Notes, (QStringList{QStringLiteral("changed notes"), QStringLiteral("changed notes"), QStringLiteral("selected nil")}));
  EXPECT_EQ(second->Notes, QStringList{QStringLiteral("changed notes")});

  // Another method of the same object, and the same method of another object, stay.
  first->Notes.clear();
  second->Notes.clear();
  notifier->RemoveEvent(firstChanged);
  notifier->NotifyEvent(nullptr, 0);
  notifier->NotifyEvent(nullptr, 1);
  EXPECT_EQ(first->Notes, (QStringList{QStringLiteral("changed nil"), QStringLiteral("selected nil")}));
  EXPECT_EQ(second->Notes, QStringList{QStringLiteral("changed nil")});
}

// Two unpublished handlers of one object are two methods; a handler bound by its published
// name is the same method as one bound by its code.
TEST(EventNotifier, RemovesTheHandlerOfThatCodeWhetherPublishedOrNot) {
  Rtl::TOwned notifier(Rtl::New<TXEventNotifier>(nullptr));
  Rtl::TOwned listener(Rtl::New<TNotifierListener>());
  notifier->AddEvent(0, Rtl::TNotifyEvent(listener.get(), &TNotifierListener::Typed));
  notifier->AddEvent(0, Rtl::TNotifyEvent(listener.get(), &TNotifierListener::Erased));
  notifier->AddEvent(0, Rtl::TNotifyEvent(listener.get(), &TNotifierListener::Changed));

  notifier->RemoveEvent(Rtl::TNotifyEvent(listener.get(), &TNotifierListener::Erased));
  Rtl::TNotifyEvent byName;
  ASSERT_TRUE(byName.SetMethod({listener.get(), QStringLiteral("Changed")}));
  notifier->RemoveEvent(byName);
  notifier->NotifyEvent(nullptr, 0);
  EXPECT_EQ(listener->Notes, QStringList{QStringLiteral("typed")});
}

namespace {

// Notes what a message window hands out.
class TMsgRecorder : public Rtl::TObject {
public:
  void XMessage(Rtl::TMessage& Msg, bool& Handled) {
    Notes << QStringLiteral("x %1 %2 %3").arg(Msg.Msg == XPlatform::System::ActivateAppMessage).arg(Msg.WParam).arg(Msg.LParam);
    Handled = true;
  }
  void Terminate(Rtl::TObject*) { Notes << QStringLiteral("terminate"); }
  void CopyData(Rtl::TObject*, uintptr_t From, int32_t DataType, const QString& Data) {
    Notes << QStringLiteral("copy %1 %2 %3").arg(From).arg(DataType).arg(Data);
  }
  QStringList Notes;
};

class MsgWindow : public UserEnvironment {};

}  // namespace

TEST_F(MsgWindow, OtherProgramsFindItByTitleAndItsMessagesReachTheirEvents) {
  Rtl::SetApplicationTitle(QStringLiteral("vorn"));
  Rtl::TOwned recorder(Rtl::New<TMsgRecorder>());
  Rtl::TOwned window(Rtl::New<TXMsgWindow>(nullptr));
  window->OnXMessage = TXHandledMessageEvent(recorder.get(), &TMsgRecorder::XMessage);
  window->OnTerminate = Rtl::TNotifyEvent(recorder.get(), &TMsgRecorder::Terminate);
  window->OnWMCopyData = TXWMCopyDataEvent(recorder.get(), &TMsgRecorder::CopyData);

  const QStringList found = Rtl::FindIpcWindows(QStringLiteral("TPUtilWindow"), QStringLiteral("vorn"));
  ASSERT_EQ(found.size(), 1);
  ASSERT_TRUE(Rtl::PostIpcMessage(found[0], QStringLiteral("BVMActivateApplication"), 0, 1));
  ASSERT_TRUE(Rtl::PostIpcMessage(found[0], QStringLiteral("BVMActivateApplication"), 2, 0));
  ASSERT_TRUE(Rtl::ProcessMessagesUntil([&] { return recorder->Notes.size() == 2; }, 5000));

  // Copy data of odd length: the text ends with the last whole character.
  const QByteArray bytes = QByteArray("h\0i\0!", 5);
  Rtl::TIpcMessage copy;
  copy.IsCopyData = true;
  copy.WParam = 9;
  copy.DataKind = 1;
  copy.Data = bytes;
  EXPECT_EQ(Rtl::SendIpcMessage(found[0], copy), std::optional<int64_t>(1));
  EXPECT_EQ(recorder->Notes, (QStringList{QStringLiteral("x 1 0 1"), QStringLiteral("terminate"), QStringLiteral("copy 9 1 hi")}));
  Rtl::SetApplicationTitle({});
}

namespace {

// Notes whether the program was minimised when copy data arrived, and the application's messages.
class TFrontRecorder : public Rtl::TObject {
public:
  void CopyData(Rtl::TObject*, uintptr_t, int32_t DataType, const QString& Data) {
    Notes << QStringLiteral("copy %1 [%2] minimised %3").arg(DataType).arg(Data).arg(Rtl::ApplicationMinimized());
  }
  void Message(Rtl::TMessage& Msg, bool& Handled) {
    Notes << QStringLiteral("message %1").arg(Msg.Msg - Rtl::WM_USER);
    Handled = true;
  }
  void Raise(Rtl::TObject*, int32_t, TXHitType, const QString&, const QString& Command, const QString&) {
    if (Command == u"abort") throw Rtl::EAbort(QStringLiteral("silent"));
    throw Rtl::EInvalidOperation(Command);
  }
  void Exception(Rtl::TObject* Sender, const std::exception& E) { Notes << QStringLiteral("exception ") + QString::fromUtf8(E.what()); }
  QStringList Notes;
};

}  // namespace

TEST_F(MsgWindow, CopyDataOfKindOneRestoresTheProgramFirstAndANilRecordGivesNoText) {
  QWidget form;
  form.showMinimized();
  ASSERT_TRUE(Rtl::ApplicationMinimized());
  Rtl::TOwned recorder(Rtl::New<TFrontRecorder>());
  Rtl::TOwned window(Rtl::New<TXMsgWindow>(nullptr));
  window->OnWMCopyData = TXWMCopyDataEvent(recorder.get(), &TFrontRecorder::CopyData);

  const char16_t text[] = u"open";
  Rtl::COPYDATASTRUCT data{0, sizeof(text), text};
  EXPECT_EQ(Rtl::SendMessage(window->OwnWindow(), Rtl::WM_COPYDATA, 0, Rtl::LPARAM(&data)), 1);
  data.dwData = 1;
  EXPECT_EQ(Rtl::SendMessage(window->OwnWindow(), Rtl::WM_COPYDATA, 0, Rtl::LPARAM(&data)), 1);
  EXPECT_EQ(Rtl::SendMessage(window->OwnWindow(), Rtl::WM_COPYDATA, 0, 0), 1);
  EXPECT_EQ(recorder->Notes, (QStringList{QStringLiteral("copy 0 [open] minimised 1"), QStringLiteral("copy 1 [open] minimised 0"),
                                          QStringLiteral("copy 0 [] minimised 0")}));
}

TEST_F(MsgWindow, TakesOverTheApplicationsMessagesUntilItGoes) {
  Rtl::TOwned recorder(Rtl::New<TFrontRecorder>());
  Rtl::TOwned window(Rtl::New<TXMsgWindow>(nullptr));
  window->OnMessage = TXHandledMessageEvent(recorder.get(), &TFrontRecorder::Message);
  const Rtl::HWND application = XMorel::App::AppEngine()->GetHandle();
  Rtl::SendMessage(application, Rtl::WM_USER + 5, 0, 0);
  window.reset();
  EXPECT_FALSE(XMorel::App::BVApp()->OnMessage);
  Rtl::SendMessage(application, Rtl::WM_USER + 6, 0, 0);
  EXPECT_EQ(recorder->Notes, QStringList{QStringLiteral("message 5")});
}

TEST_F(MsgWindow, ExceptionsOfPostedCommandsReachOnExceptionButASilentAbortDoesNot) {
  Rtl::TOwned recorder(Rtl::New<TFrontRecorder>());
  Rtl::TOwned window(Rtl::New<TXMsgWindow>(nullptr));
  window->OnException = TExceptionEvent(recorder.get(), &TFrontRecorder::Exception);
  StartCommandTimer(5, 0, xhtNone, {}, QStringLiteral("abort"), {}, TXCommandEvent(recorder.get(), &TFrontRecorder::Raise));
  StartCommandTimer(10, 0, xhtNone, {}, QStringLiteral("boom"), {}, TXCommandEvent(recorder.get(), &TFrontRecorder::Raise));
  ASSERT_TRUE(Rtl::ProcessMessagesUntil([&] { return !recorder->Notes.isEmpty(); }, 5000));
  Rtl::ProcessMessagesFor(30);
  EXPECT_EQ(recorder->Notes, QStringList{QStringLiteral("exception boom")});
}

TEST_F(MsgWindow, AFormThatOwnsItIsItsOwnerFormAndIsShownByIt) {
  Rtl::TOwned form(Rtl::New<Rtl::TForm>(nullptr));
  TXMsgWindow* window = Rtl::New<TXMsgWindow>(form.get());
  EXPECT_EQ(window->OwnerForm(), form.get());
  EXPECT_FALSE(form->Visible());
  window->ShowOwnerForm();
  EXPECT_TRUE(form->Visible());
  Rtl::TOwned alone(Rtl::New<TXMsgWindow>(nullptr));
  EXPECT_EQ(alone->OwnerForm(), nullptr);
  alone->ShowOwnerForm();
}

namespace {

// Notes the application events a message window passes on.
class TAppEventRecorder : public Rtl::TObject {
public:
  void ActionExecute(Rtl::TBasicAction*, bool& Handled) { Handled = Note("action execute"); }
  void ActionUpdate(Rtl::TBasicAction*, bool& Handled) { Handled = Note("action update"); }
  void Activate(Rtl::TObject*) { Note("activate"); }
  void Deactivate(Rtl::TObject*) { Note("deactivate"); }
  bool Help(uint16_t, intptr_t, bool&) { return Note("help"); }
  void Hint(Rtl::TObject*) { Note("hint"); }
  void Idle(Rtl::TObject*, bool&) { Note("idle"); }
  void Minimize(Rtl::TObject*) { Note("minimize"); }
  void Restore(Rtl::TObject*) { Note("restore"); }
  void ShortCut(Rtl::TWMKey&, bool& Handled) { Handled = Note("short cut"); }
  void ShowHint(QString&, bool& CanShow, Rtl::THintInfo&) { CanShow = !Note("show hint"); }
  void SettingChange(Rtl::TObject*, int32_t, const QString&, int32_t&) { Note("setting change"); }
  void ModalBegin(Rtl::TObject*) { Note("modal begin"); }
  void ModalEnd(Rtl::TObject*) { Note("modal end"); }

  bool Note(const char* Event) {
    if (!Notes.contains(QString::fromLatin1(Event))) Notes << QString::fromLatin1(Event);
    return true;
  }
  QStringList Notes;
};

// A control that takes hint actions, as a status bar does.
class THintTaker : public Rtl::TCustomControl {
  RTL_CLASS(THintTaker, Rtl::TCustomControl)
public:
  using TCustomControl::TCustomControl;
  void Dispatch(Rtl::TMessage& Message) override {
    auto* hint = Message.Msg == Rtl::CM_ACTIONEXECUTE ? dynamic_cast<Rtl::THintAction*>(reinterpret_cast<Rtl::TBasicAction*>(Message.LParam)) : nullptr;
    if (!hint) return inherited::Dispatch(Message);
    Shown << hint->Hint();
    Message.Result = 1;
  }
  QStringList Shown;
};

RTL_CLASS_IMPL(THintTaker)

void HookAll(TXMsgWindow* Window, TAppEventRecorder* Recorder) {
  using R = TAppEventRecorder;
  Window->OnActionExecute = Rtl::TActionEvent(Recorder, &R::ActionExecute);
  Window->OnActionUpdate = Rtl::TActionEvent(Recorder, &R::ActionUpdate);
  Window->OnActivate = Rtl::TNotifyEvent(Recorder, &R::Activate);
  Window->OnDeactivate = Rtl::TNotifyEvent(Recorder, &R::Deactivate);
  Window->OnHelp = Rtl::THelpEvent(Recorder, &R::Help);
  Window->OnHint = Rtl::TNotifyEvent(Recorder, &R::Hint);
  Window->OnIdle = Rtl::TIdleEvent(Recorder, &R::Idle);
  Window->OnMinimize = Rtl::TNotifyEvent(Recorder, &R::Minimize);
  Window->OnRestore = Rtl::TNotifyEvent(Recorder, &R::Restore);
  Window->OnShortCut = Rtl::TShortCutEvent(Recorder, &R::ShortCut);
  Window->OnShowHint = Rtl::TShowHintEvent(Recorder, &R::ShowHint);
  Window->OnSettingChange = Rtl::TSettingChangeEvent(Recorder, &R::SettingChange);
  Window->OnModalBegin = Rtl::TNotifyEvent(Recorder, &R::ModalBegin);
  Window->OnModalEnd = Rtl::TNotifyEvent(Recorder, &R::ModalEnd);
}

void SendStateChange(Qt::ApplicationState State) {
  QApplicationStateChangeEvent event(State);
  QCoreApplication::sendEvent(qApp, &event);
}

// Every event of the application object a message window takes over.
std::vector<bool> ApplicationEventsSet() {
  Rtl::TApplication* app = Rtl::Application();
  return {bool(app->OnActionExecute), bool(app->OnActionUpdate), bool(app->OnActivate), bool(app->OnDeactivate),
          bool(app->OnHelp), bool(app->OnHint), bool(app->OnIdle), bool(app->OnMinimize), bool(app->OnRestore),
          bool(app->OnShortCut), bool(app->OnShowHint), bool(app->OnSettingChange), bool(app->OnModalBegin),
          bool(app->OnModalEnd)};
}

}  // namespace

TEST_F(MsgWindow, EveryApplicationEventComesOutAsTheWindowsEventOfTheSameName) {
  Rtl::TOwned recorder(Rtl::New<TAppEventRecorder>());
  Rtl::TOwned window(Rtl::New<TXMsgWindow>(nullptr));
  HookAll(window.get(), recorder.get());
  Rtl::TOwned action(Rtl::New<Rtl::TBasicAction>(nullptr));
  Rtl::TOwned form(Rtl::New<Rtl::TForm>(nullptr));
  form->SetHint(QStringLiteral("Form|A form"));
  form->SetShowHint(true);
  form->Show();
  QWidget* widget = form->Widget();

  struct Case {
    const char* Event;
    std::function<bool()> Raise;  // answers what the application answered, where it answers
  } cases[] = {
      {"action execute", [&] { return action->Execute(); }},
      {"action update", [&] { return action->Update(); }},
      {"activate", [] { SendStateChange(Qt::ApplicationInactive); SendStateChange(Qt::ApplicationActive); return true; }},
      {"deactivate", [] { SendStateChange(Qt::ApplicationInactive); return true; }},
      {"help", [] { return Rtl::Application()->HelpCommand(1, 5); }},
      {"hint", [] { Rtl::Application()->SetHint(QStringLiteral("message window hint")); return true; }},
      {"idle", [] { QEventLoop loop; QTimer::singleShot(10, &loop, &QEventLoop::quit); loop.exec(); return true; }},
      {"minimize", [&] { window->Minimize(); Rtl::ProcessMessages(); return true; }},
      {"restore", [&] { window->Restore(); Rtl::ProcessMessages(); return true; }},
      {"short cut", [&] { QKeyEvent key(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier); return QCoreApplication::sendEvent(widget, &key); }},
      {"show hint", [&] { QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), widget->mapToGlobal(QPoint(1, 1))); return QCoreApplication::sendEvent(widget, &help); }},
      {"setting change", [] { QEvent locale(QEvent::LocaleChange); QCoreApplication::sendEvent(qApp, &locale); return true; }},
      {"modal begin", [] { Rtl::Application()->ModalStarted(); return true; }},
      {"modal end", [] { Rtl::Application()->ModalFinished(); return true; }},
  };
  for (const Case& c : cases) {
    recorder->Notes.clear();
    EXPECT_TRUE(c.Raise()) << c.Event;
    EXPECT_TRUE(recorder->Notes.contains(QString::fromLatin1(c.Event))) << c.Event << ": " << recorder->Notes.join(u',').toStdString();
  }
  Rtl::Application()->SetHint({});
}

TEST_F(MsgWindow, AnUnansweredHelpIsFalseAndAnUnhandledHintGoesToTheControlsAsHintAction) {
  Rtl::TOwned window(Rtl::New<TXMsgWindow>(nullptr));
  Rtl::TOwned form(Rtl::New<Rtl::TForm>(nullptr));
  form->SetBounds(0, 0, 100, 60);
  auto* taker = Rtl::New<THintTaker>(form.get());
  taker->SetParent(form.get());
  form->Show();
  form->Widget()->activateWindow();
  ASSERT_TRUE(Rtl::ProcessMessagesUntil([&] { return form->Active(); }, 2000));

  EXPECT_FALSE(Rtl::Application()->HelpCommand(1, 5));
  Rtl::Application()->SetHint(QStringLiteral("ready"));
  EXPECT_EQ(taker->Shown, QStringList{QStringLiteral("ready")});
  Rtl::TOwned recorder(Rtl::New<TAppEventRecorder>());
  window->OnHint = Rtl::TNotifyEvent(recorder.get(), &TAppEventRecorder::Hint);
  Rtl::Application()->SetHint(QStringLiteral("busy"));
  EXPECT_EQ(recorder->Notes, QStringList{QStringLiteral("hint")});
  EXPECT_EQ(taker->Shown.size(), 1);
  Rtl::Application()->SetHint({});
}

TEST_F(MsgWindow, FreeingAnyMessageWindowUnhooksEveryApplicationEvent) {
  const std::vector<bool> none(14, false), all(14, true);
  EXPECT_EQ(ApplicationEventsSet(), none);
  Rtl::TOwned first(Rtl::New<TXMsgWindow>(nullptr));
  Rtl::TOwned last(Rtl::New<TXMsgWindow>(nullptr));
  EXPECT_EQ(ApplicationEventsSet(), all);
  first.reset();  // the one made last had them
  EXPECT_EQ(ApplicationEventsSet(), none);
  EXPECT_FALSE(XMorel::App::BVApp()->OnMessage);
}
