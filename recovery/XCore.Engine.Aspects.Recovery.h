// The wizard's action aspects with their action codes, and the dialog aspects that carry data
// between dialogs and their pages.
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

// A dialog hands its data to its pages (a whole dialog: every page loads its data).
class TXDialogInitDataAspect : public TXCustomAspect {
  RTL_CLASS(TXDialogInitDataAspect, TXCustomAspect)
};

// A page that becomes current loads its data.
class TXDialogInitPageDataAspect : public TXDialogInitDataAspect {
  RTL_CLASS(TXDialogInitPageDataAspect, TXDialogInitDataAspect)
};

// The pages write their data back to the dialog.
class TXDialogUpdateDataAspect : public TXCustomAspect {
  RTL_CLASS(TXDialogUpdateDataAspect, TXCustomAspect)
};

// A page that is left writes its data back.
class TXDialogUpdatePageDataAspect : public TXDialogUpdateDataAspect {
  RTL_CLASS(TXDialogUpdatePageDataAspect, TXDialogUpdateDataAspect)
};

}  // namespace XCore::Engine::Aspects
