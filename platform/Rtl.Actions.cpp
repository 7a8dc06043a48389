#include "Rtl.Actions.h"

#include "Rtl.Forms.h"
#include "Rtl.ImgList.h"

namespace Rtl {

RTL_CLASS_IMPL(TBasicAction,
  .Property("OnExecute", &TBasicAction::OnExecute)
  .Property("OnUpdate", &TBasicAction::OnUpdate))

RTL_CLASS_IMPL(THintAction)
RTL_CLASS_IMPL(TCustomAction)
RTL_CLASS_IMPL(TAction,
  .Property("Caption", &TCustomAction::Caption, &TCustomAction::SetCaption)
  .Property("Checked", &TCustomAction::Checked, &TCustomAction::SetChecked).Default(false)
  .Property("Enabled", &TCustomAction::Enabled, &TCustomAction::SetEnabled).Default(true)
  .Property("Hint", &TCustomAction::Hint, &TCustomAction::SetHint)
  .Property("ImageIndex", &TCustomAction::ImageIndex, &TCustomAction::SetImageIndex).Default(-1)
  .Property("ShortCut", &TCustomAction::ShortCut, &TCustomAction::SetShortCut).Default(0)
  .Property("Visible", &TCustomAction::Visible, &TCustomAction::SetVisible).Default(true))
RTL_CLASS_IMPL(TCustomActionList)
RTL_CLASS_IMPL(TActionList,
  .Property("Images", &TCustomActionList::Images, &TCustomActionList::SetImages))

TShortCut ShortCut(uint16_t Key, TShiftState Shift) {
  if (Key & 0xFF00) return 0;
  return TShortCut(Key | (Shift.Contains(ssShift) ? scShift : 0) | (Shift.Contains(ssCtrl) ? scCtrl : 0) |
                   (Shift.Contains(ssAlt) ? scAlt : 0));
}

void ShortCutToKey(TShortCut ShortCut, uint16_t& Key, TShiftState& Shift) {
  Key = ShortCut & 0xFF;
  Shift = {};
  if (ShortCut & scShift) Shift.Include(ssShift);
  if (ShortCut & scCtrl) Shift.Include(ssCtrl);
  if (ShortCut & scAlt) Shift.Include(ssAlt);
}

namespace {

// The name of a virtual key: letters, digits, F1 to F24 and the named keys.
QString KeyName(uint16_t Key) {
  if ((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z')) return QString(QChar(Key));
  if (Key >= 0x70 && Key <= 0x87) return QStringLiteral("F%1").arg(Key - 0x6F);
  static const std::pair<uint16_t, const char*> named[] = {
      {0x08, "BkSp"}, {0x09, "Tab"},  {0x0D, "Enter"}, {0x1B, "Esc"},   {0x20, "Space"},
      {0x21, "PgUp"}, {0x22, "PgDn"}, {0x23, "End"},   {0x24, "Home"},  {0x25, "Left"},
      {0x26, "Up"},   {0x27, "Right"}, {0x28, "Down"}, {0x2D, "Ins"},   {0x2E, "Del"},
  };
  for (const auto& [code, name] : named)
    if (code == Key) return QString::fromLatin1(name);
  return {};
}

}  // namespace

QString ShortCutToText(TShortCut ShortCut) {
  const QString key = KeyName(ShortCut & 0xFF);
  if (key.isEmpty()) return {};
  QString text;
  if (ShortCut & scCtrl) text += QStringLiteral("Ctrl+");
  if (ShortCut & scShift) text += QStringLiteral("Shift+");
  if (ShortCut & scAlt) text += QStringLiteral("Alt+");
  return text + key;
}

// ---- TBasicAction --------------------------------------------------------------------

void TBasicAction::Destroy() {
  while (!fClients.empty()) fClients.back()->SetAction(nullptr);
  inherited::Destroy();
}

void TBasicAction::RegisterClient(TControl* Client) {
  if (std::find(fClients.begin(), fClients.end(), Client) == fClients.end()) fClients.push_back(Client);
}

void TBasicAction::UnRegisterClient(TControl* Client) { std::erase(fClients, Client); }

void TBasicAction::Changed() {
  const std::vector<TControl*> clients = fClients;
  for (TControl* client : clients) client->ActionChange(this);
}

// ---- TCustomAction -------------------------------------------------------------------

void TCustomAction::Destroy() {
  SetActionList(nullptr);
  inherited::Destroy();
}

void TCustomAction::Set(QString& Field, const QString& Value) {
  if (Field == Value) return;
  Field = Value;
  Changed();
}

void TCustomAction::Set(bool& Field, bool Value) {
  if (Field == Value) return;
  Field = Value;
  Changed();
}

void TCustomAction::SetCaption(const QString& Value) { Set(fCaption, Value); }
void TCustomAction::SetHint(const QString& Value) { Set(fHint, Value); }
void TCustomAction::SetEnabled(bool Value) { Set(fEnabled, Value); }
void TCustomAction::SetChecked(bool Value) { Set(fChecked, Value); }
void TCustomAction::SetVisible(bool Value) { Set(fVisible, Value); }

void TCustomAction::SetImageIndex(int32_t Value) {
  if (fImageIndex == Value) return;
  fImageIndex = Value;
  Changed();
}

void TCustomAction::SetActionList(TCustomActionList* Value) {
  if (fActionList == Value) return;
  if (fActionList) std::erase(fActionList->fActions, this);
  fActionList = Value;
  if (fActionList) fActionList->fActions.push_back(this);
}

void TCustomAction::SetParentComponent(TComponent* Value) {
  if (auto* list = dynamic_cast<TCustomActionList*>(Value)) SetActionList(list);
}

bool TCustomAction::Execute() {
  Update();
  return fEnabled && inherited::Execute();
}

// ---- TCustomActionList ---------------------------------------------------------------

void TCustomActionList::Destroy() {
  while (!fActions.empty()) fActions.back()->SetActionList(nullptr);
  inherited::Destroy();
}

void TCustomActionList::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == fImages) fImages = nullptr;
}

void TCustomActionList::SetImages(TCustomImageList* Value) {
  if (fImages) fImages->RemoveFreeNotification(this);
  fImages = Value;
  if (fImages) fImages->FreeNotification(this);
}

bool TCustomActionList::IsShortCut(TShortCut ShortCut) {
  if (ShortCut == 0) return false;
  const std::vector<TCustomAction*> actions = fActions;
  for (TCustomAction* action : actions)
    if (action->ShortCut() == ShortCut && action->Visible()) return action->Execute();
  return false;
}

void TCustomActionList::GetChildren(const std::function<void(TComponent* Child)>& Proc, TComponent* Root) {
  for (TCustomAction* action : fActions)
    if (action->Owner() == Root) Proc(action);
}

bool FormActionShortCut(TComponent* Form, TShortCut ShortCut) {
  if (!Form || ShortCut == 0) return false;
  for (int i = 0; i < Form->ComponentCount(); ++i) {
    TComponent* component = Form->Components(i);
    if (dynamic_cast<TCustomFrame*>(component)) continue;  // a frame's short cuts follow the focus
    auto* list = dynamic_cast<TCustomActionList*>(component);
    if (list ? list->IsShortCut(ShortCut) : FormActionShortCut(component, ShortCut)) return true;
  }
  return false;
}

void InitializeActions() { RegisterClasses({TAction::StaticClass(), TActionList::StaticClass()}); }
void FinalizeActions() { UnRegisterClasses({TAction::StaticClass(), TActionList::StaticClass()}); }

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
