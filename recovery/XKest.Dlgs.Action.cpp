#include "XKest.Dlgs.Action.h"

#include "XKest.Classes.h"
#include "XMorel.Skin.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Images.h"
#include "XMorel.VCL.Labels.h"
#include "XMorel.Wiz.Pages.h"
#include "XMorel.Skin.Data.h"

namespace XKest::Dlgs::Action {

using XMorel::VCL::Buttons::TXRadioButton;

uint8_t TXKestActionFrm::SelectedAction() const {
  if (Part<TXRadioButton>("CreateDiskImageBtn")->Checked()) return 1;
  if (Part<TXRadioButton>("RecoverDiskImageBtn")->Checked()) return 2;
  return 0;
}

void TXKestActionFrm::SendAction() {
  Observable()->Notify(
      XMorel::Wiz::Pages::NewNotification<Classes::TXKestSelectedActionAspect>(this, SelectedAction()));
}

void TXKestActionFrm::UpdatePageData(IXNotification<>*) { SendAction(); }

void TXKestActionFrm::ActionBtnClick(Rtl::TObject*) { SendAction(); }

void TXKestActionFrm::ShowFrame() {
  inherited::ShowFrame();
  Rtl::TFont* font = Part<XMorel::VCL::Labels::TXLabel>("Label1")->Font();
  font->SetStyle(Rtl::TFontStyles{Rtl::fsBold});
  for (const char* name : {"Info1Image", "Info2Image", "Info3Image"})
    Part<XMorel::VCL::Images::TXImage>(name)->SetImageCollection(XMorel::Skin::SkinInfoImages());
}

RTL_CLASS_IMPL(TXKestActionFrm, .Method("ActionBtnClick", &TXKestActionFrm::ActionBtnClick))

}  // namespace XKest::Dlgs::Action
