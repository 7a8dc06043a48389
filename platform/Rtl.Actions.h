// Actions: commands that run through the application before their own handler, so that
// the application, the forms and their controls may take them over. A hint action carries
// the application's hint to the controls that show hints (status bars).
#pragma once

#include "Rtl.Classes.h"
#include "Rtl.Controls.h"

namespace Rtl {

// Asked of the forms (and by them of their controls) for an action nobody else ran or
// updated; a control that handles the action answers 1. LParam is the action.
inline constexpr UINT CM_ACTIONUPDATE = CM_BASE + 63;
inline constexpr UINT CM_ACTIONEXECUTE = CM_BASE + 64;

class TBasicAction : public TComponent {
  RTL_CLASS(TBasicAction, TComponent)
public:
  explicit TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}

  // The application's OnActionExecute first, then OnExecute, then the forms and their
  // controls; True when one of them ran the action.
  virtual bool Execute();
  // The same path with OnActionUpdate, OnUpdate and the update message.
  virtual bool Update();

  TNotifyEvent OnExecute;
  TNotifyEvent OnUpdate;
};

class THintAction : public TBasicAction {
  RTL_CLASS(THintAction, TBasicAction)
public:
  using TBasicAction::TBasicAction;

  QString Hint() const { return fHint; }
  void SetHint(const QString& Value) { fHint = Value; }

private:
  QString fHint;
};

// Executes a hint action that carries Hint, so that the controls that show hints show it.
void ExecuteHintAction(const QString& Hint);

}  // namespace Rtl
