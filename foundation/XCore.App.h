// The core application: the application engine (the queue engine of application-wide
// notifications, which also turns WM_QUIT and WM_TIMECHANGE into notifications), the
// clock readings the library uses, termination, and the process-wide mode flags.
#pragma once

#include "Rtl.DateTime.h"
#include "Rtl.Mutex.h"
#include "XCore.Engine.h"

#include <atomic>

namespace XCore::App {

class TXBVCoreApp;

// Set when the library starts: the platform is new enough for the newer window styles.
extern bool WindowsXPOrLater;
// Set by the application wizard for the portable and demonstration modes.
extern bool CardModeActive;
extern bool DemoModeActive;

class TXAppEngine : public Engine::TXEngine {
  RTL_CLASS(TXAppEngine, Engine::TXEngine)
public:
  explicit TXAppEngine(TXBVCoreApp* CoreApp) : fCoreApp(CoreApp) {}
  void Destroy() override;
  void CreateMembers() override;
  // The hooks first, then WM_QUIT terminates the core application and WM_TIMECHANGE is
  // announced, then the engine's own handling.
  void WindowProc(Rtl::TMessage& Message) override;

  // Window procedures that see every message of the engine's window first.
  Collections::Lite::TXLiteList<Rtl::TWndMethod>* Hooks() const { return fHooks; }

private:
  TXBVCoreApp* fCoreApp;
  Collections::Lite::TXLiteList<Rtl::TWndMethod>* fHooks = nullptr;
};

class TXBVCoreApp : public Classes::TXInitializableObject {
  RTL_CLASS(TXBVCoreApp, Classes::TXInitializableObject)
public:
  void Destroy() override;
  void CreateMembers() override;

  TXAppEngine* Engine() const { return fEngine; }
  bool Terminating() const { return fTerminating; }
  // The first call releases the single-instance mutex, so that a new instance may start at
  // once, and announces the termination on the engine's subscriptions.
  void Terminate();
  // Takes the named mutex "Local\" + Name for this process; False while terminating, when
  // another instance holds it (HeldElsewhere), or when it cannot be made.
  bool CheckSingleInstance(const QString& Name);
  bool CheckSingleInstance(const QString& Name, bool& HeldElsewhere);

  virtual Rtl::TDateTime Now();
  virtual Rtl::TDateTime NowUTC();
  virtual Rtl::TDateTime Date();
  virtual Rtl::TDateTime Time();
  // Milliseconds: StartTicks notes the counter, ElapsedTicks turns the note into the time
  // since, also across one wrap of the 32-bit counter.
  virtual void StartTicks(uint32_t& Ticks);
  virtual void ElapsedTicks(uint32_t& Ticks);

private:
  std::atomic<bool> fTerminating = false;  // set on the main thread, read by the workers' loops
  TXAppEngine* fEngine = nullptr;
  Rtl::TNamedMutex fInstanceMutex;
};

// The singleton, from the unit's start to its end.
TXBVCoreApp* BVCoreApp();

// Unit start-up and shut-down.
// Tells on the standard error that the program named Title starts without its
// single-instance mark, which could not be made (no private runtime folder).
void WarnNoInstanceLock(const QString& Title);

void InitializeApp();
void FinalizeApp();

}  // namespace XCore::App
