// The library's base classes: plain, initializable and reference-counted objects,
// persistent objects with the assignment protocol, collection items and components; and
// the routines that find interfaces, make component names unique and create objects from
// class references.
#pragma once

#include "Rtl.Classes.h"
#include "XCore.Interfaces.h"

#include <atomic>

namespace XCore::Classes {

using Interfaces::IXAssignable;
using Interfaces::IXDataStorable;
using Interfaces::IXManagedContainer;
using Interfaces::IXNameable;
using Interfaces::IXObjectConverter;
using Interfaces::IXSerializable;
using Interfaces::IXThreadable;
using Rtl::IInterface;
using Rtl::TGUID;

// Life-cycle state byte of the library's objects, with the assignment flags above it.
inline constexpr uint8_t stAlive = 0;
inline constexpr uint8_t stConstructing = 1;
inline constexpr uint8_t stDestroying = 2;
inline constexpr uint8_t stAssigning = 4;
inline constexpr uint8_t stKeepName = 8;

// How a managed object counts its interface references.
enum TXCountingMode : uint8_t { cmNone = 0, cmPlain = 1, cmInterlocked = 2 };

// The reference count of a managed object: 1 from allocation until construction ends, so
// that references taken and dropped while constructing do not free the object.
class TXRefCount {
public:
  explicit TXRefCount(uint8_t Mode) : fMode(Mode) {}
  uint8_t Mode() const { return fMode; }
  int32_t Count() const { return fCount.load(); }
  int32_t AddRef();
  // Drops a reference and frees Owner when it was the last; answers the new count.
  int32_t Release(Rtl::TObject* Owner);
  void EndConstruction();
  // Raises "Interface Destruction Error" when a counted object is still referenced.
  void CheckDestruction() const;

private:
  uint8_t fMode;
  std::atomic<int32_t> fCount{1};
};

// The IInterface methods of a class counted by its fRefCount member.
#define XCORE_COUNTED_INTERFACE                                                   \
  Rtl::HRESULT QueryInterface(const TGUID& IID, void** Obj) override {            \
    return GetInterface(IID, Obj) ? Rtl::S_OK : Rtl::E_NOINTERFACE;                \
  }                                                                               \
  int32_t _AddRef() override { return fRefCount.AddRef(); }                       \
  int32_t _Release() override { return fRefCount.Release(this); }

// ---- Plain objects -------------------------------------------------------------------

class TXObject : public Rtl::TObject {
  RTL_CLASS(TXObject, Rtl::TObject)
public:
  void Construct() override;
  virtual void CreateMembers() {}
  virtual bool AssignFrom(Rtl::TObject* Source) { return true; }
  virtual void Lock();
  virtual void Unlock();
};

class TXInitializableObject : public TXObject {
  RTL_CLASS(TXInitializableObject, TXObject)
public:
  void AfterConstruction() override;
  // The object's start-up work, run once after construction.
  virtual void Initialize() {}
};

class TXManagedObject : public TXObject, public virtual IXThreadable {
  RTL_CLASS(TXManagedObject, TXObject)
public:
  explicit TXManagedObject(uint8_t Mode = cmNone) : fRefCount(Mode) {}
  void Construct() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;
  uint8_t State() const { return fState; }
  int32_t RefCount() const { return fRefCount.Count(); }

  void Lock() override { TXObject::Lock(); }
  void Unlock() override { TXObject::Unlock(); }
  XCORE_COUNTED_INTERFACE

private:
  uint8_t fState = stConstructing;
  TXRefCount fRefCount;
};

// ---- Persistent objects --------------------------------------------------------------

class TXPersistent : public Rtl::TPersistent {
  RTL_CLASS(TXPersistent, Rtl::TPersistent)
public:
  void Construct() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;
  uint8_t State() const { return fState; }

  // Assign asks AssignFrom first and falls back to Source->AssignTo.
  void Assign(Rtl::TPersistent* Source) override;
  void AssignIntf(IInterface* Source);

  virtual void CreateMembers() {}
  virtual bool AssignFrom(Rtl::TPersistent* Source) { return true; }
  virtual bool AssignFromIntf(IInterface* Source) { return false; }
  virtual void SetDefaults() { Clear(); }
  virtual void Clear() {}
  virtual bool IsEmpty() { return true; }
  // Brings the object's values back into their valid ranges.
  virtual void Validate() {}
  virtual void Normalize() {}
  virtual void Lock();
  virtual void Unlock();

protected:
  bool IsAssigning() const { return fState & stAssigning; }
  bool IsKeepingName() const { return fState & stKeepName; }
  void SetKeepName() { fState |= stKeepName; }

private:
  uint8_t fState = stConstructing;
};

class TXManagedPersistent : public TXPersistent,
                            public virtual IXThreadable,
                            public virtual IXSerializable,
                            public virtual IXAssignable {
  RTL_CLASS(TXManagedPersistent, TXPersistent)
public:
  explicit TXManagedPersistent(uint8_t Mode = cmNone) : fRefCount(Mode) {}
  void AfterConstruction() override;
  void BeforeDestruction() override;
  int32_t RefCount() const { return fRefCount.Count(); }

  void Assign(Rtl::TPersistent* Source) override { TXPersistent::Assign(Source); }
  void AssignIntf(IInterface* Source) override { TXPersistent::AssignIntf(Source); }
  void Validate() override { TXPersistent::Validate(); }
  void Normalize() override { TXPersistent::Normalize(); }
  void Lock() override { TXPersistent::Lock(); }
  void Unlock() override { TXPersistent::Unlock(); }
  XCORE_COUNTED_INTERFACE

private:
  TXRefCount fRefCount;
};

class TXNamedPersistent : public TXManagedPersistent, public virtual IXNameable {
  RTL_CLASS(TXNamedPersistent, TXManagedPersistent)
public:
  using TXManagedPersistent::TXManagedPersistent;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  bool AssignFromIntf(IInterface* Source) override;

  QString GetName() const override { return fName; }
  void SetName(const QString& Value) override { fName = Value; }
  void Assign(Rtl::TPersistent* Source) override { TXManagedPersistent::Assign(Source); }
  void AssignIntf(IInterface* Source) override { TXManagedPersistent::AssignIntf(Source); }
  // Copies everything the class copies except the name.
  void AssignKeepName(Rtl::TPersistent* Source) override;
  void AssignKeepNameIntf(IInterface* Source) override;

private:
  QString fName;
};

// ---- Collection items ----------------------------------------------------------------

class TXCollectionItem : public Rtl::TCollectionItem {
  RTL_CLASS(TXCollectionItem, Rtl::TCollectionItem)
public:
  explicit TXCollectionItem(Rtl::TCollection* Collection) : Rtl::TCollectionItem(Collection) {}
  void Construct() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;
  uint8_t State() const { return fState; }

  void Assign(Rtl::TPersistent* Source) override;
  void AssignIntf(IInterface* Source);
  QString GetDisplayName() const override { return fDisplayName; }
  void SetDisplayName(const QString& Value) override { fDisplayName = Value; }

  virtual void CreateMembers() {}
  virtual bool AssignFrom(Rtl::TPersistent* Source);
  virtual bool AssignFromIntf(IInterface* Source);
  virtual void SetDefaults() { Clear(); }
  virtual void Clear() { fDisplayName.clear(); }
  virtual bool IsEmpty() { return true; }
  // Whether the item's data block is written when it is streamed.
  virtual void SetStoreData(bool Value) { fStoreData = Value; }
  bool StoreData() const { return fStoreData; }

protected:
  bool IsAssigning() const { return fState & stAssigning; }
  bool IsKeepingName() const { return fState & stKeepName; }
  void SetKeepName() { fState |= stKeepName; }
  void SetState(uint8_t Value) { fState = Value; }

private:
  uint8_t fState = stConstructing;
  bool fStoreData = false;
  QString fDisplayName;
};

class TXManagedCollectionItem : public TXCollectionItem, public virtual IXNameable {
  RTL_CLASS(TXManagedCollectionItem, TXCollectionItem)
public:
  explicit TXManagedCollectionItem(Rtl::TCollection* Collection, uint8_t Mode = cmNone)
      : TXCollectionItem(Collection), fRefCount(Mode) {}
  void AfterConstruction() override;
  void BeforeDestruction() override;
  int32_t RefCount() const { return fRefCount.Count(); }

  QString GetName() const override { return GetDisplayName(); }
  void SetName(const QString& Value) override { SetDisplayName(Value); }
  void Assign(Rtl::TPersistent* Source) override { TXCollectionItem::Assign(Source); }
  void AssignIntf(IInterface* Source) override { TXCollectionItem::AssignIntf(Source); }
  void AssignKeepName(Rtl::TPersistent* Source) override;
  void AssignKeepNameIntf(IInterface* Source) override;

  XCORE_COUNTED_INTERFACE

private:
  TXRefCount fRefCount;
};

// ---- Components ----------------------------------------------------------------------

class TXComponent : public Rtl::TComponent {
  RTL_CLASS(TXComponent, Rtl::TComponent)
public:
  explicit TXComponent(Rtl::TComponent* AOwner) : Rtl::TComponent(AOwner) {}
  void Assign(Rtl::TPersistent* Source) override;
  virtual bool AssignFrom(Rtl::TPersistent* Source) { return true; }
  virtual bool AssignFromIntf(IInterface* Source) { return false; }
};

// ---- Generic bases -------------------------------------------------------------------

// Owns one object, counted with interlocked counting, and hands it out.
template <class T>
class TXManagedContainer : public TXManagedObject, public virtual IXManagedContainer<T> {
  RTL_TEMPLATE_CLASS(TXManagedContainer, TXManagedObject)
public:
  explicit TXManagedContainer(T* Object) : TXManagedObject(cmInterlocked), fObject(Object) {}
  void Destroy() override {
    Rtl::FreeAndNil(fObject);
    TXManagedObject::Destroy();
  }
  T* GetObject() override { return fObject; }

private:
  T* fObject;
};

// A converter into T, with plain counting; each converter implements Convert.
template <class T>
class TXCustomObjectConverter : public TXManagedObject, public virtual IXObjectConverter<T> {
  RTL_TEMPLATE_CLASS(TXCustomObjectConverter, TXManagedObject)
public:
  TXCustomObjectConverter() : TXManagedObject(cmPlain) {}
};

// ---- Routines ------------------------------------------------------------------------

// Finds interface IID on Instance: through its own IInterface first, then through its
// implemented-interfaces table. On success *Intf holds a counted reference.
bool xSupports(Rtl::TObject* Instance, const TGUID& IID, void** Intf);

template <class I>
bool xSupports(Rtl::TObject* Instance, Rtl::TIntf<I>& Intf) {
  void* found = nullptr;
  bool result = xSupports(Instance, I::IID, &found);
  Intf = Rtl::TIntf<I>::Adopt(static_cast<I*>(found));
  return result;
}

// The first of BaseName, BaseName1, BaseName2 ... that the component may be renamed to.
void MakeUniqueComponentName(Rtl::TComponent* Component, const QString& BaseName, QString& Name);

// The class registered under ClassName, or nil.
Rtl::TClass FindClassSafe(const QString& ClassName);

// A new instance of Class through the constructor its kind calls for (a collection item
// without collection, a component without owner, other objects parameterless); nil for a
// nil class or when construction fails.
Rtl::TObject* CreateObjectOfClass(Rtl::TClass Class);

}  // namespace XCore::Classes
