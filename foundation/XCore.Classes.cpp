#include "XCore.Classes.h"

#include "Rtl.Exceptions.h"

// Race checkers do not see that the atomic count orders every release before the
// destruction that the last one starts; these annotations tell them.
#if __has_include(<valgrind/helgrind.h>)
#include <valgrind/helgrind.h>
#else
#define ANNOTATE_HAPPENS_BEFORE(obj)
#define ANNOTATE_HAPPENS_AFTER(obj)
#define ANNOTATE_HAPPENS_BEFORE_FORGET_ALL(obj)
#endif

namespace XCore::Classes {

using Rtl::TPersistent;

namespace {

// Runs a construction step; a failure marks the object as destroyed and passes on.
template <class Step>
void Constructing(uint8_t& State, Step step) {
  State = stConstructing;
  try {
    step();
  } catch (...) {
    State = stDestroying;
    throw;
  }
}

// The construction step of the library's persistents and collection items: the base
// class's step, CreateMembers, the class's own Prepare, then SetDefaults.
template <class Self, class Prepare>
void ConstructWithHooks(Self* Target, uint8_t& State, Prepare prepare) {
  Constructing(State, [&] {
    Target->Self::inherited::Construct();
    Target->CreateMembers();
    prepare();
    Target->SetDefaults();
  });
}

// Runs an assignment with the assigning flag (unless the keep-name flag is set) and clears
// both flags at its end, also when it raises.
template <class Step>
void Assigning(uint8_t& State, Step step) {
  if (!(State & stKeepName)) State |= stAssigning;
  try {
    step();
  } catch (...) {
    State &= uint8_t(~(stAssigning | stKeepName));
    throw;
  }
  State &= uint8_t(~(stAssigning | stKeepName));
}

// The object that implements an interface, when it is a persistent one.
TPersistent* PersistentBehind(IInterface* Source) { return dynamic_cast<TPersistent*>(Source); }

// The assignment protocol of the library's persistents and collection items: the object's
// AssignFrom first, then Source->AssignTo; through an interface, AssignFromIntf first, then
// the persistent object behind it.
template <class Self>
void AssignThrough(Self* Target, uint8_t& State, TPersistent* Source) {
  Assigning(State, [&] {
    if (!Target->AssignFrom(Source) && Source) Source->AssignTo(Target);
  });
}

template <class Self>
void AssignIntfThrough(Self* Target, uint8_t& State, IInterface* Source) {
  Assigning(State, [&] {
    if (Target->AssignFromIntf(Source)) return;
    if (TPersistent* source = PersistentBehind(Source)) Target->Assign(source);
  });
}

// The name that Source offers through IXNameable, if it does.
bool NameOf(Rtl::TObject* Source, QString& Name) {
  Rtl::TIntf<IXNameable> nameable;
  if (!xSupports(Source, nameable)) return false;
  Name = nameable->GetName();
  return true;
}

bool NameOfIntf(IInterface* Source, QString& Name) {
  Rtl::TIntf<IXNameable> nameable = Rtl::QueryIntf<IXNameable>(Source);
  if (!nameable) return false;
  Name = nameable->GetName();
  return true;
}

}  // namespace

// ---- TXRefCount ----------------------------------------------------------------------

int32_t TXRefCount::AddRef() {
  switch (fMode) {
    case cmPlain: fCount.store(fCount.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); break;
    case cmInterlocked: return fCount.fetch_add(1, std::memory_order_acq_rel) + 1;
    default: return -1;
  }
  return fCount.load(std::memory_order_relaxed);
}

int32_t TXRefCount::Release(Rtl::TObject* Owner) {
  int32_t remaining;
  switch (fMode) {
    case cmPlain:
      remaining = fCount.load(std::memory_order_relaxed) - 1;
      fCount.store(remaining, std::memory_order_relaxed);
      break;
    case cmInterlocked:
      ANNOTATE_HAPPENS_BEFORE(this);
      remaining = fCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
      break;
    default: return -1;
  }
  if (remaining == 0) {
    ANNOTATE_HAPPENS_AFTER(this);
    ANNOTATE_HAPPENS_BEFORE_FORGET_ALL(this);
    Owner->Free();
  }
  return remaining;
}

void TXRefCount::EndConstruction() {
  if (fMode == cmPlain) fCount.store(fCount.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
  else if (fMode == cmInterlocked) fCount.fetch_sub(1, std::memory_order_acq_rel);
}

void TXRefCount::CheckDestruction() const {
  if (fMode != cmNone && fCount.load() != 0) throw Rtl::EInvalidOperation("Interface Destruction Error");
}

// ---- TXObject, TXInitializableObject, TXManagedObject --------------------------------

RTL_CLASS_IMPL(TXObject)

void TXObject::Construct() {
  inherited::Construct();
  CreateMembers();
}

void TXObject::Lock() { MonitorEnter(); }
void TXObject::Unlock() { MonitorExit(); }

RTL_CLASS_IMPL(TXInitializableObject)

void TXInitializableObject::AfterConstruction() {
  inherited::AfterConstruction();
  Initialize();
}

RTL_CLASS_IMPL(TXManagedObject,
  .Implements<IInterface>()
  .Implements<IXThreadable>())

void TXManagedObject::Construct() {
  Constructing(fState, [this] { inherited::Construct(); });
}

void TXManagedObject::AfterConstruction() {
  fRefCount.EndConstruction();
  fState = stAlive;
}

void TXManagedObject::BeforeDestruction() {
  fState = stDestroying;
  fRefCount.CheckDestruction();
}

// ---- TXPersistent, TXManagedPersistent, TXNamedPersistent -----------------------------

RTL_CLASS_IMPL(TXPersistent)

void TXPersistent::Construct() {
  ConstructWithHooks(this, fState, [] {});
}

void TXPersistent::AfterConstruction() {
  inherited::AfterConstruction();
  fState = stAlive;
}

void TXPersistent::BeforeDestruction() {
  inherited::BeforeDestruction();
  fState = stDestroying;
}

void TXPersistent::Assign(TPersistent* Source) { AssignThrough(this, fState, Source); }

void TXPersistent::AssignIntf(IInterface* Source) { AssignIntfThrough(this, fState, Source); }

void TXPersistent::Lock() { MonitorEnter(); }
void TXPersistent::Unlock() { MonitorExit(); }

RTL_CLASS_IMPL(TXManagedPersistent,
  .Implements<IInterface>()
  .Implements<IXThreadable>()
  .Implements<IXSerializable>()
  .Implements<IXAssignable>())

void TXManagedPersistent::AfterConstruction() {
  fRefCount.EndConstruction();
  inherited::AfterConstruction();
}

void TXManagedPersistent::BeforeDestruction() {
  inherited::BeforeDestruction();
  fRefCount.CheckDestruction();
}

RTL_CLASS_IMPL(TXNamedPersistent,
  .Implements<IXNameable>())

bool TXNamedPersistent::AssignFrom(TPersistent* Source) {
  if (IsKeepingName()) return true;
  if (auto* named = dynamic_cast<TXNamedPersistent*>(Source)) fName = named->fName;
  else NameOf(Source, fName);
  return true;
}

bool TXNamedPersistent::AssignFromIntf(IInterface* Source) {
  if (IsKeepingName()) return true;
  return NameOfIntf(Source, fName);
}

void TXNamedPersistent::AssignKeepName(TPersistent* Source) {
  SetKeepName();
  Assign(Source);
}

void TXNamedPersistent::AssignKeepNameIntf(IInterface* Source) {
  SetKeepName();
  AssignIntf(Source);
}

// ---- TXCollectionItem, TXManagedCollectionItem ----------------------------------------

RTL_CLASS_IMPL(TXCollectionItem)

void TXCollectionItem::Construct() {
  ConstructWithHooks(this, fState, [this] { SetStoreData(true); });
}

void TXCollectionItem::AfterConstruction() {
  inherited::AfterConstruction();
  fState = stAlive;
}

void TXCollectionItem::BeforeDestruction() {
  inherited::BeforeDestruction();
  fState = stDestroying;
}

void TXCollectionItem::Assign(TPersistent* Source) { AssignThrough(this, fState, Source); }

void TXCollectionItem::AssignIntf(IInterface* Source) { AssignIntfThrough(this, fState, Source); }

bool TXCollectionItem::AssignFrom(TPersistent* Source) {
  if (IsKeepingName()) return true;
  if (auto* item = dynamic_cast<Rtl::TCollectionItem*>(Source)) SetDisplayName(item->GetDisplayName());
  else if (QString name; NameOf(Source, name)) SetDisplayName(name);
  return true;
}

bool TXCollectionItem::AssignFromIntf(IInterface* Source) {
  if (IsKeepingName()) return true;
  QString name;
  if (!NameOfIntf(Source, name)) return false;
  SetDisplayName(name);
  return true;
}

RTL_CLASS_IMPL(TXManagedCollectionItem,
  .Implements<IInterface>()
  .Implements<IXNameable>())

void TXManagedCollectionItem::AfterConstruction() {
  inherited::AfterConstruction();
  fRefCount.EndConstruction();
}

void TXManagedCollectionItem::BeforeDestruction() {
  inherited::BeforeDestruction();
  fRefCount.CheckDestruction();
}

void TXManagedCollectionItem::AssignKeepName(TPersistent* Source) {
  SetKeepName();
  Assign(Source);
}

void TXManagedCollectionItem::AssignKeepNameIntf(IInterface* Source) {
  SetKeepName();
  AssignIntf(Source);
}

// ---- TXComponent ---------------------------------------------------------------------

RTL_CLASS_IMPL(TXComponent)

void TXComponent::Assign(TPersistent* Source) {
  if (!AssignFrom(Source) && Source) Source->AssignTo(this);
}

// ---- Routines ------------------------------------------------------------------------

bool xSupports(Rtl::TObject* Instance, const TGUID& IID, void** Intf) {
  *Intf = nullptr;
  if (!Instance) return false;
  void* own = nullptr;
  if (Instance->GetInterface(IInterface::IID, &own)) {
    auto unknown = Rtl::TIntf<IInterface>::Adopt(static_cast<IInterface*>(own));
    if (unknown->QueryInterface(IID, Intf) == Rtl::S_OK) return true;
  }
  return Instance->GetInterface(IID, Intf);
}

void MakeUniqueComponentName(Rtl::TComponent* Component, const QString& BaseName, QString& Name) {
  Name = BaseName;
  for (int counter = 1;; ++counter) {
    try {
      if (Rtl::TComponent* owner = Component->Owner()) owner->ValidateRename(Component, Component->Name(), Name);
      else Component->ValidateRename(nullptr, Component->Name(), Name);
      return;
    } catch (const Rtl::Exception&) {
      Name = BaseName + QString::number(counter);
    }
  }
}

Rtl::TClass FindClassSafe(const QString& ClassName) { return Rtl::GetClass(ClassName); }

Rtl::TObject* CreateObjectOfClass(Rtl::TClass Class) {
  if (!Class) return nullptr;
  try {
    if (Class->InheritsFrom(Rtl::TCollectionItem::StaticClass()))
      return Class->NewItem ? Class->NewItem(nullptr) : nullptr;
    if (Class->InheritsFrom(Rtl::TComponent::StaticClass()))
      return Class->NewComponent ? Class->NewComponent(nullptr) : nullptr;
    return Class->NewObject ? Class->NewObject() : nullptr;
  } catch (...) {
    return nullptr;
  }
}

}  // namespace XCore::Classes
