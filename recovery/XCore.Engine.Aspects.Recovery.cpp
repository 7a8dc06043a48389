#include "XCore.Engine.Aspects.Recovery.h"

namespace XCore::Engine::Aspects {

RTL_CLASS_IMPL(TXActionCancelAspect)
RTL_CLASS_IMPL(TXActionPreviousAspect)
RTL_CLASS_IMPL(TXActionNextAspect)
RTL_CLASS_IMPL(TXActionHelpAspect)
RTL_CLASS_IMPL(TXActionAboutAspect)
RTL_CLASS_IMPL(TXRequestActionCancelAspect)
RTL_CLASS_IMPL(TXDialogInitDataAspect)
RTL_CLASS_IMPL(TXDialogInitPageDataAspect)
RTL_CLASS_IMPL(TXDialogUpdateDataAspect)
RTL_CLASS_IMPL(TXDialogUpdatePageDataAspect)

}  // namespace XCore::Engine::Aspects
