// The observer pairs of the recovery program's workers: one pair per class and handler,
// deferred removal during a dispatch, pairs added during a dispatch wait for the next one.
#include "XCore.Engine.Aspects.h"
#include "XCore.Engine.Notifications.h"
#include "XCore.Engine.Recovery.h"
#include "XCore.Workers.Recovery.h"

#include <gtest/gtest.h>

#include <vector>

using namespace XCore::Engine;
using XCore::Engine::Aspects::TXCustomAspect;
using XCore::Engine::Notifications::TXNotification;

namespace {

class TListener : public Rtl::TObject {
  RTL_CLASS(TListener, Rtl::TObject)
public:
  TXObservable* Observable = nullptr;
  TListener* Late = nullptr;  // subscribed by the first call of Once
  int Calls = 0;

  void Count(IXNotification<>*) { ++Calls; }
  void Once(IXNotification<>*) {
    ++Calls;
    Observable->Unsubscribe(TXCustomAspect::StaticClass(), Method<&TListener::Once>());
    EXPECT_EQ(Observable->Observers()->Count(), 1) << "still listed until the dispatch ends";
    if (Late) Observable->Subscribe(TXCustomAspect::StaticClass(), Late->Method<&TListener::Count>());
  }
  template <auto M>
  TXNotificationMethod Method() { return TXNotificationMethod::Create<M>(this); }
};

RTL_CLASS_IMPL(TListener)

void NotifyOne(TXObservable* Observable) {
  Observable->Notify(Rtl::New<TXNotification<TXCustomAspect>>(XCore::Classes::cmPlain, nullptr,
                                                              Rtl::New<TXCustomAspect>()));
}

}  // namespace

TEST(ObserverPairs, WorkersKeepOnePairPerClassAndHandler) {
  Rtl::TOwned<XCore::Workers::TXWorker> worker(Rtl::New<XCore::Workers::TXWorker>());
  Rtl::TOwned<TListener> listener(Rtl::New<TListener>());
  ASSERT_NE(dynamic_cast<TXObserverPairs*>(worker->Observers()), nullptr);
  worker->Subscribe(TXCustomAspect::StaticClass(), listener->Method<&TListener::Count>());
  worker->Subscribe(TXCustomAspect::StaticClass(), listener->Method<&TListener::Count>());
  EXPECT_EQ(worker->Observers()->Count(), 1);
  NotifyOne(worker.get());
  EXPECT_EQ(listener->Calls, 1);
}

TEST(ObserverPairs, RemovalDuringADispatchWaitsAndAdditionsWaitForTheNextDispatch) {
  Rtl::TOwned<XCore::Workers::TXWorker> worker(Rtl::New<XCore::Workers::TXWorker>());
  Rtl::TOwned<TListener> once(Rtl::New<TListener>());
  Rtl::TOwned<TListener> late(Rtl::New<TListener>());
  once->Observable = worker.get();
  once->Late = late.get();
  worker->Subscribe(TXCustomAspect::StaticClass(), once->Method<&TListener::Once>());

  NotifyOne(worker.get());
  EXPECT_EQ(late->Calls, 0) << "a pair added during a dispatch is not called in it";
  EXPECT_EQ(worker->Observers()->Count(), 1) << "the removed pair is purged when the dispatch ends";

  once->Late = nullptr;
  NotifyOne(worker.get());
  EXPECT_EQ(once->Calls, 1);
  EXPECT_EQ(late->Calls, 1);
}

TEST(ObserverPairs, ComparePairsOrdersByClassThenHandler) {
  Rtl::TOwned<TListener> a(Rtl::New<TListener>());
  const TXObserverData first{TXCustomAspect::StaticClass(), a->Method<&TListener::Count>(), nullptr};
  TXObserverData same = first;
  TXObserverData otherHandler{TXCustomAspect::StaticClass(), a->Method<&TListener::Once>(), nullptr};
  EXPECT_EQ(TXObserverPairs::ComparePairs(first, same), 0);
  EXPECT_EQ(TXObserverPairs::ComparePairs(first, otherHandler), -TXObserverPairs::ComparePairs(otherHandler, first));
  EXPECT_NE(TXObserverPairs::ComparePairs(first, otherHandler), 0);
}
