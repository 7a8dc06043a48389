#include "Rtl.Actions.h"

#include "Rtl.Forms.h"

namespace Rtl {

RTL_CLASS_IMPL(TBasicAction,
  .Property("OnExecute", &TBasicAction::OnExecute)
  .Property("OnUpdate", &TBasicAction::OnUpdate))

RTL_CLASS_IMPL(THintAction)

namespace {

// The application first, then the action's own handler, then the forms and their controls.
bool Route(TBasicAction* Action, bool (TApplication::*Ask)(TBasicAction*), const TNotifyEvent& Own, UINT Message) {
  TApplication* application = Application();
  if (application && (application->*Ask)(Action)) return true;
  if (Own) {
    Own(Action);
    return true;
  }
  return application && SendMessage(application->Handle(), Message, 0, LPARAM(Action)) == 1;
}

}  // namespace

bool TBasicAction::Execute() { return Route(this, &TApplication::ExecuteAction, OnExecute, CM_ACTIONEXECUTE); }

bool TBasicAction::Update() { return Route(this, &TApplication::UpdateAction, OnUpdate, CM_ACTIONUPDATE); }

void ExecuteHintAction(const QString& Hint) {
  TOwned<THintAction> action = MakeOwned<THintAction>(nullptr);
  action->SetHint(Hint);
  action->Execute();
}

}  // namespace Rtl
