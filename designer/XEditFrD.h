// The one-line text dialog: a group box with an edit box over OK and Cancel; OK is enabled
// only while the text holds more than blanks.
#pragma once

#include "XDlg.h"

#include "Rtl.Forms.h"

namespace Rtl {
class TEdit;
class TGroupBox;
}  // namespace Rtl

namespace XEditFrD {

class TXEditFre : public Rtl::TFrame {
  RTL_CLASS(TXEditFre, Rtl::TFrame)
public:
  using TFrame::TFrame;
  Rtl::TGroupBox* EditGroupBox() const;
  Rtl::TEdit* Edit() const;
};

class TXEditDialog : public XDlg::TXCustomDialog {
  RTL_CLASS(TXEditDialog, XDlg::TXCustomDialog)
public:
  using TXCustomDialog::TXCustomDialog;

  // True when the text, trimmed of spaces and control characters, is not empty.
  static bool IsAcceptable(const QString& Text);

  QString EditCaption;
  QString EditText;

protected:
  void InitDialog() override;
  void UpdateForm() override;
  void UpdateData() override;

private:
  TXEditFre* EditFrame() const { return dynamic_cast<TXEditFre*>(ContentFrame()); }
  void CheckText(Rtl::TObject* Sender);
};

void InitializeEditFrD();
void FinalizeEditFrD();

}  // namespace XEditFrD
