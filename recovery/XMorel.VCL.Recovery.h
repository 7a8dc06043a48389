// Setting one published property on every control inside a group box; Return pressing the
// default button of the recovery program's windows, and where their keyboard focus starts.
#pragma once

#include <QString>

namespace Rtl {
class TWinControl;
struct TMessage;
}

namespace XMorel::VCL::Panels {
class TXGroupBox;
}

namespace XMorel::VCL {

// Sets the Boolean property Name to "True" or "False" on every direct child control of Box,
// in child order; a child without it, or one that refuses the value, stays as it is.
void SetChildrenBooleanProperty(Panels::TXGroupBox* Box, const QString& Name, bool Value);

// For a key that reached Form: Return presses the shown, enabled default button among its
// controls. True when a button was pressed (the key is used up).
bool PressDefaultButton(Rtl::TWinControl* Form, const Rtl::TMessage& Key);
// The first shown, enabled tab stop inside Parent, in child order (depth first), or nil.
Rtl::TWinControl* FirstTabStop(Rtl::TWinControl* Parent);

}  // namespace XMorel::VCL
