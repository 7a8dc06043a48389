// The JPEG graphic class that image objects decode with.
#pragma once

#include "Rtl.Jpeg.h"

namespace XMedia::VCL::Jpeg {

// A JPEG image that draws its decoded bitmap stretched into the rectangle while that
// bitmap's canvas is locked.
class TXJPEGImage : public Rtl::TJPEGImage {
  RTL_CLASS(TXJPEGImage, Rtl::TJPEGImage)
public:
  void Draw(Rtl::TCanvas* Canvas, const Rtl::TRect& R) override;
};

}  // namespace XMedia::VCL::Jpeg
