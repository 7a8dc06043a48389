#include "Rtl.Mutex.h"

#include "Rtl.System.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace Rtl {

QString TNamedMutex::LockFileName(const QString& Name) {
  const QString folder = UserRuntimeFolder();
  if (folder.isEmpty()) return {};
  // Percent-encoding keeps "\" and "/" of names such as "Local\vorn" out of the path.
  const QByteArray encoded = Name.toUtf8().toPercentEncoding();
  return folder + QStringLiteral("/mutex-") + QString::fromLatin1(encoded) + QStringLiteral(".lock");
}

TNamedMutex TNamedMutex::Create(const QString& Name) {
  bool heldElsewhere = false;
  return Create(Name, heldElsewhere);
}

TNamedMutex TNamedMutex::Create(const QString& Name, bool& HeldElsewhere) {
  HeldElsewhere = false;
  const QString fileName = LockFileName(Name);
  if (fileName.isEmpty()) return {};
  const int handle = open(QFile::encodeName(fileName).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (handle < 0) return {};
  // A lock belongs to the open file, so a second open in this process is refused as well.
  if (flock(handle, LOCK_EX | LOCK_NB) != 0) {
    HeldElsewhere = errno == EWOULDBLOCK;
    close(handle);
    return {};
  }
  return TNamedMutex(handle);
}

TNamedMutex::TNamedMutex(TNamedMutex&& Other) noexcept : fHandle(std::exchange(Other.fHandle, -1)) {}

TNamedMutex& TNamedMutex::operator=(TNamedMutex&& Other) noexcept {
  if (this != &Other) {
    Release();
    fHandle = std::exchange(Other.fHandle, -1);
  }
  return *this;
}

TNamedMutex::~TNamedMutex() { Release(); }

void TNamedMutex::Release() {
  // The lock file stays: removing it could let a third process lock a file that a second
  // one has opened but not yet locked.
  if (fHandle >= 0) close(std::exchange(fHandle, -1));
}

}  // namespace Rtl
