#include "Rtl.Shell.h"

#include <QFileInfo>
#include <QProcess>

namespace Rtl {

namespace {

class TDesktopLauncher final : public TLauncher {
public:
  bool OpenDocument(const QString& Target, const QString& Folder) override {
    return QProcess::startDetached(QStringLiteral("xdg-open"), {Target}, Folder);
  }

  bool StartProgram(const QString& Program, const QStringList& Arguments, const QString& Folder) override {
    return QProcess::startDetached(Program, Arguments, Folder);
  }
};

TDesktopLauncher DesktopLauncher;
TLauncher* CurrentLauncher = nullptr;

// A relative name that begins with "-" is made absolute so that it is not read as an option.
QString NotAnOption(const QString& Target) {
  return Target.startsWith(u'-') ? QFileInfo(Target).absoluteFilePath() : Target;
}

}  // namespace

TLauncher& Launcher() { return CurrentLauncher ? *CurrentLauncher : DesktopLauncher; }

TLauncher* SetLauncher(TLauncher* Launcher) {
  TLauncher* previous = CurrentLauncher;
  CurrentLauncher = Launcher;
  return previous;
}

bool ShellExecute(const QString& Target, const QString& Parameters, const QString& Folder) {
  if (Target.isEmpty()) return false;
  if (Parameters.isEmpty()) return Launcher().OpenDocument(NotAnOption(Target), Folder);
  return Launcher().StartProgram(Target, QProcess::splitCommand(Parameters), Folder);
}

}  // namespace Rtl
