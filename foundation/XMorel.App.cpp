#include "XMorel.App.h"

#include "Rtl.Classes.h"
#include "Rtl.Screen.h"
#include "Rtl.System.h"
#include "XCore.App.h"
#include "XCore.Engine.Aspects.h"
#include "XCore.Engine.Notifications.h"
#include "XCore.Version.h"
#include "XPlatform.System.h"

#include <QFileInfo>

namespace XMorel::App {

using XCore::Engine::Aspects::TXAppCustomActivateAspect;
using XCore::Engine::Aspects::TXAppOpenAspect;
using XCore::Engine::Aspects::TXAppTerminateAspect;

namespace {

TXBVApp* App = nullptr;

// A notification without sender that carries Aspect.
template <class A>
XCore::Engine::Notifications::TXNotification<A>* Notification(A* Aspect) {
  return Rtl::New<XCore::Engine::Notifications::TXNotification<A>>(XCore::Classes::cmPlain, nullptr, Aspect);
}
TXBVParams* Params = nullptr;

}  // namespace

// ---- TXBVApp -----------------------------------------------------------------------------

RTL_CLASS_IMPL(TXBVApp)

void TXBVApp::Initialize() {
  inherited::Initialize();
  XCore::Registry::RegisterMacroFunction(Expander());
  if (XCore::App::BVCoreApp()) XCore::App::BVCoreApp()->Engine()->Hooks()->AddUnique(Hook());
  fExeName = Rtl::ExecutablePath();
  fExeFolder = QFileInfo(fExeName).absolutePath() + u'/';
  fDataFolder.clear();
}

void TXBVApp::BeforeDestruction() {
  XCore::Registry::UnregisterMacroFunction(Expander());
  if (XCore::App::BVCoreApp()) {
    auto* hooks = XCore::App::BVCoreApp()->Engine()->Hooks();
    for (int i = hooks->Count() - 1; i >= 0; --i)
      if (hooks->GetItem(i) == Hook()) hooks->Delete(i);
  }
  inherited::BeforeDestruction();
}

XCore::Registry::TXMacroExpander TXBVApp::Expander() {
  return XCore::Registry::TXMacroExpander::Create<&TXBVApp::ExpandAppMacros>(this);
}

void TXBVApp::HookMessage(Rtl::TMessage& Message) {
  if (Message.Msg != XPlatform::System::ActivateAppMessage) {
    bool handled = false;
    if (OnMessage) OnMessage(Message, handled);
    return;
  }
  XCore::Engine::TXObservable* engine = XCore::App::BVCoreApp()->Engine();
  switch (Message.WParam) {
    case 0: engine->Notify(Notification(Rtl::New<TXAppCustomActivateAspect>(int32_t(Message.LParam)))); break;
    case 1: engine->Notify(Notification(Rtl::New<TXAppOpenAspect>(int32_t(Message.LParam)))); break;
    case 2: engine->Notify(Notification(Rtl::New<TXAppTerminateAspect>())); break;
    default: break;
  }
}

QString TXBVApp::ExpandAppMacros(const QString& Text) const {
  return QString(Text)
      .replace(QStringLiteral("<exe>"), fExeFolder)
      .replace(QStringLiteral("<exen>"), fExeName)
      .replace(QStringLiteral("<data>"), fDataFolder);
}

bool TXBVApp::CreateInstanceMutex(const QString& Name) {
  bool heldElsewhere = false;
  return CreateInstanceMutex(Name, heldElsewhere);
}

bool TXBVApp::CreateInstanceMutex(const QString& Name, bool& HeldElsewhere) {
  HeldElsewhere = false;
  if (XCore::App::BVCoreApp() && XCore::App::BVCoreApp()->Terminating()) return false;
  Rtl::TNamedMutex mutex = Rtl::TNamedMutex::Create(QStringLiteral("Local\\") + Name, HeldElsewhere);
  if (!mutex.Held()) return false;
  fInstanceMutexes.push_back(std::move(mutex));
  return true;
}

bool TXBVApp::BringToFront() {
  if (Rtl::ApplicationMinimized()) {
    Rtl::RestoreApplication();
    return true;
  }
  return Rtl::ActivateLastActiveWindow();
}

QString TXBVApp::VersionText() { return XCore::Version::BVVersion()->GetFileVersionText(fExeName); }

void TXBVApp::AddComponent(Rtl::TComponent* Component) {
  if (!fComponents.contains(Component)) fComponents.append(Component);
  Changed();
}

void TXBVApp::RemoveComponent(Rtl::TComponent* Component) {
  fComponents.removeOne(Component);
  Changed();
}

// ---- TXBVParams --------------------------------------------------------------------------

RTL_CLASS_IMPL(TXBVParams)

void TXBVParams::Initialize() {
  inherited::Initialize();
  fArguments = Rtl::CommandLineArguments();
}

int TXBVParams::IndexOf(const QString& Name) const {
  const bool prefix = Name.contains(u':');
  for (int i = 0; i < fArguments.size(); ++i) {
    const QString& argument = fArguments[i];
    if (prefix ? argument.startsWith(Name, Qt::CaseInsensitive) : argument.compare(Name, Qt::CaseInsensitive) == 0)
      return i;
  }
  return -1;
}

// ---- Singletons --------------------------------------------------------------------------

TXBVApp* BVApp() { return App; }
TXBVParams* BVParams() { return Params; }
XCore::App::TXAppEngine* AppEngine() { return XCore::App::BVCoreApp()->Engine(); }
Rtl::TDateTime AppNow() { return XCore::App::BVCoreApp()->Now(); }
Rtl::TDateTime AppDate() { return XCore::App::BVCoreApp()->Date(); }
void AppTerminate() { XCore::App::BVCoreApp()->Terminate(); }
bool AppSingleInstance(const QString& Name) { return App->CreateInstanceMutex(Name); }
bool AppSingleInstance(const QString& Name, bool& HeldElsewhere) { return App->CreateInstanceMutex(Name, HeldElsewhere); }
bool AppBringToFront() { return App->BringToFront(); }

void InitializeApp() {
  App = Rtl::New<TXBVApp>();
  Params = Rtl::New<TXBVParams>();
}

void FinalizeApp() {
  Rtl::FreeAndNil(Params);
  Rtl::FreeAndNil(App);
}

}  // namespace XMorel::App
