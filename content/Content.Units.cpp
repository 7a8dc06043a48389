#include "Content.Units.h"

#include "XNet.Dialogs.h"
#include "XNet.Servers.h"

namespace Content {

const Rtl::TUnitList& ContentUnits() {
  static const Rtl::TUnitList units = {
      {"XNet.Servers", XNet::Servers::InitializeServers, XNet::Servers::FinalizeServers},
      {"XNet.Dialogs", XNet::Dialogs::InitializeDialogs, XNet::Dialogs::FinalizeDialogs},
  };
  return units;
}

}  // namespace Content
