// Looking up the parts a form or data module cannot work without.
#pragma once

#include "Rtl.Classes.h"
#include "Rtl.Exceptions.h"

namespace Rtl {

// The component of that name and class owned by Owner; raises EComponentError when there is
// none, naming the owner's class and the part.
template <class T>
T* RequiredComponent(const TComponent* Owner, const QString& Name) {
  auto* part = dynamic_cast<T*>(Owner->FindComponent(Name));
  if (!part) throw EComponentError(QStringLiteral("%1 has no part %2").arg(Owner->ClassName(), Name));
  return part;
}

}  // namespace Rtl
