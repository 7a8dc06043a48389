// The slide-show options: how many seconds each photograph is shown.
#pragma once

#include "XDlg.h"
#include "XForms.h"

namespace Rtl {
class TUpDown;
}

namespace XSlideShowOptionsD {

class TXSlideShowOptionsDlg : public XForms::TXWinForm {
  RTL_CLASS(TXSlideShowOptionsDlg, XForms::TXWinForm)
public:
  using TXWinForm::TXWinForm;
  void UpdateLanguage();
  Rtl::TUpDown* SecUpDown() const;
};

// Save (1) and Save and Start (6) store the interval; Cancel (2) does not.
class TXSlideShowOptionsDialog : public XDlg::TXCustomDialog {
  RTL_CLASS(TXSlideShowOptionsDialog, XDlg::TXCustomDialog)
public:
  using TXCustomDialog::TXCustomDialog;
  void UpdateLanguage() override;
  TXSlideShowOptionsDlg* Dlg() const { return dynamic_cast<TXSlideShowOptionsDlg*>(Form()); }

  int32_t SlideInterval = 10;

protected:
  void InitDialog() override;
  void UpdateForm() override;
  void UpdateData() override;
};

void InitializeSlideShowOptionsD();
void FinalizeSlideShowOptionsD();

}  // namespace XSlideShowOptionsD
