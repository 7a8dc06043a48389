#include "XCore.IO.Disk.h"

#include "Rtl.RawMedia.h"
#include "Rtl.StringList.h"
#include "XCore.Strings.Recovery.h"
#include "XCore.Strings.h"

namespace XCore::IO::Disk {

using namespace XCore::Strings;

namespace {

struct TFlagName {
  int Bit;
  const char* Name;
  uint32_t SystemFlag;
};

const TFlagName FlagNames[] = {
    {0, "IsReadOnly", 0x80000},           {1, "IsCompressed", 0x8000},
    {2, "PreserveACLS", 0x8},             {3, "FilePreserveCase", 0x2},
    {4, "SupportsCaseSensitive", 0x1},    {5, "SupportsFileCompression", 0x10},
    {6, "SupportsNamedStreams", 0x40000}, {8, "SupportsEFS", 0x20000},
    {9, "SupportsObjectIDs", 0x10000},    {10, "SupportsReParsePoints", 0x80},
    {11, "SupportsSparseFiles", 0x40},    {13, "SupportsUnicode", 0x4},
    {14, "SupportsQuotas", 0x20},
};

QString SizeLine(const char* Caption, int64_t Value) {
  return QString("%1%2 %3").arg(Caption).arg(Value).arg(FormatByteSize(Value));
}

}  // namespace

// ---- TXDiskInfoRecord ----------------------------------------------------------------

bool TXDiskInfoRecord::Read(const QString& Path) {
  Clear();
  int error = 0;
  Rtl::TOwned<Rtl::TRawMedium> medium(Rtl::OpenRawMedium(DevicePath(Path), error));
  if (!medium.get()) {
    RootPath = DevicePath(Path) + '/';
    return false;
  }
  return Read(Path, medium.get());
}

bool TXDiskInfoRecord::Read(const QString& Path, Rtl::TRawMedium* Medium) {
  Clear();
  const QString device = DevicePath(Path);
  RootPath = device + '/';
  try {
    Rtl::TRawVolumeInfo volume;
    bool fat = Rtl::ReadFatVolumeInfo(Medium, Rtl::MountPointOf(device), volume);
    SectorSize = fat ? volume.SectorSize : Medium->SectorSize();
    SectorsPerCluster = volume.SectorsPerCluster;
    ClusterSize = SectorSize * SectorsPerCluster;
    TotalClusters = volume.TotalClusters;
    FreeClusters = volume.FreeClusters;
    TotalSpace = TotalClusters * ClusterSize;
    FreeSpace = volume.FreeBytesAvailable;
    DiskSize = Medium->Size();
    VolumeSerial = volume.Serial;
    MaxComponentLength = volume.MaxComponentLength;
    FileSystemFlags = volume.FileSystemFlags;
    VolumeName = volume.Label;
    FileSystem = volume.FileSystem;
    return fat;
  } catch (...) {
    return false;
  }
}

uint32_t TXDiskInfoRecord::FlagSet() const {
  uint32_t bits = 0;
  for (const TFlagName& flag : FlagNames)
    if (FileSystemFlags & flag.SystemFlag) bits |= uint32_t(1) << flag.Bit;
  return bits;
}

QByteArray TXDiskInfoRecord::SaveToXML() const {
  QString text = xStr::XmlOpenTag("xml") + "\r\n";
  text += TagLineUInt("volume_serial", VolumeSerial);
  text += TagLineUInt("volume_max_length", MaxComponentLength);
  text += TagLine("volume_name", VolumeName);
  text += TagLine("file_system", FileSystem);
  text += TagLineUInt("sector_size", SectorSize);
  text += TagLineUInt("cluster_size", ClusterSize);
  text += TagLineInt64("total_clusters", TotalClusters);
  text += TagLineInt64("free_clusters", FreeClusters);
  text += "\r\n" + xStr::XmlCloseTag("xml");
  return text.toUtf8();
}

void TXDiskInfoRecord::LoadFromXML(const QByteArray& Text) {
  Clear();
  const QString text = QString::fromUtf8(Text);
  VolumeSerial = uint32_t(TagInt64("volume_serial", text));
  MaxComponentLength = uint32_t(TagInt64("volume_max_length", text));
  VolumeName = XmlUnescape(xStr::XmlTagText("volume_name", text));
  FileSystem = XmlUnescape(xStr::XmlTagText("file_system", text));
  SectorSize = uint32_t(TagInt64("sector_size", text));
  ClusterSize = uint32_t(TagInt64("cluster_size", text));
  TotalClusters = TagInt64("total_clusters", text);
  FreeClusters = TagInt64("free_clusters", text);
  if (SectorSize != 0) SectorsPerCluster = ClusterSize / SectorSize;
  TotalSpace = TotalClusters * ClusterSize;
  DiskSize = TotalSpace;
  FreeSpace = FreeClusters * ClusterSize;
}

void TXDiskInfoRecord::Dump(Rtl::TStrings* Lines) const {
  QString flags = QString("Flags: %1 ").arg(FileSystemFlags);
  const uint32_t bits = FlagSet();
  for (const TFlagName& flag : FlagNames)
    if (bits & (uint32_t(1) << flag.Bit)) flags += QString(", ") + flag.Name;
  Lines->Add(RootPath);
  Lines->Add(VolumeName);
  Lines->Add(FileSystem);
  Lines->Add(QString("Serial: %1").arg(VolumeSerial));
  Lines->Add(QString("Max length: %1").arg(MaxComponentLength));
  Lines->Add(flags);
  Lines->Add(QString());
  Lines->Add(QString("Sector size: %1").arg(SectorSize));
  Lines->Add(QString("Cluster size: %1").arg(ClusterSize));
  Lines->Add(QString("Sectors per cluster: %1").arg(SectorsPerCluster));
  Lines->Add(QString("Total clusters: %1").arg(TotalClusters));
  Lines->Add(SizeLine("Total space: ", TotalSpace));
  Lines->Add(QString("Free clusters: %1").arg(FreeClusters));
  Lines->Add(SizeLine("Free space: ", FreeSpace));
  Lines->Add(SizeLine("DiskSize: ", DiskSize));
}

// ---- TXFileSystem and TXDisk ---------------------------------------------------------

RTL_CLASS_IMPL(TXFileSystem)
RTL_CLASS_IMPL(TXDisk)

void TXDisk::Destroy() { Rtl::FreeAndNil(fFileSystem); inherited::Destroy(); }

void TXDisk::SetFileSystem(TXFileSystem* Value) {
  if (Value == fFileSystem) return;
  Rtl::FreeAndNil(fFileSystem);
  fFileSystem = Value;
}

// ---- Drive list ----------------------------------------------------------------------

QString DevicePath(const QString& Drive) {
  QString path = Drive;
  while (path.size() > 1 && path.endsWith('/')) path.chop(1);
  return path;
}

void GetLogicalDriveList(Rtl::TStrings* List) {
  List->Clear();
  for (const Rtl::TRawDrive& drive : Rtl::ListRawDrives()) List->Add(drive.Path);
}

}  // namespace XCore::IO::Disk
