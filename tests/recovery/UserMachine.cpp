#include "UserMachine.h"

#include "Rtl.TypInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace UserMachine {

namespace {

constexpr int64_t MiB = 1048576, GiB = 1073741824;

std::string Local(const QString& Path) { return QFile::encodeName(Path).toStdString(); }

// A device node of the fixture opened as a block device: its size is the device's.
class TNodeMedium : public Rtl::TRawMedium {
  RTL_CLASS(TNodeMedium, Rtl::TRawMedium)
public:
  TNodeMedium(int Handle, int64_t Size) : fHandle(Handle), fSize(Size) {}
  void Destroy() override {
    ::close(fHandle);
    inherited::Destroy();
  }
  int64_t ReadAt(int64_t Offset, void* Buffer, int64_t Count) override {
    const ssize_t got = ::pread(fHandle, Buffer, size_t(Count), Offset);
    if (got < 0) SetLastError(errno);
    return got;
  }
  int64_t Size() override { return fSize; }
  uint32_t SectorSize() override { return 512; }
  bool Present() override { return true; }

private:
  int fHandle;
  int64_t fSize;
};

}  // namespace

RTL_CLASS_IMPL(TNodeMedium)

TUserMachine::TUserMachine() {
  QDir root(fRoot.path());
  for (const char* folder : {"sys/class/block", "sys/devices", "dev/disk/by-label", "realdev"}) root.mkpath(folder);
  Write(QStringLiteral("mounts"), {});
}

void TUserMachine::Write(const QString& Name, const QByteArray& Bytes) const {
  const QString path = QDir(fRoot.path()).filePath(Name);
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(Bytes);
}

// The block class entry of a device: a link to its folder under devices, as sysfs has it.
void TUserMachine::Link(const QString& Folder, const QString& Name) const {
  const QDir root(fRoot.path());
  QFile::link(root.filePath(QStringLiteral("sys/devices/") + Folder), root.filePath(QStringLiteral("sys/class/block/") + Name));
}

void TUserMachine::AddDisk(const QString& Name, int64_t Bytes, bool Removable) {
  const QString folder = QStringLiteral("sys/devices/") + Name;
  Write(folder + QStringLiteral("/size"), QByteArray::number(Bytes / 512) + '\n');
  Write(folder + QStringLiteral("/removable"), Removable ? "1\n" : "0\n");
  Link(Name, Name);
}

void TUserMachine::AddPartition(const QString& Disk, const QString& Name, int64_t Bytes, const QString& MountPoint) {
  const QString folder = QStringLiteral("sys/devices/") + Disk + u'/' + Name;
  Write(folder + QStringLiteral("/size"), QByteArray::number(Bytes / 512) + '\n');
  Write(folder + QStringLiteral("/partition"), "1\n");
  Link(Disk + u'/' + Name, Name);
  if (MountPoint.isEmpty()) return;
  fMounts += "/dev/" + Name.toUtf8() + ' ' + MountPoint.toUtf8() + " ext4 rw 0 0\n";
  Write(QStringLiteral("mounts"), fMounts);
}

void TUserMachine::AddLabel(const QString& Label, const QString& Name) {
  QFile::link(QStringLiteral("/dev/") + Name, QDir(fRoot.path()).filePath(QStringLiteral("dev/disk/by-label/") + Label));
}

bool TUserMachine::SetContent(const QString& Name, const QString& File) {
  QFile::remove(Node(Name));
  return QFile::copy(File, Node(Name));
}

bool TUserMachine::MakeDesktop(const QString& CardImage, int64_t CardBytes) {
  const int64_t card = CardBytes != 0 ? CardBytes : QFileInfo(CardImage).size();
  AddDisk(QStringLiteral("nvme0n1"), 512 * GiB, false);
  AddPartition(QStringLiteral("nvme0n1"), QStringLiteral("nvme0n1p1"), 512 * MiB, QStringLiteral("/boot/efi"));
  AddPartition(QStringLiteral("nvme0n1"), QStringLiteral("nvme0n1p2"), 400 * GiB, QStringLiteral("/"));
  AddDisk(QStringLiteral("sda"), card + MiB, true);
  AddPartition(QStringLiteral("sda"), QStringLiteral("sda1"), card);
  AddLabel(QStringLiteral("CARD32"), QStringLiteral("sda1"));
  AddDisk(QStringLiteral("sdb"), 0, true);
  // The system's partitions read as blank space of their size.
  for (const auto& [name, bytes] : {std::pair{"nvme0n1p1", 512 * MiB}, std::pair{"nvme0n1p2", 400 * GiB}}) {
    QFile node(Node(QString::fromLatin1(name)));
    if (!node.open(QIODevice::WriteOnly) || !node.resize(bytes)) return false;
  }
  return SetContent(QStringLiteral("sda1"), CardImage);
}

Rtl::TDriveSources TUserMachine::Sources() const {
  const QDir root(fRoot.path());
  return {root.filePath(QStringLiteral("sys/class/block")), root.filePath(QStringLiteral("mounts")),
          root.filePath(QStringLiteral("dev/disk/by-label"))};
}

QString TUserMachine::Node(const QString& Name) const { return QDir(fRoot.path()).filePath(QStringLiteral("dev/") + Name); }

Rtl::TRawMediumOpener TUserMachine::Opener() const {
  const QString block = Sources().SysClassBlock;
  return [this, block](const QString& Path, int& Error) -> Rtl::TRawMedium* {
    const QString name = QFileInfo(Path).fileName();
    const int handle = ::open(QFile::encodeName(Node(name)).constData(), O_RDONLY | O_CLOEXEC);
    if (handle < 0) {
      Error = ENOMEDIUM;
      return nullptr;
    }
    Error = 0;
    QFile size(block + u'/' + name + QStringLiteral("/size"));
    const int64_t sectors = size.open(QIODevice::ReadOnly) ? size.readLine().trimmed().toLongLong() : 0;
    return Rtl::New<TNodeMedium>(handle, sectors * 512);
  };
}

QString TUserMachine::NamespaceUnavailable() {
  const QString why = QStringLiteral("needs root: a private mount namespace over /sys/class/block and /dev");
  if (::geteuid() != 0) return why;
  const pid_t child = ::fork();
  if (child == 0) _exit(::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 ? 0 : 1);
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return why + QStringLiteral(" (this root may not make one)");
  return {};
}

// Every entry of the system's /dev that the fixture does not hold gets a place of its kind
// in the fixture's /dev, to be bound over with the system's own: a folder, a file, or the
// same link.
void TUserMachine::PrepareDevices() {
  const QDir root(fRoot.path());
  const QDir devices(root.filePath(QStringLiteral("dev")));
  const std::string system = Local(root.filePath(QStringLiteral("realdev")));
  fSystemDev = system;
  fBinds.clear();
  for (const QFileInfo& entry :
       QDir(QStringLiteral("/dev")).entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
    const QString place = devices.filePath(entry.fileName());
    if (QFileInfo::exists(place) || QFileInfo(place).isSymLink()) continue;
    if (entry.isSymLink()) {
      QFile::link(entry.symLinkTarget(), place);
      continue;
    }
    if (entry.isDir())
      QDir().mkpath(place);
    else
      QFile(place).open(QIODevice::WriteOnly);
    fBinds.emplace_back(system + '/' + Local(entry.fileName()), "/dev/" + Local(entry.fileName()));
  }
}

std::function<void()> TUserMachine::ChildSetup() {
  PrepareDevices();
  const QDir root(fRoot.path());
  const std::string block = Local(root.filePath(QStringLiteral("sys/class/block")));
  const std::string mounts = Local(root.filePath(QStringLiteral("mounts")));
  const std::string devices = Local(root.filePath(QStringLiteral("dev")));
  // Only system calls from here: the child of a threaded process may not allocate.
  return [this, block, mounts, devices] {
    auto bind = [](const char* Source, const char* Target, unsigned long Flags) {
      if (::mount(Source, Target, nullptr, MS_BIND | Flags, nullptr) == 0) return;
      static const char message[] = "user machine: a mount failed\n";
      (void)!::write(2, message, sizeof message - 1);
      _exit(126);
    };
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(126);
    bind(block.c_str(), "/sys/class/block", 0);
    bind(mounts.c_str(), "/proc/self/mounts", 0);
    bind("/dev", fSystemDev.c_str(), MS_REC);
    bind(devices.c_str(), "/dev", 0);
    for (const auto& [source, target] : fBinds) bind(source.c_str(), target.c_str(), MS_REC);
  };
}

}  // namespace UserMachine
