#include "XNet.Dialogs.h"

#include "Rtl.ComCtrls.h"
#include "Rtl.StdCtrls.h"
#include "Rtl.StringList.h"
#include "XCommandFr.h"
#include "XCore.Strings.h"
#include "XEngine.h"
#include "XMorel.Lg.h"
#include "XMorel.VCL.Indicators.h"
#include "XMorel.VCL.Labels.h"
#include "XNet.Engine.h"
#include "XPlatform.System.h"
#include "XShellUtils.h"
#include "XWinUtils.h"

#include <QFileInfo>

namespace XNet::Dialogs {

using XPlatform::System::ScaleByDPI;

RTL_CLASS_IMPL(TXCustomNetDialog)
RTL_CLASS_IMPL(TXNetDownloadDialog)
RTL_CLASS_IMPL(TXCustomNetDlg)
RTL_CLASS_IMPL(TXNetDownloadDlg)

namespace {

// The dialog's own texts: the status before data arrives, the caption, the check box, the
// caption when done and the question offering a file; the button words are the command
// frames' own.
constexpr uint32_t TextConnecting = 0x4108, TextCaption = 0x4109, TextCloseWhenDone = 0x410A,
                   TextCompleted = 0x410B, TextOpenQuestion = 0x410C;
constexpr uint32_t TextCancel = 0x8100BEF5, TextClose = 0x8100CAD2, TextRun = 0x81003288,
                   TextOpenFolder = 0x81000F42, TextOpen = 0x810016B8;

// The wrapper's command for a closed dialog: a finished request may now be freed.
constexpr int32_t CommandDialogClosed = -3;
// The wrapper's command that terminates the request's thread.
constexpr int32_t CommandCancel = 102;
// The answers of the open question.
constexpr int32_t AnswerOpen = 1, AnswerOpenFolder = 6;
constexpr uint16_t IconQuestion = 0x7F02;

QString LgText(uint32_t ID) { return XMorel::Lg::CurrentLg ? XMorel::Lg::CurrentLg->GetText(ID) : QString(); }

bool IsProgram(const QString& FileName) { return FileName.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive); }

QString FolderOf(const QString& FileName) { return QFileInfo(FileName).absolutePath(); }

// The desktop's opener gets the file as one argument; nothing runs it as a program.
void OpenInFolder(const QString& FileName) {
  XShellUtils::ShellExecuteFile(QStringLiteral("open"), FileName, QString(), FolderOf(FileName));
}

void OpenFolderOf(const QString& FileName) {
  const QString folder = FolderOf(FileName);
  XShellUtils::ShellExecuteFile(QStringLiteral("open"), folder, QString(), folder);
}

template <class Control>
Control* AddControl(Rtl::TWinControl* Form, const QString& Name, int32_t Left, int32_t Top, int32_t Width) {
  auto* control = Rtl::New<Control>(Form);
  control->SetName(Name);
  control->SetParent(Form);
  control->SetBounds(ScaleByDPI(Left), ScaleByDPI(Top), Width > 0 ? ScaleByDPI(Width) : control->Width(),
                     control->Height());
  return control;
}

}  // namespace

// ---- TXCustomNetDialog ---------------------------------------------------------------

void TXCustomNetDialog::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == Rtl::opRemove && AComponent == fWrapper) fWrapper = nullptr;
}

void TXCustomNetDialog::SetWrapper(XNet::Engine::TXNetWrapper* Value) {
  if (fWrapper) fWrapper->RemoveFreeNotification(this);
  fWrapper = Value;
  if (fWrapper) fWrapper->FreeNotification(this);
}

// ---- TXNetDownloadDialog -------------------------------------------------------------

void TXNetDownloadDialog::InitDialog() {
  inherited::InitDialog();
  fOpenFiles = Rtl::New<Rtl::TStringList>();
  fFormClass = TXNetDownloadDlg::StaticClass();
  fDynamicDlg = false;
  // A download can always be stopped with its Cancel button, so the close box may too
  // until a request says otherwise.
  SetCanCancel(true);
}

void TXNetDownloadDialog::Destroy() {
  Rtl::FreeAndNil(fOpenFiles);
  inherited::Destroy();
}

void TXNetDownloadDialog::CreateForm() {
  inherited::CreateForm();
  if (TXNetDownloadDlg* form = DownloadForm()) {
    form->SetNetDialog(this);
    UpdateLanguage();
  }
}

TXNetDownloadDlg* TXNetDownloadDialog::DownloadForm() const { return dynamic_cast<TXNetDownloadDlg*>(fForm); }

void TXNetDownloadDialog::Start(uint8_t AFlags) {
  Flags = AFlags;
  Finished = false;
  fOpenFiles->Clear();
  if (TXNetDownloadDlg* form = DownloadForm()) {
    form->Finished = false;
    form->CloseCheck->SetChecked(Flags & dfCloseWhenDone);
    form->CloseCheck->SetVisible(!(Flags & dfCloseWhenDone));
    form->OpenButton->SetVisible(false);
    form->FolderButton->SetVisible(false);
    form->ProgressBar->SetPosition(0);
    form->StatusLabel->SetCaption(LgText(TextConnecting) + QStringLiteral("..."));
    form->PathLabel->SetCaption(QString());
    form->InfoLabel->SetCaption(QString());
    form->CancelButton->SetCaption(LgText(TextCancel));
  }
  SetMarquee(true);
  if (Flags & dfModal)
    ExecuteModal();
  else
    Show();
}

void TXNetDownloadDialog::Finish(bool Success, const QString& Message) {
  if (!Message.isEmpty() && XForms::MessageDlgProc)
    XForms::MessageDlgProc(Message, QString(), XForms::TXMessageIcon(XForms::IconWarning), 1,
                           XCommandFr::TXCmdOK::StaticClass());
  Finished = Success;
  if (TXNetDownloadDlg* form = DownloadForm()) form->Finished = Success;
  if (Canceled()) return;
  if (!Success) {
    Close(2);
    return;
  }
  if (Flags & dfCloseWhenDone) {
    Close(1);
    return;
  }
  ShowFinishedControls();
  if (Flags & dfOfferOpen) OfferOpenFiles();
}

void TXNetDownloadDialog::ShowFinishedControls() {
  TXNetDownloadDlg* form = DownloadForm();
  if (!form) return;
  form->CloseCheck->SetVisible(false);
  form->ProgressBar->SetStyle(Rtl::pbstNormal);
  form->ProgressBar->SetPosition(form->ProgressBar->Max());
  form->SetCaption(LgText(TextCompleted));
  form->CancelButton->SetCaption(LgText(TextClose));
}

void TXNetDownloadDialog::OfferOpenFiles() {
  if (fOpenFiles->Count() > 0) {
    for (int i = 0; i < fOpenFiles->Count(); ++i) {
      const QString file = fOpenFiles->Strings(i);
      if (!XForms::MessageDlgProc) break;
      const Rtl::TClass frame = IsProgram(file) ? XCommandFr::TXCmdRunOpenFolderCancel::StaticClass()
                                                : XCommandFr::TXCmdOpenOpenFolderCancel::StaticClass();
      const int32_t answer = XForms::MessageDlgProc(XCore::Strings::xStr::SafeFormat(LgText(TextOpenQuestion), {file}),
                                                    QString(), XForms::TXMessageIcon(IconQuestion), 1, frame);
      if (answer == AnswerOpen)
        OpenInFolder(file);
      else if (answer == AnswerOpenFolder)
        OpenFolderOf(file);
    }
    return;
  }
  TXNetDownloadDlg* form = DownloadForm();
  if (CurrentFile.isEmpty() || !form) return;
  form->OpenButton->SetCaption(LgText(IsProgram(CurrentFile) ? TextRun : TextOpen));
  form->OpenButton->SetVisible(true);
  form->FolderButton->SetVisible(true);
}

void TXNetDownloadDialog::AddOpenFile(const QString& FileName) { fOpenFiles->Add(FileName); }

void TXNetDownloadDialog::SetFileName(const QString& FileName) {
  CurrentFile = FileName;
  if (TXNetDownloadDlg* form = DownloadForm(); form && (Flags & dfShowFileName)) form->PathLabel->SetCaption(FileName);
}

void TXNetDownloadDialog::SetStatusText(const QString& Text) {
  if (TXNetDownloadDlg* form = DownloadForm()) form->StatusLabel->SetCaption(Text);
}

void TXNetDownloadDialog::SetInfoText(const QString& Text) {
  if (TXNetDownloadDlg* form = DownloadForm()) form->InfoLabel->SetCaption(Text);
}

void TXNetDownloadDialog::SetPosition(int32_t Position) {
  if (TXNetDownloadDlg* form = DownloadForm()) form->ProgressBar->SetPosition(Position);
}

void TXNetDownloadDialog::SetMarquee(bool On) {
  if (TXNetDownloadDlg* form = DownloadForm()) form->ProgressBar->SetStyle(On ? Rtl::pbstMarquee : Rtl::pbstNormal);
}

void TXNetDownloadDialog::SetCanCancel(bool Value) {
  inherited::SetCanCancel(Value);
  if (TXNetDownloadDlg* form = DownloadForm()) form->CancelButton->SetEnabled(Value);
}

void TXNetDownloadDialog::UpdateLanguage() {
  SetDefaultCaption(LgText(TextCaption));
  inherited::UpdateLanguage();
  if (TXNetDownloadDlg* form = DownloadForm()) {
    form->CancelButton->SetCaption(LgText(Finished ? TextClose : TextCancel));
    form->CloseCheck->SetCaption(LgText(TextCloseWhenDone));
    form->FolderButton->SetCaption(LgText(TextOpenFolder));
  }
}

void TXNetDownloadDialog::Cancel() {
  if (Wrapper()) Wrapper()->IntCommand(this, 0, XEngine::xhtNone, QString(), CommandCancel, QString());
  inherited::Cancel();
}

bool TXNetDownloadDialog::Close(int32_t ModalResult) {
  const bool closed = inherited::Close(ModalResult);
  if (!ComponentState().Contains(Rtl::csDestroying) && Wrapper())
    Wrapper()->PostIntCommand(this, 0, XEngine::xhtNone, QString(), CommandDialogClosed, QString());
  return closed;
}

void TXNetDownloadDialog::CloseBoxPressed() {
  if (CanCancel() || Finished) CancelClicked();
}

void TXNetDownloadDialog::CloseCheckClicked() {
  TXNetDownloadDlg* form = DownloadForm();
  if (!form) return;
  Flags = form->CloseCheck->Checked() ? (Flags | dfCloseWhenDone) : (Flags & ~dfCloseWhenDone);
}

void TXNetDownloadDialog::OpenClicked() {
  OpenInFolder(CurrentFile);
  Close(1);
}

void TXNetDownloadDialog::FolderClicked() {
  OpenFolderOf(CurrentFile);
  Close(1);
}

void TXNetDownloadDialog::CancelClicked() {
  if (Finished)
    Close(1);
  else
    SetCanceled(true);
}

// ---- TXCustomNetDlg ------------------------------------------------------------------

void TXCustomNetDlg::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == Rtl::opRemove && AComponent == fNetDialog) fNetDialog = nullptr;
}

void TXCustomNetDlg::SetNetDialog(TXNetDownloadDialog* Value) {
  if (fNetDialog) fNetDialog->RemoveFreeNotification(this);
  fNetDialog = Value;
  if (fNetDialog) fNetDialog->FreeNotification(this);
}

// ---- TXNetDownloadDlg ----------------------------------------------------------------

void TXNetDownloadDlg::InitForm() {
  SetBorderStyle(Rtl::bsDialog);
  SetPosition(Rtl::poScreenCenter);
  SetCaption(QString());
  SetClientWidth(ScaleByDPI(448));
  SetClientHeight(ScaleByDPI(129));
  constexpr int32_t margin = 8;
  PathLabel = AddControl<XMorel::VCL::Labels::TXLabel>(this, QStringLiteral("PathLabel"), margin, margin, 432);
  PathLabel->SetAutoSize(false);
  PathLabel->SetEllipsis(XMedia::Types::xepPathEllipsis);
  ProgressBar = AddControl<XMorel::VCL::Indicators::TXProgressBar>(this, QStringLiteral("ProgressBar"), margin, 34, 432);
  ProgressBar->SetMin(0);
  ProgressBar->SetMax(1000);
  StatusLabel = AddControl<XMorel::VCL::Labels::TXLabel>(this, QStringLiteral("StatusLabel"), margin, 59, 0);
  InfoLabel = AddControl<XMorel::VCL::Labels::TXLabel>(this, QStringLiteral("InfoLabel"), margin, 80, 0);
  CloseCheck = AddControl<Rtl::TCheckBox>(this, QStringLiteral("CloseCheck"), margin, 101, 310);
  CloseCheck->OnClick = Rtl::TNotifyEvent(this, &TXNetDownloadDlg::CloseCheckClick);
  OpenButton = AddControl<Rtl::TButton>(this, QStringLiteral("OpenButton"), 176, 98, 0);
  OpenButton->OnClick = Rtl::TNotifyEvent(this, &TXNetDownloadDlg::OpenClick);
  FolderButton = AddControl<Rtl::TButton>(this, QStringLiteral("FolderButton"), 258, 98, 0);
  FolderButton->OnClick = Rtl::TNotifyEvent(this, &TXNetDownloadDlg::FolderClick);
  CancelButton = AddControl<Rtl::TButton>(this, QStringLiteral("CancelButton"), 365, 98, 0);
  CancelButton->SetCancel(true);
  CancelButton->OnClick = Rtl::TNotifyEvent(this, &TXNetDownloadDlg::CancelClick);
}

void TXNetDownloadDlg::Dispatch(Rtl::TMessage& Message) {
  if (Message.Msg == Rtl::WM_SYSCOMMAND && (Message.WParam & 0xFFF0) == Rtl::SC_CLOSE) {
    if (NetDialog()) NetDialog()->CloseBoxPressed();
    return;
  }
  inherited::Dispatch(Message);
}

void TXNetDownloadDlg::CloseCheckClick(Rtl::TObject*) {
  if (NetDialog()) NetDialog()->CloseCheckClicked();
}

void TXNetDownloadDlg::OpenClick(Rtl::TObject*) {
  if (NetDialog()) NetDialog()->OpenClicked();
}

void TXNetDownloadDlg::FolderClick(Rtl::TObject*) {
  if (NetDialog()) NetDialog()->FolderClicked();
}

void TXNetDownloadDlg::CancelClick(Rtl::TObject*) {
  if (NetDialog()) NetDialog()->CancelClicked();
}

// ---- Unit ----------------------------------------------------------------------------

void InitializeDialogs() {
  Rtl::RegisterClasses({TXNetDownloadDialog::StaticClass(), TXNetDownloadDlg::StaticClass()});
}

void FinalizeDialogs() {
  Rtl::UnRegisterClasses({TXNetDownloadDialog::StaticClass(), TXNetDownloadDlg::StaticClass()});
}

}  // namespace XNet::Dialogs
