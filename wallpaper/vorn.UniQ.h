// The wallpaper program's product data module: the application wizard, whose events go on
// to the tray form, and the about, licence and table-of-contents dialogs, shown on the
// application engine's action notifications.
#pragma once

#include "Rtl.Forms.h"
#include "XCore.Engine.Interfaces.h"
#include "XCore.Types.h"

namespace XAppW {
class TXAppWizard;
}
namespace XMorel::VCL::Dlgs::About {
class TXAboutDialog;
}
namespace XMorel::VCL::Dlgs::Help {
class TXHelpDialog;
}
namespace XMorel::VCL::Composer {
class IXComposer;
}
namespace XToc::Dialogs {
class TXNetTocDialog;
}

namespace vorn::UniQ {

// The action codes the module answers.
inline constexpr int32_t ActionAbout = -200;
inline constexpr int32_t ActionUpdateQuery = -210;
inline constexpr int32_t ActionLicense = -230;

// The web addresses of the program (placeholders set at build time).
QString SiteURL();
QString HelpURL();
QString PluginsURL();
QString PhotoPublisherURL();

class TUniQ : public Rtl::TDataModule {
  RTL_CLASS(TUniQ, Rtl::TDataModule)
public:
  using TDataModule::TDataModule;
  void DataModuleCreate(Rtl::TObject* Sender);
  void DataModuleDestroy(Rtl::TObject* Sender);

  // The wizard's events, passed on to the tray form.
  void AppWizStartApp(Rtl::TObject* Sender);
  void AppWizInitApp(Rtl::TObject* Sender);
  void AppWizLoadIni(Rtl::TObject* Sender);
  void AppWizLoadData(Rtl::TObject* Sender);
  void AppWizSaveIni(Rtl::TObject* Sender);
  void AppWizTerminate(Rtl::TObject* Sender);
  void AppWizModalChanged(Rtl::TObject* Sender);
  void AppWizXMessage(Rtl::TMessage& Message, bool& Handled);

  // The application actions, by code.
  void ActionExecute(XCore::Engine::Interfaces::IXNotification<>* Notification);

  XAppW::TXAppWizard* AppWiz() const;
  XMorel::VCL::Dlgs::About::TXAboutDialog* AboutDlg() const;
  XMorel::VCL::Dlgs::Help::TXHelpDialog* LicenseDlg() const;
  XToc::Dialogs::TXNetTocDialog* TocDlg() const;

private:
  template <class T>
  T* Part(const char* Name) const;
  XCore::Types::TXAnyProcedure LanguageListener();
  void InitializeLg();
  void ComposeAbout(XMorel::VCL::Composer::IXComposer* Composer);
  void UpdateQuery();
};

extern TUniQ* UniQ;

void InitializeUniQ();
void FinalizeUniQ();

}  // namespace vorn::UniQ
