#include "Rtl.System.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Rtl {

namespace {

QString WithSlash(const QString& Folder) {
  if (Folder.isEmpty() || Folder.endsWith(u'/')) return Folder;
  return Folder + u'/';
}

QString StandardFolder(QStandardPaths::StandardLocation Location) {
  QString folder = QStandardPaths::writableLocation(Location);
  if (folder.isEmpty() || !QDir().mkpath(folder)) return {};
  return WithSlash(folder);
}

// The folder that holds the program's own folder: where the programs are installed.
QString ProgramsFolder() {
  QDir folder = QFileInfo(ExecutablePath()).dir();
  if (!folder.cdUp()) return {};
  return WithSlash(folder.absolutePath());
}

// Makes Path a folder of mode 0700 owned by the user, or confirms that it already is one
// (a symbolic link or a folder of another user is refused).
bool EnsurePrivateFolder(const QString& Path) {
  const QByteArray path = QFile::encodeName(Path);
  if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info {};
  if (lstat(path.constData(), &info) != 0) return false;
  if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid()) return false;
  if ((info.st_mode & 077) != 0 && chmod(path.constData(), 0700) != 0) return false;
  return true;
}

}  // namespace

QString SpecialFolder(int Csidl) {
  switch (Csidl) {
    case CSIDL_DESKTOP: return StandardFolder(QStandardPaths::DesktopLocation);
    case CSIDL_PERSONAL: return StandardFolder(QStandardPaths::DocumentsLocation);
    case CSIDL_MYMUSIC: return StandardFolder(QStandardPaths::MusicLocation);
    case CSIDL_MYPICTURES: return StandardFolder(QStandardPaths::PicturesLocation);
    case CSIDL_APPDATA: return StandardFolder(QStandardPaths::GenericDataLocation);
    case CSIDL_PROGRAM_FILES: return ProgramsFolder();
    default: return {};
  }
}

QString TempFolder() { return WithSlash(QDir::tempPath()); }

QString HomeFolder() { return WithSlash(QDir::homePath()); }

QString ComputerName() { return QSysInfo::machineHostName(); }

QString UserName() {
  const passwd* entry = getpwuid(geteuid());
  return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

namespace {
QString gApplicationTitle;
}

QString ApplicationTitle() { return gApplicationTitle; }
void SetApplicationTitle(const QString& Title) { gApplicationTitle = Title; }

QString ExecutablePath() { return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(); }

QStringList CommandLineArguments() {
  QFile file(QStringLiteral("/proc/self/cmdline"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList arguments;
  for (const QByteArray& argument : file.readAll().split('\0')) arguments << QString::fromLocal8Bit(argument);
  // The command line ends with a zero, which leaves one empty piece behind.
  arguments.removeLast();
  return arguments;
}

namespace {

// The session's runtime folder when it is one the user can use: an absolute path to a
// folder of the user's own that the user may write. After "su" without a login shell it
// still names the first user's folder.
QString SessionRuntimeFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (runtime.isEmpty() || !QDir::isAbsolutePath(runtime)) return {};
  const QByteArray path = QFile::encodeName(runtime);
  struct stat info {};
  if (stat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()) return {};
  return faccessat(AT_FDCWD, path.constData(), W_OK | X_OK, AT_EACCESS) == 0 ? runtime : QString();
}

}  // namespace

QString UserRuntimeFolder() {
  const QString runtime = SessionRuntimeFolder();
  if (!runtime.isEmpty()) {
    const QString folder = runtime + QStringLiteral("/brevane");
    return EnsurePrivateFolder(folder) ? folder : QString();
  }
  // Without a session's folder: one in the user's own cache folder, where no other user
  // can make it first (a shared folder such as /tmp would let them).
  const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  if (cache.isEmpty() || !QDir().mkpath(cache)) return {};
  const QString folder = cache + QStringLiteral("/brevane-runtime");
  return EnsurePrivateFolder(folder) ? folder : QString();
}

namespace {

// A value of a bus address: bytes beyond the plain ones written as %XX.
QByteArray BusAddressValue(const QByteArray& Value) {
  return Value.toPercentEncoding("/.*", "~");
}

}  // namespace

void KeepToTheSessionBus() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  // A path where no bus listens fails to connect; an unknown transport does too, and
  // neither launches anything.
  const QByteArray address = QDir::isAbsolutePath(runtime)
                                 ? "unix:path=" + BusAddressValue(QFile::encodeName(runtime + QStringLiteral("/bus")))
                                 : QByteArray("disabled:");
  qputenv("DBUS_SESSION_BUS_ADDRESS", address);
}

}  // namespace Rtl
