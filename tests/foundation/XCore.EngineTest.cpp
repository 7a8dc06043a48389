// Observables: matching by aspect class ancestry, subscription order, re-entrant dispatch,
// handlers that raise, keeper subscriptions, and the owner engine's queue; the queue engine:
// order of sent and posted messages across threads, wake-ups, purging, commands and gears.
#include "XCore.Engine.h"

#include "Rtl.Exceptions.h"
#include "Rtl.Messages.h"
#include "Rtl.Threads.h"
#include "XCore.Engine.Aspects.h"
#include "XCore.Engine.Notifications.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

using namespace XCore::Engine;
using Interfaces::IXCommand;
using Interfaces::IXGear;
using Interfaces::IXMessage;
using Notifications::AXNotification;
using Rtl::New;
using Rtl::TClass;
using Rtl::TIntf;
using Rtl::TObject;
using XCore::Classes::cmPlain;
using XCore::Classes::TXManagedObject;
using XCore::Classes::TXObject;

namespace {

class TAnimal : public TXObject {
  RTL_CLASS(TAnimal, TXObject)
};
class TDog : public TAnimal {
  RTL_CLASS(TDog, TAnimal)
};
class TPuppy : public TDog {
  RTL_CLASS(TPuppy, TDog)
};
class TCat : public TAnimal {
  RTL_CLASS(TCat, TAnimal)
};


TXNotificationRef NotificationOf(TClass AspectClass) {
  return New<AXNotification>(cmPlain, nullptr, XCore::Classes::CreateObjectOfClass(AspectClass));
}

// Writes its name into a shared log when called, then runs its optional action.
class TListener : public TXManagedObject {
public:
  TListener(std::string Name, std::string& Log) : fName(std::move(Name)), fLog(Log) {}

  void Handle(IXNotification<>* Notification) {
    fLog += fLog.empty() ? fName : " " + fName;
    if (OnHandle) OnHandle(Notification);
  }
  void HandleAgain(IXNotification<>*) { fLog += fLog.empty() ? fName + "'" : " " + fName + "'"; }
  void Released(TObject* Container) {
    ReleasedWith.push_back(Container);
    if (OnReleased) OnReleased();
  }

  TXNotificationMethod Method() { return TXNotificationMethod::Create<&TListener::Handle>(this); }
  TXNotificationMethod SecondMethod() { return TXNotificationMethod::Create<&TListener::HandleAgain>(this); }
  Rtl::TNotifyEvent OnRelease() { return Rtl::TNotifyEvent(this, &TListener::Released); }

  std::function<void(IXNotification<>*)> OnHandle;
  std::function<void()> OnReleased;
  std::vector<TObject*> ReleasedWith;

private:
  std::string fName;
  std::string& fLog;
};

// An engine that queues (target, message) pairs and delivers them when told to.
class TQueueEngine : public TXObservable, public virtual IXEngine {
public:
  void Purge(TObject* Target) override {
    Purged.push_back(Target);
    std::erase_if(Queue, [Target](const auto& pair) { return pair.first == Target; });
  }
  void Send(TObject* Target, const TIntf<IXMessage>& Message) override {
    Post(Target, Message);
    Deliver();
  }
  void Post(TObject* Target, const TIntf<IXMessage>& Message) override { Queue.emplace_back(Target, Message); }
  void Deliver() {
    for (auto& [target, message] : std::exchange(Queue, {}))
      dynamic_cast<IXObservable*>(target)->Notify(Rtl::QueryIntf<IXNotification<>>(message.get()));
  }

  void RunCommand(IXCommand*) override {}
  void HandleMessage(IXCommand*) override {}
  void Post(const TIntf<IXMessage>&) override {}
  void Send(const TIntf<IXMessage>&) override {}
  void Start() override {}
  void Stop() override {}
  bool QueryGear(const Rtl::TGUID&, void**) override { return false; }
  QString GetName() override { return {}; }
  bool GetEnabled() override { return true; }
  void SetEnabled(bool) override {}
  TIntf<IXGear> FindGear(const QString&) override { return {}; }
  XCore::Collections::TXList<TIntf<IXGear>>* GetGears() override { return nullptr; }

  std::vector<std::pair<TObject*, TIntf<IXMessage>>> Queue;
  std::vector<TObject*> Purged;
};

// Members are public: the case tables act on the fixture.
class Observable : public testing::Test {
public:
  Rtl::TOwned<TListener> NewListener(const char* Name) { return Rtl::TOwned<TListener>(New<TListener>(Name, log)); }

  std::string Dispatch(TClass AspectClass) {
    log.clear();
    observable->Notify(NotificationOf(AspectClass));
    return log;
  }
  int Entries() const { return observable->Observers()->Count(); }

  std::string log;
  Rtl::TOwned<TListener> a = NewListener("A"), b = NewListener("B"), c = NewListener("C"), d = NewListener("D");
  Rtl::TOwned<TQueueEngine> engine{New<TQueueEngine>()}, next{New<TQueueEngine>()};  // outlive the observables
  Rtl::TOwned<TXObservable> observable{New<TXObservable>()};
};

}  // namespace

RTL_CLASS_IMPL(TAnimal)
RTL_CLASS_IMPL(TDog)
RTL_CLASS_IMPL(TPuppy)
RTL_CLASS_IMPL(TCat)

// ---- Matching and order --------------------------------------------------------------

TEST_F(Observable, SubscriptionReceivesItsClassAndDescendantsOnly) {
  struct Case {
    TClass subscribed;
    TClass sent;
    bool received;
  };
  const Case cases[] = {
      {TObject::StaticClass(), TCat::StaticClass(), true},
      {TObject::StaticClass(), TPuppy::StaticClass(), true},
      {TAnimal::StaticClass(), TAnimal::StaticClass(), true},
      {TAnimal::StaticClass(), TPuppy::StaticClass(), true},
      {TDog::StaticClass(), TPuppy::StaticClass(), true},
      {TDog::StaticClass(), TAnimal::StaticClass(), false},
      {TDog::StaticClass(), TCat::StaticClass(), false},
      {TPuppy::StaticClass(), TDog::StaticClass(), false},
      {TXDeletedObserverAspect::StaticClass(), TPuppy::StaticClass(), false},
  };
  for (const Case& test : cases) {
    observable.reset(New<TXObservable>());
    observable->Subscribe(test.subscribed, a->Method());
    EXPECT_EQ(Dispatch(test.sent), test.received ? "A" : "")
        << test.subscribed->Name.toStdString() << " <- " << test.sent->Name.toStdString();
  }
}

TEST_F(Observable, HandlersRunInSubscriptionOrderWhateverTheirClass) {
  observable->Subscribe(TPuppy::StaticClass(), c->Method());
  observable->SubscribeAll(a->Method());
  observable->Subscribe(TDog::StaticClass(), b->Method());
  observable->Subscribe(TDog::StaticClass(), a->SecondMethod());
  EXPECT_EQ(Dispatch(TPuppy::StaticClass()), "C A B A'");
  EXPECT_EQ(Dispatch(TDog::StaticClass()), "A B A'");
}

TEST_F(Observable, DuplicateSubscriptionIsIgnoredSoOneUnsubscribeEndsIt) {
  observable->Subscribe(TObject::StaticClass(), a->Method());
  observable->SubscribeAll(a->Method());
  observable->Subscribe(TDog::StaticClass(), a->Method());  // another class: a second entry
  EXPECT_EQ(Entries(), 2);
  EXPECT_EQ(Dispatch(TDog::StaticClass()), "A A");
  observable->Unsubscribe(TObject::StaticClass(), a->Method());
  EXPECT_EQ(Dispatch(TDog::StaticClass()), "A");
  observable->Unsubscribe(TObject::StaticClass(), a->Method());  // no longer there: nothing happens
  EXPECT_EQ(Entries(), 1);
}

TEST_F(Observable, UnsubscribeByMethodObjectInterfaceAndKeeper) {
  struct Case {
    const char* name;
    std::function<void(Observable&)> remove;
    const char* remaining;
  };
  const Case cases[] = {
      {"method, every class", [](Observable& t) { t.observable->UnsubscribeMethod(t.a->Method()); }, "A' B"},
      {"object, every method", [](Observable& t) { t.observable->UnsubscribeObject(t.a.get()); }, "B"},
      {"interface of the object",
       [](Observable& t) { t.observable->UnsubscribeInterface(static_cast<XCore::Interfaces::IXThreadable*>(t.a.get())); },
       "B"},
      {"nil object", [](Observable& t) { t.observable->UnsubscribeObject(nullptr); }, "A A' A B"},
      {"nil interface", [](Observable& t) { t.observable->UnsubscribeInterface(nullptr); }, "A A' A B"},
      {"nil keeper", [](Observable& t) { t.observable->UnsubscribeKeeper(nullptr); }, "A A' A B"},
      {"pair not subscribed", [](Observable& t) { t.observable->Unsubscribe(TCat::StaticClass(), t.b->Method()); },
       "A A' A B"},
  };
  for (const Case& test : cases) {
    observable.reset(New<TXObservable>());
    observable->SubscribeAll(a->Method());
    observable->SubscribeAll(a->SecondMethod());
    observable->Subscribe(TDog::StaticClass(), a->Method());
    observable->Subscribe(TDog::StaticClass(), b->Method());
    test.remove(*this);
    EXPECT_EQ(Dispatch(TDog::StaticClass()), test.remaining) << test.name;
  }
}

// ---- Re-entrant dispatch -------------------------------------------------------------

TEST_F(Observable, HandlersMayChangeSubscriptionsAndDispatchAgain) {
  struct Case {
    const char* name;
    std::function<void(Observable&)> duringFirstCallOfA;
    const char* firstDispatch;
    const char* secondDispatch;
    int entriesAfter;  // marked entries purged
  };
  const TClass animal = TAnimal::StaticClass();
  const Case cases[] = {
      {"unsubscribes a later one", [animal](Observable& t) { t.observable->Unsubscribe(animal, t.b->Method()); },
       "A C", "A C", 2},
      {"unsubscribes and resubscribes itself",
       [animal](Observable& t) {
         t.observable->Unsubscribe(animal, t.a->Method());
         t.observable->Subscribe(animal, t.a->Method());
       },
       "A B C", "B C A", 3},
      {"subscribes a new one", [animal](Observable& t) { t.observable->Subscribe(animal, t.d->Method()); }, "A B C",
       "A B C D", 4},
      {"dispatches again", [](Observable& t) { t.observable->Notify(NotificationOf(TDog::StaticClass())); },
       "A A B C B C", "A B C", 3},
      {"unsubscribes a later one, then dispatches again",
       [animal](Observable& t) {
         t.observable->Unsubscribe(animal, t.b->Method());
         t.observable->Notify(NotificationOf(TDog::StaticClass()));
         EXPECT_EQ(t.Entries(), 3) << "only the outermost dispatch purges";
       },
       "A A C C", "A C", 2},
      {"unsubscribes an earlier one by object", [](Observable& t) { t.observable->UnsubscribeObject(t.a.get()); },
       "A B C", "B C", 2},
  };
  for (const Case& test : cases) {
    observable.reset(New<TXObservable>());
    for (TListener* listener : {a.get(), b.get(), c.get()}) observable->Subscribe(animal, listener->Method());
    a->OnHandle = [this, &test, done = false](IXNotification<>*) mutable {
      if (std::exchange(done, true)) return;
      test.duringFirstCallOfA(*this);
    };
    EXPECT_EQ(Dispatch(TDog::StaticClass()), test.firstDispatch) << test.name;
    EXPECT_EQ(observable->Observers()->DispatchDepth(), 0) << test.name;
    EXPECT_EQ(Dispatch(TDog::StaticClass()), test.secondDispatch) << test.name;
    EXPECT_EQ(Entries(), test.entriesAfter) << test.name;
  }
}

TEST_F(Observable, HandlerExceptionEndsTheDispatchAndLeavesTheObservableUsable) {
  const TClass animal = TAnimal::StaticClass();
  for (TListener* listener : {a.get(), b.get(), c.get()}) observable->Subscribe(animal, listener->Method());
  a->OnHandle = [&](IXNotification<>*) { observable->Unsubscribe(animal, c->Method()); };
  b->OnHandle = [](IXNotification<>*) { throw Rtl::EAbort("stop"); };

  EXPECT_THROW(Dispatch(TCat::StaticClass()), Rtl::EAbort);
  EXPECT_EQ(log, "A B");
  EXPECT_EQ(observable->Observers()->DispatchDepth(), 0);
  EXPECT_EQ(Entries(), 3) << "the failed dispatch did not purge";

  b->OnHandle = nullptr;
  observable->Unsubscribe(animal, a->Method());  // at rest again: deleted at once
  EXPECT_EQ(Entries(), 2);
  EXPECT_EQ(Dispatch(TCat::StaticClass()), "B");
  EXPECT_EQ(Entries(), 1) << "the next outermost dispatch purged the marked entry";
}

// ---- Keepers -------------------------------------------------------------------------

TEST_F(Observable, KeeperOfAPairSubscribedWithoutOneIsNil) {
  observable->Subscribe(TDog::StaticClass(), a->Method());
  EXPECT_FALSE(observable->SubscribeKeeper(TDog::StaticClass(), a->Method(), a->OnRelease()));
  TXObserverKeeperRef keeper = observable->SubscribeAllKeeper(b->Method(), b->OnRelease());
  ASSERT_TRUE(keeper);
  EXPECT_EQ(observable->SubscribeAllKeeper(b->Method(), b->OnRelease()), keeper);
  EXPECT_EQ(Entries(), 2);
  EXPECT_EQ(Dispatch(TDog::StaticClass()), "A B");
}

TEST_F(Observable, DroppingTheKeeperEndsItsSubscriptionAlsoDuringADispatch) {
  TXObserverKeeperRef keeper = observable->SubscribeKeeper(TAnimal::StaticClass(), b->Method(), b->OnRelease());
  observable->Subscribe(TAnimal::StaticClass(), c->Method());
  keeper.reset();
  EXPECT_EQ(Dispatch(TCat::StaticClass()), "C");

  observable->Subscribe(TAnimal::StaticClass(), a->Method());
  keeper = observable->SubscribeKeeper(TAnimal::StaticClass(), b->Method(), b->OnRelease());
  c->OnHandle = [&](IXNotification<>*) { keeper.reset(); };
  EXPECT_EQ(Dispatch(TCat::StaticClass()), "C A");
  EXPECT_EQ(Entries(), 2);
  EXPECT_TRUE(b->ReleasedWith.empty());
}

TEST_F(Observable, DestroyingTheObservableReleasesEachKeeperOnceWithItsContainer) {
  Rtl::TOwned<TListener> container = NewListener("container");
  for (TObject* expected : {static_cast<TObject*>(nullptr), static_cast<TObject*>(container.get())}) {
    TXObservable* dying = expected ? New<TXContainedObservable<>>(nullptr, expected) : New<TXObservable>();
    a->ReleasedWith.clear();
    TXObserverKeeperRef first = dying->SubscribeKeeper(TDog::StaticClass(), a->Method(), a->OnRelease());
    TXObserverKeeperRef second = dying->SubscribeAllKeeper(a->Method(), a->OnRelease());
    dying->Free();
    EXPECT_EQ(a->ReleasedWith, std::vector<TObject*>({expected, expected}));
    first.reset();  // detached: touches nothing
    second.reset();
    EXPECT_EQ(a->ReleasedWith.size(), 2u);
  }
}

TEST_F(Observable, ReleaseHandlerMayDropTheKeepers) {
  TXObserverKeeperRef first = observable->SubscribeAllKeeper(a->Method(), a->OnRelease());
  TXObserverKeeperRef last = observable->SubscribeKeeper(TDog::StaticClass(), b->Method(), a->OnRelease());
  a->OnReleased = [&] {
    first.reset();  // still attached: ends its own subscription
    last.reset();   // detached already: touches nothing
  };
  observable.reset();
  EXPECT_EQ(a->ReleasedWith.size(), 1u) << "the last keeper is released first and drops the other";
  EXPECT_FALSE(first);
  EXPECT_FALSE(last);
}

TEST_F(Observable, KeeperWhoseSubscriptionWasRemovedOtherwiseOutlivesTheObservableSafely) {
  TXObserverKeeperRef byMethod = observable->SubscribeAllKeeper(a->Method(), a->OnRelease());
  TXObserverKeeperRef byObject = observable->SubscribeAllKeeper(b->Method(), b->OnRelease());
  TXObserverKeeperRef duringDispatch = observable->SubscribeAllKeeper(c->Method(), c->OnRelease());
  observable->UnsubscribeMethod(a->Method());
  observable->UnsubscribeObject(b.get());
  observable->SubscribeAll(d->Method());
  d->OnHandle = [&](IXNotification<>*) {
    observable->Unsubscribe(TObject::StaticClass(), c->Method());
    throw Rtl::EAbort("leaves the entry marked");
  };
  EXPECT_THROW(Dispatch(TDog::StaticClass()), Rtl::EAbort);

  observable.reset();
  byMethod.reset();  // their subscriptions ended before the observable went:
  byObject.reset();  // no release handler, and nothing left to unsubscribe from
  duringDispatch.reset();
  EXPECT_TRUE(a->ReleasedWith.empty());
  EXPECT_TRUE(b->ReleasedWith.empty());
  EXPECT_EQ(c->ReleasedWith, std::vector<TObject*>({nullptr}))
      << "a subscription only marked is still there when the observable goes: its keeper is released";
}

// ---- Removal from another thread -----------------------------------------------------

// A removal made on another thread while a handler runs returns only after that handler has
// ended, so the caller may free the handler's object at once. The handler holds on until the
// removal has returned or a moment has passed; the order of the two ends tells which waited.
TEST_F(Observable, RemovalFromAnotherThreadWaitsForTheRunningHandler) {
  struct Case {
    const char* name;
    std::function<void(Observable&, TXObserverKeeperRef&)> remove;
  };
  const Case cases[] = {
      {"pair", [](Observable& t, TXObserverKeeperRef&) { t.observable->Unsubscribe(TObject::StaticClass(), t.a->Method()); }},
      {"method", [](Observable& t, TXObserverKeeperRef&) { t.observable->UnsubscribeMethod(t.a->Method()); }},
      {"object", [](Observable& t, TXObserverKeeperRef&) { t.observable->UnsubscribeObject(t.a.get()); }},
      {"keeper dropped", [](Observable&, TXObserverKeeperRef& keeper) { keeper.reset(); }},
  };
  for (const Case& test : cases) {
    observable.reset(New<TXObservable>());
    TXObserverKeeperRef keeper = observable->SubscribeAllKeeper(a->Method(), a->OnRelease());
    std::mutex lock;
    std::condition_variable changed;
    bool handlerRunning = false, removed = false;
    std::vector<std::string> ends;
    a->OnHandle = [&](IXNotification<>*) {
      std::unique_lock guard(lock);
      handlerRunning = true;
      changed.notify_all();
      changed.wait_for(guard, std::chrono::milliseconds(300), [&] { return removed; });
      ends.push_back("handler");
    };
    std::thread dispatcher([&] { observable->Notify(NotificationOf(TDog::StaticClass())); });
    {
      std::unique_lock guard(lock);
      changed.wait(guard, [&] { return handlerRunning; });
    }
    test.remove(*this, keeper);
    {
      std::lock_guard guard(lock);
      removed = true;
      ends.push_back("removal");
      changed.notify_all();
    }
    dispatcher.join();
    EXPECT_EQ(ends, std::vector<std::string>({"handler", "removal"})) << test.name;
    a->OnHandle = nullptr;
  }
}

TEST_F(Observable, AHandlerRemovingItselfOrAnotherOnItsOwnThreadDoesNotWait) {
  observable->SubscribeAll(a->Method());
  observable->SubscribeAll(b->Method());
  a->OnHandle = [&](IXNotification<>*) {
    observable->UnsubscribeObject(a.get());
    observable->UnsubscribeMethod(b->Method());
  };
  std::thread([&] { EXPECT_EQ(Dispatch(TDog::StaticClass()), "A"); }).join();
  EXPECT_EQ(Entries(), 0);
}

// A handler that removes another handler of its own list, while that one runs on another
// thread, waits for it as any other remover does.
TEST_F(Observable, AHandlerRemovingAnotherThatRunsOnAnotherThreadWaitsForIt) {
  std::string logA, logB;
  Rtl::TOwned<TListener> remover(New<TListener>("R", logA)), running(New<TListener>("H", logB));
  observable->SubscribeAll(remover->Method());
  observable->SubscribeAll(running->Method());
  std::mutex lock;
  std::condition_variable changed;
  bool handlerRunning = false, removed = false;
  std::vector<std::string> ends;
  std::thread::id removingThread;
  running->OnHandle = [&](IXNotification<>*) {
    std::unique_lock guard(lock);
    handlerRunning = true;
    changed.notify_all();
    changed.wait_for(guard, std::chrono::milliseconds(400), [&] { return removed; });
    ends.push_back("handler");
  };
  remover->OnHandle = [&](IXNotification<>*) {
    {
      std::lock_guard guard(lock);
      if (std::this_thread::get_id() != removingThread) return;
    }
    observable->UnsubscribeObject(running.get());
    std::lock_guard guard(lock);
    removed = true;
    ends.push_back("removal");
    changed.notify_all();
  };
  std::thread holder([&] { observable->Notify(NotificationOf(TDog::StaticClass())); });
  {
    std::unique_lock guard(lock);
    changed.wait(guard, [&] { return handlerRunning; });
  }
  std::thread removing([&] {
    {
      std::lock_guard guard(lock);
      removingThread = std::this_thread::get_id();
    }
    observable->Notify(NotificationOf(TDog::StaticClass()));
  });
  removing.join();
  holder.join();
  EXPECT_EQ(ends, std::vector<std::string>({"handler", "removal"}));
}

// Two handlers on two threads that each remove the other while both run: one removal waits
// for the other handler, the other only marks, and neither thread blocks for good.
TEST_F(Observable, CrossedRemovalsOfRunningHandlersDoNotBlockEachOther) {
  std::string logA, logB;
  Rtl::TOwned<TListener> first(New<TListener>("1", logA)), second(New<TListener>("2", logB));
  Rtl::TOwned<TXObservable> other(New<TXObservable>());
  observable->SubscribeAll(first->Method());
  other->SubscribeAll(second->Method());
  std::mutex lock;
  std::condition_variable changed;
  int inside = 0, finished = 0;
  auto crossOver = [&](TXObservable* Target, TListener* Victim) {
    return [&, Target, Victim](IXNotification<>*) {
      {
        std::unique_lock guard(lock);
        ++inside;
        changed.notify_all();
        changed.wait(guard, [&] { return inside == 2; });  // both handlers run now
      }
      Target->UnsubscribeObject(Victim);
    };
  };
  first->OnHandle = crossOver(other.get(), second.get());
  second->OnHandle = crossOver(observable.get(), first.get());
  auto dispatch = [&](TXObservable* Target) {
    Target->Notify(NotificationOf(TDog::StaticClass()));
    std::lock_guard guard(lock);
    ++finished;
    changed.notify_all();
  };
  std::thread one(dispatch, observable.get()), two(dispatch, other.get());
  {
    std::unique_lock guard(lock);
    if (!changed.wait_for(guard, std::chrono::seconds(20), [&] { return finished == 2; })) {
      ADD_FAILURE() << "the crossed removals block each other";
      std::abort();
    }
  }
  one.join();
  two.join();
  EXPECT_EQ(Entries(), 0);
  EXPECT_EQ(other->Observers()->Count(), 0);
}

// ---- Owner engine --------------------------------------------------------------------


TEST_F(Observable, WithoutOwnerSendAndPostDispatchAtOnce) {
  observable->SubscribeAll(a->Method());
  observable->SendNotification(NotificationOf(TDog::StaticClass()));
  observable->PostNotification(NotificationOf(TCat::StaticClass()));
  EXPECT_EQ(log, "A A");
}

TEST_F(Observable, WithOwnerSendDeliversAtOnceAndPostWhenTheQueueIsDrained) {
  observable->SetOwner(TIntf<IXEngine>(engine.get()));
  observable->SubscribeAll(a->Method());
  observable->PostNotification(NotificationOf(TDog::StaticClass()));
  EXPECT_EQ(log, "");
  ASSERT_EQ(engine->Queue.size(), 1u);
  EXPECT_EQ(engine->Queue[0].first, observable.get());
  observable->SendNotification(NotificationOf(TCat::StaticClass()));  // delivers the posted one too
  EXPECT_EQ(log, "A A");
}

TEST_F(Observable, ChangingOrLosingTheOwnerPurgesWhatIsQueuedForIt) {
  Rtl::TOwned<TXObservable> neighbour(New<TXObservable>(TIntf<IXEngine>(engine.get())));
  observable->SetOwner(TIntf<IXEngine>(engine.get()));
  observable->SubscribeAll(a->Method());
  neighbour->SubscribeAll(b->Method());
  observable->PostNotification(NotificationOf(TDog::StaticClass()));
  neighbour->PostNotification(NotificationOf(TDog::StaticClass()));
  observable->PostNotification(NotificationOf(TDog::StaticClass()));

  observable->SetOwner(TIntf<IXEngine>(engine.get()));  // the same owner: nothing happens
  EXPECT_TRUE(engine->Purged.empty());
  observable->SetOwner(TIntf<IXEngine>(next.get()));
  EXPECT_EQ(engine->Purged, std::vector<TObject*>({observable.get()}));
  engine->Deliver();
  EXPECT_EQ(log, "B");

  neighbour->PostNotification(NotificationOf(TDog::StaticClass()));
  neighbour.reset();
  EXPECT_TRUE(engine->Queue.empty()) << "destruction purges";
}

TEST_F(Observable, AnEngineThatOwnsItselfDoesNotPurgeItself) {
  engine->SetOwner(TIntf<IXEngine>(engine.get()));
  engine->PostNotification(NotificationOf(TDog::StaticClass()));
  engine->SetOwner(nullptr);
  EXPECT_TRUE(engine->Purged.empty());
  EXPECT_EQ(engine->Queue.size(), 1u);
}

// ---- The queue engine ----------------------------------------------------------------

namespace {

using XCore::Engine::Aspects::TXProgressChangedAspect;

// Counts the wake-ups its window handles.
class TCountingEngine : public TXEngine {
public:
  void WindowProc(Rtl::TMessage& Message) override {
    if (Message.Msg == XM_ENGINE_WAKE) ++WakeUps;
    TXEngine::WindowProc(Message);
  }
  int WakeUps = 0;
};

// Records the number each delivered notification carries and the thread it came on.
class TNumberListener : public TXManagedObject {
public:
  void Handle(IXNotification<>* Notification) {
    auto* aspect = static_cast<TXProgressChangedAspect*>(Notification->GetAspect());
    if (aspect->Position < 0) throw Rtl::Exception("refused");
    if (Work) Work();
    Numbers.push_back(aspect->Position);
    Threads.push_back(Rtl::GetCurrentThreadId());
  }
  TXNotificationMethod Method() { return TXNotificationMethod::Create<&TNumberListener::Handle>(this); }
  std::vector<int> Numbers;
  std::vector<uint32_t> Threads;
  std::function<void()> Work;  // what each delivery costs besides
};

TXNotificationRef Numbered(int Number) {
  return New<Notifications::TXNotification<TXProgressChangedAspect>>(XCore::Classes::cmInterlocked, nullptr,
                                                                     New<TXProgressChangedAspect>(Number));
}

// A command that runs only when it may.
class TCommand : public TXManagedObject, public virtual IXCommand {
  RTL_CLASS(TCommand, TXManagedObject)
public:
  explicit TCommand(bool Allowed) : TXManagedObject(cmPlain), fAllowed(Allowed) {}
  bool CanExecute() override { return fAllowed; }
  void Execute() override { ++Runs; }
  int Runs = 0;

private:
  bool fAllowed;
};

class TNamedGear : public TXGear {
public:
  TNamedGear(const TIntf<IXEngine>& Owner, const QString& Name, std::string& Log) : TXGear(Owner), fLog(Log) {
    SetGearName(Name);
  }
  void Start() override { fLog += "start " + GetName().toStdString() + ";"; }
  void Stop() override { fLog += "stop " + GetName().toStdString() + ";"; }

private:
  std::string& fLog;
};

void DropQueuedMessages() {
  Rtl::TMsg msg;
  while (Rtl::PeekMessage(msg, 0, 0, 0, Rtl::PM_REMOVE)) {}
  Rtl::ProcessMessages();
}

class QueueEngine : public testing::Test {
protected:
  void SetUp() override {
    observable.reset(New<TXObservable>(TIntf<IXEngine>(engine.get())));
    observable->SubscribeAll(listener->Method());
  }
  void TearDown() override {
    observable.reset();
    DropQueuedMessages();
  }

  Rtl::TOwned<TCountingEngine> engine{New<TCountingEngine>()};
  Rtl::TOwned<TNumberListener> listener{New<TNumberListener>()};
  Rtl::TOwned<TXObservable> observable;
};

}  // namespace

RTL_CLASS_IMPL(TCommand, .Implements<IXCommand>())

TEST_F(QueueEngine, PostsFromAWorkerAndASendArriveInOrderDuringTheSendInTheSendersThread) {
  uint32_t worker = 0;
  std::thread([&] {
    worker = Rtl::GetCurrentThreadId();
    for (int n = 1; n <= 3; ++n) observable->PostNotification(Numbered(n));
    observable->SendNotification(Numbered(4));
  }).join();
  EXPECT_EQ(listener->Numbers, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(listener->Threads, std::vector<uint32_t>(4, worker));
  Rtl::ProcessMessagesFor(20);
  EXPECT_EQ(listener->Numbers.size(), 4u) << "the later wake-ups find the queue empty";
}

TEST_F(QueueEngine, ManyPostsBeforeTheLoopRunsAreDeliveredByOneDrainOnTheMainThread) {
  std::thread([&] {
    for (int n = 1; n <= 5; ++n) observable->PostNotification(Numbered(n));
  }).join();
  ASSERT_TRUE(Rtl::ProcessMessagesUntil([&] { return listener->Numbers.size() == 5; }, 2000));
  Rtl::ProcessMessagesFor(20);
  EXPECT_EQ(listener->Numbers, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(listener->Threads, std::vector<uint32_t>(5, Rtl::MainThreadID()));
  EXPECT_EQ(engine->WakeUps, 1);
}

// A long queue goes out in slices of a few milliseconds: a wake-up leaves the rest to a
// wake-up of its own, queued behind what came meanwhile, so the loop's other events (input,
// painting) run between the slices; the order of the messages is kept.
TEST_F(QueueEngine, AWakeUpDeliversAFewMillisecondsAndLeavesTheRestToTheNextWakeUp) {
  listener->Work = [] {  // a millisecond each
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
    while (std::chrono::steady_clock::now() < end) {}
  };
  constexpr int Count = 200;
  for (int n = 1; n <= Count; ++n) observable->PostNotification(Numbered(n));
  Rtl::TMsg msg;
  ASSERT_TRUE(Rtl::PeekMessage(msg, engine->GetHandle(), XM_ENGINE_WAKE, XM_ENGINE_WAKE, Rtl::PM_REMOVE));
  Rtl::DispatchMessage(msg);
  EXPECT_GT(listener->Numbers.size(), 0u);
  EXPECT_LT(listener->Numbers.size(), size_t(Count) / 2);
  EXPECT_TRUE(Rtl::PeekMessage(msg, engine->GetHandle(), XM_ENGINE_WAKE, XM_ENGINE_WAKE, Rtl::PM_NOREMOVE));

  size_t deliveredAtEvent = 0;
  QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { deliveredAtEvent = listener->Numbers.size(); },
                            Qt::QueuedConnection);
  ASSERT_TRUE(Rtl::ProcessMessagesUntil([&] { return listener->Numbers.size() == Count; }, 60000));
  EXPECT_LT(deliveredAtEvent, size_t(Count)) << "the event waited for the whole queue";
  std::vector<int> inOrder(Count);
  std::iota(inOrder.begin(), inOrder.end(), 1);
  EXPECT_EQ(listener->Numbers, inOrder);
}

TEST_F(QueueEngine, AQuitMetWhileRemovingWakeUpsIsQueuedAgainWithItsExitCode) {
  observable->PostNotification(Numbered(1));
  Rtl::PostQuitMessage(7);
  observable->PostNotification(Numbered(2));
  Rtl::TMsg msg;
  ASSERT_TRUE(Rtl::PeekMessage(msg, engine->GetHandle(), 0, 0, Rtl::PM_REMOVE));
  ASSERT_EQ(msg.Message, XM_ENGINE_WAKE);
  Rtl::DispatchMessage(msg);
  EXPECT_EQ(listener->Numbers, (std::vector<int>{1, 2}));
  ASSERT_TRUE(Rtl::PeekMessage(msg, 0, Rtl::WM_QUIT, Rtl::WM_QUIT, Rtl::PM_REMOVE));
  EXPECT_EQ(msg.WParam, 7u);
  EXPECT_FALSE(Rtl::PeekMessage(msg, 0, Rtl::WM_QUIT, Rtl::WM_QUIT, Rtl::PM_REMOVE)) << "queued once";
}

TEST_F(QueueEngine, PurgeDropsOnlyTheTargetsMessagesAndKeepsTheOrderOfTheRest) {
  Rtl::TOwned<TXObservable> other(New<TXObservable>(TIntf<IXEngine>(engine.get())));
  Rtl::TOwned<TNumberListener> otherListener(New<TNumberListener>());
  other->SubscribeAll(otherListener->Method());
  for (int n = 1; n <= 6; ++n) (n % 2 ? observable.get() : other.get())->PostNotification(Numbered(n));
  engine->Purge(other.get());
  engine->Drain();
  EXPECT_EQ(listener->Numbers, (std::vector<int>{1, 3, 5}));
  EXPECT_TRUE(otherListener->Numbers.empty());
}

TEST_F(QueueEngine, AHandlerThatRaisesLeavesTheRestQueuedForTheNextSend) {
  observable->PostNotification(Numbered(1));
  observable->PostNotification(Numbered(-1));
  observable->PostNotification(Numbered(2));
  EXPECT_THROW(observable->SendNotification(Numbered(3)), Rtl::Exception);
  EXPECT_EQ(listener->Numbers, std::vector<int>{1});
  observable->SendNotification(Numbered(4));
  EXPECT_EQ(listener->Numbers, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(QueueEngine, CommandsRunOnGearsWhenTheyMayAndOtherTargetsDropThem) {
  std::string log;
  Rtl::TOwned<TNamedGear> gear(New<TNamedGear>(TIntf<IXEngine>(engine.get()), "Progress", log));
  TIntf<TCommand> allowed(New<TCommand>(true)), refused(New<TCommand>(false)), lost(New<TCommand>(true));
  gear->Send(TIntf<IXMessage>(allowed.get()));
  gear->Send(TIntf<IXMessage>(refused.get()));
  engine->Send(listener.get(), TIntf<IXMessage>(lost.get()));
  EXPECT_EQ(allowed->Runs, 1);
  EXPECT_EQ(refused->Runs, 0);
  EXPECT_EQ(lost->Runs, 0);
}

TEST_F(QueueEngine, GearsAreFoundByTheirExactNameAndStartAndStopInListOrder) {
  std::string log;
  Rtl::TOwned<TNamedGear> progress(New<TNamedGear>(TIntf<IXEngine>(engine.get()), "Progress", log));
  Rtl::TOwned<TNamedGear> network(New<TNamedGear>(TIntf<IXEngine>(engine.get()), "Network", log));
  engine->GetGears()->Add(TIntf<IXGear>(progress.get()));
  engine->GetGears()->Add(TIntf<IXGear>(network.get()));
  EXPECT_FALSE(engine->FindGear("progress"));
  EXPECT_EQ(engine->FindGear("Progress").get(), static_cast<IXGear*>(progress.get()));
  EXPECT_TRUE(engine->FindGear<IXObservable>("Network"));
  engine->Start();
  engine->Stop();
  EXPECT_EQ(log, "start Progress;start Network;stop Progress;stop Network;");
  engine->GetGears()->Clear();
}
