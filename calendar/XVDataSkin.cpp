#include "XVDataSkin.h"

#include "XVDataD.h"

namespace XVDataSkin {

void TXVDataSkinFre::DataChanged() {
  if (fGear) fGear->IntCommand(this, 0, XEngine::xhtNone, {}, XVDataD::cmdDataChanged, {});
}

RTL_CLASS_IMPL(TXVDataSkinFre, .Method("DataChangedEvent", &TXVDataSkinFre::DataChangedEvent))

}  // namespace XVDataSkin
