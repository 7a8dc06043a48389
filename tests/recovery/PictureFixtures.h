// Pictures for the tests of the recovery program's image handling.
#pragma once

#include "Rtl.Graphics.h"
#include "Rtl.Png.h"

namespace PictureFixtures {

// A W x H picture of one colour, drawn on a 32-bit bitmap.
inline Rtl::TOwned<Rtl::TPngImage> SolidPng(int32_t W, int32_t H, Rtl::TColor Color) {
  Rtl::TOwned<Rtl::TBitmap> bitmap = Rtl::MakeOwned<Rtl::TBitmap>();
  bitmap->SetPixelFormat(Rtl::pf32bit);
  bitmap->SetSize(W, H);
  bitmap->Canvas()->Brush()->SetColor(Color);
  bitmap->Canvas()->FillRect(Rtl::Bounds(0, 0, W, H));
  Rtl::TOwned<Rtl::TPngImage> png = Rtl::MakeOwned<Rtl::TPngImage>();
  png->Assign(bitmap.get());
  return png;
}

}  // namespace PictureFixtures
