// Bitmaps made from pictures for the recovery program's previews and thumbnails.
#pragma once

#include "Rtl.Graphics.h"

namespace XMedia::Classes {
class TXFilterKernel;
}

namespace XMedia::Graphics::Containers {
class TXImageObject;
}

namespace Rtl {
class TPngImage;
}

namespace XMedia::VCL::Jpeg {

// Bitmap takes the picture's size shrunk to fit BoxW x BoxH (a picture that fits keeps its
// size), is filled with its brush and gets the picture drawn over it; nothing without one.
void DrawPngFitted(Rtl::TBitmap* Bitmap, int32_t BoxW, int32_t BoxH, const XMedia::Classes::TXFilterKernel* Kernel,
                   Rtl::TPngImage* Png);
// Bitmap becomes W x H with the image, when there is one, drawn framed into all of it.
void MakeFramedImageBitmap(Rtl::TBitmap* Bitmap, int32_t W, int32_t H, XMedia::Graphics::Containers::TXImageObject* Image,
                           const XMedia::Classes::TXFilterKernel* Kernel, Rtl::TColor TopLeftColor,
                           Rtl::TColor BottomRightColor);

}  // namespace XMedia::VCL::Jpeg
