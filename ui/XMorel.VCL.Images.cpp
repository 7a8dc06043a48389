#include "XMorel.VCL.Images.h"

#include "Rtl.Streams.h"
#include "Rtl.Themes.h"
#include "XMedia.Classes.h"
#include "XMedia.Graphics.Containers.h"
#include "XMedia.VCL.Graphics.h"

namespace XMorel::VCL::Images {

using namespace XMedia::VCL::Graphics;

namespace {

XMedia::Classes::TXLanczosKernel* SharedKernel = nullptr;

int32_t BevelBorder(Rtl::TBevelCut Style) { return Style == Rtl::bvNone ? 0 : 2; }

Rtl::TColor ThemedColor(Rtl::TColor Color) {
  if (Rtl::StyleServicesEnabled() && Rtl::TStyleManager::ActiveStyle())
    return Rtl::TStyleManager::ActiveStyle()->GetSystemColor(Color);
  return Color;
}

}  // namespace

const XMedia::Classes::TXFilterKernel* ImageKernel() { return SharedKernel; }

void TXImage::SetAutoSize(bool Value) {
  if (fAutoSize == Value) return;
  fAutoSize = Value;
  AdjustSize();
}

void TXImage::SetPosition(TXImagePosition Value) {
  fPosition = Value;
  Invalidate();
}

void TXImage::SetResample(bool Value) {
  fResample = Value;
  Invalidate();
}

void TXImage::SetBevelStyle(Rtl::TBevelCut Value) {
  fBevelStyle = Value;
  if (fAutoSize) AdjustSize();
  Invalidate();
}

void TXImage::SetImageBevelStyle(Rtl::TBevelCut Value) {
  fImageBevelStyle = Value;
  if (fAutoSize) AdjustSize();
  Invalidate();
}

void TXImage::SetBgColor(Rtl::TColor Value) {
  fBgColor = Value;
  Invalidate();
}

void TXImage::SetImageSize(int32_t Value) {
  fImageSize = Value;
  AdjustSize();
}

void TXImage::SetImage(TXImageObject* Image) {
  AssignImage(Image);
  if (fAutoSize) AdjustSize();
  Invalidate();
}

void TXImage::SetImageItem(TXImageItem* Item) { SetImage(Item ? Item->Data() : nullptr); }

void TXImage::SetImageCollection(TXImageCollection* Images) {
  if (!Images || Images->Count() == 0) {
    SetImage(nullptr);
    return;
  }
  TXImageObject* chosen = Images->GetItem(0)->Data();
  if (fImageSize > 0) {
    for (int i = 1; i < Images->Count(); ++i) {
      TXImageObject* next = Images->GetItem(i)->Data();
      if (chosen->Width() > fImageSize && next->Width() >= fImageSize) chosen = next;
    }
  }
  SetImage(chosen);
}

void TXImage::Loaded() {
  inherited::Loaded();
  if (fAutoSize) AdjustSize();
}

void TXImage::ReadIconSize() {
  QImage icon;
  TXSize actual;
  fImage->DataStream()->SetPosition(0);
  LoadIconFromStream(fImage->DataStream(), TXSize{fImageSize, fImageSize}, icon, actual);
  fImage->SetWidth(actual.CX);
  fImage->SetHeight(actual.CY);
}

void TXImage::AdjustSize() {
  if (IsLoading() || !fAutoSize || !fImage) return;
  const int32_t border = BevelBorder(fBevelStyle) + BevelBorder(fImageBevelStyle);
  if (fImageSize > 0 && fImage->IsIcon()) ReadIconSize();
  SetBounds(Left(), Top(), border + fImage->Width(), border + fImage->Height());
}

void TXImage::Paint() {
  inherited::Paint();
  Rtl::TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(fBgColor);
  const Rtl::TColor shadow = ThemedColor(Rtl::clBtnShadow);
  const Rtl::TColor highlight = ThemedColor(Rtl::clBtnHighlight);
  const Rtl::TRect client = ClientRect();
  switch (fBevelStyle) {
    case Rtl::bvLowered: DrawBevelFrame(canvas, client, shadow, highlight); break;
    case Rtl::bvRaised: DrawBevelFrame(canvas, client, highlight, shadow); break;
    case Rtl::bvSpace: DrawBevelFrame(canvas, client, shadow, shadow); break;
    default: break;
  }
  if (!fImage) return;
  Rtl::TRect rect = client;
  if (fBevelStyle != Rtl::bvNone) rect = Rtl::Rect(rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1);
  DrawPositioned(canvas, rect, shadow, highlight);
}

void TXImage::DrawPositioned(Rtl::TCanvas* Canvas, const Rtl::TRect& Rect, Rtl::TColor Shadow,
                             Rtl::TColor Highlight) {
  const XMedia::Classes::TXFilterKernel* kernel = fResample ? ImageKernel() : nullptr;
  switch (fPosition) {
    case XMedia::Types::ipDefault: DrawImageObject(Canvas, Rect.Left, Rect.Top, fImage); return;
    case XMedia::Types::ipBestFit:
      switch (fImageBevelStyle) {
        case Rtl::bvNone: DrawImageObjectCentered(Canvas, Rect, fImage, kernel); return;
        case Rtl::bvLowered: DrawImageObjectFramed(Canvas, Rect, fImage, Shadow, Highlight, kernel); return;
        case Rtl::bvRaised: DrawImageObjectFramed(Canvas, Rect, fImage, Highlight, Shadow, kernel); return;
        default: DrawImageObjectFramed(Canvas, Rect, fImage, Shadow, Shadow, kernel); return;
      }
    default: StretchImageObject(Canvas, Rect, fImage, kernel); return;
  }
}

void TXContainedImage::Construct() {
  inherited::Construct();
  fOwnImage = Rtl::New<TXImageObject>();
}

void TXContainedImage::Destroy() {
  inherited::AssignImage(nullptr);
  Rtl::FreeAndNil(fOwnImage);
  inherited::Destroy();
}

void TXContainedImage::AssignImage(TXImageObject* Image) {
  if (Image)
    fOwnImage->Assign(Image);
  else
    fOwnImage->Clear();
  inherited::AssignImage(fOwnImage);
}

void InitializeImages() {
  SharedKernel = Rtl::New<XMedia::Classes::TXLanczosKernel>();
  Rtl::RegisterClasses({TXImage::StaticClass(), TXContainedImage::StaticClass()});
}

void FinalizeImages() {
  Rtl::UnRegisterClasses({TXImage::StaticClass(), TXContainedImage::StaticClass()});
  Rtl::FreeAndNil(SharedKernel);
}

RTL_CLASS_IMPL(TXImage,
  .Property("AutoSize", &TXImage::AutoSize, &TXImage::SetAutoSize).Default(false)
  .Property("Position", &TXImage::Position, &TXImage::SetPosition).Default(XMedia::Types::ipDefault)
  .Property("Resample", &TXImage::Resample, &TXImage::SetResample).Default(false)
  .Property("BevelStyle", &TXImage::BevelStyle, &TXImage::SetBevelStyle).Default(Rtl::bvNone)
  .Property("ImageBevelStyle", &TXImage::ImageBevelStyle, &TXImage::SetImageBevelStyle).Default(Rtl::bvNone)
  .Property("BgColor", &TXImage::BgColor, &TXImage::SetBgColor).Default(Rtl::clBtnFace))
RTL_CLASS_IMPL(TXContainedImage)

}  // namespace XMorel::VCL::Images
