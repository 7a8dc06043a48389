// Utility windows and the message queue, registered message numbers, window timers and the
// timer component, threads and their calls into the main thread.
#include "Rtl.Messages.h"
#include "Rtl.Threads.h"
#include "Rtl.Timers.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

using namespace Rtl;

namespace {

// A utility window that records what it receives and on which thread.
class TRecordingWindow {
public:
  TRecordingWindow() : Handle(AllocateHWnd(TWndMethod::Create<&TRecordingWindow::WindowProc>(this))) {}
  ~TRecordingWindow() { DeallocateHWnd(Handle); }

  void WindowProc(TMessage& Message) {
    Received.push_back(Message);
    Threads.push_back(GetCurrentThreadId());
    Message.Result = LRESULT(Message.WParam) * 2;
  }

  std::vector<UINT> Numbers() const {
    std::vector<UINT> numbers;
    for (const TMessage& message : Received) numbers.push_back(message.Msg);
    return numbers;
  }

  const HWND Handle;
  std::vector<TMessage> Received;
  std::vector<uint32_t> Threads;
};

// Drops every queued message, so that one test's leftovers do not reach the next.
void DrainQueue() {
  TMsg msg;
  while (PeekMessage(msg, 0, 0, 0, PM_REMOVE)) {}
  ProcessMessages();
}

class Messages : public testing::Test {
protected:
  void TearDown() override { DrainQueue(); }
};

}  // namespace

TEST_F(Messages, PostsFromAnotherThreadArriveInOrderOnTheMainThread) {
  TRecordingWindow window;
  std::thread([&] {
    for (UINT n = 1; n <= 3; ++n) PostMessage(window.Handle, WM_APP + n, n, 0);
  }).join();
  ASSERT_TRUE(ProcessMessagesUntil([&] { return window.Received.size() == 3; }, 2000));
  EXPECT_EQ(window.Numbers(), (std::vector<UINT>{WM_APP + 1, WM_APP + 2, WM_APP + 3}));
  for (uint32_t thread : window.Threads) EXPECT_EQ(thread, MainThreadID());
}

TEST_F(Messages, SendFromAnotherThreadRunsOnTheMainThreadAndAnswersTheResult) {
  TRecordingWindow window;
  LRESULT result = 0;
  std::thread sender([&] { result = SendMessage(window.Handle, WM_USER, 21, 0); });
  ASSERT_TRUE(ProcessMessagesUntil([&] { return !window.Received.empty(); }, 2000));
  sender.join();
  EXPECT_EQ(result, 42);
  EXPECT_EQ(window.Threads, std::vector<uint32_t>{MainThreadID()});
}

TEST_F(Messages, PeekFiltersByWindowAndNumberAndAlwaysFindsQuit) {
  TRecordingWindow first, second;
  PostMessage(first.Handle, WM_APP + 1, 1, 0);
  PostMessage(second.Handle, WM_APP + 2, 2, 0);
  PostMessage(first.Handle, WM_APP + 2, 3, 0);
  TMsg msg;
  ASSERT_TRUE(PeekMessage(msg, first.Handle, WM_APP + 2, WM_APP + 2, PM_REMOVE));
  EXPECT_EQ(msg.WParam, 3u);
  EXPECT_FALSE(PeekMessage(msg, first.Handle, WM_APP + 2, WM_APP + 2, PM_REMOVE));
  PostQuitMessage(5);
  ASSERT_TRUE(PeekMessage(msg, first.Handle, WM_APP + 2, WM_APP + 2, PM_NOREMOVE));
  EXPECT_EQ(msg.Message, WM_QUIT);
  EXPECT_EQ(msg.WParam, 5u);
  ASSERT_TRUE(PeekMessage(msg, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
  ProcessMessages();
  EXPECT_EQ(first.Numbers(), std::vector<UINT>{WM_APP + 1});
  EXPECT_EQ(second.Numbers(), std::vector<UINT>{WM_APP + 2});
}

// A message taken by PeekMessage leaves its turn empty: the message posted after it still
// waits behind the events of the loop queued before it.
TEST_F(Messages, AMessageTakenByPeekLeavesItsTurnEmpty) {
  TRecordingWindow window;
  size_t receivedAtEvent = 99;
  PostMessage(window.Handle, WM_APP + 1, 1, 0);
  QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { receivedAtEvent = window.Received.size(); },
                            Qt::QueuedConnection);
  PostMessage(window.Handle, WM_APP + 2, 2, 0);
  TMsg msg;
  ASSERT_TRUE(PeekMessage(msg, window.Handle, WM_APP + 1, WM_APP + 1, PM_REMOVE));
  ProcessMessages();
  EXPECT_EQ(receivedAtEvent, 0u);
  EXPECT_EQ(window.Numbers(), std::vector<UINT>{WM_APP + 2});
}

TEST_F(Messages, AFreedWindowGetsNothingMoreAndCannotBePostedTo) {
  TRecordingWindow kept;
  HWND gone;
  {
    TRecordingWindow window;
    gone = window.Handle;
    EXPECT_TRUE(PostMessage(gone, WM_APP, 0, 0));
  }
  EXPECT_FALSE(IsWindow(gone));
  EXPECT_FALSE(PostMessage(gone, WM_APP, 0, 0));
  EXPECT_EQ(SendMessage(gone, WM_APP, 1, 0), 0);
  TMsg msg;
  EXPECT_FALSE(PeekMessage(msg, 0, 0, 0, PM_NOREMOVE));
}

TEST_F(Messages, BroadcastReachesEveryWindow) {
  TRecordingWindow first, second;
  BroadcastMessage(WM_TIMECHANGE, 0, 0);
  EXPECT_EQ(first.Numbers(), std::vector<UINT>{WM_TIMECHANGE});
  EXPECT_EQ(second.Numbers(), std::vector<UINT>{WM_TIMECHANGE});
}

TEST(RegisteredMessages, OneNumberPerNameInAnyCaseWithinTheRegisteredRange) {
  UINT activate = RegisterWindowMessage("BVMActivateApplication");
  EXPECT_EQ(RegisterWindowMessage("bvmactivateapplication"), activate);
  EXPECT_GE(activate, 0xC000u);
  EXPECT_LE(activate, 0xFFFFu);
  EXPECT_NE(RegisterWindowMessage("TaskbarCreated"), activate);
}

TEST_F(Messages, WindowTimersRepeatOrFireOnceUntilKilled) {
  TRecordingWindow window;
  SetTimer(window.Handle, 7, 10);
  SetOneShotTimer(window.Handle, 8, 10);
  ASSERT_TRUE(ProcessMessagesUntil([&] { return window.Received.size() >= 4; }, 2000));
  EXPECT_TRUE(KillTimer(window.Handle, 7));
  EXPECT_FALSE(KillTimer(window.Handle, 8));
  int once = 0;
  for (const TMessage& message : window.Received) {
    EXPECT_EQ(message.Msg, WM_TIMER);
    once += message.WParam == 8;
  }
  EXPECT_EQ(once, 1);
  size_t seen = window.Received.size();
  ProcessMessagesFor(40);
  EXPECT_EQ(window.Received.size(), seen);
}

TEST(TimerComponent, CallsOnTimerWhileEnabled) {
  struct TCounter : TObject {
    void Count(TObject*) { ++Calls; }
    int Calls = 0;
  };
  TOwned<TCounter> counter = MakeOwned<TCounter>();
  TOwned<TTimer> timer = MakeOwned<TTimer>(nullptr);
  timer->SetInterval(5);
  timer->OnTimer = TNotifyEvent(counter.get(), &TCounter::Count);
  ASSERT_TRUE(ProcessMessagesUntil([&] { return counter->Calls >= 2; }, 2000));
  timer->SetEnabled(false);
  int calls = counter->Calls;
  ProcessMessagesFor(30);
  EXPECT_EQ(counter->Calls, calls);
}

namespace {

// Counts until told to terminate, handing each count to the main thread.
class TCountingThread : public TThread {
public:
  explicit TCountingThread(std::vector<uint32_t>& MainThreadCalls) : TThread(true), fCalls(MainThreadCalls) {}
  int Loops = 0;
  bool Fail = false;

protected:
  void Execute() override {
    if (Fail) throw std::runtime_error("worker failed");
    while (!Terminated()) {
      ++Loops;
      Synchronize([this] { fCalls.push_back(GetCurrentThreadId()); });
    }
    SetReturnValue(Loops);
  }

private:
  std::vector<uint32_t>& fCalls;
};

}  // namespace

TEST(Threads, SynchronizeRunsOnTheMainThreadWhileWaitForTerminates) {
  std::vector<uint32_t> calls;
  TOwned<TCountingThread> thread = MakeOwned<TCountingThread>(calls);
  thread->Start();
  ASSERT_TRUE(ProcessMessagesUntil([&] { return calls.size() >= 3; }, 2000));
  thread->Terminate();
  int32_t loops = thread->WaitFor();
  EXPECT_TRUE(thread->Finished());
  EXPECT_EQ(loops, thread->Loops);
  EXPECT_EQ(int(calls.size()), loops);
  for (uint32_t id : calls) EXPECT_EQ(id, MainThreadID());
}

TEST(Threads, FreeingARunningThreadTerminatesAndWaits) {
  std::vector<uint32_t> calls;
  TCountingThread* thread = New<TCountingThread>(calls);
  thread->Start();
  ASSERT_TRUE(ProcessMessagesUntil([&] { return !calls.empty(); }, 2000));
  thread->Free();
  size_t seen = calls.size();
  ProcessMessagesFor(20);
  EXPECT_EQ(calls.size(), seen);
}

TEST(Threads, AnExceptionOfExecuteIsKeptAndOnTerminateRunsOnTheMainThread) {
  struct TEnd : TObject {
    void Ended(TObject*) { Thread = GetCurrentThreadId(); }
    uint32_t Thread = 0;
  };
  TOwned<TEnd> end = MakeOwned<TEnd>();
  std::vector<uint32_t> calls;
  TOwned<TCountingThread> thread = MakeOwned<TCountingThread>(calls);
  thread->Fail = true;
  thread->OnTerminate = TNotifyEvent(end.get(), &TEnd::Ended);
  thread->Start();
  thread->WaitFor();
  EXPECT_EQ(end->Thread, MainThreadID());
  EXPECT_THROW(std::rethrow_exception(thread->FatalException()), std::runtime_error);
}

TEST(Threads, QueuedCallsRunLaterOnTheMainThreadAndSynchronizeRaisesInTheCaller) {
  std::vector<uint32_t> ran;
  std::atomic<bool> raised = false;
  std::thread caller([&] {
    TThread::Queue([&] { ran.push_back(GetCurrentThreadId()); });
    try {
      TThread::Synchronize([] { throw std::runtime_error("main thread failed"); });
    } catch (const std::runtime_error&) {
      raised = true;
    }
  });
  bool done = ProcessMessagesUntil([&] { return raised.load(); }, 2000);
  caller.join();
  ASSERT_TRUE(done);
  EXPECT_EQ(ran, std::vector<uint32_t>{MainThreadID()});
}
