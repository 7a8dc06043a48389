#include "Rtl.Shell.h"

#include <QFileInfo>
#include <QProcess>

namespace Rtl {

namespace {

bool IsProgramFile(const QString& Target) {
  const QFileInfo info(Target);
  return info.isFile() && info.isExecutable();
}

// A relative name that begins with "-" is made absolute so that it is not read as an option.
QString NotAnOption(const QString& Target) {
  return Target.startsWith(u'-') ? QFileInfo(Target).absoluteFilePath() : Target;
}

}  // namespace

bool ShellExecute(const QString& Target, const QString& Parameters, const QString& Folder) {
  if (Target.isEmpty()) return false;
  if (IsProgramFile(Target))
    return QProcess::startDetached(Target, QProcess::splitCommand(Parameters), Folder);
  return QProcess::startDetached(QStringLiteral("xdg-open"), {NotAnOption(Target)}, Folder);
}

}  // namespace Rtl
