#include "XCore.Engine.h"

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

// Counts one running dispatch for a scope, also when a handler raises.
class TDispatchScope {
public:
  explicit TDispatchScope(int32_t& Depth) : fDepth(Depth) { ++fDepth; }
  ~TDispatchScope() { --fDepth; }
  TDispatchScope(const TDispatchScope&) = delete;
  TDispatchScope& operator=(const TDispatchScope&) = delete;

private:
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
  TMonitorLock lock(this);
  if (fDispatchDepth == 0) {
    Remove(AspectClass, Method);
  } else if (int index = IndexOf(AspectClass, Method); index >= 0) {
    MarkDeleted(index);
  }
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
  RemoveWhere([Keeper](const TXObserverData& Entry) { return Entry.Keeper == Keeper; });
}

void TXObserverDataList::Notify(IXNotification<>* Notification) {
  TMonitorLock lock(this);
  TDispatchScope dispatch(fDispatchDepth);
  Rtl::TClass aspectClass = Notification->GetAspect()->ClassType();
  const int count = Count();  // entries added by handlers wait for the next dispatch
  for (int i = 0; i < count; ++i) {
    TXObserverData entry = GetItem(i);  // read afresh: a handler may have marked it
    if (aspectClass->InheritsFrom(entry.AspectClass)) entry.Method(Notification);
  }
  if (fDeferredRemoval && fDispatchDepth == 1) Compact();
}

void TXObserverDataList::Compact() {
  TMonitorLock lock(this);
  for (int i = Count() - 1; i >= 0; --i)
    if (GetPItem(i)->AspectClass == DeletedMarker()) Delete(i);
  fDeferredRemoval = false;
}

void TXObserverDataList::MarkDeleted(int Index) {
  TMonitorLock lock(this);
  TXObserverData& entry = *GetPItem(Index);
  ReleaseKeeper(entry);
  entry.AspectClass = DeletedMarker();
  fDeferredRemoval = true;
}

void TXObserverDataList::DetachKeepers() {
  TMonitorLock lock(this);
  // A keeper's release handler may unsubscribe others, so the walk re-reads the count; the
  // entry forgets its keeper first, so a shifted entry is never detached twice.
  for (int i = Count() - 1; i >= 0; i = std::min(i, Count()) - 1)
    if (IXObserverKeeper* keeper = std::exchange(GetPItem(i)->Keeper, nullptr)) keeper->Detach();
}

void TXObserverDataList::RemoveWhere(const std::function<bool(const TXObserverData&)>& Matches) {
  TMonitorLock lock(this);
  for (int i = Count() - 1; i >= 0; --i) {
    if (!Matches(*GetPItem(i))) continue;
    if (fDispatchDepth == 0) DeleteEntry(i);
    else MarkDeleted(i);
  }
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

TXObservable::TXObservable(const Rtl::TIntf<IXEngine>& Owner) : TXManagedObject(Classes::cmNone), fOwner(Owner) {}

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

void TXObservable::CreateMembers() {
  inherited::CreateMembers();
  fObservers = Rtl::New<TXObserverDataList>();
}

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
