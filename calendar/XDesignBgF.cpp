#include "XDesignBgF.h"

#include "Rtl.Desktop.h"
#include "Rtl.Forms.h"
#include "Rtl.Graphics.h"
#include "XDesign.h"
#include "XDesignCtrls.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace XDesignBgF {

namespace {

// The page of a monitor, rendered in the desktop's device pixels: shown one to one also
// where the toolkit scales the screen, as the wallpaper below it is.
class TDevicePagePreview : public XDesignCtrls::TXPagePreview {
public:
  using TXPagePreview::TXPagePreview;

protected:
  Rtl::TRect PictureRect() const override {
    return Rtl::ToolkitRect(Rtl::Bounds(0, 0, Bitmap()->Width(), Bitmap()->Height()), this);
  }
};

}  // namespace

// ---- TXDesignBgFrm -----------------------------------------------------------------------

RTL_CLASS_IMPL(TXDesignBgFrm)

void TXDesignBgFrm::InitForm() {
  inherited::InitForm();
  fPreview = Rtl::New<TDevicePagePreview>(this);
  fPreview->SetName(QStringLiteral("Preview"));
  fPreview->SetZoom(XDesignCtrls::zoPixels);
  fPreview->SetBorderWidth(0);
  fPreview->SetAutoCenter(true);
  fPreview->SetParent(this);
  ResizeForm();
}

// The page is measured in the device pixels of the monitor the window lies on, known once
// the window is made, and again when the window hears that it lies on another monitor.
void TXDesignBgFrm::CreateWnd() {
  inherited::CreateWnd();
  QWidget* window = WidgetIfAllocated();
  if (!window->isWindow()) return;
  window->winId();
  QObject::connect(window->windowHandle(), &QWindow::screenChanged, window, [window] {
    if (auto* form = dynamic_cast<TXDesignBgFrm*>(Rtl::FindControl(window))) form->ResizeForm();
  });
  ResizeForm();
}

// The page takes its size before the preview does, so that the preview (which follows its
// page's size) keeps it.
void TXDesignBgFrm::ResizeForm() {
  inherited::ResizeForm();
  if (!fPreview) return;
  const Rtl::TRect area = fDesignDialog && fDesignDialog->FullScreenPreview()
                              ? Rtl::Rect(0, 0, Rtl::Screen()->Width(), Rtl::Screen()->Height())
                              : ClientRect();
  // The page is measured in the screen's device pixels, as the desktop's picture is.
  const Rtl::TRect pixels = Rtl::WindowPixels(area, this);
  XDesign::TXPageObject* page = fPreview->Page();
  page->SetWidth(pixels.Width());
  page->SetHeight(pixels.Height());
  XDesign::TXDBgItem* bg = page->GetBgItem();
  bg->SetWidth(pixels.Width());
  bg->SetHeight(pixels.Height());
  bg->SetFullPage(true);
  fPreview->SetBoundsRect(area);
  page->SetLayoutDirty(true);
  page->MarkAllDirty();
  fPreview->Render();
}

// ---- TXDesignBgForm ----------------------------------------------------------------------

RTL_CLASS_IMPL(TXDesignBgForm,
  .Property("FullScreenPreview", &TXDesignBgForm::FullScreenPreview, &TXDesignBgForm::SetFullScreenPreview)
      .Default(false)
  .Property("DynamicDlg", &TXDesignBgForm::DynamicDlg, &TXDesignBgForm::SetDynamicDlg).Default(true))

void TXDesignBgForm::InitDialog() {
  inherited::InitDialog();
  fFormClass = TXDesignBgFrm::StaticClass();
}

XDesignCtrls::TXPagePreview* TXDesignBgForm::Preview() const {
  TXDesignBgFrm* form = DesignForm();
  return form ? form->Preview() : nullptr;
}

void TXDesignBgForm::CreateForm() {
  inherited::CreateForm();
  if (TXDesignBgFrm* form = DesignForm()) {
    form->SetDesignDialog(this);
    form->ResizeForm();
  }
}

void TXDesignBgForm::FreeForm() {
  if (TXDesignBgFrm* form = DesignForm()) form->SetDesignDialog(nullptr);
  inherited::FreeForm();
}

}  // namespace XDesignBgF
