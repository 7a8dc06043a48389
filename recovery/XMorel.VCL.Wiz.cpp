#include "XMorel.VCL.Wiz.h"

#include "Rtl.Images.h"
#include "XMedia.Classes.h"
#include "XMedia.Graphics.Containers.h"
#include "XMedia.VCL.Graphics.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Indicators.h"
#include "XMorel.VCL.Labels.Recovery.h"
#include "XPlatform.System.h"

namespace XMorel::VCL::Wiz {

using XPlatform::System::ScaleByDPI;

namespace {

constexpr int32_t ProgressLeft = 220, ProgressMargin = 8;

}  // namespace

void TXWizTopPanel::Construct() {
  inherited::Construct();
  SetShowCaption(false);
  SetBevelInner(Rtl::bvNone);
  SetBevelOuter(Rtl::bvNone);
  SetBounds(Left(), Top(), 480, 60);
  SetAlign(Rtl::alTop);

  fImage = Rtl::New<Rtl::TImage>(this);
  fImage->SetName(QStringLiteral("SubImage"));
  fImage->SetParent(this);
  fImage->SetAlign(Rtl::alClient);

  fLabel = Rtl::New<Labels::TXEffectLabel>(this);
  fLabel->SetName(QStringLiteral("SubLabel"));
  fLabel->SetParent(this);
  fLabel->SetLeft(12);
  fLabel->SetTop(16);
  fLabel->SetTransparent(true);  // drawn on the banner
  fLabel->Font()->SetName(Buttons::DefaultFont->Name());
  fLabel->Font()->SetStyle(Rtl::TFontStyles{Rtl::fsBold});
  fLabel->Font()->SetColor(Rtl::TColor(0xFFFFFF));
  fLabel->Font()->SetHeight(-21);
  fLabel->SetShadowColor(Rtl::clBlack);
  fLabel->SetShadowDistance(1);

  fProgress = Rtl::New<Indicators::TXProgressBar>(this);
  fProgress->SetName(QStringLiteral("SubProgress"));
  fProgress->SetParent(this);
  fProgress->SetBounds(ProgressLeft, 21, Width() - ProgressLeft - ProgressMargin, 17);
  fProgress->SetMax(1000);
  fProgress->SetVisible(false);
}

void TXWizTopPanel::Loaded() {
  inherited::Loaded();
  Resize();
}

QString TXWizTopPanel::PageCaption() const { return fLabel->Caption(); }

void TXWizTopPanel::SetPageCaption(const QString& Value) {
  fLabel->SetCaption(Value);
  PlaceProgress();
}

bool TXWizTopPanel::ShowProgress() const { return fProgress->Visible(); }

void TXWizTopPanel::SetShowProgress(bool Value) { fProgress->SetVisible(Value); }

int32_t TXWizTopPanel::Progress() const { return fProgress->Position(); }

void TXWizTopPanel::SetProgress(int32_t Value) { fProgress->SetPosition(Value); }

void TXWizTopPanel::SetTileImage(XMedia::Graphics::Containers::TXImageObject* Value) {
  fTileImage = Value;
  PaintBackground();
}

void TXWizTopPanel::SetEndImage(XMedia::Graphics::Containers::TXImageObject* Value) {
  fEndImage = Value;
  PaintBackground();
}

void TXWizTopPanel::Resize() {
  PlaceProgress();
  PaintBackground();
  inherited::Resize();
}

void TXWizTopPanel::PlaceProgress() {
  if (!fProgress || !fLabel) return;
  const int32_t margin = ScaleByDPI(ProgressMargin);
  const int32_t left = std::max(ScaleByDPI(ProgressLeft), fLabel->Left() + fLabel->Width() + margin);
  fProgress->SetBounds(left, fProgress->Top(), Width() - left - margin, fProgress->Height());
}

void TXWizTopPanel::PaintBackground() {
  if (!fImage || (!fTileImage && !fEndImage) || Width() <= 0 || Height() <= 0) return;
  Rtl::TOwned<Rtl::TBitmap> bitmap(Rtl::New<Rtl::TBitmap>());
  bitmap->SetPixelFormat(Rtl::pf32bit);
  bitmap->SetSize(Width(), Height());
  Rtl::TCanvas* canvas = bitmap->Canvas();
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(Rtl::Bounds(0, 0, Width(), Height()));
  int32_t right = Width();
  if (fEndImage) {
    Rtl::TOwned<XMedia::Classes::TXLanczosKernel> kernel(Rtl::New<XMedia::Classes::TXLanczosKernel>());
    const int32_t width = ScaleByDPI(fEndImage->Width());
    right -= width;
    XMedia::VCL::Graphics::StretchImageObject(canvas, Rtl::Bounds(right, 0, width, Height()), fEndImage, kernel.get());
  }
  if (fTileImage) {
    const int32_t width = std::max(1, ScaleByDPI(fTileImage->Width()));
    for (int32_t x = right - width; x + width > 0; x -= width)
      XMedia::VCL::Graphics::StretchImageObject(canvas, Rtl::Bounds(x, 0, width, Height()), fTileImage, nullptr);
  }
  fImage->Picture()->Assign(bitmap.get());
}

void InitializeWiz() { Rtl::RegisterClass(TXWizTopPanel::StaticClass()); }

void FinalizeWiz() { Rtl::UnRegisterClass(TXWizTopPanel::StaticClass()); }

RTL_CLASS_IMPL(TXWizTopPanel,
  .Property("PageCaption", &TXWizTopPanel::PageCaption, &TXWizTopPanel::SetPageCaption)
  .Property("ShowProgress", &TXWizTopPanel::ShowProgress, &TXWizTopPanel::SetShowProgress)
  .Property("Progress", &TXWizTopPanel::Progress, &TXWizTopPanel::SetProgress))

}  // namespace XMorel::VCL::Wiz
