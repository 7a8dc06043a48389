// The background window that shows one picture over its whole client area: the engine lays
// one over each monitor's work area to cover the desktop icons with the monitor's page. The
// docks (panels, trays) stay out of its shape, so they are reached wherever the window
// manager stacks it.
#pragma once

#include "XBgF.h"

class QObject;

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
  // Where the picture's top-left corner lies in the window, in device pixels.
  void SetPictureOrigin(const Rtl::TPoint& Value);

  void Destroy() override;
  void ResizeForm() override;

protected:
  void InitForm() override;
  void CreateWnd() override;

private:
  void Image1Click(Rtl::TObject* Sender);
  // The window's shape: its rectangle less the docks' rectangles.
  void LeaveDocksOut();

  Rtl::TImage* fImage1 = nullptr;
  QObject* fDockWatch = nullptr;
};

class TXImageBgForm : public XBgF::TXCustomBgForm {
  RTL_CLASS(TXImageBgForm, XBgF::TXCustomBgForm)
public:
  using TXCustomBgForm::TXCustomBgForm;

  TXImageBgFrm* ImageForm() const { return dynamic_cast<TXImageBgFrm*>(Form()); }
  // The shown picture; nil without a form.
  Rtl::TPicture* Picture() const;
  // Where the picture's top-left corner lies in the window, in device pixels: a window that
  // stands on part of the picture's place shows that part where it lies.
  void SetPictureOrigin(const Rtl::TPoint& Value);

  // Raised when the picture is clicked.
  Rtl::TNotifyEvent OnClick;

protected:
  void InitDialog() override;
  // The form takes the picture's origin.
  void UpdateForm() override;
  // The popup menu goes to the picture too, which covers the form.
  void UpdatePopupMenu() override;

private:
  Rtl::TPoint fPictureOrigin;
};

}  // namespace XImageBgF
