// The interfaces through which dialog components create, place, fill, run and close forms
// and frames without knowing their classes. They are interfaces of components: taking and
// dropping references counts nothing and never frees the object.
#pragma once

#include "XCore.Engine.Interfaces.h"
#include "XMorel.Forms.h"
#include "XMorel.VCL.h"

namespace XMorel::Interfaces {

using XCore::Engine::Interfaces::IXNotification;
using XCore::Engine::Interfaces::IXObservable;
using XCore::Engine::Interfaces::IXObserver;
using XMorel::Forms::IXFormOptions;
using XMorel::VCL::IXControl;

class IXForm : public virtual Rtl::IInterface {
public:
  static constexpr Rtl::TGUID IID{0x5E3A9C30, 0x7B4D, 0x4F02, {0x9A, 0x61, 0x2C, 0x8E, 0x31, 0x47, 0xD0, 0x30}};
  virtual IXObservable* GetObservable() = 0;
  virtual IXFormOptions* GetOptions() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual int32_t ShowModal() = 0;
  virtual void SetModalResult(int32_t Value) = 0;
  // The modal result the form itself holds (the close box of a modal form sets 2).
  virtual int32_t GetModalResult() = 0;
  // Frees the form from the message loop.
  virtual void Release() = 0;
  virtual bool IsModal() = 0;
  virtual bool IsVisible() = 0;
};

// A page that loads (InitPageData) and refreshes (UpdatePageData) its data on request.
class IXInitUpdateDataObserver : public virtual Rtl::IInterface {
public:
  static constexpr Rtl::TGUID IID{0x5E3A9C31, 0x7B4D, 0x4F02, {0x9A, 0x61, 0x2C, 0x8E, 0x31, 0x47, 0xD0, 0x31}};
  virtual void InitPageData(IXNotification<>* Notification) = 0;
  virtual void UpdatePageData(IXNotification<>* Notification) = 0;
};

// Typed options and data handed to a form or frame; found by type (dynamic_cast), so the
// caller and the form agree on T.
template <class T>
class IXOptions {
public:
  virtual ~IXOptions() = default;
  virtual void SetOptions(T* Value) = 0;
};

template <class T>
class IXData {
public:
  virtual ~IXData() = default;
  virtual void SetData(T* Value) = 0;
  // Copies the form's data into Value.
  virtual void GetData(T* Value) = 0;
};

// A dialog component: IXDialog<> runs it, IXDialog<T> also answers its data.
template <class... T>
class IXDialog;

template <>
class IXDialog<> {
public:
  virtual ~IXDialog() = default;
  virtual bool GetDynamicDlg() = 0;
  virtual void SetDynamicDlg(bool Value) = 0;
  virtual IXObservable* GetObservable() = 0;
  virtual bool Execute() = 0;
  virtual int32_t ExecuteModal() = 0;
  virtual bool Show() = 0;
  virtual bool Close(int32_t Result) = 0;
};

template <class T>
class IXDialog<T> : public virtual IXDialog<> {
public:
  virtual T* GetData() = 0;
  virtual void DialogHook() = 0;
};

// Whether instances of Class implement the interface with that identifier.
bool ClassImplements(Rtl::TClass Class, const Rtl::TGUID& IID);

// The interface I of Instance, or nil.
template <class I>
I* QueryIntf(Rtl::TObject* Instance) {
  void* found = nullptr;
  if (!Instance || !Instance->GetInterface(I::IID, &found)) return nullptr;
  return static_cast<I*>(found);
}

}  // namespace XMorel::Interfaces
