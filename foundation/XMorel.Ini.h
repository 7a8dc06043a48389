// The settings interface and the property store: published properties read and written
// by a path of names, and an object's published properties copied to and from registry
// keys, sub-objects and collection items as sub-keys.
#pragma once

#include "Rtl.TypInfo.h"
#include "XCore.Engine.Interfaces.h"

#include <QString>

namespace Rtl {
class TStrings;
}

namespace XMorel::Ini {

class IXIni : public virtual Rtl::IInterface {
public:
  static constexpr Rtl::TGUID IID{0x3F6A1E52, 0x7D20, 0x4C8B, {0x9E, 0x41, 0x2B, 0x5C, 0x88, 0x17, 0xA0, 0x3D}};
  virtual XCore::Engine::Interfaces::IXObservable* GetObservable() const = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual void NotifyChanged() = 0;
};

// Subscribes Method to the action notifications of the observable.
void SubscribeActionAspect(XCore::Engine::Interfaces::IXObservable* Observable, const XCore::Engine::Interfaces::TXNotificationMethod& Method);

// The stored published properties of the instance, in declaration order: those with a
// text form into SimpleNames, object properties into ObjectNames (both emptied first).
bool ListStoredProps(Rtl::TObject* Instance, Rtl::TStrings* SimpleNames, Rtl::TStrings* ObjectNames);
// The object that holds the last property of Path ("Owned:Obj.Items[2].Name"); Path is left
// holding that property's name. Nil when a step fails.
Rtl::TObject* ResolvePropertyPath(Rtl::TObject* Root, QString& Path);
bool GetPropertyText(Rtl::TObject* Root, const QString& Path, QString& Text);
bool SetPropertyText(Rtl::TObject* Root, const QString& Path, const QString& Text);
bool SetEventProperty(Rtl::TObject* Root, const QString& Path, const Rtl::TMethod& Method);

// Key paths are below HKEY_CURRENT_USER and end with "\".
bool LoadPropsFromRegistry(Rtl::TObject* Obj, const QString& Key);
bool SavePropsToRegistry(Rtl::TObject* Obj, const QString& Key);

}  // namespace XMorel::Ini
