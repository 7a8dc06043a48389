#include "Rtl.Objects.h"

#include "Rtl.TypInfo.h"

#include <QtGlobal>
#include <exception>

namespace Rtl {

TObject::~TObject() {
#ifndef NDEBUG
  // Catches objects built without New<T> (on the stack, as members) or ended without Free;
  // a C++ constructor that raises (the object was never made) unwinds through here as well.
  bool constructorFailed = fLife == TLife::Built && std::uncaught_exceptions() > 0;
  if (fLife != TLife::Ending && !constructorFailed) qFatal("A runtime object was ended without Free or built without New");
#endif
  delete fMonitor.load();
}

TClass TObject::StaticClass() {
  static const TClassInfo info = TClassBuilder<TObject>("TObject");
  return &info;
}

QString TObject::ClassName() const { return ClassType()->Name; }

bool TObject::InheritsFrom(TClass Class) const { return ClassType()->InheritsFrom(Class); }

void TObject::Free() {
#ifndef NDEBUG
  if (fLife != TLife::Constructed) qFatal("Free of a runtime object that New did not construct: %s", qUtf8Printable(ClassName()));
#endif
  BeforeDestruction();
  EndLife();
}

void TObject::EndLife() {
  fLife = TLife::Ending;
  struct TRelease {
    TObject* Object;
    ~TRelease() { delete Object; }
  } release{this};
  Destroy();
}

void ReportRefusedFree() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    qWarning("An owned object refused to be freed and stays alive: %s", e.what());
  } catch (...) {
    qWarning("An owned object refused to be freed and stays alive");
  }
}

bool TObject::GetInterface(const TGUID& IID, void** Obj) {
  for (TClass c = ClassType(); c; c = c->Parent) {
    for (const TInterfaceEntry& entry : c->Interfaces) {
      if (*entry.IID == IID) {
        entry.AsInterface(this)->_AddRef();
        *Obj = entry.AsExact(this);
        return true;
      }
    }
  }
  *Obj = nullptr;
  return false;
}

std::recursive_mutex& TObject::Monitor() const {
  std::recursive_mutex* monitor = fMonitor.load(std::memory_order_acquire);
  if (monitor) return *monitor;
  auto* created = new std::recursive_mutex;
  if (fMonitor.compare_exchange_strong(monitor, created, std::memory_order_acq_rel)) return *created;
  delete created;
  return *monitor;
}

void TObject::MonitorEnter() const { Monitor().lock(); }

void TObject::MonitorExit() const { Monitor().unlock(); }

}  // namespace Rtl
