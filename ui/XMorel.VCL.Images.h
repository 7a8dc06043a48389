// Controls that show an image object: TXImage draws one it does not own, at its own size,
// best fit (optionally framed) or stretched, with an optional bevel and resampling, and
// sizes itself to the image with AutoSize; TXContainedImage keeps its own copy.
#pragma once

#include "Rtl.StdCtrls.h"
#include "XMedia.Types.h"
#include "XMorel.VCL.h"

namespace XMedia::Classes {
class TXFilterKernel;
}

namespace XMedia::Graphics::Containers {
class TXImageCollection;
class TXImageItem;
class TXImageObject;
}  // namespace XMedia::Graphics::Containers

namespace XMorel::VCL::Images {

using XMedia::Graphics::Containers::TXImageCollection;
using XMedia::Graphics::Containers::TXImageItem;
using XMedia::Graphics::Containers::TXImageObject;
using XMedia::Types::TXImagePosition;

class TXImage : public TXGraphicControl {
  RTL_CLASS(TXImage, TXGraphicControl)
public:
  using TXGraphicControl::TXGraphicControl;

  bool AutoSize() const { return fAutoSize; }
  void SetAutoSize(bool Value);
  TXImagePosition Position() const { return fPosition; }
  void SetPosition(TXImagePosition Value);
  bool Resample() const { return fResample; }
  void SetResample(bool Value);
  Rtl::TBevelCut BevelStyle() const { return fBevelStyle; }
  void SetBevelStyle(Rtl::TBevelCut Value);
  Rtl::TBevelCut ImageBevelStyle() const { return fImageBevelStyle; }
  void SetImageBevelStyle(Rtl::TBevelCut Value);
  Rtl::TColor BgColor() const { return fBgColor; }
  void SetBgColor(Rtl::TColor Value);
  // The wanted size (0: unset): picks from a collection and sizes icons.
  int32_t ImageSize() const { return fImageSize; }
  void SetImageSize(int32_t Value);

  TXImageObject* Image() const { return fImage; }
  // Shows Image (or nothing for nil), re-sized with AutoSize.
  void SetImage(TXImageObject* Image);
  void SetImageItem(TXImageItem* Item);
  // The first image, or with ImageSize the first one at least that wide after which no
  // smaller one still reaches it.
  void SetImageCollection(TXImageCollection* Images);

  void Loaded() override;
  // With AutoSize and an image: the bevel borders plus the image's size.
  virtual void AdjustSize();

protected:
  // Keeps a reference to Image.
  virtual void AssignImage(TXImageObject* Image) { fImage = Image; }
  void Paint() override;

private:
  void ReadIconSize();
  void DrawPositioned(Rtl::TCanvas* Canvas, const Rtl::TRect& Rect, Rtl::TColor Shadow, Rtl::TColor Highlight);

  TXImageObject* fImage = nullptr;
  bool fAutoSize = false;
  TXImagePosition fPosition = XMedia::Types::ipDefault;
  bool fResample = false;
  Rtl::TBevelCut fBevelStyle = Rtl::bvNone;
  Rtl::TBevelCut fImageBevelStyle = Rtl::bvNone;
  Rtl::TColor fBgColor = Rtl::clBtnFace;
  int32_t fImageSize = 0;
};

// An image control that owns its image: showing an image copies it, nil clears it.
class TXContainedImage : public TXImage {
  RTL_CLASS(TXContainedImage, TXImage)
public:
  using TXImage::TXImage;
  void Construct() override;
  void Destroy() override;

protected:
  void AssignImage(TXImageObject* Image) override;

private:
  TXImageObject* fOwnImage = nullptr;
};

// The shared resampling kernel of the image controls.
const XMedia::Classes::TXFilterKernel* ImageKernel();

void InitializeImages();
void FinalizeImages();

}  // namespace XMorel::VCL::Images
