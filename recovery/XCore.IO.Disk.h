// The volume information of a drive or a card image: reading it from the medium, its
// readable dump and the XML trailer of card image files; the file system and disk bases;
// the list of drives.
#pragma once

#include "XCore.Classes.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace Rtl {
class TRawMedium;
class TStrings;
class TStream;
}

namespace XCore::IO::Disk {

struct TXDiskInfoRecord {
  QString RootPath;
  uint32_t VolumeSerial = 0;
  uint32_t FileSystemFlags = 0;
  uint32_t MaxComponentLength = 0;
  QString VolumeName;
  QString FileSystem;
  uint32_t SectorSize = 0;
  uint32_t SectorsPerCluster = 0;
  uint32_t ClusterSize = 0;
  int64_t TotalClusters = 0;
  int64_t TotalSpace = 0;
  int64_t FreeClusters = 0;
  int64_t FreeSpace = 0;
  int64_t DiskSize = 0;  // the whole medium: what a scan or a card image covers

  void Clear() { *this = TXDiskInfoRecord(); }
  // Reads the record of a drive (a device node or an image file); False when the medium
  // cannot be opened or holds no FAT volume (the medium's sizes are kept then).
  bool Read(const QString& Path);
  bool Read(const QString& Path, Rtl::TRawMedium* Medium);
  uint32_t ClusterBytes() const { return ClusterSize ? ClusterSize : 1024; }
  // The bits of the dump's flag names for FileSystemFlags.
  uint32_t FlagSet() const;
  QByteArray SaveToXML() const;
  void LoadFromXML(const QByteArray& Text);
  void Dump(Rtl::TStrings* Lines) const;
};

class TXFileSystem : public Classes::TXPersistent {
  RTL_CLASS(TXFileSystem, Classes::TXPersistent)
public:
  virtual bool Load(Rtl::TStream* Stream) = 0;
};

// A disk with the file system it owns.
class TXDisk : public Classes::TXPersistent {
  RTL_CLASS(TXDisk, Classes::TXPersistent)
public:
  void Destroy() override;
  TXFileSystem* FileSystem() const { return fFileSystem; }
  // Takes over the file system, freeing the one held before.
  void SetFileSystem(TXFileSystem* Value);

private:
  TXFileSystem* fFileSystem = nullptr;
};

// The drive text without a trailing path delimiter: the device node or image file to open.
QString DevicePath(const QString& Drive);

// Fills the list with the device path of every drive that can be read raw.
void GetLogicalDriveList(Rtl::TStrings* List);

}  // namespace XCore::IO::Disk
