#include "XCore.Engine.Aspects.Recovery.h"

namespace XCore::Engine::Aspects {

RTL_CLASS_IMPL(TXActionCancelAspect)
RTL_CLASS_IMPL(TXActionPreviousAspect)
RTL_CLASS_IMPL(TXActionNextAspect)
RTL_CLASS_IMPL(TXActionHelpAspect)
RTL_CLASS_IMPL(TXActionAboutAspect)
RTL_CLASS_IMPL(TXRequestActionCancelAspect)

}  // namespace XCore::Engine::Aspects
