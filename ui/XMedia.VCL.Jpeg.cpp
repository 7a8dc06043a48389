#include "XMedia.VCL.Jpeg.h"

namespace XMedia::VCL::Jpeg {

RTL_CLASS_IMPL(TXJPEGImage)

void TXJPEGImage::Draw(Rtl::TCanvas* Canvas, const Rtl::TRect& R) {
  if (Empty()) return;
  Rtl::TBitmap* bitmap = Bitmap();
  Rtl::TCanvas* locked = bitmap->Canvas();
  locked->Lock();
  try {
    Canvas->StretchDraw(R, bitmap);
  } catch (...) {
    locked->Unlock();
    throw;
  }
  locked->Unlock();
}

}  // namespace XMedia::VCL::Jpeg
