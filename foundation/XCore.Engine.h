// Observables: lists of subscriptions (aspect class, handler) that dispatch notifications
// to every subscription whose aspect class is the aspect's class or one of its ancestors,
// in subscription order; keepers that end a subscription with their last reference.
#pragma once

#include "XCore.Classes.h"
#include "XCore.Collections.Lite.h"
#include "XCore.Collections.h"
#include "XCore.Engine.Interfaces.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace XCore::Engine {

using Interfaces::IXCommand;
using Interfaces::IXEngine;
using Interfaces::IXGear;
using Interfaces::IXGearable;
using Interfaces::IXHandle;
using Interfaces::IXMessage;
using Interfaces::IXNotification;
using Interfaces::IXObservable;
using Interfaces::IXObserverKeeper;
using Interfaces::TXNotificationMethod;
using Interfaces::TXNotificationRef;
using Interfaces::TXObserverKeeperRef;

// The aspect class of a subscription removed during a dispatch and waiting to be purged.
// It is never instantiated, so no aspect matches it.
class TXDeletedObserverAspect : public Rtl::TObject {
  RTL_CLASS(TXDeletedObserverAspect, Rtl::TObject)
public:
  TXDeletedObserverAspect() = delete;
};

// One subscription. AspectClass TObject subscribes to every aspect. The keeper of a keeper
// subscription is held without a counted reference.
struct TXObserverData {
  Rtl::TClass AspectClass = nullptr;
  TXNotificationMethod Method;
  IXObserverKeeper* Keeper = nullptr;

  bool operator==(const TXObserverData&) const = default;
};

// Two subscriptions are equal when aspect class, handler and keeper are.
class TXObserverDataComparer : public Rtl::TComparer<TXObserverData> {
public:
  int Compare(const TXObserverData& Left, const TXObserverData& Right) const override;
};

// The subscriptions of one observable in subscription order; never two with the same
// aspect class and handler. Every operation holds the list's monitor; a dispatch holds it only
// to read an entry, never while a handler runs, so handlers may subscribe, unsubscribe and
// dispatch again on this or another list. Removals during a dispatch only mark the entries;
// the outermost dispatch purges them at its end. A removal from another thread returns only
// once the removed handlers have ended there.
class TXObserverDataList : public Collections::Lite::TXLiteList<TXObserverData> {
public:
  TXObserverDataList();

  int DispatchDepth() const { return fDispatchDepth; }

  using TXLiteList::IndexOf;
  int IndexOf(Rtl::TClass AspectClass, const TXNotificationMethod& Method) const;
  // Deletes the pair's entry at once, whatever the dispatch depth.
  void Remove(Rtl::TClass AspectClass, const TXNotificationMethod& Method);

  void Subscribe(Rtl::TClass AspectClass, const TXNotificationMethod& Method);
  void SubscribeAll(const TXNotificationMethod& Method);
  // Adds the pair with Keeper unless it is present; answers the keeper of the pair's entry
  // (nil when the entry was made without one).
  IXObserverKeeper* SubscribeKeeper(Rtl::TClass AspectClass, IXObserverKeeper* Keeper,
                                    const TXNotificationMethod& Method);
  void Unsubscribe(Rtl::TClass AspectClass, const TXNotificationMethod& Method);
  void UnsubscribeMethod(const TXNotificationMethod& Method);
  void UnsubscribeObject(Rtl::TObject* Object);
  void UnsubscribeKeeper(IXObserverKeeper* Keeper);

  // Calls the matching handlers among the entries present when it starts. An exception from
  // a handler ends the dispatch and passes on; the list stays usable.
  void Notify(IXNotification<>* Notification);
  // Deletes the marked entries.
  void Compact();
  void MarkDeleted(int Index);
  // Detaches every keeper still attached, the last subscription's first.
  void DetachKeepers();

protected:
  explicit TXObserverDataList(Rtl::TComparerRef<TXObserverData> Comparer) : TXLiteList(std::move(Comparer)) {}

private:
  using TEntryMatch = std::function<bool(const TXObserverData&)>;

  // A handler being called, and the thread that calls it.
  class TRunningHandlerScope;
  struct TRunningHandler {
    std::thread::id Thread;
    TXObserverData Entry;
    const TRunningHandlerScope* Scope;
  };
  // Counts one handler call as running for a scope.
  class TRunningHandlerScope {
  public:
    TRunningHandlerScope(TXObserverDataList& List, const TXObserverData& Entry);
    ~TRunningHandlerScope();
    TRunningHandlerScope(const TRunningHandlerScope&) = delete;
    TRunningHandlerScope& operator=(const TRunningHandlerScope&) = delete;

  private:
    TXObserverDataList& fList;
  };

  // Deletes (no dispatch running) or marks every matching entry, then waits until no other
  // thread runs the handler of a matching entry, so that a caller may free the handler's
  // object once removal returns.
  void RemoveWhere(const TEntryMatch& Matches);
  void DeleteOrMark(const TEntryMatch& Matches);
  // Waits for the matching handlers other threads run, unless one of them waits for this thread.
  void WaitForHandlers(const TEntryMatch& Matches);
  void DeleteEntry(int Index);

  int32_t fDispatchDepth = 0;
  bool fDeferredRemoval = false;
  std::mutex fRunningLock;
  std::condition_variable fHandlerEnded;
  std::vector<TRunningHandler> fRunning;
};

// The keeper of a keeper subscription: when its last reference goes while it is attached,
// it ends its subscriptions.
class TXObserverKeeper : public Classes::TXManagedObject, public virtual IXObserverKeeper {
  RTL_CLASS(TXObserverKeeper, Classes::TXManagedObject)
public:
  // OnRelease, when assigned, receives the observable's container when the observable goes.
  TXObserverKeeper(IXObservable* Observable, const Rtl::TNotifyEvent& OnRelease);
  void Destroy() override;  // ends its subscriptions

  void Detach() override;
  // The observable holds no subscription of this keeper any more: leave it alone from now on.
  void Forget() { fObservable = nullptr; }

private:
  IXObservable* fObservable;
  Rtl::TNotifyEvent fOnRelease;
};

// An observable with an optional owner engine. With an owner, sending and posting go through
// the owner's queue, which hands the notification back to Notify; without one they dispatch
// at once. Owners free it (no reference counting).
class TXObservable : public Classes::TXManagedObject, public virtual IXObservable {
  RTL_CLASS(TXObservable, Classes::TXManagedObject)
public:
  explicit TXObservable(const Rtl::TIntf<IXEngine>& Owner = nullptr, uint8_t Mode = Classes::cmNone);
  // A new observable with a reference-counting mode and an owner engine.
  static TXObservable* CreateCounted(uint8_t Mode, const Rtl::TIntf<IXEngine>& Owner);
  void Destroy() override;
  void CreateMembers() override;
  // Purges what the owner still holds for it and detaches the keepers.
  void BeforeDestruction() override;

  const Rtl::TIntf<IXEngine>& GetOwner() const { return fOwner; }
  // Drops the messages still queued for this observable at the old owner, unless the old
  // owner is this observable itself.
  virtual void SetOwner(const Rtl::TIntf<IXEngine>& NewOwner);
  TXObserverDataList* Observers() const { return fObservers; }

  void Subscribe(Rtl::TClass AspectClass, const TXNotificationMethod& Method) override;
  void SubscribeAll(const TXNotificationMethod& Method) override;
  TXObserverKeeperRef SubscribeKeeper(Rtl::TClass AspectClass, const TXNotificationMethod& Method,
                                      const Rtl::TNotifyEvent& OnRelease) override;
  TXObserverKeeperRef SubscribeAllKeeper(const TXNotificationMethod& Method,
                                         const Rtl::TNotifyEvent& OnRelease) override;
  void Unsubscribe(Rtl::TClass AspectClass, const TXNotificationMethod& Method) override;
  void UnsubscribeMethod(const TXNotificationMethod& Method) override;
  void UnsubscribeObject(Rtl::TObject* Object) override;
  void UnsubscribeInterface(IInterface* Interface) override;
  void UnsubscribeKeeper(IXObserverKeeper* Keeper) override;
  void Notify(const TXNotificationRef& Notification) override;
  void SendNotification(const TXNotificationRef& Notification) override;
  void PostNotification(const TXNotificationRef& Notification) override;
  Rtl::TObject* GetContainer() override { return nullptr; }

protected:
  // The subscription list the observable is made with.
  virtual TXObserverDataList* NewObservers();

private:
  Rtl::TIntf<IXEngine> fOwner;
  TXObserverDataList* fObservers = nullptr;
};

// The observable held by an object that is not one itself (a component, a control), which
// forwards IXObservable to it; T types the container.
template <class T = Rtl::TObject>
class TXContainedObservable : public TXObservable {
  RTL_TEMPLATE_CLASS(TXContainedObservable, TXObservable)
public:
  TXContainedObservable(const Rtl::TIntf<IXEngine>& Owner, T* Container) : TXObservable(Owner), fContainer(Container) {}

  T* Container() const { return fContainer; }
  Rtl::TObject* GetContainer() override { return fContainer; }

private:
  T* fContainer;
};

// ---- The queue engine ----------------------------------------------------------------

// The message a queue engine's window receives when messages were posted to the engine.
inline constexpr Rtl::UINT XM_ENGINE_WAKE = Rtl::WM_APP + 200;

// A message and the object it is for (not owned).
using TXMessagePair = Types::TXPair<Rtl::TObject*, Rtl::TIntf<IXMessage>>;

// First in, first out; every operation holds the queue's own monitor. Messages still queued
// when the queue goes are released undelivered.
class TXMessageQueue : public Rtl::TObject {
  RTL_CLASS(TXMessageQueue, Rtl::TObject)
public:
  int Count() const;
  void Enqueue(Rtl::TObject* Target, const Rtl::TIntf<IXMessage>& Message);
  // The first pair, or nothing when the queue is empty.
  std::optional<TXMessagePair> TryDequeue();
  // Drops the pairs for Target; the others keep their order.
  void Purge(Rtl::TObject* Target);

private:
  Collections::TXQueue<TXMessagePair> fItems;
};

// Owns a hidden utility window whose messages go to a window procedure.
class TXHandleManager : public Classes::TXManagedObject, public virtual IXHandle {
  RTL_CLASS(TXHandleManager, Classes::TXManagedObject)
public:
  explicit TXHandleManager(const Rtl::TWndMethod& WindowProc);
  void Destroy() override;
  Rtl::HWND GetHandle() override { return fHandle; }

private:
  Rtl::HWND fHandle;
};

// A named observable that runs commands handed to it.
class TXCustomGear : public TXObservable, public virtual IXGear {
  RTL_CLASS(TXCustomGear, TXObservable)
public:
  using TXObservable::TXObservable;

  void RunCommand(IXCommand* Command) override { HandleMessage(Command); }
  // Runs the command when it can be executed.
  void HandleMessage(IXCommand* Command) override;
  // Through the owner engine, with this gear as target.
  void Post(const Rtl::TIntf<IXMessage>& Message) override;
  void Send(const Rtl::TIntf<IXMessage>& Message) override;
  void Start() override {}
  void Stop() override {}
  bool QueryGear(const Rtl::TGUID& IID, void** Intf) override;
  QString GetName() override { return fName; }
  bool GetEnabled() override { return fEnabled; }
  void SetEnabled(bool Value) override { fEnabled = Value; }

protected:
  void SetGearName(const QString& Value) { fName = Value; }

private:
  QString fName;
  bool fEnabled = false;
};

class TXGear : public TXCustomGear {
  RTL_CLASS(TXGear, TXCustomGear)
public:
  using TXCustomGear::TXCustomGear;
};

using TXGearList = Collections::TXList<Rtl::TIntf<IXGear>>;

// An engine of named gears with a locked message queue; it is its own owner, so what it
// sends or posts itself goes through its own queue too. Only an engine with a window
// (TXEngine) may be posted to.
class TXCustomEngine : public TXCustomGear, public virtual IXEngine {
  RTL_CLASS(TXCustomEngine, TXCustomGear)
public:
  TXCustomEngine();
  void Destroy() override;
  void CreateMembers() override;

  using TXCustomGear::Post;
  using TXCustomGear::Send;
  // Queues the message and delivers the whole queue at once in the calling thread.
  void Send(Rtl::TObject* Target, const Rtl::TIntf<IXMessage>& Message) override;
  // Queues the message and wakes the engine's window, which delivers the queue on its thread.
  void Post(Rtl::TObject* Target, const Rtl::TIntf<IXMessage>& Message) override;
  void Purge(Rtl::TObject* Target) override;
  // The first gear named exactly Name; nil when none.
  Rtl::TIntf<IXGear> FindGear(const QString& Name) override;
  // FindGear, then the gear's interface I; nil when either is missing.
  template <class I>
  Rtl::TIntf<I> FindGear(const QString& Name) {
    return Rtl::QueryIntf<I>(FindGear(Name).get());
  }
  TXGearList* GetGears() override { return fGears ? &*fGears : nullptr; }
  void Start() override;
  void Stop() override;

  virtual Rtl::HWND GetHandle();
  virtual void WindowProc(Rtl::TMessage& Message);
  // Delivers queued messages until the queue is empty; never holds the lock while delivering.
  void Drain();
  // Drain for a few milliseconds; what is still queued then waits for a new wake-up, posted
  // behind the input and painting that came meanwhile. The order of the messages is kept.
  void DrainSlice();

protected:
  void SetHandleIntf(const Rtl::TIntf<IXHandle>& Value) { fHandleIntf = Value; }

private:
  void RemoveQueuedWakeUps();

  Rtl::TIntf<IXHandle> fHandleIntf;
  TXMessageQueue* fQueue = nullptr;
  std::optional<TXGearList> fGears;
};

// A queue engine with its own hidden window on the thread that makes it.
class TXEngine : public TXCustomEngine {
  RTL_CLASS(TXEngine, TXCustomEngine)
public:
  void Destroy() override;
  void CreateMembers() override;

private:
  TXHandleManager* fWindow = nullptr;
};

}  // namespace XCore::Engine
