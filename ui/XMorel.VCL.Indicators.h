// The framework's progress bar and the marquee animation of progress bars under a custom
// style: a chunk a tenth of the bar long that steps along the bar every 200 ms and starts
// again after ten steps.
#pragma once

#include "Rtl.ComCtrls.h"
#include "Rtl.StyleHooks.h"
#include "XMorel.VCL.h"

namespace Rtl {
class TTimer;
}

namespace XMorel::VCL::Indicators {

// The hook of every progress bar; its timer runs only when the bar is a marquee at creation.
class TXProgressBarStyleHook : public Rtl::TProgressBarStyleHook {
  RTL_CLASS(TXProgressBarStyleHook, Rtl::TProgressBarStyleHook)
public:
  using TProgressBarStyleHook::TProgressBarStyleHook;
  void Construct() override;
  void Destroy() override;

  int32_t Step() const { return fStep; }
  bool Animating() const;
  // A marquee bar under an available style: the chunk at the current step inside Rect shrunk
  // by 1 pixel, then the next step (9 wraps to 0). Any other bar: the inherited bar.
  void PaintBar(Rtl::TCanvas* Canvas, const Rtl::TRect& Rect) override;
  // The chunk of the current step inside the bar rectangle Rect.
  Rtl::TRect ChunkRect(const Rtl::TRect& Rect) const;
  // One tick: the bar repainted (at the next step), or the timer off for good when the bar
  // is no longer a visible marquee or no style is available.
  void Tick();

private:
  bool StyleAvailable() const { return StyleServices() && StyleServices()->Available(); }
  void Ticked(Rtl::TObject* Sender) { Tick(); }

  Rtl::TTimer* fTimer = nullptr;
  int32_t fStep = 0;
};

// The skinned progress bar.
class TXProgressBar : public TXSkinnedControl<Rtl::TProgressBar> {
  RTL_CLASS(TXProgressBar, TXSkinnedControl<Rtl::TProgressBar>)
public:
  using TXSkinnedControl::TXSkinnedControl;
};

// Unit start-up: the class registered by name and the hook registered for every progress
// bar; shut-down removes both.
void InitializeIndicators();
void FinalizeIndicators();

}  // namespace XMorel::VCL::Indicators
