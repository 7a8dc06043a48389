// The wallpaper program's main form, never shown: the tray icon with its menu and actions,
// the network engine, the tray clock with the update-check and ads policy, the application
// wizard's handlers and the answers to the other programs' messages.
#pragma once

#include "XEngine.h"
#include "XForms.h"

#include <QStringList>

namespace Rtl {
class TAction;
class TActionList;
class TMenuItem;
class TPopupMenu;
class TTimer;
}
namespace XMorel::Clock {
class TXClockGear;
}
namespace XMorel::VCL::Tray {
class TXTrayIcon;
}
namespace XMedia::Graphics::Containers {
class TXImagesBox;
}
namespace XNet::Engine {
class TXNetEngine;
}
namespace XBrindlexE {
class TXBrindlexEngine;
class TXBrindlexWindows;
}
namespace XBrindlexData {
class TXBrindlexIni;
}

namespace TrayF {

// The recovery program's file names, the newest first; and the designer's.
inline const QStringList RecoveryProgramNames = {"etarnwick", "tarnwick9", "tarnwick8", "tarnwick7",
                                                 "tarnwick6", "tarnwick5", "tarnwick4", "tarnwick"};
inline const QString DesignerProgramName = QStringLiteral("myvorn");
// The log-on entry's value name.
inline const QString AutoStartName = QStringLiteral("Vorn Wallpaper");

// The first of Names found as an executable file in Folder, then in the build tree's folder
// of the sibling program beside it (Sibling: "recovery", "designer"); empty when none is.
QString FindSiblingProgram(const QString& Folder, const QStringList& Names, const QString& Sibling);

class TTrayForm : public XForms::TXWinForm {
  RTL_CLASS(TTrayForm, XForms::TXWinForm)
public:
  using TXWinForm::TXWinForm;

  void FormCreate(Rtl::TObject* Sender);
  void FormCloseQuery(Rtl::TObject* Sender, bool& CanClose);
  void FormDestroy(Rtl::TObject* Sender);

  // The application wizard's events (through the product data module).
  void AppWizInitApp(Rtl::TObject* Sender);
  // A window of the program starts or ends running modally.
  void AppWizModalChanged(Rtl::TObject* Sender);
  void AppWizLoadIni(Rtl::TObject* Sender);
  void AppWizLoadData(Rtl::TObject* Sender);
  void AppWizSaveIni(Rtl::TObject* Sender);
  void AppWizTerminate(Rtl::TObject* Sender);
  void AppWizXMessage(Rtl::TMessage& Message, bool& Handled);
  void LanguageChanged(Rtl::TObject* Sender);

  void ClockMinute(Rtl::TObject* Sender);
  void WEngineCommand(Rtl::TObject* Sender, int32_t Monitor, XEngine::TXHitType Hit, const QString& HitName,
                      const QString& Command, const QString& Args);
  void WEngineIntCommand(Rtl::TObject* Sender, int32_t Monitor, XEngine::TXHitType Hit, const QString& HitName,
                         int32_t Command, const QString& Args);
  void HideTimerTimer(Rtl::TObject* Sender);
  // The settings window went: the hide timer runs.
  void SettingsWindowHide(Rtl::TObject* Sender);
  // A finished ads download: the ads are loaded again.
  void AdsDownloaded(Rtl::TObject* Sender);
  void NetEngineActivate(Rtl::TObject* Sender);
  void NetEngineDeactivate(Rtl::TObject* Sender);
  void TrayClick(Rtl::TObject* Sender);
  // A menu item runs the action it is named after ("<action>Item", a number may follow).
  void MenuItemClick(Rtl::TObject* Sender);

  void actOpenExecute(Rtl::TObject* Sender);
  void actExitExecute(Rtl::TObject* Sender);
  void actJournalsExecute(Rtl::TObject* Sender);
  void actQuickNoteExecute(Rtl::TObject* Sender);
  void actMyImagesExecute(Rtl::TObject* Sender);
  void actVQYExecute(Rtl::TObject* Sender);
  void actPrintExecute(Rtl::TObject* Sender);
  void actSlideShowOptionsExecute(Rtl::TObject* Sender);
  void actStartSlideShowExecute(Rtl::TObject* Sender);
  void actStopSlideShowExecute(Rtl::TObject* Sender);
  void actHideDesktopIconsExecute(Rtl::TObject* Sender);
  void actRestoreDesktopIconsExecute(Rtl::TObject* Sender);
  void actRunEnableExecute(Rtl::TObject* Sender);
  void actSubscribeEditionsExecute(Rtl::TObject* Sender);
  void actCheckUpdatesExecute(Rtl::TObject* Sender);
  void actPluginsPageExecute(Rtl::TObject* Sender);
  void actHelpExecute(Rtl::TObject* Sender);
  void actAboutExecute(Rtl::TObject* Sender);

  Rtl::TAction* Action(const QString& Name) const;
  Rtl::TPopupMenu* TrayMenu() const;
  Rtl::TPopupMenu* DesktopMenu() const;
  Rtl::TMenuItem* Languages1() const;
  XMorel::VCL::Tray::TXTrayIcon* Tray() const;
  XNet::Engine::TXNetEngine* NetEngine() const;
  XMorel::Clock::TXClockGear* Clock() const;
  Rtl::TTimer* HideTimer() const;
  XMedia::Graphics::Containers::TXImagesBox* TrayImages() const;

  // Where the sibling programs and "clients.tmp" are looked for: the program's folder.
  QString ProgramFolder;

  // The state of this run.
  int TrayClockCountdown() const { return fCountdown; }
  bool UpdatePromptsAllowed() const { return fUpdatePrompts; }

protected:
  void UpdateLanguage() override;

  // What the tray asks of the desktop engine's windows.
  virtual void OpenSettings(int Page);
  virtual bool SettingsOpen();
  virtual void StartSlideShow();
  virtual void StopSlideShow();
  virtual void HideDesktopIcons();
  virtual void RestoreDesktopIcons();
  virtual void ShowJournal(const QString& Stamp);
  virtual void ShowQuickNote();
  virtual void OpenDesigner();
  virtual void EngineDataLoaded();
  // Starts a program of ours; tests record instead.
  virtual bool StartProgram(const QString& Path);

private:
  template <class T>
  T* Part(const char* Name) const;
  XBrindlexE::TXBrindlexEngine* Engine() const;
  XBrindlexData::TXBrindlexIni* Ini() const;
  void SetActionVisible(const char* Name, bool Visible);
  Rtl::TAction* ActionOfItem(Rtl::TMenuItem* Item) const;
  // Copies caption, visibility and check mark of each item's action to the item; an item
  // is enabled when its action is and can act now.
  void UpdateMenu();
  void LoadAds();
  void MergeAdvClients();
  void SettingsChanged();
  bool SiteReachable() const;
  void CheckAds();
  void CheckUpdatePolicy();
  void ReadPackHeaders();

  XBrindlexE::TXBrindlexWindows* fWindows = nullptr;  // owned
  int fCountdown = 3;
  bool fUpdatePrompts = true;
};

// The program's main form while it lives.
extern TTrayForm* TrayForm;

void InitializeTrayF();
void FinalizeTrayF();

}  // namespace TrayF
