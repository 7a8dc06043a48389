// The component gear family: gears that run string and integer commands at once or
// deferred on one-shot timers, gear boxes that hold gears, and engine boxes with their own
// hidden window that turn hot keys into integer commands of their gears.
#pragma once

#include "Rtl.Classes.h"
#include "Rtl.Messages.h"
#include "Rtl.TypInfo.h"

#include <QList>
#include <functional>
#include <memory>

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

// Holds gears (and frees them); passes window attachment and close queries to them.
class TXGearBox : public TXGear {
  RTL_CLASS(TXGearBox, TXGear)
public:
  using TXGear::TXGear;
  void Destroy() override;

  void AddGear(TXGear* Gear) { fGears.append(Gear); }
  const QList<TXGear*>& Gears() const { return fGears; }

  // Every gear is asked, also after one said no.
  bool CanClose() override;
  void AttachWindow(Rtl::HWND Handle) override;
  void DetachWindow() override;

private:
  QList<TXGear*> fGears;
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
  bool CanClose() override;
  virtual void WndProc(Rtl::TMessage& Message);
  virtual void AttachOwnWindow() { AttachWindow(fOwnWindow); }

private:
  Rtl::HWND fOwnWindow = 0;
};

using TXHandledMessageEvent = Rtl::TEvent<void(Rtl::TMessage& Msg, bool& Handled)>;
using TXWMCopyDataEvent = Rtl::TEvent<void(Rtl::TObject* Sender, uintptr_t From, int32_t DataType, const QString& Data)>;

// An engine box whose window other programs find by the class "TXMsgWindow" and the
// application title: the message between the programs with wParam 2 ends up in
// OnTerminate, copy data in OnWMCopyData, every other message in OnXMessage.
class TXMsgWindow : public TXEngineBox {
  RTL_CLASS(TXMsgWindow, TXEngineBox)
public:
  using TXEngineBox::TXEngineBox;
  void Construct() override;
  void WndProc(Rtl::TMessage& Message) override;

  TXHandledMessageEvent OnXMessage;
  Rtl::TNotifyEvent OnOpen;
  Rtl::TNotifyEvent OnTerminate;
  TXWMCopyDataEvent OnWMCopyData;

private:
  std::unique_ptr<Rtl::TIpcWindow> fPublished;
};

// Runs Handler once, at least Interval ms from now, from the main loop.
void StartOneShotTimer(uint32_t Interval, std::function<void()> Handler);
void StartCommandTimer(uint32_t Interval, int32_t Monitor, TXHitType Hit, const QString& HitName, const QString& Command,
                       const QString& Args, const TXCommandEvent& Method);
void StartIntCommandTimer(uint32_t Interval, int32_t Monitor, TXHitType Hit, const QString& HitName, int32_t Command,
                          const QString& Args, const TXIntCommandEvent& Method);

void InitializeEngine();
// Timers that have not fired are dropped.
void FinalizeEngine();

}  // namespace XEngine
