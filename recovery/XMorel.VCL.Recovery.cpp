#include "XMorel.VCL.Recovery.h"

#include "Rtl.StdCtrls.h"
#include "XCore.Classes.Recovery.h"
#include "XMorel.VCL.Panels.h"

namespace XMorel::VCL {

void SetChildrenBooleanProperty(Panels::TXGroupBox* Box, const QString& Name, bool Value) {
  const QString text = Value ? QStringLiteral("True") : QStringLiteral("False");
  for (int i = 0; i < Box->ControlCount(); ++i) XCore::Classes::SetPropText(Box->Controls(i), Name, text);
}

namespace {

constexpr Rtl::WPARAM KeyReturn = 0x0D;

Rtl::TCustomButton* ShownDefaultButton(Rtl::TWinControl* Parent) {
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    auto* control = dynamic_cast<Rtl::TWinControl*>(Parent->Controls(i));
    if (!control || !control->Visible() || !control->Enabled()) continue;
    if (auto* button = dynamic_cast<Rtl::TCustomButton*>(control); button && button->Default()) return button;
    if (Rtl::TCustomButton* inner = ShownDefaultButton(control)) return inner;
  }
  return nullptr;
}

}  // namespace

Rtl::TWinControl* FirstTabStop(Rtl::TWinControl* Parent) {
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    auto* control = dynamic_cast<Rtl::TWinControl*>(Parent->Controls(i));
    if (!control || !control->Visible() || !control->Enabled()) continue;
    if (control->TabStop() && control->CanFocus()) return control;
    if (Rtl::TWinControl* inner = FirstTabStop(control)) return inner;
  }
  return nullptr;
}

bool PressDefaultButton(Rtl::TWinControl* Form, const Rtl::TMessage& Key) {
  if (Key.Msg != Rtl::WM_KEYDOWN || Key.WParam != KeyReturn) return false;
  Rtl::TCustomButton* button = ShownDefaultButton(Form);
  if (button) button->Click();
  return button != nullptr;
}

}  // namespace XMorel::VCL
