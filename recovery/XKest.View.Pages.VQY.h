// The view gear of the recovery program: when the engine assembles it builds the wizard
// (the page gear, the wizard window, every page frame and page state) and wires button
// presses to the page gear, the work's notices to the pages, and page changes, headers and
// buttons to the window. The window and frame classes are given to it before assembly.
#pragma once

#include "XKest.View.VCL.h"
#include "XKest.View.Pages.h"

#include <functional>
#include <vector>

namespace Rtl {
class TForm;
}

namespace XKest::View::Pages {

// A frame that shows the card-image log.
class IXKestLogPage {
public:
  virtual ~IXKestLogPage() = default;
  virtual void LogClear(IXNotification<>* Notification) = 0;
  virtual void LogString(IXNotification<>* Notification) = 0;
};

// A frame that lists the found files.
class IXKestFilesPage {
public:
  virtual ~IXKestFilesPage() = default;
  virtual void AddFile(IXNotification<>* Notification) = 0;
  virtual void RefreshSelectedFiles(IXNotification<>* Notification) = 0;
};

// A window or frame that needs the engine: told it right after it is made.
class IXKestEngineLink {
public:
  virtual ~IXKestEngineLink() = default;
  virtual void LinkEngine(Engine::TXKestEngine* Engine) = 0;
};

// What the wizard is built from. OpenWindow opens the window, linked to the engine, without
// waiting: a form with IXForm, IXObserver and IXWizardHost<TWinControl>. Each frame class
// makes a control with IXControl.
struct TXVQYWizardClasses {
  std::function<Rtl::TForm*(Engine::TXKestEngine* Engine)> OpenWindow;
  Rtl::TClass Welcome = nullptr, Action = nullptr, Drive = nullptr, Log = nullptr, FileTypes = nullptr,
              Files = nullptr, Restoring = nullptr, Finish = nullptr;
};

class TXVQYViewGear : public VCL::TXKestVCLViewGear {
  RTL_CLASS(TXVQYViewGear, VCL::TXKestVCLViewGear)
public:
  using TXKestVCLViewGear::TXKestVCLViewGear;
  // Drops the window's subscriptions to this gear, then frees the page gear.
  void BeforeDestruction() override;
  void Assemble(IXNotification<>* Notification) override;

  TXVQYWizardClasses Classes;
  TXVQYWizardPageGear* PageGear() const { return fPageGear; }
  Rtl::TForm* Window() const { return fWindow; }

private:
  void Relay(IXNotification<>* Notification);
  void SkinHeader();
  void SubscribeWindow();
  // Watches a window or frame this gear's subscriptions reach, to drop them when it goes.
  void Watch(Rtl::TComponent* Component);
  void Destroyed(IXNotification<>* Notification);
  Rtl::TComponent* NewFrame(Rtl::TClass FrameClass);
  template <class TState>
  void AddPage(Rtl::TComponent* Frame);

  TXVQYWizardPageGear* fPageGear = nullptr;
  Rtl::TForm* fWindow = nullptr;
  std::vector<Rtl::TComponent*> fWatched;
};

}  // namespace XKest::View::Pages
