#include "XMorel.VCL.Bars.h"

#include "Rtl.Classes.h"

namespace XMorel::VCL::Bars {

void TXTrackBar::AfterConstruction() {
  inherited::AfterConstruction();
  fMinPosition = Min();
  fMaxPosition = Max();
}

void TXTrackBar::SetMinPosition(int32_t Value) {
  if (Value == fMinPosition) return;
  fMinPosition = std::max(Value, Min());
}

void TXTrackBar::SetMaxPosition(int32_t Value) {
  if (Value == fMaxPosition) return;
  fMaxPosition = std::min(Value, Max());
}

void TXTrackBar::KeepInRange() {
  if (Position() < fMinPosition) SetPosition(fMinPosition);
  else if (Position() > fMaxPosition) SetPosition(fMaxPosition);
}

void TXTrackBar::MouseUp(Rtl::TMouseButton Button, Rtl::TShiftState Shift, int32_t X, int32_t Y) {
  KeepInRange();
  inherited::MouseUp(Button, Shift, X, Y);
}

void TXTrackBar::DoExit() {
  KeepInRange();
  inherited::DoExit();
}

void InitializeBars() { Rtl::RegisterClasses({TXTrackBar::StaticClass()}); }
void FinalizeBars() { Rtl::UnRegisterClasses({TXTrackBar::StaticClass()}); }

RTL_CLASS_IMPL(TXTrackBar,
  .Property("MinPosition", &TXTrackBar::MinPosition, &TXTrackBar::SetMinPosition)
  .Property("MaxPosition", &TXTrackBar::MaxPosition, &TXTrackBar::SetMaxPosition))

}  // namespace XMorel::VCL::Bars
