// The product page of the about dialog: the program's icon in a group box and the text a
// composer builds beside it.
#pragma once

#include "XMorel.Dlgs.About.h"
#include "XMorel.VCL.Composer.h"
#include "XMorel.VCL.Frames.h"

namespace XMorel::VCL::Images {
class TXContainedImage;
}

namespace XMorel::VCL::Dlgs::About::Product {

class TXAboutProductFrm : public Frames::TXCustomFrame,
                          public virtual Interfaces::IXOptions<XMorel::Dlgs::About::TXCustomAboutProductOptions>,
                          public virtual Composer::IXComposable {
  RTL_CLASS(TXAboutProductFrm, Frames::TXCustomFrame)
public:
  using TXCustomFrame::TXCustomFrame;

  // The icon of the options.
  void SetOptions(XMorel::Dlgs::About::TXCustomAboutProductOptions* Value) override;

  Composer::TXComposer* ProductComposer() const { return fComposer; }
  // IXComposable: the product text's composer.
  Composer::IXComposer* GetComposer() override { return fComposer; }
  Images::TXContainedImage* ProgramIcon() const;
  // The group box that holds the icon and the text.
  Rtl::TControl* GroupBox() const;

protected:
  // The composer starts right of the icon.
  void InitFrame() override;

private:
  Composer::TXComposer* fComposer = nullptr;
};

void InitializeAboutProduct();
void FinalizeAboutProduct();

}  // namespace XMorel::VCL::Dlgs::About::Product
