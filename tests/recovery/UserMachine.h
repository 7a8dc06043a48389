// A user's machine as the drive list sees it, made in a folder: the sysfs block class with
// its disks and partitions, the mount table, the label links and the device nodes' bytes.
// Tests in this process point the drive sources at it; a program started as a process sees
// it in a private mount namespace (root only).
#pragma once

#include "Rtl.RawMedia.h"

#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

namespace UserMachine {

class TUserMachine {
public:
  TUserMachine();

  // A disk of that many bytes (0: a card reader without a card).
  void AddDisk(const QString& Name, int64_t Bytes, bool Removable);
  // A partition of a disk, mounted at MountPoint when it is not empty.
  void AddPartition(const QString& Disk, const QString& Name, int64_t Bytes, const QString& MountPoint = {});
  void AddLabel(const QString& Label, const QString& Name);
  // The bytes the drive's device node reads: a copy of the file.
  bool SetContent(const QString& Name, const QString& File);
  // A desktop's drives: the system disk nvme0n1 (nvme0n1p1 EFI at /boot/efi, nvme0n1p2
  // mounted at "/"), a card reader sda whose card is the FAT32 partition sda1 (removable,
  // labelled CARD32, its bytes from CardImage) and a second reader sdb without a card. The
  // card's device tells CardBytes, or the image's size when that is 0.
  bool MakeDesktop(const QString& CardImage, int64_t CardBytes = 0);

  // The sources of the drive list in this process.
  Rtl::TDriveSources Sources() const;
  // The drive's device node in the fixture.
  QString Node(const QString& Name) const;
  // Opens "/dev/<name>" as the system opens a block device of this machine: reads give the
  // node's bytes (fewer at its end), the size is the one the device tells. A drive without
  // a node has no medium.
  Rtl::TRawMediumOpener Opener() const;

  // Empty when a program can be shown the machine in a mount namespace of its own; otherwise
  // why not (it needs root).
  static QString NamespaceUnavailable();
  // Run in the started program's process before it runs: a private mount namespace with the
  // fixture's block class over /sys/class/block, its mount table over the process's own and
  // its device folder over /dev (the system's own nodes bound back in). Exits with 126 when
  // a mount fails.
  std::function<void()> ChildSetup();

private:
  void Write(const QString& Name, const QByteArray& Bytes) const;
  void Link(const QString& Folder, const QString& Name) const;
  void PrepareDevices();

  QTemporaryDir fRoot;
  QByteArray fMounts;
  // What ChildSetup mounts, made before the child starts: pairs of source and target.
  std::vector<std::pair<std::string, std::string>> fBinds;
  std::string fSystemDev;
};

// Puts a replacement of the system's in place for as long as it lives: Set answers what it
// replaced, which is put back.
template <class T, T (*Set)(T)>
class TReplacement {
public:
  explicit TReplacement(T Value) : fSaved(Set(std::move(Value))) {}
  ~TReplacement() { Set(std::move(fSaved)); }
  TReplacement(const TReplacement&) = delete;
  TReplacement& operator=(const TReplacement&) = delete;

private:
  T fSaved;
};

// The drive list of this process reads other sources.
using TDriveSourcesScope = TReplacement<Rtl::TDriveSources, &Rtl::SetDriveSources>;
// Raw media of this process are opened by another opener.
using TRawMediaScope = TReplacement<Rtl::TRawMediumOpener, &Rtl::SetRawMediumOpener>;

}  // namespace UserMachine
