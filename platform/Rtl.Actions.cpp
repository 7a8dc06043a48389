#include "Rtl.Actions.h"

#include "Rtl.Forms.h"

namespace Rtl {

RTL_CLASS_IMPL(TBasicAction,
  .Property("OnExecute", &TBasicAction::OnExecute)
  .Property("OnUpdate", &TBasicAction::OnUpdate))

RTL_CLASS_IMPL(THintAction)

bool TBasicAction::Execute() {
  TApplication* application = Application();
  if (application && application->ExecuteAction(this)) return true;
  if (OnExecute) {
    OnExecute(this);
    return true;
  }
  return application && SendMessage(application->Handle(), CM_ACTIONEXECUTE, 0, LPARAM(this)) == 1;
}

bool TBasicAction::Update() {
  TApplication* application = Application();
  if (application && application->UpdateAction(this)) return true;
  if (OnUpdate) {
    OnUpdate(this);
    return true;
  }
  return application && SendMessage(application->Handle(), CM_ACTIONUPDATE, 0, LPARAM(this)) == 1;
}

void ExecuteHintAction(const QString& Hint) {
  TOwned<THintAction> action = MakeOwned<THintAction>(nullptr);
  action->SetHint(Hint);
  action->Execute();
}

}  // namespace Rtl
