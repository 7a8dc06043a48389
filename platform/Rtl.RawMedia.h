// Raw read-only access to media: block devices (partitions) and image files read at byte
// offsets; the drives the system knows; and the volume information of a FAT volume, taken
// from its boot sector and its table, with the user's free space when it is mounted.
#pragma once

#include "Rtl.Objects.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

namespace Rtl {

// An open medium. Reads answer the bytes read (fewer at the end of the medium), or -1 with
// the system's error number in LastError.
class TRawMedium : public TObject {
  RTL_CLASS(TRawMedium, TObject)
public:
  // Reads through the system's cache: after a failed read the system may fail every read
  // near the bad sector.
  virtual int64_t ReadAt(int64_t Offset, void* Buffer, int64_t Count) = 0;
  // Reads past the system's cache, so that only the sectors that fail fail; a medium that
  // cannot be read so (an image file on a file system without direct reads) reads as ReadAt.
  virtual int64_t ReadDirectAt(int64_t Offset, void* Buffer, int64_t Count) { return ReadAt(Offset, Buffer, Count); }
  virtual int64_t Size() = 0;
  // The logical sector size: 512 for image files.
  virtual uint32_t SectorSize() = 0;
  // False once the medium has gone (a card pulled, the device node removed).
  virtual bool Present() = 0;
  int LastError() const { return fLastError; }

protected:
  void SetLastError(int Error) { fLastError = Error; }

private:
  int fLastError = 0;
};

// Opens a block device or a plain file read-only; nil with the system's error number in
// Error when it cannot.
TRawMedium* OpenRawMedium(const QString& Path, int& Error);

// Replaces the way OpenRawMedium opens media (an empty opener restores the system's);
// answers the opener used before. Tests put media with faults in this way.
using TRawMediumOpener = std::function<TRawMedium*(const QString& Path, int& Error)>;
TRawMediumOpener SetRawMediumOpener(TRawMediumOpener Opener);

// Whether a system error number says that a medium is missing, not ready or gone.
bool IsMediumGoneError(int Error);
// Whether it says that access was denied.
bool IsAccessDeniedError(int Error);

// A drive that can be read raw: a partition, or a removable disk that has none.
struct TRawDrive {
  QString Path;        // the device node, such as /dev/sdb1
  int64_t Size = 0;    // bytes
  bool Removable = false;
  QString MountPoint;  // empty when not mounted
};

// Where the system tells its drives: the sysfs block class folder, the mount table and the
// folder of the label links. Tests point them at a fixture of a user's machine.
struct TDriveSources {
  QString SysClassBlock = QStringLiteral("/sys/class/block");
  QString MountTable = QStringLiteral("/proc/self/mounts");
  QString LabelFolder = QStringLiteral("/dev/disk/by-label");
};
// The sources drive lists read by default (the system's unless replaced).
const TDriveSources& DriveSources();
// Replaces them; answers those used before.
TDriveSources SetDriveSources(TDriveSources Sources);

// The drives of a sysfs block class folder, in name order, with the mount points of a
// mount table (the system's by default).
QList<TRawDrive> ListRawDrives(const QString& SysClassBlock = "/sys/class/block",
                               const QString& MountTable = "/proc/self/mounts");

// Where the device is mounted according to the mount table; empty when it is not.
QString MountPointOf(const QString& Device, const QString& MountTable = "/proc/self/mounts");

struct TRawVolumeInfo {
  uint32_t Serial = 0;
  QString Label;
  QString FileSystem;  // "FAT12", "FAT16" or "FAT32"
  uint32_t FileSystemFlags = 0;
  uint32_t MaxComponentLength = 0;
  uint32_t SectorSize = 0;
  uint32_t SectorsPerCluster = 0;
  int64_t TotalClusters = 0;
  int64_t FreeClusters = 0;
  // Free bytes available to the user: from the mounted file system when mounted, else the
  // free clusters' bytes.
  int64_t FreeBytesAvailable = 0;
};

// File system flags a FAT volume reports: names keep their case, names are Unicode, and
// the volume is read-only when mounted so.
inline constexpr uint32_t FileCasePreservedNames = 0x2;
inline constexpr uint32_t FileUnicodeOnDisk = 0x4;
inline constexpr uint32_t FileReadOnlyVolume = 0x80000;

// Reads the boot sector and counts the free clusters of the first table; False when the
// medium holds no FAT volume. MountPoint, when not empty, supplies the user's free space.
bool ReadFatVolumeInfo(TRawMedium* Medium, const QString& MountPoint, TRawVolumeInfo& Info);

}  // namespace Rtl
