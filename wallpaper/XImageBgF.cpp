#include "XImageBgF.h"

#include "Rtl.Forms.h"
#include "Rtl.Images.h"

namespace XImageBgF {

// ---- TXImageBgFrm ------------------------------------------------------------------------

RTL_CLASS_IMPL(TXImageBgFrm)

void TXImageBgFrm::InitForm() {
  inherited::InitForm();
  fImage1 = Rtl::New<Rtl::TImage>(this);
  fImage1->SetName(QStringLiteral("Image1"));
  fImage1->SetAlign(Rtl::alClient);
  fImage1->SetParent(this);
  fImage1->OnClick = Rtl::TNotifyEvent(this, &TXImageBgFrm::Image1Click);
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

Rtl::TPicture* TXImageBgForm::Picture() const {
  TXImageBgFrm* form = ImageForm();
  return form ? form->Image1()->Picture() : nullptr;
}

void TXImageBgForm::UpdatePopupMenu() {
  inherited::UpdatePopupMenu();
  if (TXImageBgFrm* form = ImageForm()) form->Image1()->SetPopupMenu(PopupMenu());
}

}  // namespace XImageBgF
