#include "XDesignBgF.h"

#include "Rtl.Forms.h"
#include "XDesign.h"
#include "XDesignCtrls.h"

namespace XDesignBgF {

// ---- TXDesignBgFrm -----------------------------------------------------------------------

RTL_CLASS_IMPL(TXDesignBgFrm)

void TXDesignBgFrm::InitForm() {
  inherited::InitForm();
  fPreview = Rtl::New<XDesignCtrls::TXPagePreview>(this);
  fPreview->SetName(QStringLiteral("Preview"));
  fPreview->SetZoom(XDesignCtrls::zoPixels);
  fPreview->SetBorderWidth(0);
  fPreview->SetAutoCenter(true);
  fPreview->SetParent(this);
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
  XDesign::TXPageObject* page = fPreview->Page();
  page->SetWidth(area.Width());
  page->SetHeight(area.Height());
  XDesign::TXDBgItem* bg = page->GetBgItem();
  bg->SetWidth(area.Width());
  bg->SetHeight(area.Height());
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
