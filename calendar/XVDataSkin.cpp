#include "XVDataSkin.h"

#include "XVDataD.h"

namespace XVDataSkin {

void TXVDataSkinFre::DataChanged() {
  if (fGear) fGear->IntCommand(this, 0, XEngine::xhtNone, {}, XVDataD::cmdDataChanged, {});
}

void TXVDataSkinFre::ApplyCaptions(std::initializer_list<TXVCaptionText> Texts) {
  for (const TXVCaptionText& text : Texts)
    if (auto* control = Part<Rtl::TControl>(text.Name)) control->SetCaption(XVDataD::LgText(text.TextID, text.Fallback));
}

RTL_CLASS_IMPL(TXVDataSkinFre, .Method("DataChangedEvent", &TXVDataSkinFre::DataChangedEvent))

}  // namespace XVDataSkin
