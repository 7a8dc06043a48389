// The application object and the command line: the program's own folder, file and data
// folder with their macros, the single-instance mark, the components that show a task-bar
// button; and the program's arguments with their look-up by name.
#pragma once

#include "Rtl.Messages.h"
#include "Rtl.Mutex.h"
#include "XCore.App.h"
#include "XCore.Classes.h"
#include "XCore.Registry.h"

#include <QStringList>

namespace XMorel::App {

class TXBVApp : public XCore::Classes::TXInitializableObject {
  RTL_CLASS(TXBVApp, XCore::Classes::TXInitializableObject)
public:
  // Sets the program's file and folder and registers the macros with the library's expanders.
  void Initialize() override;
  void BeforeDestruction() override;

  QString ExeFolder() const { return fExeFolder; }
  QString ExeName() const { return fExeName; }
  QString DataFolder() const { return fDataFolder; }
  void SetDataFolder(const QString& Value) { fDataFolder = Value; }

  // Replaces "<exe>", "<exen>" and "<data>" by the program's folder, file and data folder.
  QString ExpandAppMacros(const QString& Text) const;
  // True when this is the first program to mark itself with that name ("Local\" + name);
  // False once the core application is terminating. HeldElsewhere tells a running
  // instance's mark from a mark that cannot be made.
  bool CreateInstanceMutex(const QString& Name);
  bool CreateInstanceMutex(const QString& Name, bool& HeldElsewhere);
  // Restores the minimised program, else brings its last active window to the front;
  // False when it did neither.
  bool BringToFront();

  void AddComponent(Rtl::TComponent* Component);
  void RemoveComponent(Rtl::TComponent* Component);
  const QList<Rtl::TComponent*>& Components() const { return fComponents; }
  virtual void Changed() {}
  // The program file's version as four numbers joined by ".".
  virtual QString VersionText();

  // Sees the messages of the application window that the application object does not
  // answer itself.
  Rtl::TEvent<void(Rtl::TMessage& Message, bool& Handled)> OnMessage;

private:
  // The application window's hook: the message between the programs becomes an activate,
  // open or terminate notification of the application engine; others go to OnMessage.
  void HookMessage(Rtl::TMessage& Message);
  Rtl::TWndMethod Hook() { return Rtl::TWndMethod::Create<&TXBVApp::HookMessage>(this); }
  XCore::Registry::TXMacroExpander Expander();
  QString fExeFolder;
  QString fExeName;
  QString fDataFolder;
  std::vector<Rtl::TNamedMutex> fInstanceMutexes;
  QList<Rtl::TComponent*> fComponents;
};

class TXBVParams : public XCore::Classes::TXInitializableObject {
  RTL_CLASS(TXBVParams, XCore::Classes::TXInitializableObject)
public:
  void Initialize() override;

  const QStringList& Arguments() const { return fArguments; }
  void SetArguments(const QStringList& Value) { fArguments = Value; }
  // The first argument that matches the name (case-insensitive); a name with ":" matches
  // the arguments that begin with it. -1 when none does.
  int IndexOf(const QString& Name) const;
  bool Exists(const QString& Name) const { return IndexOf(Name) >= 0; }

private:
  QStringList fArguments;
};

TXBVApp* BVApp();
TXBVParams* BVParams();

// Shortcuts of the core application and the application object.
XCore::App::TXAppEngine* AppEngine();
Rtl::TDateTime AppNow();
Rtl::TDateTime AppDate();
void AppTerminate();
bool AppSingleInstance(const QString& Name);
bool AppSingleInstance(const QString& Name, bool& HeldElsewhere);
bool AppBringToFront();

void InitializeApp();
void FinalizeApp();

}  // namespace XMorel::App
