#include "Content.Units.h"

#include "XAdv.Classes.h"
#include "XAdv.h"
#include "XCtrls.VarPanel.Map.h"
#include "XCtrls.VarPanel.SimpleMap.h"
#include "XINetTocPanels.h"
#include "XITocPanels.h"
#include "XMaps.h"
#include "XMedia.h"
#include "XNet.Dialogs.h"
#include "XNet.Servers.h"
#include "XToc.Classes.h"
#include "XToc.Dialogs.h"

namespace Content {

const Rtl::TUnitList& ContentUnits() {
  static const Rtl::TUnitList units = {
      {"XNet.Servers", XNet::Servers::InitializeServers, XNet::Servers::FinalizeServers},
      {"XNet.Dialogs", XNet::Dialogs::InitializeDialogs, XNet::Dialogs::FinalizeDialogs},
      {"XToc.Classes", XToc::Classes::InitializeTocClasses, XToc::Classes::FinalizeTocClasses},
      {"XITocPanels", XITocPanels::InitializeTocPanels, XITocPanels::FinalizeTocPanels},
      {"XINetTocPanels", XINetTocPanels::InitializeNetTocPanels, XINetTocPanels::FinalizeNetTocPanels},
      {"XToc.Dialogs", XToc::Dialogs::InitializeTocDialogs, XToc::Dialogs::FinalizeTocDialogs},
      {"XMaps", XMaps::InitializeMaps, XMaps::FinalizeMaps},
      {"XMedia", XMedia::InitializeMedia, XMedia::FinalizeMedia},
      {"XCtrls.VarPanel", XCtrls::VarPanel::InitializeVarPanel, XCtrls::VarPanel::FinalizeVarPanel},
      {"XCtrls.VarPanel.SimpleMap", XCtrls::VarPanel::SimpleMap::InitializeSimpleMapFrame,
       XCtrls::VarPanel::SimpleMap::FinalizeSimpleMapFrame},
      {"XCtrls.VarPanel.Map", XCtrls::VarPanel::Map::InitializeMapFrame, XCtrls::VarPanel::Map::FinalizeMapFrame},
      {"XAdv.Classes", XAdv::Classes::InitializeAdvClasses, XAdv::Classes::FinalizeAdvClasses},
      {"XAdv", XAdv::InitializeAdv, XAdv::FinalizeAdv},
  };
  return units;
}

}  // namespace Content
