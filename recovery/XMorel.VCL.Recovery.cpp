#include "XMorel.VCL.Recovery.h"

#include "XCore.Classes.Recovery.h"
#include "XMorel.VCL.Panels.h"

namespace XMorel::VCL {

void SetChildrenBooleanProperty(Panels::TXGroupBox* Box, const QString& Name, bool Value) {
  const QString text = Value ? QStringLiteral("True") : QStringLiteral("False");
  for (int i = 0; i < Box->ControlCount(); ++i) XCore::Classes::SetPropText(Box->Controls(i), Name, text);
}

}  // namespace XMorel::VCL
