// Setting one published property on every control inside a group box.
#pragma once

#include <QString>

namespace XMorel::VCL::Panels {
class TXGroupBox;
}

namespace XMorel::VCL {

// Sets the Boolean property Name to "True" or "False" on every direct child control of Box,
// in child order; a child without it, or one that refuses the value, stays as it is.
void SetChildrenBooleanProperty(Panels::TXGroupBox* Box, const QString& Name, bool Value);

}  // namespace XMorel::VCL
