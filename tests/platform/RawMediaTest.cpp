// Raw media: image files read at offsets, opening errors, the drive list from a sysfs tree
// and a mount table, and the volume information of FAT volumes made by mkfs.fat.
#include "Rtl.RawMedia.h"
#include "Rtl.TypInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <algorithm>
#include <cstring>

using namespace Rtl;

namespace {

void WriteFile(const QString& Name, const QByteArray& Bytes) {
  QDir().mkpath(QFileInfo(Name).absolutePath());
  QFile file(Name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(Bytes);
}

bool RunTool(const QString& Program, const QStringList& Arguments) {
  QProcess process;
  process.start(Program, Arguments);
  return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool HaveFatTools() {
  return !QStandardPaths::findExecutable("mkfs.fat", {"/usr/sbin", "/sbin", "/usr/bin"}).isEmpty() &&
         !QStandardPaths::findExecutable("mcopy").isEmpty();
}

QString MkfsFat() { return QStandardPaths::findExecutable("mkfs.fat", {"/usr/sbin", "/sbin", "/usr/bin"}); }

}  // namespace

// Direct reads (past the system's cache) bring the same bytes at any offset and length, on a
// file system that reads directly and on one that refuses to (tmpfs), where they go through
// the cache instead.
TEST(RawMedium, DirectReadsBringWhatCachedReadsBring) {
  QByteArray bytes(3 * 4096 + 700, 0);
  for (int i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 13 + i / 251);
  for (const char* folderName : {"/var/tmp", "/dev/shm"}) {
    SCOPED_TRACE(folderName);
    if (!QFileInfo(folderName).isWritable()) continue;
    QTemporaryDir folder(QString::fromLatin1(folderName) + "/rawmedia-XXXXXX");
    WriteFile(folder.filePath("card.bin"), bytes);
    int error = -1;
    TOwned<TRawMedium> medium(OpenRawMedium(folder.filePath("card.bin"), error));
    ASSERT_TRUE(medium.get());
    const std::pair<int64_t, int64_t> reads[] = {{0, 512}, {100, 1000}, {4095, 2}, {4096, 8192}, {bytes.size() - 10, 100}};
    for (const auto& [offset, count] : reads) {
      QByteArray direct(int(count), 1);
      const int64_t got = medium->ReadDirectAt(offset, direct.data(), count);
      EXPECT_EQ(got, std::min<int64_t>(count, bytes.size() - offset)) << offset;
      EXPECT_EQ(direct.left(int(got)), bytes.mid(int(offset), int(got))) << offset;
    }
  }
}

TEST(RawMedium, ReadsAnImageFileAtOffsets) {
  QTemporaryDir folder;
  QByteArray bytes(3000, 0);
  for (int i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7);
  WriteFile(folder.filePath("card.bin"), bytes);
  int error = -1;
  TOwned<TRawMedium> medium(OpenRawMedium(folder.filePath("card.bin"), error));
  ASSERT_TRUE(medium.get());
  EXPECT_EQ(error, 0);
  EXPECT_EQ(medium->Size(), 3000);
  EXPECT_EQ(medium->SectorSize(), 512u);
  QByteArray buffer(1024, 1);
  EXPECT_EQ(medium->ReadAt(2048, buffer.data(), 1024), 952);  // short at the end
  EXPECT_EQ(buffer.left(952), bytes.mid(2048));
  EXPECT_EQ(medium->ReadAt(5000, buffer.data(), 10), 0);
  EXPECT_TRUE(medium->Present());
  QFile::remove(folder.filePath("card.bin"));
  EXPECT_FALSE(medium->Present());
}

TEST(RawMedium, OpeningFailuresGiveTheSystemError) {
  QTemporaryDir folder;
  int error = 0;
  EXPECT_EQ(OpenRawMedium(folder.filePath("none"), error), nullptr);
  EXPECT_EQ(error, ENOENT);
  EXPECT_TRUE(IsMediumGoneError(error));
  EXPECT_EQ(OpenRawMedium(folder.path(), error), nullptr);  // neither a device nor a file
  EXPECT_TRUE(IsMediumGoneError(error));
  EXPECT_TRUE(IsAccessDeniedError(EACCES));
  EXPECT_FALSE(IsMediumGoneError(EIO));
}

TEST(RawDrives, PartitionsAndRemovableDisksWithoutPartitions) {
  QTemporaryDir root;
  const QString devices = root.filePath("devices");
  auto node = [&](const QString& Path, const QString& Size, const QString& Removable, bool Partition) {
    WriteFile(devices + "/" + Path + "/size", Size.toUtf8() + "\n");
    if (!Removable.isEmpty()) WriteFile(devices + "/" + Path + "/removable", Removable.toUtf8() + "\n");
    if (Partition) WriteFile(devices + "/" + Path + "/partition", "1\n");
    QDir().mkpath(root.filePath("class/block"));
    QFile::link(devices + "/" + Path, root.filePath("class/block/" + QFileInfo(Path).fileName()));
  };
  node("sdb", "8000", "1", false);
  node("sdb/sdb1", "7000", "", true);
  node("sda", "90000", "0", false);
  node("sda/sda1", "50000", "", true);
  node("mmcblk0", "4096", "1", false);
  node("loop0", "100", "0", false);
  node("sr0", "0", "1", false);
  WriteFile(root.filePath("mounts"), "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 /media/user/MY\\040CARD vfat rw 0 0\n");

  const QList<TRawDrive> drives = ListRawDrives(root.filePath("class/block"), root.filePath("mounts"));
  ASSERT_EQ(drives.size(), 3);
  EXPECT_EQ(drives[0].Path, "/dev/mmcblk0");
  EXPECT_EQ(drives[0].Size, 4096 * 512);
  EXPECT_TRUE(drives[0].Removable);
  EXPECT_EQ(drives[0].MountPoint, "");
  EXPECT_EQ(drives[1].Path, "/dev/sda1");
  EXPECT_FALSE(drives[1].Removable);
  EXPECT_EQ(drives[1].MountPoint, "/");
  EXPECT_EQ(drives[2].Path, "/dev/sdb1");
  EXPECT_EQ(drives[2].Size, 7000 * 512);
  EXPECT_TRUE(drives[2].Removable);
  EXPECT_EQ(drives[2].MountPoint, "/media/user/MY CARD");
}

TEST(FatVolumeInfo, ReadsVolumesMadeByMkfsFat) {
  if (!HaveFatTools()) GTEST_SKIP() << "mkfs.fat and mcopy (dosfstools, mtools) are not installed";
  struct Case {
    QString Bits;
    int KiloBytes;
    int SectorsPerCluster;
    QString FileSystem;
    int RootClusters;  // clusters the empty root folder takes
  };
  const Case cases[] = {{"12", 1440, 1, "FAT12", 0}, {"16", 20480, 4, "FAT16", 0}, {"32", 40960, 1, "FAT32", 1}};
  for (const Case& c : cases) {
    QTemporaryDir folder;
    const QString image = folder.filePath("card.img");
    ASSERT_TRUE(RunTool(MkfsFat(), {"-C", "-F", c.Bits, "-s", QString::number(c.SectorsPerCluster), "-S", "512", "-n",
                                "CARD", "-i", "1234ABCD", image, QString::number(c.KiloBytes)}));
    WriteFile(folder.filePath("photo.jpg"), QByteArray(10000, 'x'));
    ASSERT_TRUE(RunTool("mcopy", {"-i", image, folder.filePath("photo.jpg"), "::photo.jpg"}));

    int error = 0;
    TOwned<TRawMedium> medium(OpenRawMedium(image, error));
    ASSERT_TRUE(medium.get());
    TRawVolumeInfo info;
    ASSERT_TRUE(ReadFatVolumeInfo(medium.get(), QString(), info)) << c.FileSystem.toStdString();
    EXPECT_EQ(info.FileSystem, c.FileSystem);
    EXPECT_EQ(info.Label, "CARD");
    EXPECT_EQ(info.Serial, 0x1234ABCDu);
    EXPECT_EQ(info.SectorSize, 512u);
    EXPECT_EQ(info.SectorsPerCluster, uint32_t(c.SectorsPerCluster));
    const int64_t clusterBytes = 512 * c.SectorsPerCluster;
    const int64_t fileClusters = (10000 + clusterBytes - 1) / clusterBytes;
    EXPECT_EQ(info.FreeClusters, info.TotalClusters - c.RootClusters - fileClusters) << c.FileSystem.toStdString();
    EXPECT_EQ(info.FreeBytesAvailable, info.FreeClusters * clusterBytes);
  }
}

TEST(FatVolumeInfo, RefusesWhatIsNoFatVolume) {
  QTemporaryDir folder;
  QByteArray bytes(4096, 0);
  WriteFile(folder.filePath("zeros.img"), bytes);
  bytes[510] = char(0x55);
  bytes[511] = char(0xAA);  // a signature without a sound layout
  WriteFile(folder.filePath("signed.img"), bytes);
  for (const char* name : {"zeros.img", "signed.img"}) {
    int error = 0;
    TOwned<TRawMedium> medium(OpenRawMedium(folder.filePath(name), error));
    TRawVolumeInfo info;
    EXPECT_FALSE(ReadFatVolumeInfo(medium.get(), QString(), info)) << name;
    EXPECT_EQ(info.FileSystem, "");
  }
}

namespace {

// A medium in memory.
class TMemoryMedium : public TRawMedium {
  RTL_CLASS(TMemoryMedium, TRawMedium)
public:
  explicit TMemoryMedium(const QByteArray& Bytes) : fBytes(Bytes) {}
  int64_t ReadAt(int64_t Offset, void* Buffer, int64_t Count) override {
    int64_t count = std::max<int64_t>(0, std::min<int64_t>(Count, fBytes.size() - Offset));
    if (count > 0) std::memcpy(Buffer, fBytes.constData() + Offset, size_t(count));
    return count;
  }
  int64_t Size() override { return fBytes.size(); }
  uint32_t SectorSize() override { return 512; }
  bool Present() override { return true; }

private:
  QByteArray fBytes;
};

RTL_CLASS_IMPL(TMemoryMedium)

}  // namespace

TEST(FatVolumeInfo, MutatedBootSectorsAndTablesNeverBreakTheReader) {
  if (!HaveFatTools()) GTEST_SKIP() << "mkfs.fat (dosfstools) is not installed";
  QTemporaryDir folder;
  const QString image = folder.filePath("card.img");
  ASSERT_TRUE(RunTool(MkfsFat(), {"-C", "-F", "12", image, "1440"}));
  QFile file(image);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray original = file.readAll();
  uint32_t seed = 20261214;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int round = 0; round < 3000; ++round) {
    QByteArray bytes = original;
    const int changes = 1 + int(next() % 4);
    for (int c = 0; c < changes; ++c) {
      const int offset = int(next() % (round % 2 ? 64 : 2048));  // the BPB, or the boot sector and the table
      bytes[offset] = char(next() >> 24);
    }
    TOwned<TRawMedium> medium(New<TMemoryMedium>(bytes));
    TRawVolumeInfo info;
    if (!ReadFatVolumeInfo(medium.get(), QString(), info)) continue;
    EXPECT_GE(info.FreeClusters, 0);
    EXPECT_LE(info.FreeClusters, info.TotalClusters);
    EXPECT_TRUE(info.FileSystem.startsWith("FAT"));
  }
}

TEST(FatVolumeInfo, LabelAndTypeArePaddedWithSpacesOrZeroBytes) {
  if (!HaveFatTools()) GTEST_SKIP() << "mkfs.fat (dosfstools) is not installed";
  QTemporaryDir folder;
  const QString image = folder.filePath("card.img");
  ASSERT_TRUE(RunTool(MkfsFat(), {"-C", "-F", "16", "-n", "CARD", image, "20480"}));
  QFile file(image);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray original = file.readAll();
  struct Case {
    QByteArray Label;  // 11 bytes at 43
    QByteArray Type;   // 8 bytes at 54
    QString ExpectedLabel;
    QString ExpectedFileSystem;
  };
  const Case cases[] = {
      {QByteArray("CARD       ", 11), QByteArray("FAT16   ", 8), "CARD", "FAT16"},
      {QByteArray("CARD\0\0\0\0\0\0\0", 11), QByteArray("FAT16\0\0\0", 8), "CARD", "FAT16"},
      {QByteArray(11, '\0'), QByteArray(8, '\0'), "", "FAT16"},
      {QByteArray("\x01MY CARD\x1A\0\0", 11), QByteArray("\0FAT16\0\0", 8), "MY CARD", "FAT16"},
  };
  for (const Case& c : cases) {
    QByteArray bytes = original;
    bytes.replace(43, 11, c.Label);
    bytes.replace(54, 8, c.Type);
    TOwned<TRawMedium> medium(New<TMemoryMedium>(bytes));
    TRawVolumeInfo info;
    ASSERT_TRUE(ReadFatVolumeInfo(medium.get(), QString(), info));
    EXPECT_EQ(info.Label, c.ExpectedLabel) << c.Label.toHex().toStdString();
    EXPECT_EQ(info.FileSystem, c.ExpectedFileSystem) << c.Type.toHex().toStdString();
  }
}
