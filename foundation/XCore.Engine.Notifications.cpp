#include "XCore.Engine.Notifications.h"

#include "Rtl.Exceptions.h"

namespace XCore::Engine::Notifications {

using Classes::cmInterlocked;
using Classes::cmNone;

namespace {

uint8_t ThreadSafeMode(uint8_t Mode) { return Mode == cmNone ? cmNone : cmInterlocked; }

Rtl::TObject* RequireAspect(Rtl::TObject* Aspect) {
  if (!Aspect) throw Rtl::EArgumentException("A notification needs an aspect");
  return Aspect;
}

}  // namespace

RTL_CLASS_IMPL(AXNotification,
  .Implements<Interfaces::IXMessage>()
  .Implements<IXNotification<>>())

AXNotification::AXNotification(uint8_t Mode, Rtl::TObject* Sender, Rtl::TObject* Aspect)
    : TXManagedObject(ThreadSafeMode(Mode)), fSender(Sender), fAspect(RequireAspect(Aspect)) {}

void AXNotification::Destroy() {
  Rtl::FreeAndNil(fAspect);
  inherited::Destroy();
}

}  // namespace XCore::Engine::Notifications
