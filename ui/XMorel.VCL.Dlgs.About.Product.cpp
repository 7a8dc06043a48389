#include "XMorel.VCL.Dlgs.About.Product.h"

#include "XMorel.VCL.Images.h"
#include "XPlatform.System.h"

namespace XMorel::VCL::Dlgs::About::Product {

using XPlatform::System::ScaleByDPI;

void TXAboutProductFrm::InitFrame() {
  inherited::InitFrame();
  fComposer = Rtl::New<Composer::TXComposer>(this);
  fComposer->Start(GroupBox(), Rtl::Point(ScaleByDPI(66), ScaleByDPI(15)), true);
}

Rtl::TControl* TXAboutProductFrm::GroupBox() const {
  return dynamic_cast<Rtl::TControl*>(FindComponent(QStringLiteral("GroupBox1")));
}

Images::TXContainedImage* TXAboutProductFrm::ProgramIcon() const {
  return dynamic_cast<Images::TXContainedImage*>(FindComponent(QStringLiteral("ProgramIcon")));
}

void TXAboutProductFrm::SetOptions(XMorel::Dlgs::About::TXCustomAboutProductOptions* Value) {
  ProgramIcon()->SetImage(Value ? Value->GetImage() : nullptr);
}

void InitializeAboutProduct() { Rtl::RegisterClass(TXAboutProductFrm::StaticClass()); }

void FinalizeAboutProduct() { Rtl::UnRegisterClass(TXAboutProductFrm::StaticClass()); }

RTL_CLASS_IMPL(TXAboutProductFrm, .Implements<Composer::IXComposable>())

}  // namespace XMorel::VCL::Dlgs::About::Product
