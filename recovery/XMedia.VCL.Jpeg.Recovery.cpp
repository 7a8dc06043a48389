#include "XMedia.VCL.Jpeg.Recovery.h"

#include "Rtl.Png.h"
#include "XMedia.Types.h"
#include "XMedia.VCL.Graphics.h"

namespace XMedia::VCL::Jpeg {

void DrawPngFitted(Rtl::TBitmap* Bitmap, int32_t BoxW, int32_t BoxH, const XMedia::Classes::TXFilterKernel* Kernel,
                   Rtl::TPngImage* Png) {
  if (!Png) return;
  int32_t w = 0, h = 0;
  XMedia::Types::ShrinkSizeToFit(w, h, Png->Width(), Png->Height(), BoxW, BoxH);
  Bitmap->SetSize(w, h);
  const Rtl::TRect all{0, 0, w, h};
  Bitmap->Canvas()->FillRect(all);
  XMedia::VCL::Graphics::DrawGraphicResampled(Bitmap->Canvas(), all, Png, Kernel);
}

void MakeFramedImageBitmap(Rtl::TBitmap* Bitmap, int32_t W, int32_t H, XMedia::Graphics::Containers::TXImageObject* Image,
                           const XMedia::Classes::TXFilterKernel* Kernel, Rtl::TColor TopLeftColor,
                           Rtl::TColor BottomRightColor) {
  Bitmap->SetSize(W, H);
  if (Image)
    XMedia::VCL::Graphics::DrawImageObjectFramed(Bitmap->Canvas(), Rtl::TRect{0, 0, W, H}, Image, TopLeftColor,
                                                 BottomRightColor, Kernel);
}

}  // namespace XMedia::VCL::Jpeg
