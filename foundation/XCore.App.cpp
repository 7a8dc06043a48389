#include "XCore.App.h"

#include "Rtl.SystemTime.h"
#include "XCore.Engine.Aspects.h"
#include "XCore.Engine.Notifications.h"

#include <cstdio>

namespace XCore::App {

using Engine::Aspects::TXAppTerminatedAspect;
using Engine::Aspects::TXSystemTimeChangedAspect;
using Engine::Notifications::TXNotification;

bool WindowsXPOrLater = false;
bool CardModeActive = false;
bool DemoModeActive = false;

namespace {

TXBVCoreApp* gCoreApp = nullptr;

template <class A>
void NotifyAtOnce(Engine::TXObservable* Observable) {
  Observable->Notify(Rtl::New<TXNotification<A>>(Classes::cmPlain, nullptr, Rtl::New<A>()));
}

}  // namespace

// ---- TXAppEngine ---------------------------------------------------------------------

RTL_CLASS_IMPL(TXAppEngine)

void TXAppEngine::Destroy() { Rtl::FreeAndNil(fHooks); inherited::Destroy(); }

void TXAppEngine::CreateMembers() {
  fHooks = Rtl::New<Collections::Lite::TXLiteList<Rtl::TWndMethod>>();
  inherited::CreateMembers();
}

void TXAppEngine::WindowProc(Rtl::TMessage& Message) {
  const int hooks = fHooks->Count();
  for (int i = 0; i < hooks; ++i) fHooks->GetItem(i)(Message);
  if (Message.Msg == Rtl::WM_QUIT) fCoreApp->Terminate();
  else if (Message.Msg == Rtl::WM_TIMECHANGE) NotifyAtOnce<TXSystemTimeChangedAspect>(this);
  inherited::WindowProc(Message);
}

// ---- TXBVCoreApp ---------------------------------------------------------------------

RTL_CLASS_IMPL(TXBVCoreApp)

void TXBVCoreApp::Destroy() { Rtl::FreeAndNil(fEngine); inherited::Destroy(); }

void TXBVCoreApp::CreateMembers() {
  inherited::CreateMembers();
  fEngine = Rtl::New<TXAppEngine>(this);
}

void TXBVCoreApp::Terminate() {
  if (fTerminating.exchange(true)) return;
  fInstanceMutex.Release();
  NotifyAtOnce<TXAppTerminatedAspect>(fEngine);
}

bool TXBVCoreApp::CheckSingleInstance(const QString& Name) {
  bool heldElsewhere = false;
  return CheckSingleInstance(Name, heldElsewhere);
}

bool TXBVCoreApp::CheckSingleInstance(const QString& Name, bool& HeldElsewhere) {
  HeldElsewhere = false;
  if (fTerminating) return false;
  Rtl::TNamedMutex mutex = Rtl::TNamedMutex::Create(QStringLiteral("Local\\") + Name, HeldElsewhere);
  if (!mutex.Held()) return false;
  fInstanceMutex = std::move(mutex);
  return true;
}

Rtl::TDateTime TXBVCoreApp::Now() { return Rtl::Now(); }

Rtl::TDateTime TXBVCoreApp::NowUTC() { return Rtl::SystemTimeToDateTime(Rtl::GetSystemTime()); }

Rtl::TDateTime TXBVCoreApp::Date() { return Rtl::Date(); }

Rtl::TDateTime TXBVCoreApp::Time() { return Rtl::Time(); }

void TXBVCoreApp::StartTicks(uint32_t& Ticks) { Ticks = Rtl::GetTickCount(); }

void TXBVCoreApp::ElapsedTicks(uint32_t& Ticks) { Ticks = Rtl::GetTickCount() - Ticks; }

TXBVCoreApp* BVCoreApp() { return gCoreApp; }

void WarnNoInstanceLock(const QString& Title) {
  const QString message =
      QStringLiteral("%1: the single-instance mark could not be made (no private runtime folder); starting without it\n")
          .arg(Title);
  std::fputs(message.toLocal8Bit().constData(), stderr);
}

void InitializeApp() {
  WindowsXPOrLater = true;
  CardModeActive = false;
  DemoModeActive = false;
  gCoreApp = Rtl::New<TXBVCoreApp>();
}

void FinalizeApp() { Rtl::FreeAndNil(gCoreApp); }

}  // namespace XCore::App
