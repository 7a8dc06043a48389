// The framework's track bar: its thumb may be dragged anywhere, but it settles inside a
// sub-range of the bar when the mouse is released or the bar loses the focus. Under a custom
// application style its channel is a thin track in the style's colours.
#pragma once

#include "Rtl.ComCtrls.h"

namespace Rtl {
class TCanvas;
class TCustomStyleServices;
}  // namespace Rtl

namespace XMorel::VCL::Bars {

class TXTrackBar : public Rtl::TTrackBar {
  RTL_CLASS(TXTrackBar, Rtl::TTrackBar)
public:
  using TTrackBar::TTrackBar;
  // The allowed range starts as the whole bar.
  void AfterConstruction() override;

  int32_t MinPosition() const { return fMinPosition; }
  // Stored, raised to Min when below it.
  void SetMinPosition(int32_t Value);
  int32_t MaxPosition() const { return fMaxPosition; }
  // Stored, lowered to Max when above it.
  void SetMaxPosition(int32_t Value);

  // While the application's style is a custom one, a paint message paints the bar in it.
  void Dispatch(Rtl::TMessage& Message) override;
  // The channel's rectangle across the bar: ScaleByDPI(3) thick, centred in the slider's own
  // channel (Groove).
  Rtl::TRect ChannelRect(const Rtl::TRect& Groove) const;

protected:
  QWidget* CreateWidget(QWidget* ParentWidget) override;
  void MouseUp(Rtl::TMouseButton Button, Rtl::TShiftState Shift, int32_t X, int32_t Y) override;
  void DoExit() override;

private:
  // Pulls the position into MinPosition..MaxPosition.
  void KeepInRange();
  // The tics over the style's background, the band through the thumb cleared and the thin
  // channel drawn, then the thumb.
  void PaintStyled(Rtl::TCanvas* Canvas, Rtl::TCustomStyleServices* Services);

  int32_t fMinPosition = 0;
  int32_t fMaxPosition = 10;
};

void InitializeBars();
void FinalizeBars();

}  // namespace XMorel::VCL::Bars
