#include "Rtl.RawMedia.h"

#include "Rtl.Text.h"
#include "Rtl.TypInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Rtl {

namespace {

// ---- Media over a file descriptor ----------------------------------------------------

class TDescriptorMedium : public TRawMedium {
  RTL_CLASS(TDescriptorMedium, TRawMedium)
public:
  TDescriptorMedium(int Handle, const QString& Path, const struct stat& Status)
      : fHandle(Handle), fPath(Path), fDevice(Status.st_rdev), fInode(Status.st_ino),
        fBlockDevice(S_ISBLK(Status.st_mode)) {}
  void Destroy() override {
    ::close(fHandle);
    if (fDirectHandle >= 0) ::close(fDirectHandle);
    inherited::Destroy();
  }

  int64_t ReadAt(int64_t Offset, void* Buffer, int64_t Count) override {
    return ReadWhole(fHandle, Offset, static_cast<char*>(Buffer), Count);
  }

  // Through a second descriptor opened for direct reads, in whole aligned sectors; where the
  // system refuses direct reads (EINVAL: tmpfs, an unaligned file system block) the read
  // goes through the cache.
  int64_t ReadDirectAt(int64_t Offset, void* Buffer, int64_t Count) override {
    if (Count <= 0 || !OpenDirect()) return ReadAt(Offset, Buffer, Count);
    const int64_t align = DirectAlignment();
    const int64_t from = Offset - Offset % align;
    const int64_t to = (Offset + Count + align - 1) / align * align;
    std::unique_ptr<char, decltype(&std::free)> aligned(static_cast<char*>(std::aligned_alloc(size_t(align), size_t(to - from))),
                                                        &std::free);
    if (!aligned) return ReadAt(Offset, Buffer, Count);
    const int64_t got = ReadWhole(fDirectHandle, from, aligned.get(), to - from);
    if (got < 0 && LastError() == EINVAL) return ReadAt(Offset, Buffer, Count);
    if (got < 0) return -1;
    const int64_t useful = std::clamp<int64_t>(got - (Offset - from), 0, Count);
    std::memcpy(Buffer, aligned.get() + (Offset - from), size_t(useful));
    return useful;
  }

  int64_t Size() override {
    if (fBlockDevice) {
      uint64_t bytes = 0;
      return ::ioctl(fHandle, BLKGETSIZE64, &bytes) == 0 ? int64_t(bytes) : 0;
    }
    struct stat status {};
    return ::fstat(fHandle, &status) == 0 ? int64_t(status.st_size) : 0;
  }

  uint32_t SectorSize() override {
    int bytes = 0;
    if (fBlockDevice && ::ioctl(fHandle, BLKSSZGET, &bytes) == 0 && bytes > 0) return uint32_t(bytes);
    return 512;
  }

  // The path must still name the node that was opened.
  bool Present() override {
    struct stat status {};
    if (::stat(QFile::encodeName(fPath).constData(), &status) != 0) return false;
    return fBlockDevice ? S_ISBLK(status.st_mode) && status.st_rdev == fDevice : status.st_ino == fInode;
  }

private:
  int64_t ReadWhole(int Handle, int64_t Offset, char* Buffer, int64_t Count) {
    int64_t done = 0;
    while (done < Count) {
      ssize_t got = ::pread(Handle, Buffer + done, size_t(Count - done), Offset + done);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        SetLastError(errno);
        return -1;
      }
      if (got == 0) break;
      done += got;
    }
    return done;
  }

  // Opened once, on the first direct read; False when the system refuses direct reads.
  bool OpenDirect() {
    if (fDirectHandle == DirectNotOpened)
      fDirectHandle = ::open(QFile::encodeName(fPath).constData(), O_RDONLY | O_CLOEXEC | O_DIRECT);
    return fDirectHandle >= 0;
  }

  // Direct reads start and end on the device's logical sectors; a file's blocks are taken
  // as 4096 bytes, which every file system that reads directly accepts.
  int64_t DirectAlignment() { return fBlockDevice ? SectorSize() : FileDirectAlignment; }

  static constexpr int DirectNotOpened = -2;
  static constexpr int64_t FileDirectAlignment = 4096;

  int fHandle;
  int fDirectHandle = DirectNotOpened;
  QString fPath;
  dev_t fDevice;
  ino_t fInode;
  bool fBlockDevice;
};

RTL_CLASS_IMPL(TDescriptorMedium)

// ---- Drive list ----------------------------------------------------------------------

QString ReadLine(const QString& FileName) {
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readLine()).trimmed();
}

// Mount tables write blanks, tabs, new lines and backslashes as three octal digits.
QString DecodeMountField(const QByteArray& Field) {
  QByteArray decoded;
  for (int i = 0; i < Field.size(); ++i) {
    if (Field[i] == '\\' && i + 3 < Field.size()) {
      bool ok = false;
      int value = Field.mid(i + 1, 3).toInt(&ok, 8);
      if (ok) {
        decoded.append(char(value));
        i += 3;
        continue;
      }
    }
    decoded.append(Field[i]);
  }
  return QString::fromUtf8(decoded);
}

QString CanonicalOrSame(const QString& Path) {
  QString canonical = QFileInfo(Path).canonicalFilePath();
  return canonical.isEmpty() ? Path : canonical;
}

TRawDrive DriveOf(const QString& Folder, const QString& Name, const QString& Disk, const QString& MountTable) {
  TRawDrive drive;
  drive.Path = "/dev/" + Name;
  drive.Size = ReadLine(Folder + "/size").toLongLong() * 512;
  drive.Removable = ReadLine(Disk + "/removable") == "1";
  drive.MountPoint = MountPointOf(drive.Path, MountTable);
  return drive;
}

bool HasPartitions(const QString& DiskFolder) {
  const QStringList entries = QDir(DiskFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  return std::any_of(entries.begin(), entries.end(),
                     [&](const QString& Entry) { return QFile::exists(DiskFolder + "/" + Entry + "/partition"); });
}

// ---- FAT boot sector -----------------------------------------------------------------

uint16_t U16(const uint8_t* Bytes, int Offset) { return qFromLittleEndian<uint16_t>(Bytes + Offset); }
uint32_t U32(const uint8_t* Bytes, int Offset) { return qFromLittleEndian<uint32_t>(Bytes + Offset); }

bool IsPowerOfTwo(uint32_t Value) { return Value != 0 && (Value & (Value - 1)) == 0; }

// A fixed-width text field, padded with spaces or zero bytes.
QString FieldText(const uint8_t* Bytes, int Offset, int Length) {
  return Trim(QString::fromLatin1(reinterpret_cast<const char*>(Bytes + Offset), Length));
}

struct TFatLayout {
  int Bits = 0;  // 12, 16 or 32
  uint32_t BytesPerSector = 0;
  uint32_t SectorsPerCluster = 0;
  int64_t FatOffset = 0;  // bytes
  int64_t Clusters = 0;
};

bool ReadLayout(const uint8_t* Boot, TFatLayout& Layout) {
  if (Boot[510] != 0x55 || Boot[511] != 0xAA) return false;
  uint32_t bytesPerSector = U16(Boot, 11);
  uint32_t sectorsPerCluster = Boot[13];
  uint32_t reserved = U16(Boot, 14);
  uint32_t fats = Boot[16];
  uint32_t rootEntries = U16(Boot, 17);
  int64_t totalSectors = U16(Boot, 19) ? U16(Boot, 19) : U32(Boot, 32);
  int64_t fatSectors = U16(Boot, 22) ? U16(Boot, 22) : U32(Boot, 36);
  if (bytesPerSector < 512 || bytesPerSector > 4096 || !IsPowerOfTwo(bytesPerSector)) return false;
  if (!IsPowerOfTwo(sectorsPerCluster) || reserved == 0 || fats == 0 || fatSectors == 0) return false;
  int64_t rootSectors = (int64_t(rootEntries) * 32 + bytesPerSector - 1) / bytesPerSector;
  int64_t dataSectors = totalSectors - (reserved + fats * fatSectors + rootSectors);
  if (dataSectors <= 0) return false;
  Layout.BytesPerSector = bytesPerSector;
  Layout.SectorsPerCluster = sectorsPerCluster;
  Layout.FatOffset = int64_t(reserved) * bytesPerSector;
  Layout.Clusters = dataSectors / sectorsPerCluster;
  Layout.Bits = Layout.Clusters < 4085 ? 12 : (Layout.Clusters < 65525 ? 16 : 32);
  return true;
}

uint32_t FatEntry(const uint8_t* Table, int Bits, int64_t Index) {
  if (Bits == 32) return U32(Table, int(Index * 4)) & 0x0FFFFFFF;
  if (Bits == 16) return U16(Table, int(Index * 2));
  uint16_t pair = U16(Table, int(Index * 3 / 2));
  return (Index & 1) ? pair >> 4 : pair & 0x0FFF;
}

// Counts the entries 0 of clusters 2 .. Clusters + 1 in the first table, read in pieces
// of whole entries (a FAT12 table is small enough to be one piece).
int64_t CountFreeClusters(TRawMedium* Medium, const TFatLayout& Layout) {
  const int64_t entries = Layout.Clusters + 2;
  const int64_t perPiece = Layout.Bits == 12 ? entries : (int64_t(1) << 20) * 8 / Layout.Bits;
  std::vector<uint8_t> piece(size_t((perPiece * Layout.Bits + 7) / 8) + 1, 0);
  int64_t free = 0;
  for (int64_t first = 0; first < entries; first += perPiece) {
    const int64_t count = std::min(perPiece, entries - first);
    const int64_t bytes = (count * Layout.Bits + 7) / 8;
    if (Medium->ReadAt(Layout.FatOffset + first * Layout.Bits / 8, piece.data(), bytes) != bytes) return free;
    for (int64_t index = std::max<int64_t>(first, 2) - first; index < count; ++index)
      if (FatEntry(piece.data(), Layout.Bits, index) == 0) ++free;
  }
  return free;
}

}  // namespace

RTL_CLASS_IMPL(TRawMedium)

namespace {

TRawMediumOpener& MediumOpener() {
  static TRawMediumOpener opener;
  return opener;
}

TRawMedium* OpenSystemMedium(const QString& Path, int& Error) {
  int handle = ::open(QFile::encodeName(Path).constData(), O_RDONLY | O_CLOEXEC);
  if (handle < 0) {
    Error = errno;
    return nullptr;
  }
  struct stat status {};
  Error = ::fstat(handle, &status) != 0 ? errno : 0;
  if (Error == 0 && !S_ISBLK(status.st_mode) && !S_ISREG(status.st_mode)) Error = ENODEV;
  if (Error != 0) {
    ::close(handle);
    return nullptr;
  }
  return New<TDescriptorMedium>(handle, Path, status);
}

}  // namespace

TRawMediumOpener SetRawMediumOpener(TRawMediumOpener Opener) { return std::exchange(MediumOpener(), std::move(Opener)); }

TRawMedium* OpenRawMedium(const QString& Path, int& Error) {
  if (const TRawMediumOpener& opener = MediumOpener()) return opener(Path, Error);
  return OpenSystemMedium(Path, Error);
}

bool IsMediumGoneError(int Error) {
  return Error == ENOENT || Error == ENXIO || Error == ENODEV || Error == ENOMEDIUM;
}

bool IsAccessDeniedError(int Error) { return Error == EACCES || Error == EPERM; }

QString MountPointOf(const QString& Device, const QString& MountTable) {
  QFile table(MountTable);
  if (!table.open(QIODevice::ReadOnly)) return {};
  const QString device = CanonicalOrSame(Device);
  while (!table.atEnd()) {
    const QList<QByteArray> fields = table.readLine().split(' ');
    if (fields.size() < 2) continue;
    QString source = DecodeMountField(fields[0]);
    if (source == Device || CanonicalOrSame(source) == device) return DecodeMountField(fields[1]);
  }
  return {};
}

namespace {

TDriveSources& CurrentDriveSources() {
  static TDriveSources sources;
  return sources;
}

}  // namespace

const TDriveSources& DriveSources() { return CurrentDriveSources(); }

TDriveSources SetDriveSources(TDriveSources Sources) { return std::exchange(CurrentDriveSources(), std::move(Sources)); }

QList<TRawDrive> ListRawDrives(const QString& SysClassBlock, const QString& MountTable) {
  QList<TRawDrive> drives;
  const QStringList names = QDir(SysClassBlock).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& name : names) {
    const QString folder = QFileInfo(SysClassBlock + "/" + name).canonicalFilePath();
    if (folder.isEmpty()) continue;
    if (QFile::exists(folder + "/partition")) {
      drives.append(DriveOf(folder, name, QFileInfo(folder).absolutePath(), MountTable));
    } else if (ReadLine(folder + "/removable") == "1" && !HasPartitions(folder)) {
      TRawDrive drive = DriveOf(folder, name, folder, MountTable);
      if (drive.Size > 0) drives.append(drive);
    }
  }
  return drives;
}

bool ReadFatVolumeInfo(TRawMedium* Medium, const QString& MountPoint, TRawVolumeInfo& Info) {
  Info = TRawVolumeInfo();
  uint8_t boot[512] = {};
  TFatLayout layout;
  if (Medium->ReadAt(0, boot, sizeof boot) != int64_t(sizeof boot) || !ReadLayout(boot, layout)) return false;
  const int extended = layout.Bits == 32 ? 64 : 36;  // the extended boot record
  Info.Serial = U32(boot, extended + 3);
  Info.Label = FieldText(boot, extended + 7, 11);
  if (Info.Label == "NO NAME") Info.Label.clear();
  Info.FileSystem = FieldText(boot, extended + 18, 8);
  if (!Info.FileSystem.startsWith("FAT")) Info.FileSystem = QString("FAT%1").arg(layout.Bits);
  Info.FileSystemFlags = FileCasePreservedNames | FileUnicodeOnDisk;
  Info.MaxComponentLength = 255;
  Info.SectorSize = layout.BytesPerSector;
  Info.SectorsPerCluster = layout.SectorsPerCluster;
  Info.TotalClusters = layout.Clusters;
  Info.FreeClusters = CountFreeClusters(Medium, layout);
  Info.FreeBytesAvailable = Info.FreeClusters * layout.BytesPerSector * layout.SectorsPerCluster;
  struct statvfs mounted {};
  if (!MountPoint.isEmpty() && ::statvfs(QFile::encodeName(MountPoint).constData(), &mounted) == 0) {
    Info.FreeBytesAvailable = int64_t(mounted.f_bavail) * int64_t(mounted.f_frsize);
    if (mounted.f_flag & ST_RDONLY) Info.FileSystemFlags |= FileReadOnlyVolume;
  }
  return true;
}

}  // namespace Rtl
