// The frame of the newer generation: a frame whose observable tells what happens to it
// (shown, hidden, destroyed) and passes on the actions of the frames it observes; dialogs
// place it through IXControl. The pop-up frame is a frameless tool window that never takes
// the focus from its form.
#pragma once

#include "Rtl.Forms.h"
#include "XMorel.Interfaces.h"

namespace XMorel::VCL::Frames {

using Interfaces::IXInitUpdateDataObserver;
using XCore::Engine::Interfaces::IXNotification;
using XCore::Engine::Interfaces::IXObservable;
using XCore::Engine::Interfaces::IXObserver;

class TXCustomFrame : public TXSkinnedControl<Rtl::TFrame>,
                      public virtual IXInitUpdateDataObserver,
                      public virtual IXObserver {
  RTL_CLASS(TXCustomFrame, TXSkinnedControl<Rtl::TFrame>)
public:
  using TXSkinnedControl::TXSkinnedControl;
  void Construct() override;
  void AfterConstruction() override;
  void Destroy() override;

  // The frame's observable (its skin's).
  IXObservable* Observable() const { return Skin(); }

  // Actions (exactly TXActionAspect) go to DoAction; other aspects are passed on unchanged
  // to the frame's observers.
  virtual void ObserveAspect(IXObservable* Observable, Rtl::TClass AspectClass);
  void Observe(IXObservable* Observable, Rtl::TClass AspectClass) override { ObserveAspect(Observable, AspectClass); }
  // Asked to load (InitPageData) or refresh (UpdatePageData) the page's data; empty here.
  void InitPageData(IXNotification<>* Notification) override {}
  void UpdatePageData(IXNotification<>* Notification) override {}

  // The name actually set is the first free of Value, Value1, Value2 ...
  void SetName(const QString& Value) override;
  void SetParent(Rtl::TWinControl* Value) override;

protected:
  // Hooks for descendants, empty here.
  virtual void InitFrame() {}
  virtual void DoneFrame() {}
  virtual void ShowFrame() {}
  virtual void HideFrame() {}
  virtual void UpdateLanguage() {}
  virtual void ResizeFrame() {}
  // An action of an observed frame: passed on to the frame's observers. A frame that reacts
  // to buttons overrides it and calls this to pass the action on.
  virtual void DoAction(IXNotification<>* Notification);

  void Resize() override;
  void VisibleChanging() override;

private:
  void PassOn(IXNotification<>* Notification);
  XCore::Types::TXAnyProcedure LanguageListener();
};

class TXPopupFrame : public TXCustomFrame {
  RTL_CLASS(TXPopupFrame, TXCustomFrame)
public:
  using TXCustomFrame::TXCustomFrame;

protected:
  // A window over its parent's window that the window system never activates.
  QWidget* CreateWidget(QWidget* ParentWidget) override;
  // A frameless pop-up tool window with a shadow.
  void CreateParams(Rtl::TCreateParams& Params) override;
};

void InitializeFrames();
void FinalizeFrames();

}  // namespace XMorel::VCL::Frames
