#include "XMorel.Classes.h"

#include "XCore.App.h"
#include "XCore.Engine.Aspects.h"
#include "XCore.Engine.Notifications.h"

namespace XMorel::Classes {

using XCore::Engine::IXEngine;
using XCore::Engine::IXObservable;

RTL_CLASS_IMPL(TXObservableComponent)

// Observers learn of the component's end before its observable goes, so they can drop
// their links to it.
void TXObservableComponent::Destroy() {
  if (fObservable) {
    try {
      fObservable->Notify(Rtl::New<XCore::Engine::Notifications::TXNotification<XCore::Engine::Aspects::TXDestroyingAspect>>(
          XCore::Classes::cmPlain, this, Rtl::New<XCore::Engine::Aspects::TXDestroyingAspect>()));
    } catch (...) {
    }
  }
  Rtl::FreeAndNil(fObservable);
  inherited::Destroy();
}

void TXObservableComponent::Construct() {
  inherited::Construct();
  Rtl::TIntf<IXEngine> engine;
  if (!XCore::Classes::xSupports(Owner(), engine)) engine = Rtl::TIntf<IXEngine>(XCore::App::BVCoreApp()->Engine());
  fObservable = Rtl::New<XCore::Engine::TXContainedObservable<TXObservableComponent>>(engine, this);
}

Rtl::HRESULT TXObservableComponent::QueryInterface(const Rtl::TGUID& IID, void** Obj) {
  if (IID == IXObservable::IID && fObservable) {
    IXObservable* observable = fObservable;
    observable->_AddRef();
    *Obj = observable;
    return Rtl::S_OK;
  }
  return inherited::QueryInterface(IID, Obj);
}

}  // namespace XMorel::Classes
