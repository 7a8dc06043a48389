// The wizard framework: the notifications by which page states ask the wizard window to
// change its header and buttons, the page state (a page's id, its neighbours, its frame and
// what entering, leaving, Cancel, closing and resizing do) and the page gear that holds the
// states, switches between them and turns the window's requests into page changes.
#pragma once

#include "XCore.Engine.Aspects.Recovery.h"
#include "XCore.Engine.Notifications.h"
#include "XCore.Engine.h"
#include "XMorel.Interfaces.h"

#include <QString>
#include <vector>

namespace XMorel::Wiz::Pages {

using XCore::Engine::IXEngine;
using XCore::Engine::IXNotification;
using XCore::Engine::TXNotificationMethod;
using XCore::Engine::TXNotificationRef;
using XCore::Engine::Aspects::TXChangedAspect;
using XMorel::VCL::IXControl;

// ---- Notifications -------------------------------------------------------------------

class TXWizardPageChangedAspect : public TXChangedAspect {
  RTL_CLASS(TXWizardPageChangedAspect, TXChangedAspect)
};

// The page that became current.
template <class TPageID>
class TXWizardPageChangedAspectOf : public TXWizardPageChangedAspect {
  RTL_TEMPLATE_CLASS(TXWizardPageChangedAspectOf, TXWizardPageChangedAspect)
public:
  explicit TXWizardPageChangedAspectOf(TPageID Page = TPageID{}) : Page(Page) {}
  TPageID Page;
};

class TXWizardHeaderShowAspect : public TXChangedAspect {
  RTL_CLASS(TXWizardHeaderShowAspect, TXChangedAspect)
};

class TXWizardHeaderHideAspect : public TXChangedAspect {
  RTL_CLASS(TXWizardHeaderHideAspect, TXChangedAspect)
};

class TXWizardHeaderChangedAspect : public TXChangedAspect {
  RTL_CLASS(TXWizardHeaderChangedAspect, TXChangedAspect)
public:
  explicit TXWizardHeaderChangedAspect(const QString& Text = {}, bool ShowProgress = false)
      : Text(Text), ShowProgress(ShowProgress) {}
  QString Text;
  bool ShowProgress;
};

class TXWizardButtonChangedAspect : public TXChangedAspect {
  RTL_CLASS(TXWizardButtonChangedAspect, TXChangedAspect)
public:
  explicit TXWizardButtonChangedAspect(const QString& Text = {}, bool Visible = false, bool Enabled = false)
      : Text(Text), Visible(Visible), Enabled(Enabled) {}
  QString Text;
  bool Visible;
  bool Enabled;
};

#define XWIZ_BUTTON_ASPECT(Name)                                       \
  class Name : public TXWizardButtonChangedAspect {                    \
    RTL_CLASS(Name, TXWizardButtonChangedAspect)                       \
  public:                                                              \
    using TXWizardButtonChangedAspect::TXWizardButtonChangedAspect;    \
  };
XWIZ_BUTTON_ASPECT(TXWizardPreviousButtonChangedAspect)
XWIZ_BUTTON_ASPECT(TXWizardNextButtonChangedAspect)
XWIZ_BUTTON_ASPECT(TXWizardCancelButtonChangedAspect)
#undef XWIZ_BUTTON_ASPECT

// A new notification of aspect A made from Args, with Sender.
template <class A, class... Args>
TXNotificationRef NewNotification(Rtl::TObject* Sender, Args&&... Arguments) {
  return Rtl::New<XCore::Engine::Notifications::TXNotification<A>>(XCore::Classes::cmPlain, Sender,
                                                                    Rtl::New<A>(std::forward<Args>(Arguments)...));
}

// The language texts of the buttons every page shows.
QString BackText();
QString NextText();
QString CancelText();

// ---- The wizard window as the pages see it -------------------------------------------

template <class TControl>
class IXWizardHost {
public:
  virtual ~IXWizardHost() = default;
  // The control the pages fill.
  virtual TControl* PageParent() = 0;
  // The window in its normal state at its designed size.
  virtual void RestoreDesignedSize() = 0;
  virtual void Maximize() = 0;
  // Closes the window, which ends the program.
  virtual void CloseWizard() = 0;
};

// ---- Page state ----------------------------------------------------------------------

template <class TPageID, class TControl>
class TXWizardPageState : public XCore::Engine::TXObservable {
  RTL_TEMPLATE_CLASS(TXWizardPageState, XCore::Engine::TXObservable)
public:
  using THost = IXWizardHost<TControl>;

  // Owner: the engine, whose queue carries what the state posts. The state hears every
  // notification of its frame, and the frame loads and stores its data on the state's
  // init-data and update-data notifications.
  TXWizardPageState(const Rtl::TIntf<IXEngine>& Owner, IXControl* Page) : TXObservable(Owner), Page(Page) {}
  void CreateMembers() override {
    inherited::CreateMembers();
    if (!Page) return;
    Page->GetObservable()->SubscribeAll(TXNotificationMethod::Create<&TXWizardPageState::FrameNotified>(this));
    auto* frame = dynamic_cast<Rtl::TObject*>(Page);
    if (!XMorel::Interfaces::QueryIntf<XMorel::Interfaces::IXInitUpdateDataObserver>(frame)) return;
    Subscribe(XCore::Engine::Aspects::TXDialogInitDataAspect::StaticClass(), {&FrameInit, frame});
    Subscribe(XCore::Engine::Aspects::TXDialogUpdateDataAspect::StaticClass(), {&FrameUpdate, frame});
  }
  void BeforeDestruction() override {
    if (Page) Page->GetObservable()->UnsubscribeObject(this);
    inherited::BeforeDestruction();
  }

  bool Active = false;
  TPageID PageID{};
  TPageID PreviousPage{};
  TPageID NextPage{};
  IXControl* Page;

  // The window, through the page gear that holds the state.
  THost* Host() const { return fHost ? *fHost : nullptr; }
  void SetHostRef(THost* const* Value) { fHost = Value; }

  void Enter(TControl* Parent, TPageID Previous) {
    Active = true;
    DoEnter(Previous);
    InitData(NewNotification<XCore::Engine::Aspects::TXDialogInitPageDataAspect>(this).get());
    if (Page) Page->AttachTo(Parent, Rtl::alClient);
    AfterEnter();
  }
  void Leave() {
    Active = false;
    UpdateData(NewNotification<XCore::Engine::Aspects::TXDialogUpdatePageDataAspect>(this).get());
    DoLeave();
    if (Page) Page->Hide();
  }

  virtual void DoEnter(TPageID Previous) {}
  virtual void AfterEnter() {}
  virtual void DoLeave() {}
  // Hands the aspect to the frame (through the state's observers).
  virtual void InitData(IXNotification<>* Notification) { Notify(TXNotificationRef(Notification)); }
  virtual void UpdateData(IXNotification<>* Notification) { Notify(TXNotificationRef(Notification)); }
  virtual TPageID GetPrevious() { return PreviousPage; }
  virtual TPageID GetNext() { return NextPage; }
  // False keeps the window from cancelling; Target, when set, is the page to go to.
  virtual bool Cancel(TPageID& Target) { return true; }
  virtual bool CanClose() { return false; }
  // Asked when the window closes on a page that CanClose denies: True lets it close. The
  // page's own Cancel answers unless the page asks in words of its own.
  virtual bool ConfirmClose() {
    TPageID target{};
    return Cancel(target);
  }
  virtual bool CanResize() { return false; }
  virtual void HandleAspect(IXNotification<>* Notification) { Notify(TXNotificationRef(Notification)); }

  // Header and button requests to the window.
  void SetHeader(const QString& Text, bool ShowProgress) {
    Notify(NewNotification<TXWizardHeaderChangedAspect>(this, Text, ShowProgress));
  }
  void HidePrevious() { Notify(NewNotification<TXWizardPreviousButtonChangedAspect>(this)); }
  void HideNext() { Notify(NewNotification<TXWizardNextButtonChangedAspect>(this)); }
  void ShowPrevious() {
    Notify(NewNotification<TXWizardPreviousButtonChangedAspect>(this, QStringLiteral("< ") + BackText(),
                                                                true, true));
  }
  void ShowNext() { SetNext(NextText() + QStringLiteral(" >"), true); }
  void SetNext(const QString& Text, bool Visible) {
    Notify(NewNotification<TXWizardNextButtonChangedAspect>(this, Text, Visible, true));
  }
  void SetCancel(const QString& Text) { Notify(NewNotification<TXWizardCancelButtonChangedAspect>(this, Text, true, true)); }
  void ShowCancel() { SetCancel(CancelText()); }

private:
  // Only the current page hears its frame, so a frame that serves two states is heard once.
  // A frame that goes first is forgotten.
  void FrameNotified(IXNotification<>* Notification) {
    if (dynamic_cast<XCore::Engine::Aspects::TXDestroyingAspect*>(Notification->GetAspect())) {
      auto* frame = dynamic_cast<Rtl::TObject*>(Page);
      if (!frame || Notification->GetSender() != frame) return;
      UnsubscribeObject(frame);
      Page = nullptr;
      return;
    }
    if (Active) HandleAspect(Notification);
  }
  static void FrameInit(Rtl::TObject* Frame, IXNotification<>* Notification) {
    XMorel::Interfaces::QueryIntf<XMorel::Interfaces::IXInitUpdateDataObserver>(Frame)->InitPageData(Notification);
  }
  static void FrameUpdate(Rtl::TObject* Frame, IXNotification<>* Notification) {
    XMorel::Interfaces::QueryIntf<XMorel::Interfaces::IXInitUpdateDataObserver>(Frame)->UpdatePageData(Notification);
  }

  THost* const* fHost = nullptr;
};

// ---- Page gear -----------------------------------------------------------------------

template <class TPageID, class TControl>
class TXWizardPageGear : public XCore::Engine::TXCustomGear {
  RTL_TEMPLATE_CLASS(TXWizardPageGear, XCore::Engine::TXCustomGear)
public:
  using TState = TXWizardPageState<TPageID, TControl>;
  using THost = IXWizardHost<TControl>;
  using XCore::Engine::TXCustomGear::TXCustomGear;

  void BeforeDestruction() override {
    for (TState* state : fStates) state->UnsubscribeObject(this);
    inherited::BeforeDestruction();
  }
  void Destroy() override {
    for (TState* state : fStates) state->Free();
    fStates.clear();
    inherited::Destroy();
  }

  THost* Host = nullptr;
  TState* Current() const { return fCurrent; }
  const std::vector<TState*>& States() const { return fStates; }

  // Takes the state over; its header and button requests reach the gear's observers.
  void AddPage(TState* State) {
    fStates.push_back(State);
    State->SetHostRef(&Host);
    const TXNotificationMethod relay = TXNotificationMethod::Create<&TXWizardPageGear::Relay>(this);
    for (Rtl::TClass aspect : {TXWizardHeaderShowAspect::StaticClass(), TXWizardHeaderHideAspect::StaticClass(),
                               TXWizardHeaderChangedAspect::StaticClass(), TXWizardButtonChangedAspect::StaticClass()})
      State->Subscribe(aspect, relay);
    State->Subscribe(XCore::Engine::Aspects::TXActionNextAspect::StaticClass(),
                     TXNotificationMethod::Create<&TXWizardPageGear::NextNotified>(this));
    State->Subscribe(XCore::Engine::Aspects::TXActionPreviousAspect::StaticClass(),
                     TXNotificationMethod::Create<&TXWizardPageGear::PreviousNotified>(this));
    Subscribe(XCore::Engine::Aspects::TXDialogInitDataAspect::StaticClass(),
              TXNotificationMethod::Create<&TState::InitData>(State));
    Subscribe(XCore::Engine::Aspects::TXDialogUpdateDataAspect::StaticClass(),
              TXNotificationMethod::Create<&TState::UpdateData>(State));
  }
  int IndexOfPage(TPageID PageID) const {
    for (size_t i = 0; i < fStates.size(); ++i)
      if (fStates[i]->PageID == PageID) return int(i);
    return -1;
  }
  // Leaves the current page and enters PageID's; nothing for an unknown page or the current one.
  void GoTo(TPageID PageID) {
    const int index = IndexOfPage(PageID);
    if (index < 0) return;
    TPageID from{};
    if (fCurrent) {
      if (fCurrent->PageID == PageID) return;
      from = fCurrent->PageID;
      fCurrent->Leave();
    }
    fCurrent = fStates[size_t(index)];
    fCurrent->Enter(Host ? Host->PageParent() : nullptr, from);
    Notify(NewNotification<TXWizardPageChangedAspectOf<TPageID>>(this, PageID));
  }
  void Start() {
    if (!fStates.empty()) GoTo(fStates.front()->PageID);
  }
  void Next() {
    if (fCurrent) GoTo(fCurrent->GetNext());
  }
  void Previous() {
    if (fCurrent) GoTo(fCurrent->GetPrevious());
  }
  void NextNotified(IXNotification<>*) { Next(); }
  void PreviousNotified(IXNotification<>*) { Previous(); }

  // The window asks before it cancels, closes, sizes or maximises.
  void OnRequestAction(IXNotification<>* Notification) {
    if (!fCurrent) return;
    auto* request = static_cast<XCore::Engine::Aspects::TXRequestActionAspect*>(Notification->GetAspect());
    TPageID target{};
    switch (request->Action) {
      case XCore::Engine::Aspects::ActionCancel:
        if (!fCurrent->Cancel(target)) request->Answer();
        else if (target != TPageID{}) GoTo(target);
        break;
      case ActionMaximize:
      case ActionSize:
        if (!fCurrent->CanResize()) request->Answer();
        break;
      case ActionClose:
        if (!fCurrent->CanClose() && !fCurrent->ConfirmClose()) request->Answer();
        else Notify(NewNotification<XCore::Engine::Aspects::TXActionCancelAspect>(this));
        break;
      default:
        Relay(Notification);
        break;
    }
  }
  // Passes the notification on to the gear's observers.
  void Relay(IXNotification<>* Notification) { Notify(TXNotificationRef(Notification)); }

  static constexpr int32_t ActionClose = -3;
  static constexpr int32_t ActionSize = -5;
  static constexpr int32_t ActionMaximize = -6;

private:
  std::vector<TState*> fStates;
  TState* fCurrent = nullptr;
};

}  // namespace XMorel::Wiz::Pages
