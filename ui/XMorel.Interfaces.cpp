#include "XMorel.Interfaces.h"

namespace XMorel::Interfaces {

bool ClassImplements(Rtl::TClass Class, const Rtl::TGUID& IID) {
  for (; Class; Class = Class->Parent)
    for (const Rtl::TInterfaceEntry& entry : Class->Interfaces)
      if (*entry.IID == IID) return true;
  return false;
}

}  // namespace XMorel::Interfaces
