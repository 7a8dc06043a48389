// The splitter: a bar aligned beside another aligned control that the user drags to resize
// that control, never making it or the client-aligned control smaller than MinSize.
#pragma once

#include "Rtl.Controls.h"

namespace Rtl {

class TSplitter : public TCustomControl {
  RTL_CLASS(TSplitter, TCustomControl)
public:
  explicit TSplitter(TComponent* AOwner) : TCustomControl(AOwner) {}
  void Construct() override;
  // The cursor follows the alignment read.
  void Loaded() override;

  int32_t MinSize() const { return fMinSize; }
  void SetMinSize(int32_t Value) { fMinSize = Value < 1 ? 1 : Value; }
  // The control the splitter resizes: the sibling with the same alignment that it touches.
  TControl* FindControl() const;

  TNotifyEvent OnMoved;

protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void Paint() override;

private:
  bool Horizontal() const { return Align() == alLeft || Align() == alRight; }
  // The size of the resized control for a drag of Delta pixels, within the limits.
  int32_t LimitedSize(TControl* Control, int32_t Delta) const;

  int32_t fMinSize = 30;
  bool fDragging = false;
  int32_t fDownAt = 0;
  int32_t fStartSize = 0;
};

void InitializeSplitters();
void FinalizeSplitters();

}  // namespace Rtl
