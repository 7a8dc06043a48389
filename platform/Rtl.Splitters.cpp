#include "Rtl.Splitters.h"

#include "Rtl.Classes.h"
#include "Rtl.Graphics.h"

#include <algorithm>

namespace Rtl {

void TSplitter::Construct() {
  inherited::Construct();
  SetAlign(alLeft);
  SetBounds(Left(), Top(), 3, 100);
  SetCursor(crSizeWE);
}

void TSplitter::Loaded() {
  inherited::Loaded();
  SetCursor(Horizontal() ? crSizeWE : crSizeNS);
}

TControl* TSplitter::FindControl() const {
  TWinControl* parent = Parent();
  if (!parent) return nullptr;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* control = parent->Controls(i);
    if (control == this || !control->Visible() || control->Align() != Align()) continue;
    const bool touches = (Align() == alLeft && control->Left() + control->Width() == Left()) ||
                         (Align() == alRight && Left() + Width() == control->Left()) ||
                         (Align() == alTop && control->Top() + control->Height() == Top()) ||
                         (Align() == alBottom && Top() + Height() == control->Top());
    if (touches) return control;
  }
  return nullptr;
}

int32_t TSplitter::LimitedSize(TControl* Control, int32_t Delta) const {
  // Dragging towards the control shrinks it for left and top splitters, grows it otherwise.
  const int32_t signedDelta = (Align() == alLeft || Align() == alTop) ? Delta : -Delta;
  int32_t room = 0;  // how much the client-aligned control may give up
  if (TWinControl* parent = Parent())
    for (int i = 0; i < parent->ControlCount(); ++i)
      if (TControl* client = parent->Controls(i); client->Align() == alClient && client->Visible())
        room = (Horizontal() ? client->Width() : client->Height()) - fMinSize;
  const int32_t current = Horizontal() ? Control->Width() : Control->Height();
  const int32_t wanted = fStartSize + signedDelta;
  return std::max(std::min(wanted, current + std::max(room, 0)), std::min(fMinSize, current));
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  TControl* control = FindControl();
  if (Button != mbLeft || !control) return;
  fDragging = true;
  fDownAt = Horizontal() ? Left() + X : Top() + Y;
  fStartSize = Horizontal() ? control->Width() : control->Height();
}

void TSplitter::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  inherited::MouseMove(Shift, X, Y);
  TControl* control = fDragging ? FindControl() : nullptr;
  if (!control) return;
  const int32_t at = Horizontal() ? Left() + X : Top() + Y;
  const int32_t size = LimitedSize(control, at - fDownAt);
  if (Horizontal()) control->SetWidth(size);
  else control->SetHeight(size);
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  if (!fDragging) return;
  fDragging = false;
  if (OnMoved) OnMoved(this);
}

void TSplitter::Paint() {
  Canvas()->Brush()->SetColor(Color());
  Canvas()->FillRect(ClientRect());
}

void InitializeSplitters() { RegisterClasses({TSplitter::StaticClass()}); }
void FinalizeSplitters() { UnRegisterClasses({TSplitter::StaticClass()}); }

RTL_CLASS_IMPL(TSplitter,
  .Property("MinSize", &TSplitter::MinSize, &TSplitter::SetMinSize).Default(30)
  .Property("OnMoved", &TSplitter::OnMoved))

}  // namespace Rtl
