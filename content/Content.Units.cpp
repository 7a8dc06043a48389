#include "Content.Units.h"

#include "XNet.Servers.h"

namespace Content {

const Rtl::TUnitList& ContentUnits() {
  static const Rtl::TUnitList units = {
      {"XNet.Servers", XNet::Servers::InitializeServers, XNet::Servers::FinalizeServers},
  };
  return units;
}

}  // namespace Content
