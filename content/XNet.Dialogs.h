// The download dialog of the network engine: a small window with the file being written, a
// progress bar, a status and a speed line, a check box that closes it when the download is
// done, and at the end buttons to open the file or its folder. The request's thread feeds
// it through synchronised calls; cancelling or closing it ends the request.
#pragma once

#include "XDlg.h"
#include "XForms.h"

namespace Rtl {
class TButton;
class TCheckBox;
class TStringList;
}  // namespace Rtl
namespace XMorel::VCL::Labels {
class TXLabel;
}
namespace XMorel::VCL::Indicators {
class TXProgressBar;
}
namespace XNet::Engine {
class TXNetWrapper;
}

namespace XNet::Dialogs {

// Dialog flags: how a request's dialog shows and ends.
inline constexpr uint8_t dfDialog = 1;        // show a download dialog
inline constexpr uint8_t dfModal = 2;         // show it modally
inline constexpr uint8_t dfCloseWhenDone = 4; // close it when the request succeeds
inline constexpr uint8_t dfShowFileName = 8;  // show the name of the file being written
inline constexpr uint8_t dfAskTarget = 16;    // ask the target file name first
inline constexpr uint8_t dfOfferOpen = 32;    // offer to open the downloaded files

// What a request's thread may tell its dialog; every call comes on the main thread.
class TXCustomNetDialog : public XDlg::TXCustomCancelDialog {
  RTL_CLASS(TXCustomNetDialog, XDlg::TXCustomCancelDialog)
public:
  using TXCustomCancelDialog::TXCustomCancelDialog;
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;

  XNet::Engine::TXNetWrapper* Wrapper() const { return fWrapper; }
  void SetWrapper(XNet::Engine::TXNetWrapper* Value);

  virtual void Start(uint8_t Flags) {}
  virtual void Finish(bool Success, const QString& Message) {}
  virtual void AddOpenFile(const QString& FileName) {}
  virtual void SetFileName(const QString& FileName) {}
  virtual void SetStatusText(const QString& Text) {}
  virtual void SetInfoText(const QString& Text) {}
  virtual void SetPosition(int32_t Position) {}
  virtual void SetMarquee(bool On) {}

private:
  XNet::Engine::TXNetWrapper* fWrapper = nullptr;
};

class TXNetDownloadDlg;

class TXNetDownloadDialog : public TXCustomNetDialog {
  RTL_CLASS(TXNetDownloadDialog, TXCustomNetDialog)
public:
  using TXCustomNetDialog::TXCustomNetDialog;
  void Destroy() override;

  // Resets the window for a new request and shows it (modally with dfModal).
  void Start(uint8_t Flags) override;
  // The message first (when there is one); then the window closes, or shows the finished
  // controls and, with dfOfferOpen, offers the files.
  void Finish(bool Success, const QString& Message) override;
  void AddOpenFile(const QString& FileName) override;
  void SetFileName(const QString& FileName) override;
  void SetStatusText(const QString& Text) override;
  void SetInfoText(const QString& Text) override;
  void SetPosition(int32_t Position) override;
  void SetMarquee(bool On) override;
  void SetCanCancel(bool Value) override;
  bool Close(int32_t ModalResult) override;
  void UpdateLanguage() override;

  uint8_t Flags = 0;
  bool Finished = false;
  Rtl::TStringList* OpenFiles() const { return fOpenFiles; }
  QString CurrentFile;

  // The window's controls: the close box, the check box and the three buttons.
  void CloseBoxPressed();
  void CloseCheckClicked();
  void OpenClicked();
  void FolderClicked();
  void CancelClicked();

protected:
  void InitDialog() override;
  void CreateForm() override;
  void Cancel() override;

private:
  TXNetDownloadDlg* DownloadForm() const;
  void OfferOpenFiles();
  void ShowFinishedControls();

  Rtl::TStringList* fOpenFiles = nullptr;
};

// The window of a network dialog, linked back to it.
class TXCustomNetDlg : public XForms::TXWinForm {
  RTL_CLASS(TXCustomNetDlg, XForms::TXWinForm)
public:
  using TXWinForm::TXWinForm;
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;

  TXNetDownloadDialog* NetDialog() const { return fNetDialog; }
  void SetNetDialog(TXNetDownloadDialog* Value);
  bool Finished = false;

private:
  TXNetDownloadDialog* fNetDialog = nullptr;
};

class TXNetDownloadDlg : public TXCustomNetDlg {
  RTL_CLASS(TXNetDownloadDlg, TXCustomNetDlg)
public:
  using TXCustomNetDlg::TXCustomNetDlg;
  // The close box goes to the dialog, which decides whether it may close.
  void Dispatch(Rtl::TMessage& Message) override;

  XMorel::VCL::Labels::TXLabel* PathLabel = nullptr;
  XMorel::VCL::Indicators::TXProgressBar* ProgressBar = nullptr;
  XMorel::VCL::Labels::TXLabel* StatusLabel = nullptr;
  XMorel::VCL::Labels::TXLabel* InfoLabel = nullptr;
  Rtl::TCheckBox* CloseCheck = nullptr;
  Rtl::TButton* OpenButton = nullptr;
  Rtl::TButton* FolderButton = nullptr;
  Rtl::TButton* CancelButton = nullptr;

protected:
  void InitForm() override;

private:
  void CloseCheckClick(Rtl::TObject* Sender);
  void OpenClick(Rtl::TObject* Sender);
  void FolderClick(Rtl::TObject* Sender);
  void CancelClick(Rtl::TObject* Sender);
};

void InitializeDialogs();
void FinalizeDialogs();

}  // namespace XNet::Dialogs
