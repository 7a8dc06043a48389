// The framework's progress bar and the marquee animation of progress bars: a chunk a tenth
// of the bar long that steps along the bar every 200 ms and starts again after ten steps.
#pragma once

#include "Rtl.ComCtrls.h"
#include "XMorel.VCL.h"

namespace Rtl {
class TTimer;
}

namespace XMorel::VCL::Indicators {

// Animates one progress bar; its timer runs only when the bar is a marquee at creation.
class TXProgressBarStyleHook : public Rtl::TObject {
  RTL_CLASS(TXProgressBarStyleHook, Rtl::TObject)
public:
  explicit TXProgressBarStyleHook(Rtl::TProgressBar* Bar) : fBar(Bar) {}
  void Construct() override;
  void Destroy() override;

  int32_t Step() const { return fStep; }
  bool Animating() const;
  // A marquee bar under enabled styles: the chunk at the current step inside Rect shrunk by
  // 1 pixel, then the next step (9 wraps to 0). Any other bar: the plain bar.
  void PaintBar(Rtl::TCanvas* Canvas, const Rtl::TRect& Rect);
  // The chunk of the current step inside the bar rectangle Rect.
  Rtl::TRect ChunkRect(const Rtl::TRect& Rect) const;
  // One tick: the bar painted at the next step, or the timer off for good when the bar is
  // no longer a visible marquee or styles are off.
  void Tick();

private:
  void Ticked(Rtl::TObject* Sender) { Tick(); }

  Rtl::TProgressBar* fBar;
  Rtl::TTimer* fTimer = nullptr;
  Rtl::TBitmap* fFrame = nullptr;  // what the last tick painted
  int32_t fStep = 0;
};

// The skinned progress bar; a marquee bar is animated by its own hook.
class TXProgressBar : public TXSkinnedControl<Rtl::TProgressBar> {
  RTL_CLASS(TXProgressBar, TXSkinnedControl<Rtl::TProgressBar>)
public:
  using TXSkinnedControl::TXSkinnedControl;
  void AfterConstruction() override;
  void Destroy() override;
  TXProgressBarStyleHook* StyleHook() const { return fHook; }

private:
  TXProgressBarStyleHook* fHook = nullptr;
};

void InitializeIndicators();
void FinalizeIndicators();

}  // namespace XMorel::VCL::Indicators
