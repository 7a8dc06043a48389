// The designer's standard dialogs: file dialogs that present the framework's file-dialog
// interface over the class library's open, save and picture-open dialogs, and a small
// progress window with an optional Cancel button.
#pragma once

#include "XDlg.h"
#include "XForms.h"

namespace Rtl {
class TButton;
class TOpenDialog;
}  // namespace Rtl
namespace XMorel::VCL::Indicators {
class TXProgressBar;
}

namespace XStdD {

// Owns one inner standard dialog and passes every setting on to it; a run of the inner
// dialog stands in for the modal form.
class TXStdFileDialog : public XDlg::TXCustomFileDialog {
  RTL_CLASS(TXStdFileDialog, XDlg::TXCustomFileDialog)
public:
  using TXCustomFileDialog::TXCustomFileDialog;
  void Destroy() override;

  QString FileName() override;
  void SetFileName(const QString& Value) override;
  int32_t FilterIndex() override;
  void SetFilterIndex(int32_t Value) override;
  void SetDefaultExt(const QString& Value) override;
  void SetFilter(const QString& Value) override;
  void SetInitialDir(const QString& Value) override;
  void SetOptions(Rtl::TOpenOptions Value) override;
  void SetOptionsEx(Rtl::TOpenOptionsEx Value) override;
  bool HasForm() override { return true; }

  Rtl::TOpenDialog* Inner() const { return fInner; }

protected:
  void InitDialog() override;
  void UpdateCaption() override;
  void CreateForm() override {}
  void FreeForm() override {}
  int32_t ShowModalForm() override;
  // The inner dialog of the class.
  virtual Rtl::TOpenDialog* NewInner();

private:
  void InnerCanClose(Rtl::TObject* Sender, bool& CanClose);
  void InnerFolderChange(Rtl::TObject* Sender);
  void InnerSelectionChange(Rtl::TObject* Sender);
  void InnerTypeChange(Rtl::TObject* Sender);
  void InnerIncludeItem(Rtl::TObject* Sender, const QString& Path, bool& Include);

  Rtl::TOpenDialog* fInner = nullptr;
};

class TXOpenDialog : public TXStdFileDialog {
  RTL_CLASS(TXOpenDialog, TXStdFileDialog)
public:
  using TXStdFileDialog::TXStdFileDialog;
};

class TXSaveDialog : public TXStdFileDialog {
  RTL_CLASS(TXSaveDialog, TXStdFileDialog)
public:
  using TXStdFileDialog::TXStdFileDialog;

protected:
  Rtl::TOpenDialog* NewInner() override;
};

// Previews the current file; its filter starts as that of every registered graphic format
// and is stored only when it differs.
class TXOpenPictureDialog : public TXStdFileDialog {
  RTL_CLASS(TXOpenPictureDialog, TXStdFileDialog)
public:
  using TXStdFileDialog::TXStdFileDialog;
  bool IsFilterStored() const;

protected:
  Rtl::TOpenDialog* NewInner() override;
  void InitDialog() override;
};

class TXProgressDialog;

// A progress bar over a Cancel button, built in code.
class TXProgressDlg : public XForms::TXWinForm {
  RTL_CLASS(TXProgressDlg, XForms::TXWinForm)
public:
  using TXWinForm::TXWinForm;

  XMorel::VCL::Indicators::TXProgressBar* ProgressBar() const { return fProgressBar; }
  Rtl::TButton* CancelButton() const { return fCancelButton; }
  // Shows the button and makes room for it, or hides it with its margin.
  void ShowCancel(bool Value);
  void SetOwnerDialog(TXProgressDialog* Value) { fOwnerDialog = Value; }

protected:
  void InitForm() override;
  void UpdateLanguage() override;

private:
  void CancelClick(Rtl::TObject* Sender);

  XMorel::VCL::Indicators::TXProgressBar* fProgressBar = nullptr;
  Rtl::TButton* fCancelButton = nullptr;
  TXProgressDialog* fOwnerDialog = nullptr;
};

class TXProgressDialog : public XDlg::TXCustomProgressDialog {
  RTL_CLASS(TXProgressDialog, XDlg::TXCustomProgressDialog)
public:
  using TXCustomProgressDialog::TXCustomProgressDialog;
  void Loaded() override;

  void SetCanCancel(bool Value) override;
  void SetPosition(int32_t Value) override;
  TXProgressDlg* Window() const { return dynamic_cast<TXProgressDlg*>(Form()); }

protected:
  void InitDialog() override;
  void CreateForm() override;

private:
  void ApplyCanCancel();
};

void InitializeStdD();
void FinalizeStdD();

}  // namespace XStdD
