// The component gear family: gears that run string and integer commands at once or
// deferred on one-shot timers, gear boxes that hold gears, engine boxes with their own
// hidden window that turn hot keys into integer commands of their gears, the message
// window other programs find, the one-shot start timers and the event notifier.
#pragma once

#include "Rtl.Classes.h"
#include "Rtl.Messages.h"
#include "Rtl.Timers.h"
#include "Rtl.TypInfo.h"
#include "XClasses.h"
#include "XCore.Collections.h"

#include <exception>
#include <memory>

#include "Rtl.Forms.h"

namespace Rtl {
class TIpcWindow;
}

namespace XEngine {

RTL_ENUM(TXHitType, xhtNone, xhtClient, xhtCaption, xhtSysMenu, xhtSize, xhtMenu, xhtHScroll, xhtVScroll, xhtMin, xhtMax,
         xhtLeft, xhtRight, xhtTop, xhtTopLeft, xhtTopRight, xhtBottom, xhtBottomLeft, xhtBottomRight, xhtBorder,
         xhtObject, xhtClose, xhtHelp, xhtRoll, xhtTray, xhtExe, xhtMail, xhtWeb, xhtDownload, xhtCgiDownload,
         xhtKeyDownload, xhtCustom)

inline constexpr Rtl::UINT WM_HOTKEY = 0x0312;

using TXCommandEvent = Rtl::TEvent<void(Rtl::TObject* Sender, int32_t Monitor, TXHitType Hit, const QString& HitName,
                                        const QString& Command, const QString& Args)>;
using TXIntCommandEvent = Rtl::TEvent<void(Rtl::TObject* Sender, int32_t Monitor, TXHitType Hit, const QString& HitName,
                                           int32_t Command, const QString& Args)>;

class TXGear : public Rtl::TComponent {
  RTL_CLASS(TXGear, Rtl::TComponent)
public:
  using TComponent::TComponent;
  // Enabled ends and the window is detached before the component goes.
  void BeforeDestruction() override;

  bool Enabled() const { return fEnabled; }
  Rtl::HWND Window() const { return fWindow; }

  virtual void SetEnabled(bool Value) { fEnabled = Value; }
  virtual void DoCommand(Rtl::TObject* Sender, int32_t Monitor, TXHitType Hit, const QString& HitName,
                         const QString& Command, const QString& Args) {}
  virtual void DoIntCommand(Rtl::TObject* Sender, int32_t Monitor, TXHitType Hit, const QString& HitName,
                            int32_t Command, const QString& Args) {}
  virtual bool CanClose() { return true; }
  virtual void AttachWindow(Rtl::HWND Handle) { fWindow = Handle; }
  virtual void DetachWindow() {}
  // The integer command a hot key means for this gear; 0 when it is not this gear's.
  virtual int32_t HotKeyCommand(int32_t HotKeyId) { return 0; }

  // DoCommand, then OnCommand, at once.
  void Command(Rtl::TObject* Sender, int32_t Monitor, TXHitType Hit, const QString& HitName, const QString& Command,
               const QString& Args);
  void IntCommand(Rtl::TObject* Sender, int32_t Monitor, TXHitType Hit, const QString& HitName, int32_t Command,
                  const QString& Args);
  // DoCommand after 20 ms and, when OnCommand is set now, OnCommand after 50 ms; both with
  // Sender nil.
  void PostCommand(Rtl::TObject* Sender, int32_t Monitor, TXHitType Hit, const QString& HitName,
                   const QString& Command, const QString& Args);
  void PostIntCommand(Rtl::TObject* Sender, int32_t Monitor, TXHitType Hit, const QString& HitName, int32_t Command,
                      const QString& Args);

  TXCommandEvent OnCommand;
  TXIntCommandEvent OnIntCommand;

private:
  bool fEnabled = true;
  Rtl::HWND fWindow = 0;
};

using TXGearList = XCore::Collections::TXComponentList<TXGear>;

// A gear with a hidden window of its own, whose messages go to WndProc.
class TXMessageGear : public TXGear {
  RTL_CLASS(TXMessageGear, TXGear)
public:
  using TXGear::TXGear;
  void Construct() override;
  void Destroy() override;

  Rtl::HWND OwnWindow() const { return fOwnWindow; }
  virtual void WndProc(Rtl::TMessage& Message);
  virtual void AttachOwnWindow() { AttachWindow(fOwnWindow); }

private:
  Rtl::HWND fOwnWindow = 0;
};

// Holds gears (and frees them); passes window attachment and close queries to them.
class TXGearBox : public TXGear {
  RTL_CLASS(TXGearBox, TXGear)
public:
  using TXGear::TXGear;
  void Construct() override;
  void Destroy() override;

  // Owns the gears added to it; a gear freed elsewhere leaves it.
  TXGearList* Gears() const { return fGears; }

  // UpdateStarted when the first level opens, UpdateEnded when the last one closes.
  void BeginUpdate();
  void EndUpdate();
  virtual void UpdateStarted() {}
  virtual void UpdateEnded() {}

  // Every gear is asked, also after one said no.
  bool CanClose() override;
  void AttachWindow(Rtl::HWND Handle) override;
  void DetachWindow() override;

private:
  TXGearList* fGears = nullptr;
  int32_t fUpdateCount = 0;
};

// A gear box with its own hidden window; a hot key becomes an integer command for every
// gear that knows it.
class TXEngineBox : public TXGearBox {
  RTL_CLASS(TXEngineBox, TXGearBox)
public:
  using TXGearBox::TXGearBox;
  void Construct() override;
  void Destroy() override;

  Rtl::HWND OwnWindow() const { return fOwnWindow; }
  // The gear box's answer; the box and its gears are then attached to the box's window.
  bool CanClose() override;
  virtual void WndProc(Rtl::TMessage& Message);
  virtual void AttachOwnWindow() { AttachWindow(fOwnWindow); }

private:
  Rtl::HWND fOwnWindow = 0;
};

// The base of the programs' engines.
class TXEngine : public TXEngineBox {
  RTL_CLASS(TXEngine, TXEngineBox)
public:
  using TXEngineBox::TXEngineBox;
};

using TXHandledMessageEvent = Rtl::TEvent<void(Rtl::TMessage& Msg, bool& Handled)>;
using TExceptionEvent = Rtl::TEvent<void(Rtl::TObject* Sender, const std::exception& E)>;
using TXWMCopyDataEvent = Rtl::TEvent<void(Rtl::TObject* Sender, uintptr_t From, int32_t DataType, const QString& Data)>;

// An engine box whose window other programs find by the class "TXMsgWindow" and the
// application title: the message between the programs with wParam 2 ends up in
// OnTerminate, copy data in OnWMCopyData, every other message in OnXMessage. It takes over
// the application object's message event: what the application object does not answer
// goes to OnMessage. An exception that leaves a handler of the main loop goes to
// OnException; none is shown. The application's events come out as its own events of the
// same names; a hint nobody handles goes to the controls as a hint action.
class TXMsgWindow : public TXEngineBox {
  RTL_CLASS(TXMsgWindow, TXEngineBox)
public:
  using TXEngineBox::TXEngineBox;
  void Construct() override;
  void BeforeDestruction() override;
  void WndProc(Rtl::TMessage& Message) override;

  // The owner, when it is a form.
  Rtl::TCustomForm* OwnerForm() const { return fOwnerForm; }
  virtual void Minimize();
  virtual void Restore();
  virtual void ShowOwnerForm();

  TXHandledMessageEvent OnXMessage;
  Rtl::TNotifyEvent OnOpen;
  Rtl::TNotifyEvent OnTerminate;
  TXWMCopyDataEvent OnWMCopyData;
  Rtl::TActionEvent OnActionExecute;
  Rtl::TActionEvent OnActionUpdate;
  TExceptionEvent OnException;
  TXHandledMessageEvent OnMessage;
  Rtl::THelpEvent OnHelp;
  Rtl::TNotifyEvent OnHint;
  Rtl::TNotifyEvent OnDeactivate;
  Rtl::TNotifyEvent OnActivate;
  Rtl::TNotifyEvent OnMinimize;
  Rtl::TNotifyEvent OnRestore;
  Rtl::TIdleEvent OnIdle;
  Rtl::TShortCutEvent OnShortCut;
  Rtl::TShowHintEvent OnShowHint;
  Rtl::TSettingChangeEvent OnSettingChange;
  Rtl::TNotifyEvent OnModalBegin;
  Rtl::TNotifyEvent OnModalEnd;

private:
  void HookApplication(Rtl::TApplication* App);
  static void UnhookApplication(Rtl::TApplication* App);
  // Passes an application event on to this window's event of the same name.
  template <auto Event, class... A>
  void Forward(A... Args) {
    if (this->*Event) (this->*Event)(Args...);
  }
  bool ApplicationHelp(uint16_t Command, intptr_t Data, bool& CallHelp);
  void ApplicationHint(Rtl::TObject* Sender);
  void ApplicationMessage(Rtl::TMessage& Msg, bool& Handled);
  void ApplicationException(std::exception_ptr Error);
  void CopyData(Rtl::TMessage& Message);
  std::unique_ptr<Rtl::TIpcWindow> fPublished;
  Rtl::TCustomForm* fOwnerForm = nullptr;
};

// ---- Start timers ----------------------------------------------------------------------

// A timer that fires once and then frees itself.
class TXStartTimer : public Rtl::TTimer {
  RTL_CLASS(TXStartTimer, Rtl::TTimer)
public:
  using TTimer::TTimer;

protected:
  void Timer() override;
};

// A start timer whose tick runs Execute.
class TXStartComponentTimer : public TXStartTimer {
  RTL_CLASS(TXStartComponentTimer, TXStartTimer)
public:
  using TXStartTimer::TXStartTimer;
  void Construct() override;
  virtual void Execute() {}

private:
  void Tick(Rtl::TObject*) { Execute(); }
};

// Calls Method with Sender nil and the stored command, unless the component Method is
// bound to has been freed in the meantime.
template <class Event, class CommandType>
class TXCommandTimerOf : public TXStartComponentTimer {
public:
  using TXStartComponentTimer::TXStartComponentTimer;
  void Execute() override {
    if (Method) Method(nullptr, Monitor, Hit, HitName, Command, Args);
  }
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override {
    TXStartComponentTimer::Notification(AComponent, Operation);
    if (Operation == Rtl::opRemove && AComponent == Method.Data()) Method.Clear();
  }

  int32_t Monitor = 0;
  TXHitType Hit = xhtNone;
  QString HitName;
  CommandType Command{};
  QString Args;
  Event Method;
};

class TXCommandTimer : public TXCommandTimerOf<TXCommandEvent, QString> {
  RTL_CLASS(TXCommandTimer, TXStartComponentTimer)
public:
  using TXCommandTimerOf::TXCommandTimerOf;
};

class TXIntCommandTimer : public TXCommandTimerOf<TXIntCommandEvent, int32_t> {
  RTL_CLASS(TXIntCommandTimer, TXStartComponentTimer)
public:
  using TXCommandTimerOf::TXCommandTimerOf;
};

// Runs Handler once, at least Interval ms from now, from the main loop.
void StartOneShotTimer(uint32_t Interval, const Rtl::TNotifyEvent& Handler);
void StartCommandTimer(uint32_t Interval, int32_t Monitor, TXHitType Hit, const QString& HitName, const QString& Command,
                       const QString& Args, const TXCommandEvent& Method);
void StartIntCommandTimer(uint32_t Interval, int32_t Monitor, TXHitType Hit, const QString& HitName, int32_t Command,
                          const QString& Args, const TXIntCommandEvent& Method);

// ---- Event notifier --------------------------------------------------------------------

// Fans events out to the methods registered for their kind.
class TXEventNotifier : public TXGear {
  RTL_CLASS(TXEventNotifier, TXGear)
public:
  using TXGear::TXGear;
  void Construct() override;
  void Destroy() override;

  XClasses::TXEventObject* AddEvent(int32_t Kind, const Rtl::TNotifyEvent& Method);
  // Deletes the first entry of that method: the same object and the same code, published or
  // not.
  void RemoveEvent(const Rtl::TNotifyEvent& Method);
  // Calls every entry of that kind with Sender, in the order they were added.
  void NotifyEvent(Rtl::TObject* Sender, int32_t Kind);

private:
  XClasses::TXObjectList* fEvents = nullptr;
};

void InitializeEngine();
// Timers that have not fired are freed.
void FinalizeEngine();

}  // namespace XEngine
