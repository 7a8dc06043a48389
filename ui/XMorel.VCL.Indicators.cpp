#include "XMorel.VCL.Indicators.h"

#include "Rtl.Classes.h"
#include "Rtl.Themes.h"
#include "Rtl.Timers.h"

#include <cmath>

namespace XMorel::VCL::Indicators {

void TXProgressBarStyleHook::Construct() {
  inherited::Construct();
  fTimer = Rtl::New<Rtl::TTimer>(nullptr);
  fTimer->SetInterval(200);
  fTimer->OnTimer = Rtl::TNotifyEvent(this, &TXProgressBarStyleHook::Ticked);
  fTimer->SetEnabled(Bar()->Style() == Rtl::pbstMarquee);
}

void TXProgressBarStyleHook::Destroy() {
  Rtl::FreeAndNil(fTimer);
  inherited::Destroy();
}

bool TXProgressBarStyleHook::Animating() const { return fTimer->Enabled(); }

Rtl::TRect TXProgressBarStyleHook::ChunkRect(const Rtl::TRect& Rect) const {
  Rtl::TRect bar = Rtl::Rect(Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1);
  bool horizontal = Bar()->Orientation() == Rtl::pbHorizontal;
  int32_t length = horizontal ? bar.Width() : bar.Height();
  auto chunk = int32_t(std::nearbyint(length * 0.1));
  int32_t offset = fStep * chunk;
  if (horizontal) return Rtl::Rect(bar.Left + offset, bar.Top, bar.Left + offset + chunk, bar.Bottom);
  return Rtl::Rect(bar.Left, bar.Bottom - offset - chunk, bar.Right, bar.Bottom - offset);
}

void TXProgressBarStyleHook::PaintBar(Rtl::TCanvas* Canvas, const Rtl::TRect& Rect) {
  if (Bar()->Style() != Rtl::pbstMarquee || !StyleAvailable()) return inherited::PaintBar(Canvas, Rect);
  const Rtl::TThemedElement element = Bar()->Orientation() == Rtl::pbHorizontal ? Rtl::tpChunk : Rtl::tpChunkVert;
  Rtl::TColor color = StyleServices()->GetElementColor(element);
  Canvas->Brush()->SetStyle(Rtl::bsSolid);
  Canvas->Brush()->SetColor(color == Rtl::clNone ? StyleServices()->GetSystemColor(Rtl::clHighlight) : color);
  Canvas->FillRect(ChunkRect(Rect));
  fStep = (fStep + 1) % 10;
}

void TXProgressBarStyleHook::Tick() {
  if (!StyleAvailable() || Bar()->Style() != Rtl::pbstMarquee || !Bar()->Visible()) {
    fTimer->SetEnabled(false);
    return;
  }
  Bar()->Repaint();
}

void InitializeIndicators() {
  Rtl::RegisterClasses({TXProgressBar::StaticClass()});
  Rtl::TStyleEngine::RegisterStyleHook<TXProgressBarStyleHook>(Rtl::TProgressBar::StaticClass());
}

void FinalizeIndicators() {
  Rtl::TStyleEngine::UnRegisterStyleHook(Rtl::TProgressBar::StaticClass(), TXProgressBarStyleHook::StaticClass());
  Rtl::UnRegisterClasses({TXProgressBar::StaticClass()});
}

RTL_CLASS_IMPL(TXProgressBarStyleHook)
RTL_CLASS_IMPL(TXProgressBar)

}  // namespace XMorel::VCL::Indicators
