#include "XPrj.h"

#include "XCommandFr.h"
#include "XCore.Errors.h"
#include "XCore.Formats.XStream.h"
#include "XCore.Registry.h"
#include "XCore.Workers.h"
#include "XDlg.h"
#include "XForms.h"
#include "XMorel.Lg.h"

#include "Rtl.Forms.h"
#include "Rtl.Menus.h"
#include "Rtl.SafeSave.h"
#include "Rtl.StringList.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace XPrj {

using XCore::Registry::ExtractFolder;

namespace {

// The texts of the project, by role (see TXCustomProject::TText), then those of TXProject.
constexpr uint32_t TextIDs[] = {0x00701001, 0x00701002, 0x00701003, 0x00701004, 0x00701005, 0x00701006,
                                0x00701007, 0x00701008, 0x00701009, 0x0070100A, 0x0070100B, 0x0070100C,
                                0x0070100D, 0x0070100E, 0x0070100F, 0x00701010};
constexpr uint32_t TextSaveChanges = 0x00701011;
constexpr uint32_t TextRevert = 0x00701012;

constexpr uint16_t IconQuestion = 0x7F02;
constexpr uint16_t IconInformation = 0x7F04;
constexpr int32_t ResultYes = 6, ResultNo = 7;
constexpr int MaxRecentFiles = 10;

QString LgText(uint32_t ID) { return XMorel::Lg::CurrentLg ? XMorel::Lg::CurrentLg->GetText(ID) : QString(); }

QString WithName(QString Format, const QString& Name) { return Format.replace(QLatin1String("%s"), Name); }

// Text, followed by the system's reason for the failed save when it recorded one.
QString WithCause(const QString& Text) {
  const int32_t cause = XCore::Errors::ErrorGetData().SubCode;
  return cause > 0 ? Text + u' ' + QString::fromLocal8Bit(std::strerror(cause)) : Text;
}

int32_t Ask(const QString& Text, const QString& Caption, uint16_t Icon, int32_t DefaultTag, Rtl::TClass Buttons) {
  return XForms::MessageDlgProc ? XForms::MessageDlgProc(Text, Caption, Icon, DefaultTag, Buttons) : DefaultTag;
}

TXProgress* Range(TXProgress* Progress, uint8_t Percent) { return Progress ? Progress->BeginPercent(Percent) : nullptr; }
void Finish(TXProgress* Progress) {
  if (Progress) Progress->Finish();
}

// The name with the first dot of its extension turned into ".~" (a.zgl: a.~zgl); empty
// for a name without an extension.
QString BackupName(const QString& FileName) {
  const QString suffix = QFileInfo(FileName).suffix();
  if (suffix.isEmpty()) return {};
  return FileName.left(FileName.size() - suffix.size() - 1) + QStringLiteral(".~") + suffix;
}

bool IsBackupName(const QString& FileName) { return QFileInfo(FileName).suffix().contains(u'~'); }

// A copy of the current file under its backup name; the current file stays in place, so a
// save that fails later still leaves it. Failures are ignored.
void MakeBackup(const QString& FileName) {
  const QString backup = BackupName(FileName);
  if (backup.isEmpty() || !QFile::exists(FileName)) return;
  QFile::remove(backup);
  QFile::copy(FileName, backup);
}

}  // namespace

// ---- TXCustomProject -----------------------------------------------------------------

void TXCustomProject::Construct() {
  inherited::Construct();
  DoCreate();
  XMorel::Lg::AddLanguageListener(LanguageListener());
}

void TXCustomProject::BeforeDestruction() {
  XMorel::Lg::RemoveLanguageListener(LanguageListener());
  DoDestroy();
  inherited::BeforeDestruction();
}

XCore::Types::TXAnyProcedure TXCustomProject::LanguageListener() {
  return XCore::Types::TXAnyProcedure::Create<&TXCustomProject::UpdateLanguage>(this);
}

void TXCustomProject::UpdateLanguage() {
  for (int i = 0; i < txCount; ++i) fTexts[i] = LgText(TextIDs[i]);
}

void TXCustomProject::SetStatus(int32_t Value) {
  const bool cancelling = Value == psCancelled && fStatus != psCancelled;
  fStatus = Value;
  if (cancelling && OnWorkingCancel) OnWorkingCancel(this);
}

void TXCustomProject::Cancel() {
  if (fStatus != psCancelled) SetStatus(psCancelled);
}

void TXCustomProject::Fail() {
  if (fStatus == psOk) SetStatus(psFailed);
}

void TXCustomProject::ShowFailure(const QString& Message) const {
  Ask(Message, Text(txErrorCaption), XForms::IconWarning, 1, XCommandFr::TXCmdOK::StaticClass());
}

void TXCustomProject::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TXCustomProject::DoDestroy() {
  if (OnDestroy) OnDestroy(this);
}

void TXCustomProject::DoProjectToForm(TXProgress* Progress) {
  if (fStatus == psOk && OnProjectToForm) OnProjectToForm(this, Progress);
}

void TXCustomProject::DoFormToProject(TXProgress* Progress) {
  if (fStatus == psOk && OnFormToProject) OnFormToProject(this, Progress);
}

bool TXCustomProject::RunHostEvent(const TXProgressNotifyEvent& Event, TXProgress* Progress) {
  if (fStatus != psOk) return false;
  if (Event) Event(this, Progress);
  return true;
}

bool TXCustomProject::DoInitProject(TXProgress* Progress) { return RunHostEvent(OnInitProject, Progress); }
bool TXCustomProject::DoNewProject(TXProgress* Progress) { return RunHostEvent(OnNewProject, Progress); }
bool TXCustomProject::DoOpenProject(TXProgress* Progress) { return RunHostEvent(OnOpenProject, Progress); }
bool TXCustomProject::DoOpenTemplate(TXProgress* Progress) { return RunHostEvent(OnOpenTemplate, Progress); }
bool TXCustomProject::DoImportProject(TXProgress* Progress) { return RunHostEvent(OnImportProject, Progress); }
bool TXCustomProject::DoExportProject(TXProgress* Progress) { return RunHostEvent(OnExportProject, Progress); }
bool TXCustomProject::DoBuildProject(TXProgress* Progress) { return RunHostEvent(OnBuildProject, Progress); }
bool TXCustomProject::DoSaveProject(TXProgress* Progress) { return RunHostEvent(OnSaveProject, Progress); }

void TXCustomProject::DoStatusFileChanged() {
  if (OnStatusFileChanged) OnStatusFileChanged(this);
}

void TXCustomProject::AfterOperation(TXProgress* Progress) {
  if (!AutoErrorHandling || (fStatus != psFailed && fStatus != psCancelled)) return;
  const int32_t status = fStatus;
  fStatus = psOk;
  try {
    DoInitProject(Progress);
    DoProjectToForm(Progress);
  } catch (...) {
  }
  fStatus = status;
}

bool TXCustomProject::NewProject(TXProgress* Progress) {
  ClearStatus();
  FileName.clear();
  try {
    DoInitProject(Range(Progress, 33));
    DoNewProject(Range(Progress, 33));
    DoProjectToForm(Range(Progress, 34));
  } catch (...) {
    Fail();
    ShowFailure(Text(txNewFailed));
  }
  const bool result = fStatus == psOk;
  Finish(Progress);
  AfterOperation(Progress);
  DoStatusFileChanged();
  return result;
}

bool TXCustomProject::OpenLike(QString& Target, const QString& Name, TXProgress* Progress,
                               bool (TXCustomProject::*Load)(TXProgress*), TText Failed, bool SetsFileName) {
  ClearStatus();
  if (!SetsFileName) FileName.clear();
  Target = Name;
  try {
    DoInitProject(Range(Progress, 10));
    if (!QFileInfo(Name).isFile())
      Fail();
    else if (!(this->*Load)(Range(Progress, 70)) && SetsFileName)
      Fail();
    DoProjectToForm(Range(Progress, 20));
  } catch (...) {
    Fail();
  }
  const bool result = fStatus == psOk;
  Finish(Progress);
  if (fStatus == psFailed) ShowFailure(WithName(Text(Failed), Target));
  if (fStatus == psFailed || fStatus == psCancelled) Target.clear();
  AfterOperation(Progress);
  DoStatusFileChanged();
  return result;
}

bool TXCustomProject::OpenProject(const QString& Name, TXProgress* Progress) {
  return OpenLike(FileName, Name, Progress, &TXCustomProject::DoOpenProject, txOpenFailed, true);
}

bool TXCustomProject::ReopenProject(const QString& Name, TXProgress* Progress) {
  return !QFile::exists(Name) || OpenProject(Name, Progress);
}

bool TXCustomProject::OpenTemplate(const QString& Name, TXProgress* Progress) {
  return OpenLike(TemplateFileName, Name, Progress, &TXCustomProject::DoOpenTemplate, txTemplateFailed, false);
}

bool TXCustomProject::ImportProject(const QString& Name, TXProgress* Progress) {
  return OpenLike(ImportFileName, Name, Progress, &TXCustomProject::DoImportProject, txImportFailed, false);
}

bool TXCustomProject::WriteLike(QString& Target, const QString& Name, TXProgress* Progress,
                                bool (TXCustomProject::*Write)(TXProgress*), TText Failed) {
  ClearStatus();
  Target = Name;
  try {
    DoFormToProject(Range(Progress, 30));
    (this->*Write)(Range(Progress, 70));
  } catch (...) {
    Fail();
  }
  const bool result = fStatus == psOk;
  Finish(Progress);
  if (fStatus == psFailed) {
    ShowFailure(Text(txErrorHeading) + QStringLiteral("\r\n") + WithName(Text(Failed), Target));
    // The partly written target goes; a link in its place goes itself, never what it names.
    QFile::remove(Target);
  }
  DoStatusFileChanged();
  return result;
}

bool TXCustomProject::ExportProject(const QString& Name, TXProgress* Progress) {
  return WriteLike(ExportFileName, Name, Progress, &TXCustomProject::DoExportProject, txExportFailed);
}

bool TXCustomProject::BuildProject(const QString& Name, TXProgress* Progress) {
  return WriteLike(BuildFileName, Name, Progress, &TXCustomProject::DoBuildProject, txBuildFailed);
}

void TXCustomProject::SaveSteps(TXProgress* Progress, bool& Saved) {
  Saved = false;
  XCore::Errors::ErrorReset();
  try {
    DoFormToProject(Range(Progress, 10));
    const QString target = Rtl::SaveTarget(FileName);
    TempFileName = XCore::Registry::UniqueFileName(ExtractFolder(target) + QStringLiteral("prj.tmp"));
    if (TempFileName.isEmpty()) Fail();
    DoSaveProject(Range(Progress, 70));
    Range(Progress, 10);
    if (CreateBackup && fStatus == psOk) MakeBackup(target);
    Range(Progress, 10);
    // One rename puts the new file over the old one: until it succeeds the old file stays.
    if (fStatus == psOk) {
      errno = 0;
      Saved = Rtl::ReplaceFileSafely(TempFileName, target, Rtl::TSaveKind::Document);
      if (!Saved) {
        XCore::Errors::ErrorSetFirst(XCore::Formats::XStream::CodeWriteFailed, errno, target, false);
        Fail();
      }
    }
  } catch (...) {
    Fail();
  }
}

void TXCustomProject::DropTempFile() {
  if (!TempFileName.isEmpty() && QFileInfo::exists(TempFileName)) QFile::remove(TempFileName);
  TempFileName.clear();
}

bool TXCustomProject::SaveProject(TXProgress* Progress) {
  ClearStatus();
  bool saved = false;
  SaveSteps(Progress, saved);
  Finish(Progress);
  DropTempFile();
  if (fStatus == psFailed)
    ShowFailure(Text(txErrorHeading) + QStringLiteral("\r\n") + WithCause(WithName(Text(txSaveFailed), FileName)));
  DoStatusFileChanged();
  return saved && fStatus == psOk;
}

// ---- TXProject -----------------------------------------------------------------------

void TXProject::Construct() {
  fRecentFiles = Rtl::New<Rtl::TStringList>();
  inherited::Construct();
}

void TXProject::Destroy() {
  Rtl::FreeAndNil(fRecentFiles);
  inherited::Destroy();
}

void TXProject::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != Rtl::opRemove) return;
  if (AComponent == fRecentMenu) fRecentMenu = nullptr;
  for (auto*& dialog : fDialogs)
    if (AComponent == dialog) dialog = nullptr;
}

void TXProject::UpdateLanguage() {
  inherited::UpdateLanguage();
  fSaveChangesText = LgText(TextSaveChanges);
  fRevertText = LgText(TextRevert);
}

void TXProject::SetDialog(TDialogKind Kind, XDlg::TXCustomFileDialog* Value) {
  fDialogs[Kind] = Value;
  if (Value) Value->FreeNotification(this);
}

bool TXProject::ChooseFile(XDlg::TXCustomFileDialog* Dialog, QString& Name) {
  if (!Name.isEmpty() || !Dialog) return true;
  if (!Dialog->Execute()) {
    SetStatus(psAborted);
    return false;
  }
  Name = Dialog->FileName();
  DialogTag = Dialog->CustomTag;
  return true;
}

bool TXProject::QuerySaveChanges() {
  if (!Modified) return true;
  switch (Ask(WithName(fSaveChangesText, FileName), Text(txQuestionCaption), IconQuestion, ResultYes,
              XCommandFr::TXCmdYesNoCancel::StaticClass())) {
    case ResultYes:
      if (SaveProject(nullptr)) return true;
      SetStatus(psAborted);
      return false;
    case ResultNo:
      Modified = false;
      return true;
    default:
      SetStatus(psAborted);
      return false;
  }
}

bool TXProject::NewProject(TXProgress*) {
  ClearStatus();
  if (!QuerySaveChanges()) return false;
  const bool result = inherited::NewProject(nullptr);
  Modified = false;
  return result;
}

bool TXProject::OpenProject(const QString& Name, TXProgress*) {
  ClearStatus();
  if (!QuerySaveChanges()) return false;
  QString name = Name;
  if (!ChooseFile(OpenDlg(), name)) return false;
  const bool result = inherited::OpenProject(name, nullptr);
  Modified = false;
  if (Status() == psOk) AddRecentFile(FileName);
  return result;
}

bool TXProject::OpenTemplate(const QString& Name, TXProgress*) {
  ClearStatus();
  if (!QuerySaveChanges()) return false;
  QString name = Name;
  if (!ChooseFile(OpenTemplateDlg(), name)) return false;
  const bool result = inherited::OpenTemplate(name, nullptr);
  Modified = false;
  return result;
}

bool TXProject::ImportProject(const QString& Name, TXProgress*) {
  ClearStatus();
  if (!QuerySaveChanges()) return false;
  QString name = Name;
  if (!ChooseFile(ImportDlg(), name)) return false;
  const bool result = inherited::ImportProject(name, nullptr);
  Modified = false;
  return result;
}

bool TXProject::ExportProject(const QString& Name, TXProgress*) {
  ClearStatus();
  QString name = Name;
  if (!ChooseFile(ExportDlg(), name)) return false;
  return inherited::ExportProject(name, nullptr);
}

bool TXProject::BuildProject(const QString& Name, TXProgress*) {
  ClearStatus();
  QString name = Name;
  if (!ChooseFile(BuildDlg(), name)) return false;
  return inherited::BuildProject(name, nullptr);
}

bool TXProject::SaveProject(TXProgress* Progress) {
  ClearStatus();
  if (FileName.isEmpty() || IsBackupName(FileName)) return SaveProjectAs();
  bool saved = false;
  SaveSteps(Progress, saved);
  if (Status() == psOk) Modified = false;
  Finish(Progress);
  DropTempFile();
  if (QFile::exists(FileName)) AddRecentFile(FileName);
  if (Status() == psFailed)
    ShowFailure(Text(txErrorHeading) + QStringLiteral("\r\n") + WithCause(WithName(Text(txSaveFailed), FileName)));
  DoStatusFileChanged();
  return saved && Status() == psOk;
}

bool TXProject::SaveProjectAs() {
  ClearStatus();
  if (!SaveDlg()) return false;
  if (!SaveDlg()->Execute()) {
    SetStatus(psAborted);
    return false;
  }
  FileName = SaveDlg()->FileName();
  const bool result = SaveProject(nullptr);
  if (QFile::exists(FileName)) AddRecentFile(FileName);
  return result;
}

bool TXProject::RevertProject() {
  if (FileName.isEmpty()) return true;
  if (Ask(fRevertText, Rtl::Application()->Title(), IconInformation, 2,
          XCommandFr::TXCmdOKCancel::StaticClass()) != 1)
    return true;
  Modified = false;
  return OpenProject(FileName, nullptr);
}

void TXProject::AddRecentFile(const QString& Name) {
  if (Name.isEmpty()) return;
  for (int i = fRecentFiles->Count() - 1; i >= 0; --i)
    if (fRecentFiles->Strings(i) == Name) fRecentFiles->Delete(i);
  fRecentFiles->Insert(0, Name);
  while (fRecentFiles->Count() > MaxRecentFiles) fRecentFiles->Delete(fRecentFiles->Count() - 1);
  RebuildRecentMenu();
}

void TXProject::SetRecentMenu(Rtl::TMenuItem* Value) {
  if (fRecentMenu) fRecentMenu->Clear();
  fRecentMenu = Value;
  if (Value) Value->FreeNotification(this);
  RebuildRecentMenu();
}

void TXProject::RebuildRecentMenu() {
  if (!fRecentMenu) return;
  fRecentMenu->Clear();
  for (int i = 0; i < fRecentFiles->Count(); ++i) {
    auto* item = Rtl::New<Rtl::TMenuItem>(fRecentMenu);
    QString name = fRecentFiles->Strings(i);
    item->SetCaption(QStringLiteral("&%1 %2").arg(i).arg(name.replace(u'&', QStringLiteral("&&"))));
    item->OnClick = Rtl::TNotifyEvent(this, &TXProject::RecentClick);
    fRecentMenu->Add(item);
  }
  fRecentMenu->SetEnabled(fRecentMenu->Count() > 0);
}

void TXProject::RecentClick(Rtl::TObject* Sender) {
  auto* item = dynamic_cast<Rtl::TMenuItem*>(Sender);
  const int index = item ? item->MenuIndex() : -1;
  if (index >= 0 && index < fRecentFiles->Count()) OpenProject(fRecentFiles->Strings(index), nullptr);
}

// ---- TXProjectIniObject --------------------------------------------------------------

void TXProjectIniObject::CreateMembers() {
  inherited::CreateMembers();
  fRecentFiles = Rtl::New<Rtl::TStringList>();
}

void TXProjectIniObject::Destroy() {
  Rtl::FreeAndNil(fRecentFiles);
  inherited::Destroy();
}

void TXProjectIniObject::SetRecentFiles(Rtl::TStringList* Value) { fRecentFiles->Assign(Value); }

bool TXProjectIniObject::AssignFrom(Rtl::TPersistent* Source) {
  auto* source = dynamic_cast<TXProjectIniObject*>(Source);
  if (!source) return inherited::AssignFrom(Source);
  fRecentFiles->Assign(source->fRecentFiles);
  ProjectFolder = source->ProjectFolder;
  TemplateFolder = source->TemplateFolder;
  ImportFolder = source->ImportFolder;
  ExportFolder = source->ExportFolder;
  InstallFolder = source->InstallFolder;
  return true;
}

void TXProjectIniObject::Clear() {
  inherited::Clear();
  if (fRecentFiles) fRecentFiles->Clear();
  ProjectFolder = XCore::Registry::ExpandMacros(QStringLiteral("<mydoc>"));
  TemplateFolder = ImportFolder = ExportFolder = InstallFolder = ProjectFolder;
}

void TXProjectIniObject::FromProject(TXProject* Project) {
  fRecentFiles->Assign(Project->RecentFiles());
  if (Project->OpenDlg()) {
    const QString opened = Project->OpenDlg()->FileName();
    const QString saved = Project->SaveDlg() ? Project->SaveDlg()->FileName() : QString();
    if (!opened.isEmpty())
      ProjectFolder = ExtractFolder(opened);
    else if (!saved.isEmpty())
      ProjectFolder = ExtractFolder(saved);
  }
  const std::pair<QString*, const QString*> folders[] = {{&TemplateFolder, &Project->TemplateFileName},
                                                         {&ImportFolder, &Project->ImportFileName},
                                                         {&ExportFolder, &Project->ExportFileName},
                                                         {&InstallFolder, &Project->BuildFileName}};
  for (auto [folder, name] : folders)
    if (!name->isEmpty()) *folder = ExtractFolder(*name);
}

void TXProjectIniObject::ToProject(TXProject* Project) {
  Project->RecentFiles()->Assign(fRecentFiles);
  Project->RebuildRecentMenu();
  const std::pair<XDlg::TXCustomFileDialog*, const QString*> dialogs[] = {
      {Project->OpenDlg(), &ProjectFolder},     {Project->OpenTemplateDlg(), &TemplateFolder},
      {Project->ImportDlg(), &ImportFolder},    {Project->ExportDlg(), &ExportFolder},
      {Project->BuildDlg(), &InstallFolder}};
  for (auto [dialog, folder] : dialogs)
    if (dialog) dialog->SetInitialDir(*folder);
}

// ---- Registration --------------------------------------------------------------------

namespace {
const std::initializer_list<Rtl::TClass>& Classes() {
  static const std::initializer_list<Rtl::TClass> classes = {
      TXCustomProject::StaticClass(), TXProject::StaticClass(), TXProjectIniObject::StaticClass()};
  return classes;
}
}  // namespace

void InitializePrj() { Rtl::RegisterClasses(Classes()); }
void FinalizePrj() { Rtl::UnRegisterClasses(Classes()); }

RTL_CLASS_IMPL(TXCustomProject,
  .Property("AutoProgress", &TXCustomProject::AutoProgress).Default(true)
  .Property("OnCreate", &TXCustomProject::OnCreate)
  .Property("OnDestroy", &TXCustomProject::OnDestroy)
  .Property("OnProjectToForm", &TXCustomProject::OnProjectToForm)
  .Property("OnFormToProject", &TXCustomProject::OnFormToProject)
  .Property("OnInitProject", &TXCustomProject::OnInitProject)
  .Property("OnNewProject", &TXCustomProject::OnNewProject)
  .Property("OnOpenProject", &TXCustomProject::OnOpenProject)
  .Property("OnOpenTemplate", &TXCustomProject::OnOpenTemplate)
  .Property("OnImportProject", &TXCustomProject::OnImportProject)
  .Property("OnExportProject", &TXCustomProject::OnExportProject)
  .Property("OnBuildProject", &TXCustomProject::OnBuildProject)
  .Property("OnSaveProject", &TXCustomProject::OnSaveProject)
  .Property("OnStatusFileChanged", &TXCustomProject::OnStatusFileChanged)
  .Property("OnWorkingCancel", &TXCustomProject::OnWorkingCancel))

RTL_CLASS_IMPL(TXProject,
  .Property("CreateBackup", &TXProject::GetCreateBackup, &TXProject::SetCreateBackup).Default(false)
  .Property("AutoErrorHandling", &TXProject::AutoErrorHandling).Default(false)
  .Property("Compressed", &TXProject::Compressed).Default(false)
  .Property("CanCancelNew", &TXProject::CanCancelNew).Default(false)
  .Property("CanCancelOpen", &TXProject::CanCancelOpen).Default(false)
  .Property("CanCancelOpenTemplate", &TXProject::CanCancelOpenTemplate).Default(false)
  .Property("CanCancelImport", &TXProject::CanCancelImport).Default(false)
  .Property("CanCancelExport", &TXProject::CanCancelExport).Default(false)
  .Property("CanCancelBuild", &TXProject::CanCancelBuild).Default(false)
  .Property("CanCancelSave", &TXProject::CanCancelSave).Default(false)
  .Property("RecentMenu", &TXProject::RecentMenu, &TXProject::SetRecentMenu)
  .Property("OpenDlg", &TXProject::OpenDlg, &TXProject::SetOpenDlg)
  .Property("OpenTemplateDlg", &TXProject::OpenTemplateDlg, &TXProject::SetOpenTemplateDlg)
  .Property("SaveDlg", &TXProject::SaveDlg, &TXProject::SetSaveDlg)
  .Property("ImportDlg", &TXProject::ImportDlg, &TXProject::SetImportDlg)
  .Property("ExportDlg", &TXProject::ExportDlg, &TXProject::SetExportDlg)
  .Property("BuildDlg", &TXProject::BuildDlg, &TXProject::SetBuildDlg))

RTL_CLASS_IMPL(TXProjectIniObject,
  .Property("RecentFiles", &TXProjectIniObject::RecentFiles, &TXProjectIniObject::SetRecentFiles)
  .Property("ProjectFolder", &TXProjectIniObject::ProjectFolder)
  .Property("TemplateFolder", &TXProjectIniObject::TemplateFolder)
  .Property("ImportFolder", &TXProjectIniObject::ImportFolder)
  .Property("ExportFolder", &TXProjectIniObject::ExportFolder)
  .Property("InstallFolder", &TXProjectIniObject::InstallFolder))

}  // namespace XPrj
