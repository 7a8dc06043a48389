// Notifications: ownership of the aspect, typed access, interface identity, and the hand-over
// of notifications made by a worker thread to the main thread.
#include "XCore.Engine.Notifications.h"

#include "Rtl.Exceptions.h"
#include "XCore.Engine.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

using namespace XCore::Engine;
using Notifications::AXNotification;
using Notifications::TXNotification;
using Rtl::New;
using Rtl::TIntf;
using XCore::Classes::cmInterlocked;
using XCore::Classes::cmPlain;
using XCore::Classes::TXObject;

namespace {

// Counts the aspects alive; made and freed on any thread.
std::mutex aliveLock;
int aspectsAlive = 0;

int AspectsAlive() {
  std::lock_guard<std::mutex> guard(aliveLock);
  return aspectsAlive;
}

class TNumberAspect : public TXObject {
  RTL_CLASS(TNumberAspect, TXObject)
public:
  explicit TNumberAspect(int Number) : Number(Number) {
    std::lock_guard<std::mutex> guard(aliveLock);
    ++aspectsAlive;
  }
  void Destroy() override {
    {
      std::lock_guard<std::mutex> guard(aliveLock);
      --aspectsAlive;
    }
    inherited::Destroy();
  }
  int Number;
};

TXNotificationRef NumberNotification(int Number, uint8_t Mode = cmPlain, Rtl::TObject* Sender = nullptr) {
  return New<TXNotification<TNumberAspect>>(Mode, Sender, New<TNumberAspect>(Number));
}

// Hands notifications from one thread to another under a lock.
class THandOverQueue {
public:
  void Push(const TXNotificationRef& Notification) {
    std::lock_guard<std::mutex> guard(fLock);
    fItems.push_back(Notification);
    fReady.notify_one();
  }
  TXNotificationRef Pop() {
    std::unique_lock<std::mutex> guard(fLock);
    fReady.wait(guard, [this] { return !fItems.empty(); });
    TXNotificationRef result = std::move(fItems.front());
    fItems.pop_front();
    return result;
  }

private:
  std::mutex fLock;
  std::condition_variable fReady;
  std::deque<TXNotificationRef> fItems;
};

// Records the numbers of the notifications it receives.
class TNumberListener : public TXObject {
public:
  void Handle(IXNotification<>* Notification) {
    Numbers.push_back(dynamic_cast<IXNotification<TNumberAspect>*>(Notification)->GetAspect()->Number);
  }
  TXNotificationMethod Method() { return TXNotificationMethod::Create<&TNumberListener::Handle>(this); }
  std::vector<int> Numbers;
};

}  // namespace

RTL_CLASS_IMPL(TNumberAspect)

TEST(Notification, OwnsItsAspectButNotItsSender) {
  TXObject* sender = New<TXObject>();
  {
    TXNotificationRef notification = NumberNotification(7, cmPlain, sender);
    EXPECT_EQ(notification->GetSender(), sender);
    auto* typed = dynamic_cast<IXNotification<TNumberAspect>*>(notification.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->GetAspect()->Number, 7);
    EXPECT_EQ(typed->GetAspect(), notification->GetAspect());
    EXPECT_EQ(AspectsAlive(), 1);
  }
  EXPECT_EQ(AspectsAlive(), 0) << "the last reference frees the notification and its aspect";
  sender->Free();
}

TEST(Notification, AnswersItsInterfacesByIdentifier) {
  TXNotificationRef notification = NumberNotification(1);
  Rtl::IInterface* unknown = notification.get();
  EXPECT_TRUE(Rtl::QueryIntf<Interfaces::IXMessage>(unknown));
  EXPECT_EQ(Rtl::QueryIntf<IXNotification<>>(unknown), notification);
  EXPECT_FALSE(Rtl::QueryIntf<IXObservable>(unknown));
}

TEST(Notification, WithoutAspectIsRefused) {
  EXPECT_THROW(New<AXNotification>(cmPlain, nullptr, nullptr), Rtl::EArgumentException);
}

TEST(Notification, CountedReferencesFromManyThreadsKeepItAlive) {
  for (uint8_t mode : {cmPlain, cmInterlocked}) {
    TXNotificationRef shared = NumberNotification(1, mode);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([shared] {
        for (int i = 0; i < 20000; ++i) TXNotificationRef copy(shared);
      });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(AspectsAlive(), 1) << "mode " << int(mode);
    shared.reset();
    EXPECT_EQ(AspectsAlive(), 0) << "mode " << int(mode);
  }
}

// A worker makes notifications (plain counting, as the system makes them) and drops its
// references right after handing them over, while the main thread dispatches and releases
// them: whichever thread releases last frees the notification.
TEST(NotificationHandOver, WorkerMakesMainThreadDispatchesAndBothRelease) {
  constexpr int count = 500;
  THandOverQueue queue;
  TXObservable* observable = New<TXObservable>();
  TNumberListener* listener = New<TNumberListener>();
  observable->Subscribe(TNumberAspect::StaticClass(), listener->Method());

  std::thread worker([&queue] {
    for (int number = 0; number < count; ++number) queue.Push(NumberNotification(number));
  });
  for (int received = 0; received < count; ++received) observable->Notify(queue.Pop());
  worker.join();

  ASSERT_EQ(listener->Numbers.size(), size_t(count));
  for (int number = 0; number < count; ++number) EXPECT_EQ(listener->Numbers[size_t(number)], number);
  EXPECT_EQ(AspectsAlive(), 0);
  observable->Free();
  listener->Free();
}
