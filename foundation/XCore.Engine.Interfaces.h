// The interfaces of the observer engine: messages and notifications, observables and their
// keepers, observers, and the gears and engines that queue messages for observables.
#pragma once

#include "Rtl.Messages.h"
#include "Rtl.Objects.h"
#include "Rtl.TypInfo.h"

#include <QString>

namespace XCore::Collections {
template <class T>
class TXList;
}

namespace XCore::Engine::Interfaces {

using Rtl::IInterface;
using Rtl::TGUID;

// Every item an engine queues.
class IXMessage : public virtual IInterface {
public:
  static constexpr TGUID IID{0x7B2D4F01, 0x3C61, 0x4E28, {0xA5, 0x0D, 0x61, 0x9E, 0x24, 0x7C, 0x10, 0x01}};
};

// A notification: one aspect object saying what happened, and the object that sent it.
// IXNotification<> is the untyped notification; IXNotification<A> answers its aspect typed.
template <class A = Rtl::TObject>
class IXNotification;

template <>
class IXNotification<Rtl::TObject> : public virtual IXMessage {
public:
  static constexpr TGUID IID{0x7B2D4F02, 0x3C61, 0x4E28, {0xA5, 0x0D, 0x61, 0x9E, 0x24, 0x7C, 0x10, 0x02}};
  virtual Rtl::TObject* GetSender() = 0;  // may be nil
  virtual Rtl::TObject* GetAspect() = 0;
};

template <class A>
class IXNotification : public virtual IXNotification<> {
public:
  A* GetAspect() override = 0;
};

using TXNotificationRef = Rtl::TIntf<IXNotification<>>;

// A subscription's handler: a method (Code) run on an object (Data). Two handlers are equal
// when both code and object are.
struct TXNotificationMethod {
  using TCode = void (*)(Rtl::TObject* Data, IXNotification<>* Notification);

  TCode Code = nullptr;
  Rtl::TObject* Data = nullptr;

  template <auto Method, class C>
  static TXNotificationMethod Create(C* Object) {
    return {&Thunk<Method, C>, Object};
  }

  void operator()(IXNotification<>* Notification) const { Code(Data, Notification); }
  bool operator==(const TXNotificationMethod&) const = default;

private:
  template <auto Method, class C>
  static void Thunk(Rtl::TObject* Data, IXNotification<>* Notification) {
    (static_cast<C*>(Data)->*Method)(Notification);
  }
};

class IXObserverKeeper : public virtual IInterface {
public:
  static constexpr TGUID IID{0x7B2D4F03, 0x3C61, 0x4E28, {0xA5, 0x0D, 0x61, 0x9E, 0x24, 0x7C, 0x10, 0x03}};
  // Called by the observable as it is destroyed: calls the release handler once with the
  // observable's container and forgets the observable.
  virtual void Detach() = 0;
};

using TXObserverKeeperRef = Rtl::TIntf<IXObserverKeeper>;

// Keeps subscriptions (aspect class, handler) and dispatches notifications to every
// subscription whose aspect class is the aspect's class or one of its ancestors.
class IXObservable : public virtual IInterface {
public:
  static constexpr TGUID IID{0x7B2D4F04, 0x3C61, 0x4E28, {0xA5, 0x0D, 0x61, 0x9E, 0x24, 0x7C, 0x10, 0x04}};
  virtual void Subscribe(Rtl::TClass AspectClass, const TXNotificationMethod& Method) = 0;
  virtual void SubscribeAll(const TXNotificationMethod& Method) = 0;
  // The keeper ends the subscription when its last reference goes; nil when the pair was
  // already subscribed without a keeper.
  virtual TXObserverKeeperRef SubscribeKeeper(Rtl::TClass AspectClass, const TXNotificationMethod& Method,
                                              const Rtl::TNotifyEvent& OnRelease) = 0;
  virtual TXObserverKeeperRef SubscribeAllKeeper(const TXNotificationMethod& Method,
                                                 const Rtl::TNotifyEvent& OnRelease) = 0;
  virtual void Unsubscribe(Rtl::TClass AspectClass, const TXNotificationMethod& Method) = 0;
  virtual void UnsubscribeMethod(const TXNotificationMethod& Method) = 0;
  virtual void UnsubscribeObject(Rtl::TObject* Object) = 0;
  virtual void UnsubscribeInterface(IInterface* Interface) = 0;
  virtual void UnsubscribeKeeper(IXObserverKeeper* Keeper) = 0;
  virtual void Notify(const TXNotificationRef& Notification) = 0;
  virtual void SendNotification(const TXNotificationRef& Notification) = 0;
  virtual void PostNotification(const TXNotificationRef& Notification) = 0;
  virtual Rtl::TObject* GetContainer() = 0;
};

// Implemented by forms and frames: subscribes itself to an observable for an aspect class.
class IXObserver : public virtual IInterface {
public:
  static constexpr TGUID IID{0x7B2D4F05, 0x3C61, 0x4E28, {0xA5, 0x0D, 0x61, 0x9E, 0x24, 0x7C, 0x10, 0x05}};
  virtual void Observe(IXObservable* Observable, Rtl::TClass AspectClass) = 0;
};

// Implemented by forms: takes a notification to pass on.
class IXNotifiable : public virtual IInterface {
public:
  static constexpr TGUID IID{0x7B2D4F06, 0x3C61, 0x4E28, {0xA5, 0x0D, 0x61, 0x9E, 0x24, 0x7C, 0x10, 0x06}};
  virtual void Notify(const TXNotificationRef& Notification) = 0;
};

// ---- Gears and engines ---------------------------------------------------------------

// A queued command; the engine runs it when it can be executed.
class IXCommand : public virtual IXMessage {
public:
  static constexpr TGUID IID{0x7B2D4F07, 0x3C61, 0x4E28, {0xA5, 0x0D, 0x61, 0x9E, 0x24, 0x7C, 0x10, 0x07}};
  virtual bool CanExecute() = 0;
  virtual void Execute() = 0;
};

class IXGearable : public virtual IXObservable {
public:
  static constexpr TGUID IID{0x7B2D4F08, 0x3C61, 0x4E28, {0xA5, 0x0D, 0x61, 0x9E, 0x24, 0x7C, 0x10, 0x08}};
  virtual void RunCommand(IXCommand* Command) = 0;
  virtual void HandleMessage(IXCommand* Command) = 0;
  virtual void Post(const Rtl::TIntf<IXMessage>& Message) = 0;
  virtual void Send(const Rtl::TIntf<IXMessage>& Message) = 0;
};

class IXGear : public virtual IXGearable {
public:
  static constexpr TGUID IID{0x7B2D4F09, 0x3C61, 0x4E28, {0xA5, 0x0D, 0x61, 0x9E, 0x24, 0x7C, 0x10, 0x09}};
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual bool QueryGear(const TGUID& IID, void** Intf) = 0;
  virtual QString GetName() = 0;
  virtual bool GetEnabled() = 0;
  virtual void SetEnabled(bool Value) = 0;
};

// The message hub: a queue of (target, message) pairs, drained at once (Send) or later on
// the thread of the engine's window (Post).
class IXEngine : public virtual IXGear {
public:
  static constexpr TGUID IID{0x7B2D4F0A, 0x3C61, 0x4E28, {0xA5, 0x0D, 0x61, 0x9E, 0x24, 0x7C, 0x10, 0x0A}};
  // Drops every message still queued for Target.
  virtual void Purge(Rtl::TObject* Target) = 0;
  // The gear's own Send and Post (without target) stay callable next to these.
  using IXGearable::Post;
  using IXGearable::Send;
  virtual void Send(Rtl::TObject* Target, const Rtl::TIntf<IXMessage>& Message) = 0;
  virtual void Post(Rtl::TObject* Target, const Rtl::TIntf<IXMessage>& Message) = 0;
  virtual Rtl::TIntf<IXGear> FindGear(const QString& Name) = 0;
  virtual Collections::TXList<Rtl::TIntf<IXGear>>* GetGears() = 0;
};

// The window of an object that owns one.
class IXHandle : public virtual IInterface {
public:
  static constexpr TGUID IID{0x7B2D4F0B, 0x3C61, 0x4E28, {0xA5, 0x0D, 0x61, 0x9E, 0x24, 0x7C, 0x10, 0x0B}};
  virtual Rtl::HWND GetHandle() = 0;
};

}  // namespace XCore::Engine::Interfaces
