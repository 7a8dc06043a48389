#include "XMorel.VCL.Composer.Ctrls.h"

namespace XMorel::VCL::Composer::Ctrls {

RTL_CLASS_IMPL(TXComposableFrame)

// The composer frees what it composed, so the frame has no owner.
Rtl::TControl* TXComposableFrame::CreateControl(IXComposer*, Rtl::TWinControl* Container, Rtl::TPoint& Point,
                                                const QString&) {
  Rtl::TComponent* made = fFrameClass && fFrameClass->NewComponent ? fFrameClass->NewComponent(nullptr) : nullptr;
  auto* frame = dynamic_cast<Rtl::TControl*>(made);
  if (!frame) {
    if (made) made->Free();
    return nullptr;
  }
  frame->SetParent(Container);
  frame->SetLeft(Point.X);
  frame->SetTop(Point.Y);
  Point.X += frame->Width();
  return frame;
}

}  // namespace XMorel::VCL::Composer::Ctrls
