// The recovery program's main data module: registers the language, loads the settings,
// makes the skin and the recovery engine (which builds and shows the wizard), answers the
// wizard window's application actions (help, about, update query, support page, licence)
// and saves the settings when it goes.
#pragma once

#include "Rtl.Forms.h"
#include "XCore.Engine.Interfaces.h"
#include "XKest.Engine.h"
#include "XKest.Gears.Work.h"
#include "XKest.View.Pages.VQY.h"

namespace XAppW {
class TXAppWizard;
}
namespace XKest::Dlgs::VQY {
class TXVQYDialog;
}
namespace XKest::Ini {
class TXVQYIni;
}
namespace XKest::View::Skin::VQY {
class TXVQYSkinData;
}
namespace XMorel::VCL::Composer {
class IXComposer;
}
namespace XMorel::VCL::Dlgs::About {
class TXAboutDialog;
}
namespace XMorel::VCL::Dlgs::Help {
class TXHelpDialog;
}
namespace XNet::Engine {
class TXNetEngine;
}
namespace XToc::Dialogs {
class TXNetTocDialog;
}

namespace Tarnwick::UniQ {

using XCore::Engine::Interfaces::IXNotification;

// The program's recovery engine: the wizard's view gear over the work threads.
using TXVQYEngine = XKest::Engine::TXKestEngineOf<XKest::Engine::TXVQYDataGear, XKest::View::Pages::TXVQYViewGear,
                                                  XKest::Gears::Work::TXKestWorkerGear>;

// The action codes the module answers.
inline constexpr int32_t ActionHelp = -100;
inline constexpr int32_t ActionAbout = -200;
inline constexpr int32_t ActionUpdateQuery = -210;
inline constexpr int32_t ActionSupport = -220;
inline constexpr int32_t ActionLicense = -230;

// The web addresses of the about box and the support link.
QString SiteURL();
QString SupportURL();

class TUniQ : public Rtl::TDataModule {
  RTL_CLASS(TUniQ, Rtl::TDataModule)
public:
  using TDataModule::TDataModule;

  void DataModuleCreate(Rtl::TObject* Sender);
  void DataModuleDestroy(Rtl::TObject* Sender);
  // Closes the main window.
  void AppWizTerminate(Rtl::TObject* Sender);
  // The application actions, by code.
  void ActionExecute(IXNotification<>* Notification);

  XAppW::TXAppWizard* AppWiz() const;
  XMorel::VCL::Dlgs::About::TXAboutDialog* AboutDlg() const;
  XMorel::VCL::Dlgs::Help::TXHelpDialog* LicenseDlg() const;
  XMorel::VCL::Dlgs::Help::TXHelpDialog* HelpDlg() const;
  XNet::Engine::TXNetEngine* NetEngine() const;
  XToc::Dialogs::TXNetTocDialog* TocDlg() const;
  XKest::Ini::TXVQYIni* Ini() const { return fIni; }
  TXVQYEngine* Engine() const { return fEngine; }
  XKest::View::Skin::VQY::TXVQYSkinData* SkinData() const { return fSkinData; }
  XKest::Dlgs::VQY::TXVQYDialog* WizardDialog() const { return fWizardDialog; }

protected:
  // Forgets the wizard dialog when the application frees it.
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;

private:
  template <class T>
  T* Part(const char* Name) const;
  // Dialog texts from the language: the licence and help documents, the about box's content.
  void InitializeLg();
  XCore::Types::TXAnyProcedure LanguageListener();
  void ComposeAbout(XMorel::VCL::Composer::IXComposer* Composer);
  void NoFilesMessage();
  // Asks the servers for the news and updates; the dialog shows what arrives.
  void UpdateQuery();
  // The wizard dialog, owned by the application, with its window shown.
  Rtl::TForm* OpenWizard(XKest::Engine::TXKestEngine* Engine);

  XKest::Ini::TXVQYIni* fIni = nullptr;
  TXVQYEngine* fEngine = nullptr;
  XKest::View::Skin::VQY::TXVQYSkinData* fSkinData = nullptr;
  XKest::Dlgs::VQY::TXVQYDialog* fWizardDialog = nullptr;
};

void InitializeUniQ();
void FinalizeUniQ();

}  // namespace Tarnwick::UniQ
