// A composable that places a frame of a given class, the next composed control following
// to its right.
#pragma once

#include "XMorel.VCL.Composer.h"

namespace XMorel::VCL::Composer::Ctrls {

class TXComposableFrame : public TXComposableControl {
  RTL_CLASS(TXComposableFrame, TXComposableControl)
public:
  explicit TXComposableFrame(Rtl::TClass FrameClass) : fFrameClass(FrameClass) {}
  // A frame of the class in Container at Point; Point moves right by its width. Nil when the
  // class makes no control.
  Rtl::TControl* CreateControl(IXComposer* Composer, Rtl::TWinControl* Container, Rtl::TPoint& Point,
                               const QString& SkinName) override;

private:
  Rtl::TClass fFrameClass;
};

}  // namespace XMorel::VCL::Composer::Ctrls
