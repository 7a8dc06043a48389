// The root of every runtime class: TObject with its class reference, the construction
// protocol (New<T>), the per-object monitor, and the interface model (IInterface, TIntf<I>).
#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

namespace Rtl {

struct TClassInfo;
using TClass = const TClassInfo*;

// ---- Interfaces ----------------------------------------------------------------------

struct TGUID {
  uint32_t D1 = 0;
  uint16_t D2 = 0;
  uint16_t D3 = 0;
  uint8_t D4[8] = {};
  constexpr bool operator==(const TGUID&) const = default;
};

using HRESULT = int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);

// Base of every interface. Implementations inherit interfaces virtually so that one object
// answers all of them with one QueryInterface and one reference count.
class IInterface {
public:
  static constexpr TGUID IID{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  virtual HRESULT QueryInterface(const TGUID& IID, void** Obj) = 0;
  virtual int32_t _AddRef() = 0;
  virtual int32_t _Release() = 0;

protected:
  virtual ~IInterface() = default;
};

// A counted interface reference: takes a reference on construction and copy, drops it on
// destruction, like an interface variable.
template <class I>
class TIntf {
public:
  TIntf() = default;
  TIntf(std::nullptr_t) {}
  TIntf(I* Ptr) : fPtr(Ptr) { AddRef(); }
  TIntf(const TIntf& Other) : fPtr(Other.fPtr) { AddRef(); }
  TIntf(TIntf&& Other) noexcept : fPtr(std::exchange(Other.fPtr, nullptr)) {}
  template <class J>
    requires std::is_convertible_v<J*, I*>
  TIntf(const TIntf<J>& Other) : fPtr(Other.get()) { AddRef(); }
  ~TIntf() { Release(); }

  TIntf& operator=(TIntf Other) noexcept {
    std::swap(fPtr, Other.fPtr);
    return *this;
  }

  // Takes over a reference that the caller already holds (a QueryInterface result).
  static TIntf Adopt(I* Ptr) {
    TIntf result;
    result.fPtr = Ptr;
    return result;
  }

  I* get() const { return fPtr; }
  I* operator->() const { return fPtr; }
  I& operator*() const { return *fPtr; }
  explicit operator bool() const { return fPtr != nullptr; }
  bool operator==(const TIntf& Other) const { return fPtr == Other.fPtr; }
  void reset() { TIntf().swap(*this); }
  void swap(TIntf& Other) noexcept { std::swap(fPtr, Other.fPtr); }

private:
  void AddRef() { if (fPtr) fPtr->_AddRef(); }
  void Release() { if (fPtr) std::exchange(fPtr, nullptr)->_Release(); }
  I* fPtr = nullptr;
};

// Asks an interface for another one by its identifier; empty when it has none.
template <class I>
TIntf<I> QueryIntf(IInterface* Source) {
  void* obj = nullptr;
  if (Source && Source->QueryInterface(I::IID, &obj) == S_OK) return TIntf<I>::Adopt(static_cast<I*>(obj));
  return {};
}

// ---- TObject -------------------------------------------------------------------------

class TObject;
template <class T, class... Args>
T* New(Args&&... args);

// The root of the runtime classes. An object is made only by New<T>() and ended only by
// Free() (or FreeAndNil, TOwned): the destructor and the allocation operators are protected,
// so `delete`, std::unique_ptr and `new` outside New do not compile for runtime classes.
class TObject {
public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;

  static TClass StaticClass();
  virtual TClass ClassType() const { return StaticClass(); }
  QString ClassName() const;
  bool InheritsFrom(TClass Class) const;

  // The construction steps that need the object's own virtual operations (hooks such as
  // CreateMembers and SetDefaults). New<T>() runs it once, right after the C++ constructor.
  virtual void Construct() {}
  virtual void AfterConstruction() {}
  virtual void BeforeDestruction() {}
  // The destruction step, the mirror of Construct: overrides tear down what their class
  // set up (owned objects, notifications, handles) and end with inherited::Destroy(), so
  // the derived part goes first while every override is still reachable. It also runs
  // when construction fails, on a partly built object.
  virtual void Destroy() {}

  // Ends the object: BeforeDestruction (which may refuse by raising), then Destroy, then
  // the destructor, which only releases memory.
  void Free();

  // Looks the interface up in the implemented-interfaces tables of the class and its
  // ancestors; on success *Obj holds a counted reference of the interface's own type.
  bool GetInterface(const TGUID& IID, void** Obj);

  // The object's own re-entrant monitor, created on first use.
  void MonitorEnter() const;
  void MonitorExit() const;

protected:
  virtual ~TObject();
  static void* operator new(size_t Size) { return ::operator new(Size); }
  static void operator delete(void* Memory) { ::operator delete(Memory); }

private:
  template <class T, class... Args>
  friend T* New(Args&&... args);

  enum class TLife : uint8_t { Built, Constructed, Ending };
  // Destroy, then the destructor; the memory is released also when Destroy raises.
  void EndLife();

  std::recursive_mutex& Monitor() const;
  mutable std::atomic<std::recursive_mutex*> fMonitor{nullptr};
  TLife fLife = TLife::Built;
};

// Creates an object the way a class constructor does: the C++ constructor, then the
// object's construction steps, then AfterConstruction. When a construction step or
// AfterConstruction fails, the object is destroyed (without BeforeDestruction) and the
// exception passed on.
template <class T, class... Args>
T* New(Args&&... args) {
  T* result = new T(std::forward<Args>(args)...);
  TObject* object = result;
  try {
    object->Construct();
    object->fLife = TObject::TLife::Constructed;
    object->AfterConstruction();
  } catch (...) {
    object->EndLife();
    throw;
  }
  return result;
}

// Reports an object that refused to be freed by its holder's destructor (a debug log line
// with the exception's text); the object stays alive.
void ReportRefusedFree() noexcept;

// Owns a runtime object and frees it (with Free) when the owner goes. The destructor never
// raises: an object that refuses to be freed stays alive and is reported.
template <class T>
class TOwned {
public:
  TOwned() = default;
  explicit TOwned(T* Object) : fObject(Object) {}
  TOwned(TOwned&& Other) noexcept : fObject(Other.release()) {}
  TOwned& operator=(TOwned&& Other) {
    reset(Other.release());
    return *this;
  }
  ~TOwned() {
    try {
      reset();
    } catch (...) {
      ReportRefusedFree();
    }
  }

  T* get() const { return fObject; }
  T* operator->() const { return fObject; }
  T& operator*() const { return *fObject; }
  explicit operator bool() const { return fObject != nullptr; }
  T* release() { return std::exchange(fObject, nullptr); }
  // Frees the object held so far (its refusal passes on) and holds Object instead.
  void reset(T* Object = nullptr) {
    if (T* old = std::exchange(fObject, Object)) old->Free();
  }

private:
  T* fObject = nullptr;
};

template <class T, class... Args>
TOwned<T> MakeOwned(Args&&... args) {
  return TOwned<T>(New<T>(std::forward<Args>(args)...));
}

template <class T>
void FreeAndNil(T*& Object) {
  if (T* object = std::exchange(Object, nullptr)) object->Free();
}

// Declares a class's reference (StaticClass, ClassType) and `inherited`; the class info is
// defined in the source file with RTL_CLASS_IMPL. The destructor is protected, so that the
// class is neither built on the stack nor deleted: New<T> makes it, Free ends it.
#define RTL_CLASS(Cls, Base)                                              \
public:                                                                   \
  using inherited = Base;                                                 \
  static ::Rtl::TClass StaticClass();                                     \
  ::Rtl::TClass ClassType() const override { return StaticClass(); }      \
                                                                          \
protected:                                                                \
  ~Cls() override = default;                                              \
                                                                          \
private:

}  // namespace Rtl
