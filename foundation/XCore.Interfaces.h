// The library's interfaces.
#pragma once

#include "Rtl.Objects.h"

namespace Rtl {
class TPersistent;
}

namespace XCore::Interfaces {

using Rtl::IInterface;
using Rtl::TGUID;

class IXThreadable : public virtual IInterface {
public:
  static constexpr TGUID IID{0x6A1C3E01, 0x52B4, 0x4D0A, {0x9E, 0x11, 0x3C, 0x27, 0x8B, 0x40, 0x6D, 0x01}};
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
};

class IXAssignable : public virtual IInterface {
public:
  static constexpr TGUID IID{0x6A1C3E02, 0x52B4, 0x4D0A, {0x9E, 0x11, 0x3C, 0x27, 0x8B, 0x40, 0x6D, 0x02}};
  virtual void Assign(Rtl::TPersistent* Source) = 0;
  virtual void AssignIntf(IInterface* Source) = 0;
};

class IXNameable : public virtual IXAssignable {
public:
  static constexpr TGUID IID{0x6A1C3E03, 0x52B4, 0x4D0A, {0x9E, 0x11, 0x3C, 0x27, 0x8B, 0x40, 0x6D, 0x03}};
  virtual QString GetName() const = 0;
  virtual void SetName(const QString& Value) = 0;
  virtual void AssignKeepName(Rtl::TPersistent* Source) = 0;
  virtual void AssignKeepNameIntf(IInterface* Source) = 0;
};

class IXDataStorable : public virtual IInterface {
public:
  static constexpr TGUID IID{0x6A1C3E04, 0x52B4, 0x4D0A, {0x9E, 0x11, 0x3C, 0x27, 0x8B, 0x40, 0x6D, 0x04}};
  // Whether the object's data block is written when it is streamed.
  virtual void SetStoreData(bool Value) = 0;
};

class IXSerializable : public virtual IInterface {
public:
  static constexpr TGUID IID{0x6A1C3E05, 0x52B4, 0x4D0A, {0x9E, 0x11, 0x3C, 0x27, 0x8B, 0x40, 0x6D, 0x05}};
  virtual void Validate() = 0;
  virtual void Normalize() = 0;
};

// Holds one object and hands it out.
template <class T>
class IXManagedContainer : public virtual IInterface {
public:
  virtual T* GetObject() = 0;
};

// Fills a target T from the converter's source; answers the converter itself.
template <class T>
class IXObjectConverter : public virtual IInterface {
public:
  virtual IXObjectConverter* Convert(T* Target) = 0;
};

}  // namespace XCore::Interfaces
