// The recovery program's main window: the wizard's header on top, the current page in the
// middle and the command bar with About, the composed panel, Back, Next, Cancel and Help at
// the bottom. Its buttons become action notifications; it shows the header and button
// states the page states report.
#pragma once

#include "XKest.View.Pages.VQY.h"
#include "XMorel.Dlgs.h"

namespace XMorel::VCL::Buttons {
class TXButton;
}
namespace XMorel::VCL::Composer {
class TXComposer;
}
namespace XMorel::VCL::Panels {
class TXPanel;
}
namespace XMorel::VCL::Wiz {
class TXWizTopPanel;
}

namespace XKest::Dlgs::VQY {

using XCore::Engine::IXNotification;

class TXVQYFrm : public XMorel::Dlgs::TXDialogForm,
                 public XMorel::Wiz::Pages::IXWizardHost<Rtl::TWinControl>,
                 public View::Pages::IXKestEngineLink {
  RTL_CLASS(TXVQYFrm, XMorel::Dlgs::TXDialogForm)
public:
  using TXDialogForm::TXDialogForm;
  // The desktop's font at the designed height.
  void AfterConstruction() override;
  void Loaded() override;

  // The engine owns the window's observable; the skin's "Main" method fills the composer
  // panel. Nil unlinks the window from an engine that goes before it.
  void LinkEngine(Engine::TXKestEngine* Engine) override;
  Engine::TXKestEngine* KestEngine() const { return fEngine; }

  // The page state's header, button and progress notices are shown, then passed on; a new
  // page takes the keyboard focus.
  void ForwardNotification(IXNotification<>* Notification) override;

  // IXWizardHost
  Rtl::TWinControl* PageParent() override;
  void RestoreDesignedSize() override;
  void Maximize() override;
  void CloseWizard() override;

  XMorel::VCL::Wiz::TXWizTopPanel* TopPanel() const;
  XMorel::VCL::Panels::TXPanel* ComposerPanel() const;
  XMorel::VCL::Buttons::TXButton* Button(const char* Name) const;
  XMorel::VCL::Composer::TXComposer* Composer() const { return fComposer; }

  void AboutBtnClick(Rtl::TObject* Sender);
  void HelpBtnClick(Rtl::TObject* Sender);
  void BackBtnClick(Rtl::TObject* Sender);
  void NextBtnClick(Rtl::TObject* Sender);
  // Asks the observers first; Cancel goes out only when none denied it.
  void CancelBtnClick(Rtl::TObject* Sender);

  // The designed client area.
  static constexpr int32_t DesignedWidth = 624, DesignedHeight = 448;
  static constexpr int32_t DesignedFontHeight = -11;

protected:
  void UpdateLanguage() override;

private:
  template <class T>
  T* Part(const char* Name) const;
  void ShowHeader(Rtl::TObject* Aspect);
  void ShowButton(Rtl::TObject* Aspect);
  // The focus goes to the page's first control, else to the default button.
  void FocusPage();

  Engine::TXKestEngine* fEngine = nullptr;
  XMorel::VCL::Composer::TXComposer* fComposer = nullptr;
};

// The dialog component that makes the wizard window through the application (it becomes the
// main window) and shows it without waiting. The engine owns its observable and the window's.
class TXVQYDialog : public XMorel::Dlgs::TXDialog<XMorel::Dlgs::TXDialogData, XMorel::Dlgs::TXDialogData, TXVQYFrm>,
                    public View::Pages::IXKestEngineLink {
  using TBase = XMorel::Dlgs::TXDialog<XMorel::Dlgs::TXDialogData, XMorel::Dlgs::TXDialogData, TXVQYFrm>;
  RTL_CLASS(TXVQYDialog, TBase)
public:
  TXVQYDialog(Rtl::TComponent* AOwner, Engine::TXKestEngine* Engine);

  // Nil unlinks the dialog and its window from an engine that goes before them.
  void LinkEngine(Engine::TXKestEngine* Engine) override;
  Engine::TXKestEngine* KestEngine() const { return fEngine; }

protected:
  Rtl::TIntf<XCore::Engine::Interfaces::IXEngine> ObservableEngine() override;
  // The window stays for the program's life, hidden or not.
  void CreateObjects() override;
  void CreateFormInstance() override;
  // The application frees the window it owns; the dialog forgets it then.
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;

private:
  Engine::TXKestEngine* fEngine;
};

void InitializeVQYDialogs();
void FinalizeVQYDialogs();

}  // namespace XKest::Dlgs::VQY
