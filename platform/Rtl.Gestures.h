// Touch and gestures as controls publish them: the touch settings are kept and streamed and
// the gesture event can be bound, but the stand-in recognises no gestures.
#pragma once

#include "Rtl.Classes.h"
#include "Rtl.Graphics.h"

namespace Rtl {

RTL_ENUM(TInteractiveGesture, igZoom, igPan, igRotate, igTwoFingerTap, igPressAndTap)
using TInteractiveGestures = TSet<TInteractiveGesture>;
RTL_ENUM(TTabletOption, toPenBarrelFeedback, toPenTapFeedback, toPressAndHold, toSmoothScrolling, toTouchSwitch,
         toTouchUIForceOff, toTouchUIForceOn)
using TTabletOptions = TSet<TTabletOption>;

// A control's touch settings.
class TTouchManager : public TPersistent {
  RTL_CLASS(TTouchManager, TPersistent)
public:
  void Assign(TPersistent* Source) override;
  TInteractiveGestures InteractiveGestures() const { return fInteractiveGestures; }
  void SetInteractiveGestures(TInteractiveGestures Value) { fInteractiveGestures = Value; }
  bool ParentTabletOptions() const { return fParentTabletOptions; }
  void SetParentTabletOptions(bool Value) { fParentTabletOptions = Value; }
  TTabletOptions TabletOptions() const { return fTabletOptions; }
  void SetTabletOptions(TTabletOptions Value) { fTabletOptions = Value; }
  // Whether every setting has its default (the control then stores none).
  bool IsDefault() const;

private:
  TInteractiveGestures fInteractiveGestures{igPan, igPressAndTap};
  bool fParentTabletOptions = true;
  TTabletOptions fTabletOptions{toPressAndHold};
};

// What a gesture event reports.
struct TGestureEventInfo {
  int32_t GestureID = 0;
  TPoint Location;
};

using TGestureEvent = TEvent<void(TObject* Sender, const TGestureEventInfo& EventInfo, bool& Handled)>;

}  // namespace Rtl
