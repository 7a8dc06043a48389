#include "XImageBgF.h"

#include "Rtl.Desktop.h"
#include "Rtl.Forms.h"
#include "Rtl.Images.h"
#include "Rtl.Regions.h"

#include <QObject>
#include <QWidget>

namespace XImageBgF {

namespace {

// A picture of the desktop, in the desktop's device pixels: shown one to one also where the
// toolkit scales the screen, its corner at Origin.
class TDesktopImage : public Rtl::TImage {
public:
  using TImage::TImage;
  Rtl::TPoint Origin;

protected:
  void Paint() override {
    Rtl::TGraphic* graphic = Picture()->Graphic();
    if (!graphic || graphic->Empty()) return;
    const Rtl::TRect shown = Rtl::Bounds(Origin.X, Origin.Y, graphic->Width(), graphic->Height());
    Canvas()->StretchDraw(Rtl::ToolkitRect(shown, Parent()), graphic);
  }
};

}  // namespace

// ---- TXImageBgFrm ------------------------------------------------------------------------

RTL_CLASS_IMPL(TXImageBgFrm)

void TXImageBgFrm::InitForm() {
  inherited::InitForm();
  fImage1 = Rtl::New<TDesktopImage>(this);
  fImage1->SetName(QStringLiteral("Image1"));
  fImage1->SetAlign(Rtl::alClient);
  fImage1->SetParent(this);
  fImage1->OnClick = Rtl::TNotifyEvent(this, &TXImageBgFrm::Image1Click);
  fDockWatch = Rtl::WatchDocks([this] { LeaveDocksOut(); });
}

void TXImageBgFrm::Destroy() {
  delete fDockWatch;
  fDockWatch = nullptr;
  inherited::Destroy();
}

// A window made anew has no shape yet. Like the desktop's picture it covers, it stands on
// every workspace, asked for before it is shown.
void TXImageBgFrm::CreateWnd() {
  inherited::CreateWnd();
  if (QWidget* window = WidgetIfAllocated(); window->isWindow()) Rtl::KeepOnEveryWorkspace(window);
  LeaveDocksOut();
}

void TXImageBgFrm::ResizeForm() {
  inherited::ResizeForm();
  LeaveDocksOut();
}

void TXImageBgFrm::LeaveDocksOut() {
  if (!WidgetIfAllocated()) return;
  const QRect window(0, 0, Width(), Height());
  QRegion shape(window);
  for (const QRect& dock : Rtl::DockRects()) shape -= dock.translated(-Left(), -Top());
  if (shape == QRegion(window)) Rtl::RemoveWindowRgn(this);
  else Rtl::SetWindowRgn(this, shape);
}

void TXImageBgFrm::SetPictureOrigin(const Rtl::TPoint& Value) {
  auto* image = static_cast<TDesktopImage*>(fImage1);
  if (image->Origin == Value) return;
  image->Origin = Value;
  image->Invalidate();
}

// The handler may free the dialog, so it runs from a copy.
void TXImageBgFrm::Image1Click(Rtl::TObject*) {
  auto* dialog = dynamic_cast<TXImageBgForm*>(BgDialog());
  if (!dialog || !dialog->OnClick) return;
  const Rtl::TNotifyEvent handler = dialog->OnClick;
  handler(dialog);
}

// ---- TXImageBgForm -----------------------------------------------------------------------

RTL_CLASS_IMPL(TXImageBgForm,
  .Property("OnClick", &TXImageBgForm::OnClick))

void TXImageBgForm::InitDialog() {
  inherited::InitDialog();
  fFormClass = TXImageBgFrm::StaticClass();
}

void TXImageBgForm::SetPictureOrigin(const Rtl::TPoint& Value) {
  fPictureOrigin = Value;
  if (TXImageBgFrm* form = ImageForm()) form->SetPictureOrigin(Value);
}

void TXImageBgForm::UpdateForm() {
  inherited::UpdateForm();
  if (TXImageBgFrm* form = ImageForm()) form->SetPictureOrigin(fPictureOrigin);
}

Rtl::TPicture* TXImageBgForm::Picture() const {
  TXImageBgFrm* form = ImageForm();
  return form ? form->Image1()->Picture() : nullptr;
}

void TXImageBgForm::UpdatePopupMenu() {
  inherited::UpdatePopupMenu();
  if (TXImageBgFrm* form = ImageForm()) form->Image1()->SetPopupMenu(PopupMenu());
}

}  // namespace XImageBgF
