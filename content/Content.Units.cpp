#include "Content.Units.h"

#include "XNet.Servers.h"
#include "XToc.Classes.h"

namespace Content {

const Rtl::TUnitList& ContentUnits() {
  static const Rtl::TUnitList units = {
      {"XNet.Servers", XNet::Servers::InitializeServers, XNet::Servers::FinalizeServers},
      {"XToc.Classes", XToc::Classes::InitializeTocClasses, XToc::Classes::FinalizeTocClasses},
  };
  return units;
}

}  // namespace Content
