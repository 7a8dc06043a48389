// The library's aspects: the small objects that notifications carry to say what happened.
// They form a tree of families, so a subscription to a family receives all its members.
#pragma once

#include "Rtl.DateTime.h"
#include "XCore.Classes.h"
#include "XCore.Errors.h"

#include <QString>
#include <cstdint>

namespace XCore::Engine::Aspects {

class TXCustomAspect : public Classes::TXObject {
  RTL_CLASS(TXCustomAspect, Classes::TXObject)
};

// ---- Application ---------------------------------------------------------------------

class TXAppTerminateAspect : public TXCustomAspect {
  RTL_CLASS(TXAppTerminateAspect, TXCustomAspect)
};

class TXAppTerminatedAspect : public TXCustomAspect {
  RTL_CLASS(TXAppTerminatedAspect, TXCustomAspect)
};

class TXAppCustomActivateAspect : public TXCustomAspect {
  RTL_CLASS(TXAppCustomActivateAspect, TXCustomAspect)
public:
  explicit TXAppCustomActivateAspect(int32_t Data) : Data(Data) {}
  int32_t Data;
};

class TXAppOpenAspect : public TXCustomAspect {
  RTL_CLASS(TXAppOpenAspect, TXCustomAspect)
public:
  explicit TXAppOpenAspect(int32_t Data) : Data(Data) {}
  int32_t Data;
};

// ---- Object state --------------------------------------------------------------------

class TXObjectStateAspect : public TXCustomAspect {
  RTL_CLASS(TXObjectStateAspect, TXCustomAspect)
};

class TXDestroyingAspect : public TXObjectStateAspect {
  RTL_CLASS(TXDestroyingAspect, TXObjectStateAspect)
};

// ---- System --------------------------------------------------------------------------

class TXSystemAspect : public TXCustomAspect {
  RTL_CLASS(TXSystemAspect, TXCustomAspect)
};

class TXSystemTimeChangedAspect : public TXSystemAspect {
  RTL_CLASS(TXSystemTimeChangedAspect, TXSystemAspect)
};

// ---- Time ----------------------------------------------------------------------------

class TXTimeAspect : public TXCustomAspect {
  RTL_CLASS(TXTimeAspect, TXCustomAspect)
};

class TXTimeExactMinuteAspect : public TXTimeAspect {
  RTL_CLASS(TXTimeExactMinuteAspect, TXTimeAspect)
public:
  TXTimeExactMinuteAspect(Rtl::TDateTime DateTime, uint16_t MinOfDay) : DateTime(DateTime), MinOfDay(MinOfDay) {}
  Rtl::TDateTime DateTime;
  uint16_t MinOfDay;  // minute of the day, 0..1439
};

class TXTimeMinuteAspect : public TXTimeAspect {
  RTL_CLASS(TXTimeMinuteAspect, TXTimeAspect)
};

class TXTimeHourAspect : public TXTimeAspect {
  RTL_CLASS(TXTimeHourAspect, TXTimeAspect)
};

class TXTimeDayAspect : public TXTimeAspect {
  RTL_CLASS(TXTimeDayAspect, TXTimeAspect)
};

class TXTimeChangedAspect : public TXTimeAspect {
  RTL_CLASS(TXTimeChangedAspect, TXTimeAspect)
};

class TXTimeTickAspect : public TXTimeAspect {
  RTL_CLASS(TXTimeTickAspect, TXTimeAspect)
public:
  explicit TXTimeTickAspect(bool Tick) : Tick(Tick) {}
  bool Tick;  // alternates each second
};

// ---- Actions -------------------------------------------------------------------------

// Asks the subscribers before an action is carried out; one that sets Denied stops it.
class TXRequestActionAspect : public TXCustomAspect {
  RTL_CLASS(TXRequestActionAspect, TXCustomAspect)
public:
  TXRequestActionAspect(int32_t Action, int32_t Param) : Action(Action), Param(Param) {}
  // Refuses the action.
  void Answer() { Denied = true; }
  int32_t Action;
  int32_t Param;
  bool Denied = false;
};

class TXActionAspect : public TXCustomAspect {
  RTL_CLASS(TXActionAspect, TXCustomAspect)
public:
  explicit TXActionAspect(int32_t Action, int32_t Param = 0) : Action(Action), Param(Param) {}
  int32_t Action;
  int32_t Param;
};

// The modal result an action code stands for: codes 1 to 10 (the modal results) unchanged,
// every other code 0. Negative codes are commands (-3 close query, -4 move, -5 size,
// -6 maximize, -7 minimize and the components' own).
int32_t ActionModalResult(int32_t Action);

// ---- Changes -------------------------------------------------------------------------

class TXChangedAspect : public TXCustomAspect {
  RTL_CLASS(TXChangedAspect, TXCustomAspect)
};

class TXSizeChangedAspect : public TXChangedAspect {
  RTL_CLASS(TXSizeChangedAspect, TXChangedAspect)
};

class TXMovingAspect : public TXChangedAspect {
  RTL_CLASS(TXMovingAspect, TXChangedAspect)
};

class TXMovedAspect : public TXChangedAspect {
  RTL_CLASS(TXMovedAspect, TXChangedAspect)
};

class TXShownAspect : public TXChangedAspect {
  RTL_CLASS(TXShownAspect, TXChangedAspect)
};

class TXHiddenAspect : public TXChangedAspect {
  RTL_CLASS(TXHiddenAspect, TXChangedAspect)
};

class TXFocusChangedAspect : public TXChangedAspect {
  RTL_CLASS(TXFocusChangedAspect, TXChangedAspect)
};

// ---- Operations and progress ---------------------------------------------------------

class TXOperationAspect : public TXCustomAspect {
  RTL_CLASS(TXOperationAspect, TXCustomAspect)
};

// The end of an operation with its name and a copy of its error record.
class TXCustomOperationTerminatedAspect : public TXOperationAspect {
  RTL_CLASS(TXCustomOperationTerminatedAspect, TXOperationAspect)
public:
  TXCustomOperationTerminatedAspect(const QString& Name, const Errors::TXErrorData& Error) : Name(Name), Error(Error) {}
  QString Name;
  Errors::TXErrorData Error;
};

class TXOperationTerminatedAspect : public TXCustomOperationTerminatedAspect {
  RTL_CLASS(TXOperationTerminatedAspect, TXCustomOperationTerminatedAspect)
public:
  using TXCustomOperationTerminatedAspect::TXCustomOperationTerminatedAspect;
};

class TXProgressAspect : public TXOperationAspect {
  RTL_CLASS(TXProgressAspect, TXOperationAspect)
};

class TXProgressSectionChangedAspect : public TXProgressAspect {
  RTL_CLASS(TXProgressSectionChangedAspect, TXProgressAspect)
public:
  explicit TXProgressSectionChangedAspect(const QString& Section) : Section(Section) {}
  QString Section;
};

class TXProgressStyleChangedAspect : public TXProgressAspect {
  RTL_CLASS(TXProgressStyleChangedAspect, TXProgressAspect)
public:
  explicit TXProgressStyleChangedAspect(bool Style) : Style(Style) {}
  bool Style;
};

class TXProgressChangedAspect : public TXProgressAspect {
  RTL_CLASS(TXProgressChangedAspect, TXProgressAspect)
public:
  explicit TXProgressChangedAspect(int32_t Position) : Position(Position) {}
  int32_t Position;  // 0..1000
};

}  // namespace XCore::Engine::Aspects
