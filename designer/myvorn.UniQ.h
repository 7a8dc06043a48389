// The designer's settings and its main data module: the about and licence dialogs, the
// built-in calendar colours of a new set, and the message that tells a running wallpaper
// program to read its packs again.
#pragma once

#include "XCore.Engine.Interfaces.h"
#include "XIni.h"
#include "XMedia.Types.h"
#include "XPrj.h"

#include "Rtl.Forms.h"

namespace XForms {
class TXWindowScreenState;
}
namespace XMedia::Colors::Containers {
class TXCalendarColors;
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
namespace Rtl {
class TMemoryStream;
}
namespace XNet::Engine {
class TXNetEngine;
}
namespace XToc::Dialogs {
class TXNetTocDialog;
}

namespace myvorn::UniQ {

using XCore::Engine::Interfaces::IXNotification;

using XMedia::Types::TXThnSize;

// The visual-style manifest of the program; nothing to do here.
class TXManifestInvoker : public Rtl::TComponent {
  RTL_CLASS(TXManifestInvoker, Rtl::TComponent)
public:
  using TComponent::TComponent;
};

// One block of bytes carried by a form definition (its binary property "Data").
class TXStoredStream : public Rtl::TComponent {
  RTL_CLASS(TXStoredStream, Rtl::TComponent)
public:
  using TComponent::TComponent;
  void Construct() override;
  void Destroy() override;
  void DefineProperties(Rtl::TFiler* Filer) override;
  Rtl::TMemoryStream* Stream() const { return fStream; }

private:
  Rtl::TMemoryStream* fStream = nullptr;
};

class TXMyVornProjectIniObject : public XPrj::TXProjectIniObject {
  RTL_CLASS(TXMyVornProjectIniObject, XPrj::TXProjectIniObject)
public:
  bool AssignFrom(Rtl::TPersistent* Source) override;
  // The thumbnail size is kept.
  TXThnSize ThnSize = XMedia::Types::thnSmall;
};

class TXMyVornIni : public XIni::TXIni {
  RTL_CLASS(TXMyVornIni, XIni::TXIni)
public:
  using TXIni::TXIni;
  void Construct() override;
  void Destroy() override;
  void Clear() override;

  TXMyVornProjectIniObject* Project() const { return fProject; }
  XForms::TXWindowScreenState* MainState() const { return fMainState; }

private:
  TXMyVornProjectIniObject* fProject = nullptr;
  XForms::TXWindowScreenState* fMainState = nullptr;
};

class TUniQ : public Rtl::TDataModule {
  RTL_CLASS(TUniQ, Rtl::TDataModule)
public:
  using TDataModule::TDataModule;
  void DataModuleCreate(Rtl::TObject* Sender);
  void DataModuleDestroy(Rtl::TObject* Sender);
  // Asks the servers for the update entries; the table dialog opens when they arrive.
  void AboutDlgCheckUpdates(Rtl::TObject* Sender);

  // The built-in colours of a new set; nothing changes when they do not read.
  bool LoadDefaultColors(XMedia::Colors::Containers::TXCalendarColors* Colors) const;
  void ShowAbout();

  XNet::Engine::TXNetEngine* NetEngine() const;
  XToc::Dialogs::TXNetTocDialog* TocDlg() const;

private:
  // The licence's caption and text, from the language pack.
  void UpdateLanguage();
  // The about box's lines: the product's from the language texts, then the maker's fixed
  // legal and web lines and the link to the licence agreement.
  void ComposeAbout(XMorel::VCL::Composer::IXComposer* Composer);
  XMorel::VCL::Dlgs::Help::TXHelpDialog* LicenseDlg() const;
  // The about box's check-for-updates button and licence link arrive as action
  // notifications.
  void ActionExecute(IXNotification<>* Notification);

  XMorel::VCL::Dlgs::About::TXAboutDialog* fAboutDlg = nullptr;
};

extern TXMyVornIni* MyVornIni;
extern TUniQ* UniQ;

// The window message between the programs, and the windows of the wallpaper program that
// receive it.
inline constexpr const char* ActivateMessageName = "BVMActivateApplication";
inline constexpr const char* WallpaperWindowClass = "TPUtilWindow";
inline constexpr const char* WallpaperCaptions[] = {"Pelmora Vorn", "Vorn Wallpaper",
                                                    "Brevane Vorn - Wallpaper Calendar"};

// Posts the registered message to every window of that class and caption (empty: any) but
// this program's own; True when at least one took it.
bool PostToWindows(const QString& ClassName, const QString& Caption, const QString& Message, int64_t WParam,
                   int64_t LParam);
// Tells each of the wallpaper program's windows to read its packs again (0, 1).
void NotifyWallpaperProgram();

void InitializeUniQ();
void FinalizeUniQ();

}  // namespace myvorn::UniQ
