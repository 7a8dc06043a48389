// The background window that shows one picture over its whole client area: the engine lays
// one over each monitor's work area to cover the desktop icons with the monitor's page.
#pragma once

#include "XBgF.h"

namespace Rtl {
class TImage;
class TPicture;
}  // namespace Rtl

namespace XImageBgF {

class TXImageBgFrm : public XBgF::TXBgFrm {
  RTL_CLASS(TXImageBgFrm, XBgF::TXBgFrm)
public:
  using TXBgFrm::TXBgFrm;
  Rtl::TImage* Image1() const { return fImage1; }

protected:
  void InitForm() override;

private:
  void Image1Click(Rtl::TObject* Sender);

  Rtl::TImage* fImage1 = nullptr;
};

class TXImageBgForm : public XBgF::TXCustomBgForm {
  RTL_CLASS(TXImageBgForm, XBgF::TXCustomBgForm)
public:
  using TXCustomBgForm::TXCustomBgForm;

  TXImageBgFrm* ImageForm() const { return dynamic_cast<TXImageBgFrm*>(Form()); }
  // The shown picture; nil without a form.
  Rtl::TPicture* Picture() const;

  // Raised when the picture is clicked.
  Rtl::TNotifyEvent OnClick;

protected:
  void InitDialog() override;
  // The popup menu goes to the picture too, which covers the form.
  void UpdatePopupMenu() override;
};

}  // namespace XImageBgF
