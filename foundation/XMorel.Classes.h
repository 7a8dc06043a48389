// Components with an observable of their own.
#pragma once

#include "XCore.Engine.h"

namespace XMorel::Classes {

// A component whose IXObservable is a contained observable. Its owner engine is the
// component's owner when that is an engine, else the application engine, so what the
// component posts is delivered on the thread of that engine's window.
class TXObservableComponent : public XCore::Classes::TXComponent {
  RTL_CLASS(TXObservableComponent, XCore::Classes::TXComponent)
public:
  using TXComponent::TXComponent;
  void Destroy() override;
  void Construct() override;

  XCore::Engine::IXObservable* GetObservable() const { return fObservable; }
  Rtl::HRESULT QueryInterface(const Rtl::TGUID& IID, void** Obj) override;

private:
  XCore::Engine::TXContainedObservable<TXObservableComponent>* fObservable = nullptr;
};

}  // namespace XMorel::Classes
