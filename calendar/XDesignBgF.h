// The background form that carries a page preview behind the other windows, and its dialog
// component: the preview takes the form's client area (or the whole screen) and the page
// takes the preview's size.
#pragma once

#include "XBgF.h"

namespace XDesignCtrls {
class TXPagePreview;
}

namespace XDesignBgF {

class TXDesignBgForm;

class TXDesignBgFrm : public XBgF::TXBgFrm {
  RTL_CLASS(TXDesignBgFrm, XBgF::TXBgFrm)
public:
  using TXBgFrm::TXBgFrm;
  XDesignCtrls::TXPagePreview* Preview() const { return fPreview; }
  // The dialog that shows the form; nil forgets it.
  void SetDesignDialog(TXDesignBgForm* Value) { fDesignDialog = Value; }
  // The preview takes the client area (the screen with a full-screen preview), the page and
  // its background item the preview's size, and the page is rendered anew.
  void ResizeForm() override;

protected:
  void InitForm() override;
  void CreateWnd() override;

private:
  XDesignCtrls::TXPagePreview* fPreview = nullptr;
  TXDesignBgForm* fDesignDialog = nullptr;
};

class TXDesignBgForm : public XBgF::TXCustomBgForm {
  RTL_CLASS(TXDesignBgForm, XBgF::TXCustomBgForm)
public:
  using TXCustomBgForm::TXCustomBgForm;

  bool FullScreenPreview() const { return fFullScreenPreview; }
  void SetFullScreenPreview(bool Value) { fFullScreenPreview = Value; }
  TXDesignBgFrm* DesignForm() const { return dynamic_cast<TXDesignBgFrm*>(Form()); }
  // The form's preview; nil without a form.
  XDesignCtrls::TXPagePreview* Preview() const;

protected:
  void InitDialog() override;
  void CreateForm() override;
  void FreeForm() override;

private:
  bool fFullScreenPreview = false;
};

}  // namespace XDesignBgF
