#include "XCore.Engine.h"

#include <QElapsedTimer>

#include <unordered_map>
#include <unordered_set>

namespace XCore::Engine {

namespace {

// Holds an object's monitor for a scope.
class TMonitorLock {
public:
  explicit TMonitorLock(const Rtl::TObject* Object) : fObject(Object) { fObject->MonitorEnter(); }
  ~TMonitorLock() { fObject->MonitorExit(); }
  TMonitorLock(const TMonitorLock&) = delete;
  TMonitorLock& operator=(const TMonitorLock&) = delete;

private:
  const Rtl::TObject* fObject;
};

// Counts one running dispatch of a list for a scope, also when a handler raises; the count
// is changed under the list's monitor.
class TDispatchScope {
public:
  TDispatchScope(const Rtl::TObject* List, int32_t& Depth) : fList(List), fDepth(Depth) {
    TMonitorLock lock(fList);
    ++fDepth;
  }
  ~TDispatchScope() {
    TMonitorLock lock(fList);
    --fDepth;
  }
  TDispatchScope(const TDispatchScope&) = delete;
  TDispatchScope& operator=(const TDispatchScope&) = delete;

private:
  const Rtl::TObject* fList;
  int32_t& fDepth;
};

Rtl::TClass DeletedMarker() { return TXDeletedObserverAspect::StaticClass(); }

// The comparer every subscription list is made with.
const Rtl::TComparerRef<TXObserverData>& ObserverDataComparer() {
  static const Rtl::TComparerRef<TXObserverData> comparer = std::make_shared<TXObserverDataComparer>();
  return comparer;
}

// A subscription that leaves the list releases its keeper, so that the keeper neither
// outlives it attached nor is detached after it is gone.
void ReleaseKeeper(TXObserverData& Entry) {
  if (auto* keeper = dynamic_cast<TXObserverKeeper*>(std::exchange(Entry.Keeper, nullptr))) keeper->Forget();
}

// The threads each waiting removal waits for, over every list: a removal that would wait for
// a thread which waits, directly or through others, for the remover's own thread does not
// wait, so crossed removals inside running handlers never block each other for good.
class TRemovalWait {
public:
  explicit TRemovalWait(std::vector<std::thread::id> Threads) {
    std::lock_guard guard(WaitsLock());
    if (Threads.empty() || Reaches(Threads, fSelf)) return;
    Waits()[fSelf] = std::move(Threads);
    fAllowed = true;
  }
  ~TRemovalWait() {
    if (!fAllowed) return;
    std::lock_guard guard(WaitsLock());
    Waits().erase(fSelf);
  }
  TRemovalWait(const TRemovalWait&) = delete;
  TRemovalWait& operator=(const TRemovalWait&) = delete;

  bool Allowed() const { return fAllowed; }

private:
  using TWaits = std::unordered_map<std::thread::id, std::vector<std::thread::id>>;

  static std::mutex& WaitsLock() {
    static std::mutex lock;
    return lock;
  }
  static TWaits& Waits() {
    static TWaits waits;
    return waits;
  }

  // Whether Target is among From or waited for, through any chain of waits, by one of them.
  static bool Reaches(const std::vector<std::thread::id>& From, std::thread::id Target) {
    std::vector<std::thread::id> pending = From;
    std::unordered_set<std::thread::id> seen;
    while (!pending.empty()) {
      const std::thread::id thread = pending.back();
      pending.pop_back();
      if (thread == Target) return true;
      if (!seen.insert(thread).second) continue;
      if (auto waits = Waits().find(thread); waits != Waits().end())
        pending.insert(pending.end(), waits->second.begin(), waits->second.end());
    }
    return false;
  }

  const std::thread::id fSelf = std::this_thread::get_id();
  bool fAllowed = false;
};

}  // namespace

RTL_CLASS_IMPL(TXDeletedObserverAspect)

int TXObserverDataComparer::Compare(const TXObserverData& Left, const TXObserverData& Right) const {
  return Left == Right ? 0 : 1;
}

// ---- TXObserverDataList --------------------------------------------------------------

TXObserverDataList::TXObserverDataList() : TXLiteList(ObserverDataComparer()) {}

int TXObserverDataList::IndexOf(Rtl::TClass AspectClass, const TXNotificationMethod& Method) const {
  for (int i = 0; i < Count(); ++i) {
    TXObserverData entry = GetItem(i);
    if (entry.AspectClass == AspectClass && entry.Method == Method) return i;
  }
  return -1;
}

void TXObserverDataList::Remove(Rtl::TClass AspectClass, const TXNotificationMethod& Method) {
  TMonitorLock lock(this);
  int index = IndexOf(AspectClass, Method);
  if (index >= 0) DeleteEntry(index);
}

void TXObserverDataList::Subscribe(Rtl::TClass AspectClass, const TXNotificationMethod& Method) {
  TMonitorLock lock(this);
  if (IndexOf(AspectClass, Method) < 0) Add({AspectClass, Method, nullptr});
}

void TXObserverDataList::SubscribeAll(const TXNotificationMethod& Method) {
  Subscribe(Rtl::TObject::StaticClass(), Method);
}

IXObserverKeeper* TXObserverDataList::SubscribeKeeper(Rtl::TClass AspectClass, IXObserverKeeper* Keeper,
                                                      const TXNotificationMethod& Method) {
  TMonitorLock lock(this);
  int index = IndexOf(AspectClass, Method);
  if (index >= 0) return GetPItem(index)->Keeper;
  Add({AspectClass, Method, Keeper});
  return Keeper;
}

void TXObserverDataList::Unsubscribe(Rtl::TClass AspectClass, const TXNotificationMethod& Method) {
  {
    TMonitorLock lock(this);
    if (fDispatchDepth == 0) {
      Remove(AspectClass, Method);
    } else if (int index = IndexOf(AspectClass, Method); index >= 0) {
      MarkDeleted(index);
    }
  }
  WaitForHandlers([&](const TXObserverData& Entry) { return Entry.AspectClass == AspectClass && Entry.Method == Method; });
}

void TXObserverDataList::UnsubscribeMethod(const TXNotificationMethod& Method) {
  RemoveWhere([&Method](const TXObserverData& Entry) { return Entry.Method == Method; });
}

void TXObserverDataList::UnsubscribeObject(Rtl::TObject* Object) {
  if (!Object) return;
  RemoveWhere([Object](const TXObserverData& Entry) { return Entry.Method.Data == Object; });
}

void TXObserverDataList::UnsubscribeKeeper(IXObserverKeeper* Keeper) {
  if (!Keeper) return;
  auto madeWithKeeper = [Keeper](const TXObserverData& Entry) { return Entry.Keeper == Keeper; };
  {
    TMonitorLock lock(this);
    DeleteOrMark(madeWithKeeper);
    // The keeper is going: an entry only marked must not detach it later.
    for (int i = 0; i < Count(); ++i)
      if (madeWithKeeper(*GetPItem(i))) GetPItem(i)->Keeper = nullptr;
  }
  WaitForHandlers(madeWithKeeper);
}

void TXObserverDataList::Notify(IXNotification<>* Notification) {
  TDispatchScope dispatch(this, fDispatchDepth);
  Rtl::TClass aspectClass = Notification->GetAspect()->ClassType();
  int count;
  {
    TMonitorLock lock(this);
    count = Count();  // entries added by handlers wait for the next dispatch
  }
  for (int i = 0; i < count; ++i) {
    TXObserverData entry;
    {
      TMonitorLock lock(this);
      if (i >= Count()) break;
      entry = GetItem(i);  // read afresh: a handler may have marked it
    }
    // No monitor is held while a handler runs, so a handler that notifies another list never
    // holds two monitors at once.
    if (!aspectClass->InheritsFrom(entry.AspectClass)) continue;
    TRunningHandlerScope running(*this, entry);
    entry.Method(Notification);
  }
  TMonitorLock lock(this);
  if (fDeferredRemoval && fDispatchDepth == 1) Compact();
}

void TXObserverDataList::Compact() {
  TMonitorLock lock(this);
  for (int i = Count() - 1; i >= 0; --i)
    if (GetPItem(i)->AspectClass == DeletedMarker()) DeleteEntry(i);
  fDeferredRemoval = false;
}

void TXObserverDataList::MarkDeleted(int Index) {
  TMonitorLock lock(this);
  // The entry keeps its keeper until it is purged: an observable destroyed before then still
  // detaches it.
  GetPItem(Index)->AspectClass = DeletedMarker();
  fDeferredRemoval = true;
}

void TXObserverDataList::DetachKeepers() {
  TMonitorLock lock(this);
  // A keeper's release handler may unsubscribe others, so the walk re-reads the count; the
  // entry forgets its keeper first, so a shifted entry is never detached twice.
  for (int i = Count() - 1; i >= 0; i = std::min(i, Count()) - 1)
    if (IXObserverKeeper* keeper = std::exchange(GetPItem(i)->Keeper, nullptr)) keeper->Detach();
}

void TXObserverDataList::RemoveWhere(const TEntryMatch& Matches) {
  {
    TMonitorLock lock(this);
    DeleteOrMark(Matches);
  }
  WaitForHandlers(Matches);
}

void TXObserverDataList::DeleteOrMark(const TEntryMatch& Matches) {
  TMonitorLock lock(this);
  for (int i = Count() - 1; i >= 0; --i) {
    if (!Matches(*GetPItem(i))) continue;
    if (fDispatchDepth == 0) DeleteEntry(i);
    else MarkDeleted(i);
  }
}

void TXObserverDataList::WaitForHandlers(const TEntryMatch& Matches) {
  const std::thread::id self = std::this_thread::get_id();
  auto othersRunning = [&] {
    std::vector<std::thread::id> threads;
    for (const TRunningHandler& running : fRunning)
      if (running.Thread != self && Matches(running.Entry)) threads.push_back(running.Thread);
    return threads;
  };
  std::unique_lock lock(fRunningLock);
  TRemovalWait wait(othersRunning());
  if (!wait.Allowed()) return;
  fHandlerEnded.wait(lock, [&] { return othersRunning().empty(); });
}

TXObserverDataList::TRunningHandlerScope::TRunningHandlerScope(TXObserverDataList& List, const TXObserverData& Entry)
    : fList(List) {
  std::lock_guard lock(fList.fRunningLock);
  fList.fRunning.push_back({std::this_thread::get_id(), Entry, this});
}

TXObserverDataList::TRunningHandlerScope::~TRunningHandlerScope() {
  {
    std::lock_guard lock(fList.fRunningLock);
    std::erase_if(fList.fRunning, [this](const TRunningHandler& Running) { return Running.Scope == this; });
  }
  fList.fHandlerEnded.notify_all();
}

void TXObserverDataList::DeleteEntry(int Index) {
  ReleaseKeeper(*GetPItem(Index));
  Delete(Index);
}

// ---- TXObserverKeeper ----------------------------------------------------------------

RTL_CLASS_IMPL(TXObserverKeeper,
  .Implements<IXObserverKeeper>())

TXObserverKeeper::TXObserverKeeper(IXObservable* Observable, const Rtl::TNotifyEvent& OnRelease)
    : TXManagedObject(Classes::cmInterlocked), fObservable(Observable), fOnRelease(OnRelease) {}

void TXObserverKeeper::Destroy() {
  if (IXObservable* observable = std::exchange(fObservable, nullptr)) observable->UnsubscribeKeeper(this);
  inherited::Destroy();
}

void TXObserverKeeper::Detach() {
  IXObservable* observable = std::exchange(fObservable, nullptr);
  if (!observable || !fOnRelease) return;
  // The handler may drop the last reference to this keeper: call it from a copy.
  Rtl::TNotifyEvent onRelease = fOnRelease;
  onRelease(observable->GetContainer());
}

// ---- TXObservable --------------------------------------------------------------------

RTL_CLASS_IMPL(TXObservable,
  .Implements<IXObservable>())

TXObservable::TXObservable(const Rtl::TIntf<IXEngine>& Owner, uint8_t Mode) : TXManagedObject(Mode), fOwner(Owner) {}

void TXObservable::BeforeDestruction() {
  inherited::BeforeDestruction();
  // While the object is whole: the release handlers get the container of the derived class.
  SetOwner(nullptr);
  fObservers->DetachKeepers();
}

void TXObservable::Destroy() {
  Rtl::FreeAndNil(fObservers);
  inherited::Destroy();
}

TXObservable* TXObservable::CreateCounted(uint8_t Mode, const Rtl::TIntf<IXEngine>& Owner) {
  return Rtl::New<TXObservable>(Owner, Mode);
}

void TXObservable::CreateMembers() {
  inherited::CreateMembers();
  fObservers = NewObservers();
}

TXObserverDataList* TXObservable::NewObservers() { return Rtl::New<TXObserverDataList>(); }

void TXObservable::SetOwner(const Rtl::TIntf<IXEngine>& NewOwner) {
  if (NewOwner == fOwner) return;
  if (fOwner && dynamic_cast<Rtl::TObject*>(fOwner.get()) != this) fOwner->Purge(this);
  fOwner = NewOwner;
}

void TXObservable::Subscribe(Rtl::TClass AspectClass, const TXNotificationMethod& Method) {
  fObservers->Subscribe(AspectClass, Method);
}

void TXObservable::SubscribeAll(const TXNotificationMethod& Method) { fObservers->SubscribeAll(Method); }

TXObserverKeeperRef TXObservable::SubscribeKeeper(Rtl::TClass AspectClass, const TXNotificationMethod& Method,
                                                  const Rtl::TNotifyEvent& OnRelease) {
  // An unused new keeper is dropped on return; its destruction finds nothing to remove.
  TXObserverKeeperRef keeper(Rtl::New<TXObserverKeeper>(this, OnRelease));
  return TXObserverKeeperRef(fObservers->SubscribeKeeper(AspectClass, keeper.get(), Method));
}

TXObserverKeeperRef TXObservable::SubscribeAllKeeper(const TXNotificationMethod& Method,
                                                     const Rtl::TNotifyEvent& OnRelease) {
  return SubscribeKeeper(Rtl::TObject::StaticClass(), Method, OnRelease);
}

void TXObservable::Unsubscribe(Rtl::TClass AspectClass, const TXNotificationMethod& Method) {
  fObservers->Unsubscribe(AspectClass, Method);
}

void TXObservable::UnsubscribeMethod(const TXNotificationMethod& Method) { fObservers->UnsubscribeMethod(Method); }

void TXObservable::UnsubscribeObject(Rtl::TObject* Object) { fObservers->UnsubscribeObject(Object); }

void TXObservable::UnsubscribeInterface(IInterface* Interface) {
  UnsubscribeObject(dynamic_cast<Rtl::TObject*>(Interface));
}

void TXObservable::UnsubscribeKeeper(IXObserverKeeper* Keeper) { fObservers->UnsubscribeKeeper(Keeper); }

void TXObservable::Notify(const TXNotificationRef& Notification) { fObservers->Notify(Notification.get()); }

void TXObservable::SendNotification(const TXNotificationRef& Notification) {
  if (fOwner) fOwner->Send(this, Notification);
  else Notify(Notification);
}

void TXObservable::PostNotification(const TXNotificationRef& Notification) {
  if (fOwner) fOwner->Post(this, Notification);
  else Notify(Notification);
}

}  // namespace XCore::Engine

// ---- TXMessageQueue ------------------------------------------------------------------

namespace XCore::Engine {

RTL_CLASS_IMPL(TXMessageQueue)

int TXMessageQueue::Count() const {
  TMonitorLock lock(this);
  return fItems.Count();
}

void TXMessageQueue::Enqueue(Rtl::TObject* Target, const Rtl::TIntf<IXMessage>& Message) {
  TMonitorLock lock(this);
  fItems.Enqueue(TXMessagePair::Create(Target, Message));
}

std::optional<TXMessagePair> TXMessageQueue::TryDequeue() {
  TMonitorLock lock(this);
  if (fItems.Count() == 0) return std::nullopt;
  return fItems.Dequeue();
}

void TXMessageQueue::Purge(Rtl::TObject* Target) {
  TMonitorLock lock(this);
  Collections::TXQueue<TXMessagePair> kept;
  while (fItems.Count() > 0) {
    TXMessagePair pair = fItems.Dequeue();
    if (pair.Key != Target) kept.Enqueue(pair);
  }
  fItems = std::move(kept);
}

// ---- TXHandleManager -----------------------------------------------------------------

RTL_CLASS_IMPL(TXHandleManager,
  .Implements<IXHandle>())

TXHandleManager::TXHandleManager(const Rtl::TWndMethod& WindowProc)
    : TXManagedObject(Classes::cmNone), fHandle(Rtl::AllocateHWnd(WindowProc)) {}

void TXHandleManager::Destroy() { Rtl::DeallocateHWnd(fHandle); inherited::Destroy(); }

// ---- TXCustomGear --------------------------------------------------------------------

RTL_CLASS_IMPL(TXCustomGear,
  .Implements<IXGear>()
  .Implements<IXGearable>())

void TXCustomGear::HandleMessage(IXCommand* Command) {
  if (Command->CanExecute()) Command->Execute();
}

void TXCustomGear::Post(const Rtl::TIntf<IXMessage>& Message) { GetOwner()->Post(this, Message); }

void TXCustomGear::Send(const Rtl::TIntf<IXMessage>& Message) { GetOwner()->Send(this, Message); }

bool TXCustomGear::QueryGear(const Rtl::TGUID& IID, void** Intf) {
  *Intf = nullptr;
  return false;
}

RTL_CLASS_IMPL(TXGear)

// ---- TXCustomEngine ------------------------------------------------------------------

namespace {

// Hands one message to its target: notifications to observables, commands to gears; a
// target without the interface its message needs drops the message.
void Deliver(const TXMessagePair& Pair) {
  if (auto notification = Rtl::QueryIntf<IXNotification<>>(Pair.Value.get())) {
    Rtl::TIntf<IXObservable> observable;
    if (Classes::xSupports(Pair.Key, observable)) observable->Notify(notification);
  } else if (auto command = Rtl::QueryIntf<IXCommand>(Pair.Value.get())) {
    Rtl::TIntf<IXGearable> gear;
    if (Classes::xSupports(Pair.Key, gear)) gear->HandleMessage(command.get());
  }
}

}  // namespace

RTL_CLASS_IMPL(TXCustomEngine,
  .Implements<IXEngine>())

TXCustomEngine::TXCustomEngine() { SetOwner(Rtl::TIntf<IXEngine>(this)); }

void TXCustomEngine::Destroy() {
  fHandleIntf.reset();
  fGears.reset();
  Rtl::FreeAndNil(fQueue);
  inherited::Destroy();
}

void TXCustomEngine::CreateMembers() {
  inherited::CreateMembers();
  fQueue = Rtl::New<TXMessageQueue>();
  fGears.emplace();
}

void TXCustomEngine::Send(Rtl::TObject* Target, const Rtl::TIntf<IXMessage>& Message) {
  fQueue->Enqueue(Target, Message);
  Drain();
}

void TXCustomEngine::Post(Rtl::TObject* Target, const Rtl::TIntf<IXMessage>& Message) {
  Rtl::HWND handle = GetHandle();
  fQueue->Enqueue(Target, Message);
  Rtl::PostMessage(handle, XM_ENGINE_WAKE, 0, 0);  // when it fails, the next wake-up delivers
}

void TXCustomEngine::Purge(Rtl::TObject* Target) { fQueue->Purge(Target); }

Rtl::TIntf<IXGear> TXCustomEngine::FindGear(const QString& Name) {
  for (int i = 0; i < fGears->Count(); ++i) {
    Rtl::TIntf<IXGear> gear = fGears->GetItem(i);
    if (gear->GetName() == Name) return gear;
  }
  return {};
}

void TXCustomEngine::Start() {
  inherited::Start();
  for (int i = 0; i < fGears->Count(); ++i) fGears->GetItem(i)->Start();
}

void TXCustomEngine::Stop() {
  inherited::Stop();
  for (int i = 0; i < fGears->Count(); ++i) fGears->GetItem(i)->Stop();
}

Rtl::HWND TXCustomEngine::GetHandle() { return fHandleIntf ? fHandleIntf->GetHandle() : 0; }

void TXCustomEngine::WindowProc(Rtl::TMessage& Message) {
  if (Message.Msg != XM_ENGINE_WAKE) {
    Message.Result = Rtl::DefWindowProc(GetHandle(), Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  RemoveQueuedWakeUps();
  DrainSlice();
}

void TXCustomEngine::Drain() {
  while (fQueue->Count() > 0)
    if (std::optional<TXMessagePair> pair = fQueue->TryDequeue()) Deliver(*pair);
}

// A wake-up delivers for about this long and leaves the rest to a wake-up of its own, so
// that input and painting take their turns while thousands of messages wait.
constexpr int64_t WakeUpSliceNs = 8'000'000;

void TXCustomEngine::DrainSlice() {
  QElapsedTimer slice;
  slice.start();
  while (fQueue->Count() > 0) {
    if (slice.nsecsElapsed() >= WakeUpSliceNs) {
      Rtl::PostMessage(GetHandle(), XM_ENGINE_WAKE, 0, 0);
      return;
    }
    if (std::optional<TXMessagePair> pair = fQueue->TryDequeue()) Deliver(*pair);
  }
}

// The slice that runs delivers what is queued, so wake-ups still waiting carry nothing. A
// quit request met on the way is queued again so that it is not lost.
void TXCustomEngine::RemoveQueuedWakeUps() {
  Rtl::TMsg msg;
  while (Rtl::PeekMessage(msg, GetHandle(), XM_ENGINE_WAKE, XM_ENGINE_WAKE, Rtl::PM_REMOVE)) {
    if (msg.Message == Rtl::WM_QUIT) {
      Rtl::PostQuitMessage(int(msg.WParam));
      break;
    }
  }
}

// ---- TXEngine ------------------------------------------------------------------------

RTL_CLASS_IMPL(TXEngine)

void TXEngine::Destroy() {
  SetHandleIntf(nullptr);
  Rtl::FreeAndNil(fWindow);
  inherited::Destroy();
}

void TXEngine::CreateMembers() {
  inherited::CreateMembers();
  fWindow = Rtl::New<TXHandleManager>(Rtl::TWndMethod::Create<&TXCustomEngine::WindowProc>(this));
  SetHandleIntf(Rtl::TIntf<IXHandle>(fWindow));
}

}  // namespace XCore::Engine
