#include "XCore.Engine.Aspects.h"

namespace XCore::Engine::Aspects {

RTL_CLASS_IMPL(TXCustomAspect)
RTL_CLASS_IMPL(TXAppTerminateAspect)
RTL_CLASS_IMPL(TXAppTerminatedAspect)
RTL_CLASS_IMPL(TXAppCustomActivateAspect)
RTL_CLASS_IMPL(TXAppOpenAspect)
RTL_CLASS_IMPL(TXObjectStateAspect)
RTL_CLASS_IMPL(TXDestroyingAspect)
RTL_CLASS_IMPL(TXSystemAspect)
RTL_CLASS_IMPL(TXSystemTimeChangedAspect)
RTL_CLASS_IMPL(TXTimeAspect)
RTL_CLASS_IMPL(TXTimeExactMinuteAspect)
RTL_CLASS_IMPL(TXTimeMinuteAspect)
RTL_CLASS_IMPL(TXTimeHourAspect)
RTL_CLASS_IMPL(TXTimeDayAspect)
RTL_CLASS_IMPL(TXTimeChangedAspect)
RTL_CLASS_IMPL(TXTimeTickAspect)
RTL_CLASS_IMPL(TXRequestActionAspect)
RTL_CLASS_IMPL(TXActionAspect)
RTL_CLASS_IMPL(TXChangedAspect)
RTL_CLASS_IMPL(TXSizeChangedAspect)
RTL_CLASS_IMPL(TXMovingAspect)
RTL_CLASS_IMPL(TXMovedAspect)
RTL_CLASS_IMPL(TXShownAspect)
RTL_CLASS_IMPL(TXHiddenAspect)
RTL_CLASS_IMPL(TXFocusChangedAspect)
RTL_CLASS_IMPL(TXOperationAspect)
RTL_CLASS_IMPL(TXCustomOperationTerminatedAspect)
RTL_CLASS_IMPL(TXOperationTerminatedAspect)
RTL_CLASS_IMPL(TXProgressAspect)
RTL_CLASS_IMPL(TXProgressSectionChangedAspect)
RTL_CLASS_IMPL(TXProgressStyleChangedAspect)
RTL_CLASS_IMPL(TXProgressChangedAspect)

int32_t ActionModalResult(int32_t Action) { return Action >= 1 && Action <= 10 ? Action : 0; }

}  // namespace XCore::Engine::Aspects
