#include "Rtl.Images.h"

namespace Rtl {

void TImage::Construct() {
  inherited::Construct();
  fPicture = New<TPicture>();
  fPicture->OnChange = TNotifyEvent(this, &TImage::PictureChanged);
  SetBounds(Left(), Top(), 105, 105);
}

void TImage::Destroy() {
  FreeAndNil(fPicture);
  inherited::Destroy();
}

void TImage::SetCenter(bool Value) {
  fCenter = Value;
  Invalidate();
}

void TImage::SetStretch(bool Value) {
  fStretch = Value;
  Invalidate();
}

void TImage::SetProportional(bool Value) {
  fProportional = Value;
  Invalidate();
}

TRect TImage::DestRect() const {
  int32_t w = fPicture->Width(), h = fPicture->Height();
  const int32_t cw = ClientWidth(), ch = ClientHeight();
  if (w <= 0 || h <= 0) return Rect(0, 0, 0, 0);
  if (fStretch || (fProportional && (w > cw || h > ch))) {
    if (!fProportional) return Rect(0, 0, cw, ch);
    // The larger scale that still fits, in integers: w/h kept within one pixel.
    if (int64_t(cw) * h <= int64_t(ch) * w) {
      h = int32_t(int64_t(h) * cw / w);
      w = cw;
    } else {
      w = int32_t(int64_t(w) * ch / h);
      h = ch;
    }
  }
  const int32_t x = fCenter ? (cw - w) / 2 : 0, y = fCenter ? (ch - h) / 2 : 0;
  return Bounds(x, y, w, h);
}

void TImage::Paint() {
  if (TGraphic* graphic = fPicture->Graphic(); graphic && !graphic->Empty())
    Canvas()->StretchDraw(DestRect(), graphic);
}

void InitializeImages() { RegisterClasses({TImage::StaticClass()}); }
void FinalizeImages() { UnRegisterClasses({TImage::StaticClass()}); }

RTL_CLASS_IMPL(TImage,
  .Property("Center", &TImage::Center, &TImage::SetCenter).Default(false)
  .Property("Proportional", &TImage::Proportional, &TImage::SetProportional).Default(false)
  .Property("Stretch", &TImage::Stretch, &TImage::SetStretch).Default(false))

}  // namespace Rtl
