// Actions: commands that run through the application before their own handler, so that
// the application, the forms and their controls may take them over. A hint action carries
// the application's hint to the controls that show hints (status bars). The actions of an
// action list carry a caption, hint, image and short cut that the controls showing them
// follow; a form's action lists answer the short cuts typed in it.
#pragma once

#include "Rtl.Classes.h"
#include "Rtl.Controls.h"

namespace Rtl {

// Asked of the forms (and by them of their controls) for an action nobody else ran or
// updated; a control that handles the action answers 1. LParam is the action.
inline constexpr UINT CM_ACTIONUPDATE = CM_BASE + 63;
inline constexpr UINT CM_ACTIONEXECUTE = CM_BASE + 64;

// A key with its shift state in one number: the virtual key in the low byte, scShift,
// scCtrl and scAlt above it; 0 is none.
using TShortCut = uint16_t;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
TShortCut ShortCut(uint16_t Key, TShiftState Shift);
void ShortCutToKey(TShortCut ShortCut, uint16_t& Key, TShiftState& Shift);
// The short cut as menus show it ("Ctrl+Shift+F5"); empty for 0 or a key without a name.
QString ShortCutToText(TShortCut ShortCut);

class TBasicAction : public TComponent {
  RTL_CLASS(TBasicAction, TComponent)
public:
  explicit TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}
  // The controls that show the action let go of it.
  void Destroy() override;

  // A control that shows the action hears of its changes (ActionChange) until it leaves.
  void RegisterClient(TControl* Client);
  void UnRegisterClient(TControl* Client);

  // The application's OnActionExecute first, then OnExecute, then the forms and their
  // controls; True when one of them ran the action.
  virtual bool Execute();
  // The same path with OnActionUpdate, OnUpdate and the update message.
  virtual bool Update();

  TNotifyEvent OnExecute;
  TNotifyEvent OnUpdate;

protected:
  // Tells the controls that show the action.
  void Changed();

private:
  std::vector<TControl*> fClients;
};

class TCustomActionList;

// An action of an action list: what the controls showing it take from it.
class TCustomAction : public TBasicAction {
  RTL_CLASS(TCustomAction, TBasicAction)
public:
  using TBasicAction::TBasicAction;
  void Destroy() override;

  QString Caption() const { return fCaption; }
  void SetCaption(const QString& Value);
  QString Hint() const { return fHint; }
  void SetHint(const QString& Value);
  bool Enabled() const { return fEnabled; }
  void SetEnabled(bool Value);
  bool Checked() const { return fChecked; }
  void SetChecked(bool Value);
  bool Visible() const { return fVisible; }
  void SetVisible(bool Value);
  // The image in the action list's Images; -1 for none.
  int32_t ImageIndex() const { return fImageIndex; }
  void SetImageIndex(int32_t Value);
  TShortCut ShortCut() const { return fShortCut; }
  void SetShortCut(TShortCut Value) { fShortCut = Value; }

  TCustomActionList* ActionList() const { return fActionList; }
  void SetActionList(TCustomActionList* Value);
  // An action read inside an action list joins it.
  void SetParentComponent(TComponent* Value) override;

  // Brought up to date first; a disabled action does nothing and answers False.
  bool Execute() override;

private:
  void Set(QString& Field, const QString& Value);
  void Set(bool& Field, bool Value);

  QString fCaption;
  QString fHint;
  bool fEnabled = true;
  bool fChecked = false;
  bool fVisible = true;
  int32_t fImageIndex = -1;
  TShortCut fShortCut = 0;
  TCustomActionList* fActionList = nullptr;
};

class TAction : public TCustomAction {
  RTL_CLASS(TAction, TCustomAction)
public:
  using TCustomAction::TCustomAction;
};

class TCustomImageList;

// A list of actions (owned by the form, as the list is) with the images they show.
class TCustomActionList : public TComponent {
  RTL_CLASS(TCustomActionList, TComponent)
public:
  explicit TCustomActionList(TComponent* AOwner) : TComponent(AOwner) {}
  void Destroy() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  int ActionCount() const { return int(fActions.size()); }
  TCustomAction* Actions(int Index) const { return fActions.at(size_t(Index)); }
  TCustomImageList* Images() const { return fImages; }
  void SetImages(TCustomImageList* Value);

  // Executes the first visible action with this short cut; True when it ran (a disabled
  // one does not).
  bool IsShortCut(TShortCut ShortCut);

  // Written and read with the actions inside the list.
  void GetChildren(const std::function<void(TComponent* Child)>& Proc, TComponent* Root) override;

private:
  friend class TCustomAction;
  std::vector<TCustomAction*> fActions;
  TCustomImageList* fImages = nullptr;
};

class TActionList : public TCustomActionList {
  RTL_CLASS(TActionList, TCustomActionList)
public:
  using TCustomActionList::TCustomActionList;
};

// The short cut typed in Form: the first action list owned by the form (or by a component it
// owns, frames aside: their short cuts follow the focus) that has an action for it runs the
// action.
bool FormActionShortCut(TComponent* Form, TShortCut ShortCut);

void InitializeActions();
void FinalizeActions();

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
