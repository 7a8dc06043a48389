// The component gear family: commands at once and deferred (handler after 20 ms, event
// after 50 ms), hot keys fanned out to the gears that know them, close queries.
#include "XEngine.h"

#include "Rtl.IpcWindows.h"
#include "Rtl.Messages.h"
#include "Rtl.System.h"
#include "XPlatform.System.h"

#include "../platform/UserEnvironment.h"

#include <QElapsedTimer>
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
    box->AddGear(gear);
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
    box->AddGear(gear);
  }
  TXEngineBox* inner = Rtl::New<TXEngineBox>(nullptr);
  box->AddGear(inner);
  EXPECT_FALSE(box->CanClose());
  EXPECT_EQ(notes, (QStringList{QStringLiteral("asked a"), QStringLiteral("asked b"), QStringLiteral("asked c")}));
  EXPECT_EQ(box->Window(), box->OwnWindow());
  EXPECT_EQ(box->Gears()[0]->Window(), box->OwnWindow());
  EXPECT_EQ(inner->Window(), inner->OwnWindow());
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

  const QStringList found = Rtl::FindIpcWindows(QStringLiteral("TXMsgWindow"), QStringLiteral("vorn"));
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
