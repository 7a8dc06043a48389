// The help dialog: one rich-text document shown read-only in a resizable window with a
// close button; the web and mail links in it open with the system's openers.
#pragma once

#include "XCore.Streams.Containers.h"
#include "XMorel.Dlgs.h"
#include "XMorel.VCL.Forms.h"

#include <functional>

namespace Rtl {
class TSaveDialog;
}
namespace XMorel::VCL::Buttons {
class TXButton;
}
namespace XMorel::VCL::RichEdit {
class TXRichEdit;
}

namespace XMorel::VCL::Dlgs::Help {

using XCore::Streams::Containers::TXStreamObject;

class TXHelpDialogOptions : public XMorel::Dlgs::TXDialogData {
  RTL_CLASS(TXHelpDialogOptions, XMorel::Dlgs::TXDialogData)
public:
  using TXDialogData::TXDialogData;
  QString Caption;
};

// How the links of a help text are opened: the system's openers unless replaced.
struct TXHelpLinkOpeners {
  std::function<bool(const QString& URL)> Web;
  std::function<bool(const QString& Address)> Mail;
};
TXHelpLinkOpeners& HelpLinkOpeners();

class TXHelpFrm : public Forms::TXCustomForm,
                  public virtual Interfaces::IXOptions<TXHelpDialogOptions>,
                  public virtual Interfaces::IXData<TXStreamObject> {
  RTL_CLASS(TXHelpFrm, Forms::TXCustomForm)
public:
  using TXCustomForm::TXCustomForm;

  // The caption of the options, else the language's.
  void SetOptions(TXHelpDialogOptions* Value) override;
  // The document from the start of the object's data; no object empties the text.
  void SetData(TXStreamObject* Value) override;
  void GetData(TXStreamObject*) override {}

  RichEdit::TXRichEdit* HelpRichEdit() const;
  Buttons::TXButton* CloseBtn() const;
  Buttons::TXButton* SaveBtn() const;
  Rtl::TSaveDialog* SaveDlg() const;

  void CloseBtnClick(Rtl::TObject* Sender);
  // A left click opens a web link (http or https) or a mail link ("mailto:"); any other
  // link, and any other button, does nothing.
  void HelpRichEditURLClick(Rtl::TObject* Sender, const QString& URLText, Rtl::TMouseButton Button);

protected:
  void UpdateLanguage() override;
};

class TXCustomHelpDialog : public XMorel::Dlgs::TXDialog<TXHelpDialogOptions, TXStreamObject, TXHelpFrm> {
  using TBase = XMorel::Dlgs::TXDialog<TXHelpDialogOptions, TXStreamObject, TXHelpFrm>;
  RTL_CLASS(TXCustomHelpDialog, TBase)
public:
  using TBase::TBase;

protected:
  void CreateObjects() override;
  void CreateFormInstance() override;
};

class TXHelpDialog : public TXCustomHelpDialog {
  RTL_CLASS(TXHelpDialog, TXCustomHelpDialog)
public:
  using TXCustomHelpDialog::TXCustomHelpDialog;
  void Destroy() override;
  TXStreamObject* Data() const { return fData; }
  // The rich text the current language pack keeps under Item becomes the dialog's text;
  // the text is empty when the pack has none.
  void LoadLanguageItem(const QString& Item);

protected:
  void CreateObjects() override;
};

void InitializeHelp();
void FinalizeHelp();

}  // namespace XMorel::VCL::Dlgs::Help
