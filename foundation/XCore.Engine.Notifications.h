// Notifications: one aspect object, owned, with the object that sent it.
#pragma once

#include "XCore.Classes.h"
#include "XCore.Engine.Interfaces.h"

namespace XCore::Engine::Notifications {

using Interfaces::IXNotification;

// The notification of any aspect class. It is reference-counted; any counting mode other
// than none counts atomically, because a notification posted by a worker thread is
// released by the posting thread and by the delivering thread at the same time.
class AXNotification : public Classes::TXManagedObject, public virtual IXNotification<> {
  RTL_CLASS(AXNotification, Classes::TXManagedObject)
public:
  // Takes over Aspect, which must not be nil; Sender may be nil.
  AXNotification(uint8_t Mode, Rtl::TObject* Sender, Rtl::TObject* Aspect);
  void Destroy() override;  // frees the aspect

  Rtl::TObject* GetSender() override { return fSender; }
  Rtl::TObject* GetAspect() override { return fAspect; }

private:
  Rtl::TObject* fSender;
  Rtl::TObject* fAspect;
};

// The notification of aspect class A, answering its aspect typed.
template <class A>
class TXNotification : public AXNotification, public virtual IXNotification<A> {
  RTL_TEMPLATE_CLASS(TXNotification, AXNotification)
public:
  TXNotification(uint8_t Mode, Rtl::TObject* Sender, A* Aspect) : AXNotification(Mode, Sender, Aspect) {}
  A* GetAspect() override { return static_cast<A*>(AXNotification::GetAspect()); }
};

}  // namespace XCore::Engine::Notifications
