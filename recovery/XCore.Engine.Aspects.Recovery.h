// The wizard's action aspects with their action codes.
#pragma once

#include "XCore.Engine.Aspects.h"

namespace XCore::Engine::Aspects {

inline constexpr int32_t ActionCancel = -10;
inline constexpr int32_t ActionPrevious = -20;
inline constexpr int32_t ActionNext = -21;
inline constexpr int32_t ActionHelp = -100;
inline constexpr int32_t ActionAbout = -200;

class TXActionCancelAspect : public TXActionAspect {
  RTL_CLASS(TXActionCancelAspect, TXActionAspect)
public:
  explicit TXActionCancelAspect(int32_t Param = 0) : TXActionAspect(ActionCancel, Param) {}
};

class TXActionPreviousAspect : public TXActionAspect {
  RTL_CLASS(TXActionPreviousAspect, TXActionAspect)
public:
  TXActionPreviousAspect() : TXActionAspect(ActionPrevious) {}
};

class TXActionNextAspect : public TXActionAspect {
  RTL_CLASS(TXActionNextAspect, TXActionAspect)
public:
  TXActionNextAspect() : TXActionAspect(ActionNext) {}
};

class TXActionHelpAspect : public TXActionAspect {
  RTL_CLASS(TXActionHelpAspect, TXActionAspect)
public:
  TXActionHelpAspect() : TXActionAspect(ActionHelp) {}
};

class TXActionAboutAspect : public TXActionAspect {
  RTL_CLASS(TXActionAboutAspect, TXActionAspect)
public:
  TXActionAboutAspect() : TXActionAspect(ActionAbout) {}
};

class TXRequestActionCancelAspect : public TXRequestActionAspect {
  RTL_CLASS(TXRequestActionCancelAspect, TXRequestActionAspect)
public:
  explicit TXRequestActionCancelAspect(int32_t Param) : TXRequestActionAspect(ActionCancel, Param) {}
};

}  // namespace XCore::Engine::Aspects
