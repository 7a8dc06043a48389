// The document life cycle of a one-document editor: new, open, open from a template,
// import, export, build, save, save as and revert, with the recent-files list. The host
// supplies the document through the published events; the component decides their order,
// the temporary file and backup of a save, the save-changes question and the messages.
#pragma once

#include "XClasses.h"

#include "Rtl.Classes.h"

#include <QString>

namespace Rtl {
class TMenuItem;
class TStringList;
}  // namespace Rtl
namespace XCore::Workers {
class TXProgress;
}
namespace XDlg {
class TXCustomFileDialog;
}

namespace XPrj {

using XCore::Workers::TXProgress;

// A host event: the progress range is nil when the caller gave none; failure is reported
// by raising.
using TXProgressNotifyEvent = Rtl::TEvent<void(Rtl::TObject* Sender, TXProgress* Progress)>;

// The result of the operation under way or just ended.
inline constexpr int32_t psOk = 0, psFailed = 1, psAborted = 2, psCancelled = 3;

class TXCustomProject : public Rtl::TComponent {
  RTL_CLASS(TXCustomProject, Rtl::TComponent)
public:
  using TComponent::TComponent;
  void Construct() override;
  void BeforeDestruction() override;

  virtual void DoCreate();
  virtual void DoDestroy();
  virtual void DoProjectToForm(TXProgress* Progress);
  virtual void DoFormToProject(TXProgress* Progress);
  virtual bool DoInitProject(TXProgress* Progress);
  virtual bool DoNewProject(TXProgress* Progress);
  virtual bool DoOpenProject(TXProgress* Progress);
  virtual bool DoOpenTemplate(TXProgress* Progress);
  virtual bool DoImportProject(TXProgress* Progress);
  virtual bool DoExportProject(TXProgress* Progress);
  virtual bool DoBuildProject(TXProgress* Progress);
  virtual bool DoSaveProject(TXProgress* Progress);
  virtual void DoStatusFileChanged();
  // After a failed or cancelled operation (with AutoErrorHandling): an empty model shown.
  virtual void AfterOperation(TXProgress* Progress);
  virtual void Cancel();
  virtual void UpdateLanguage();

  // Each is True when it ended with status 0.
  virtual bool NewProject(TXProgress* Progress);
  virtual bool OpenProject(const QString& Name, TXProgress* Progress);
  // True when the file does not exist.
  virtual bool ReopenProject(const QString& Name, TXProgress* Progress);
  virtual bool OpenTemplate(const QString& Name, TXProgress* Progress);
  virtual bool ImportProject(const QString& Name, TXProgress* Progress);
  virtual bool ExportProject(const QString& Name, TXProgress* Progress);
  virtual bool BuildProject(const QString& Name, TXProgress* Progress);
  virtual bool SaveProject(TXProgress* Progress);

  int32_t Status() const { return fStatus; }
  // Storing psCancelled (anew) raises OnWorkingCancel.
  void SetStatus(int32_t Value);

  QString FileName, TemplateFileName, ImportFileName, ExportFileName, BuildFileName, TempFileName;

  // Published.
  bool AutoProgress = true;
  bool AutoErrorHandling = false;
  Rtl::TNotifyEvent OnCreate, OnDestroy;
  TXProgressNotifyEvent OnProjectToForm, OnFormToProject, OnInitProject, OnNewProject, OnOpenProject,
      OnOpenTemplate, OnImportProject, OnExportProject, OnBuildProject, OnSaveProject;
  Rtl::TNotifyEvent OnStatusFileChanged, OnWorkingCancel;

protected:
  // The texts, by role.
  enum TText { txNew, txOpen, txImport, txExport, txBuild, txSave, txErrorCaption, txQuestionCaption,
               txErrorHeading, txNewFailed, txOpenFailed, txTemplateFailed, txImportFailed, txExportFailed,
               txSaveFailed, txBuildFailed, txCount };
  QString Text(TText Which) const { return fTexts[Which]; }
  void ClearStatus() { fStatus = psOk; }
  // Status 1 unless another status was set already.
  void Fail();
  // The failure box: warning icon, the Error caption, OK.
  void ShowFailure(const QString& Message) const;
  // The steps of a save up to the end of the rename; the temporary file is left to the caller.
  void SaveSteps(TXProgress* Progress, bool& Saved);
  // Removes the temporary file of a save and forgets its name.
  void DropTempFile();
  bool RunHostEvent(const TXProgressNotifyEvent& Event, TXProgress* Progress);

  bool CreateBackup = false;

private:
  bool OpenLike(QString& Target, const QString& Name, TXProgress* Progress,
                bool (TXCustomProject::*Load)(TXProgress*), TText Failed, bool SetsFileName);
  bool WriteLike(QString& Target, const QString& Name, TXProgress* Progress,
                 bool (TXCustomProject::*Write)(TXProgress*), TText Failed);
  XCore::Types::TXAnyProcedure LanguageListener();

  int32_t fStatus = psOk;
  QString fTexts[txCount];
};

class TXProject : public TXCustomProject {
  RTL_CLASS(TXProject, TXCustomProject)
public:
  using TXCustomProject::TXCustomProject;
  void Construct() override;
  void Destroy() override;
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;
  void UpdateLanguage() override;

  bool NewProject(TXProgress* Progress) override;
  // An empty name asks with OpenDlg (when set).
  bool OpenProject(const QString& Name, TXProgress* Progress) override;
  bool OpenTemplate(const QString& Name, TXProgress* Progress) override;
  bool ImportProject(const QString& Name, TXProgress* Progress) override;
  bool ExportProject(const QString& Name, TXProgress* Progress) override;
  bool BuildProject(const QString& Name, TXProgress* Progress) override;
  // An untitled document, or one whose file is a backup, is saved as.
  bool SaveProject(TXProgress* Progress) override;
  bool SaveProjectAs();
  bool RevertProject();
  // True: go on.
  bool QuerySaveChanges();

  void AddRecentFile(const QString& Name);
  Rtl::TStringList* RecentFiles() const { return fRecentFiles; }
  Rtl::TMenuItem* RecentMenu() const { return fRecentMenu; }
  void SetRecentMenu(Rtl::TMenuItem* Value);
  void RebuildRecentMenu();

  bool Modified = false;
  int32_t DialogTag = 0;

  // Published.
  bool GetCreateBackup() const { return CreateBackup; }
  void SetCreateBackup(bool Value) { CreateBackup = Value; }
  bool Compressed = false;
  bool CanCancelNew = false, CanCancelOpen = false, CanCancelOpenTemplate = false, CanCancelImport = false,
       CanCancelExport = false, CanCancelBuild = false, CanCancelSave = false;
  XDlg::TXCustomFileDialog* OpenDlg() const { return fDialogs[dkOpen]; }
  XDlg::TXCustomFileDialog* OpenTemplateDlg() const { return fDialogs[dkOpenTemplate]; }
  XDlg::TXCustomFileDialog* SaveDlg() const { return fDialogs[dkSave]; }
  XDlg::TXCustomFileDialog* ImportDlg() const { return fDialogs[dkImport]; }
  XDlg::TXCustomFileDialog* ExportDlg() const { return fDialogs[dkExport]; }
  XDlg::TXCustomFileDialog* BuildDlg() const { return fDialogs[dkBuild]; }
  void SetOpenDlg(XDlg::TXCustomFileDialog* Value) { SetDialog(dkOpen, Value); }
  void SetOpenTemplateDlg(XDlg::TXCustomFileDialog* Value) { SetDialog(dkOpenTemplate, Value); }
  void SetSaveDlg(XDlg::TXCustomFileDialog* Value) { SetDialog(dkSave, Value); }
  void SetImportDlg(XDlg::TXCustomFileDialog* Value) { SetDialog(dkImport, Value); }
  void SetExportDlg(XDlg::TXCustomFileDialog* Value) { SetDialog(dkExport, Value); }
  void SetBuildDlg(XDlg::TXCustomFileDialog* Value) { SetDialog(dkBuild, Value); }

private:
  enum TDialogKind { dkOpen, dkOpenTemplate, dkSave, dkImport, dkExport, dkBuild, dkCount };
  void SetDialog(TDialogKind Kind, XDlg::TXCustomFileDialog* Value);
  // An empty Name asks with the dialog; False (status 2) when it is cancelled.
  bool ChooseFile(XDlg::TXCustomFileDialog* Dialog, QString& Name);
  void RecentClick(Rtl::TObject* Sender);

  XDlg::TXCustomFileDialog* fDialogs[dkCount] = {};
  Rtl::TStringList* fRecentFiles = nullptr;
  Rtl::TMenuItem* fRecentMenu = nullptr;
  QString fSaveChangesText, fRevertText;
};

// The recent files and the last folder of each dialog, kept in the program's settings.
class TXProjectIniObject : public XClasses::TXFilerableObject {
  RTL_CLASS(TXProjectIniObject, XClasses::TXFilerableObject)
public:
  void CreateMembers() override;
  void Destroy() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  // An empty list; every folder the documents folder.
  void Clear() override;

  void FromProject(TXProject* Project);
  void ToProject(TXProject* Project);

  Rtl::TStringList* RecentFiles() const { return fRecentFiles; }
  void SetRecentFiles(Rtl::TStringList* Value);
  QString ProjectFolder, TemplateFolder, ImportFolder, ExportFolder, InstallFolder;

private:
  Rtl::TStringList* fRecentFiles = nullptr;
};

void InitializePrj();
void FinalizePrj();

}  // namespace XPrj
