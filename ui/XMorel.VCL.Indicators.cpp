#include "XMorel.VCL.Indicators.h"

#include "Rtl.Classes.h"
#include "Rtl.Themes.h"
#include "Rtl.Timers.h"

#include <cmath>

namespace XMorel::VCL::Indicators {

void TXProgressBarStyleHook::Construct() {
  inherited::Construct();
  fFrame = Rtl::New<Rtl::TBitmap>();
  fTimer = Rtl::New<Rtl::TTimer>(nullptr);
  fTimer->SetInterval(200);
  fTimer->OnTimer = Rtl::TNotifyEvent(this, &TXProgressBarStyleHook::Ticked);
  fTimer->SetEnabled(fBar->Style() == Rtl::pbstMarquee);
}

void TXProgressBarStyleHook::Destroy() {
  Rtl::FreeAndNil(fTimer);
  Rtl::FreeAndNil(fFrame);
  inherited::Destroy();
}

bool TXProgressBarStyleHook::Animating() const { return fTimer->Enabled(); }

Rtl::TRect TXProgressBarStyleHook::ChunkRect(const Rtl::TRect& Rect) const {
  Rtl::TRect bar = Rtl::Rect(Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1);
  bool horizontal = fBar->Orientation() == Rtl::pbHorizontal;
  int32_t length = horizontal ? bar.Width() : bar.Height();
  auto chunk = int32_t(std::nearbyint(length * 0.1));
  int32_t offset = fStep * chunk;
  if (horizontal) return Rtl::Rect(bar.Left + offset, bar.Top, bar.Left + offset + chunk, bar.Bottom);
  return Rtl::Rect(bar.Left, bar.Bottom - offset - chunk, bar.Right, bar.Bottom - offset);
}

void TXProgressBarStyleHook::PaintBar(Rtl::TCanvas* Canvas, const Rtl::TRect& Rect) {
  Canvas->Brush()->SetStyle(Rtl::bsSolid);
  if (fBar->Style() != Rtl::pbstMarquee || !Rtl::StyleServicesEnabled()) {
    // The plain bar: the part of the range reached.
    Rtl::TRect bar = Rect;
    int32_t range = std::max(1, fBar->Max() - fBar->Min());
    bar.Right = bar.Left + bar.Width() * (fBar->Position() - fBar->Min()) / range;
    Canvas->Brush()->SetColor(Rtl::clHighlight);
    Canvas->FillRect(bar);
    return;
  }
  Canvas->Brush()->SetColor(Rtl::clHighlight);
  Canvas->FillRect(ChunkRect(Rect));
  fStep = (fStep + 1) % 10;
}

void TXProgressBarStyleHook::Tick() {
  if (!Rtl::StyleServicesEnabled() || fBar->Style() != Rtl::pbstMarquee || !fBar->Visible()) {
    fTimer->SetEnabled(false);
    return;
  }
  fFrame->SetSize(fBar->Width(), fBar->Height());
  Rtl::TCanvas* canvas = fFrame->Canvas();
  canvas->Brush()->SetStyle(Rtl::bsSolid);
  canvas->Brush()->SetColor(Rtl::clBtnFace);
  canvas->FillRect(Rtl::Rect(0, 0, fBar->Width(), fBar->Height()));
  PaintBar(canvas, Rtl::Rect(0, 0, fBar->Width(), fBar->Height()));
  fBar->Invalidate();
}

void TXProgressBar::AfterConstruction() {
  inherited::AfterConstruction();
  fHook = Rtl::New<TXProgressBarStyleHook>(this);
}

void TXProgressBar::Destroy() {
  Rtl::FreeAndNil(fHook);
  inherited::Destroy();
}

void InitializeIndicators() { Rtl::RegisterClasses({TXProgressBar::StaticClass()}); }
void FinalizeIndicators() { Rtl::UnRegisterClasses({TXProgressBar::StaticClass()}); }

RTL_CLASS_IMPL(TXProgressBarStyleHook)
RTL_CLASS_IMPL(TXProgressBar)

}  // namespace XMorel::VCL::Indicators
