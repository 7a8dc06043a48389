// The drive page: the drive test (ready, size known or not), the size to read from the size
// box or a typed size, and Refresh Drives.
#include "FatCorpus.h"
#include "ProgramFixture.h"
#include "UserMachine.h"

#include "Rtl.RawMedia.h"
#include "Rtl.StdCtrls.h"
#include "XCore.IO.Classes.h"
#include "XKest.Dlgs.Disk.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Panels.h"
#include "XShellCtrls.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <map>

using namespace XKest::View::Pages;
using XKest::Dlgs::Disk::TXKestDiskFrm;

namespace {

constexpr int64_t MiB = 1048576, GiB = 1073741824;

// A medium held in memory.
class TBytesMedium : public Rtl::TRawMedium {
  RTL_CLASS(TBytesMedium, Rtl::TRawMedium)
public:
  explicit TBytesMedium(const QByteArray& Bytes) : fBytes(Bytes) {}
  int64_t ReadAt(int64_t Offset, void* Buffer, int64_t Count) override {
    if (Offset < 0 || Offset >= fBytes.size()) return 0;
    Count = std::min<int64_t>(Count, fBytes.size() - Offset);
    std::memcpy(Buffer, fBytes.constData() + Offset, size_t(Count));
    return Count;
  }
  int64_t Size() override { return fBytes.size(); }
  uint32_t SectorSize() override { return 512; }
  bool Present() override { return true; }

private:
  QByteArray fBytes;
};

// Drives by node, in memory; an unknown node fails as the system would (Errors).
struct TDrives {
  TDrives() {
    Previous = Rtl::SetRawMediumOpener([this](const QString& Path, int& Error) -> Rtl::TRawMedium* {
      auto found = Media.find(Path);
      if (found == Media.end()) {
        Error = Errors.count(Path) ? Errors[Path] : ENOENT;
        return nullptr;
      }
      Error = 0;
      return Rtl::New<TBytesMedium>(found->second);
    });
  }
  ~TDrives() { Rtl::SetRawMediumOpener(Previous); }
  std::map<QString, QByteArray> Media;
  std::map<QString, int> Errors;
  Rtl::TRawMediumOpener Previous;
};

// Records the drive the page sends.
class TDriveLog : public Rtl::TObject {
  RTL_CLASS(TDriveLog, Rtl::TObject)
public:
  QString Drive;
  int64_t Size = -1;
  bool NotReady = false;
  int32_t Error = 0;
  int Sent = 0;
  void Disk(XCore::Engine::IXNotification<>* N) {
    auto* disk = static_cast<XCore::IO::Classes::TXDiskAspect*>(N->GetAspect());
    Drive = disk->Drive;
    Size = disk->Size;
    NotReady = disk->NotReady;
    Error = disk->Error;
    ++Sent;
  }
};

struct TDrivePage {
  TDrivePage() {
    Frame = Program.Frame<TXKestDiskFrm>(wpDisk);
    Frame->Observable()->Subscribe(XCore::IO::Classes::TXDiskAspect::StaticClass(),
                                   XCore::Engine::TXNotificationMethod::Create<&TDriveLog::Disk>(Log.get()));
  }
  ~TDrivePage() { Frame->Observable()->UnsubscribeObject(Log.get()); }
  template <class T>
  T* Part(const char* Name) const {
    return dynamic_cast<T*>(Frame->FindComponent(QString::fromLatin1(Name)));
  }
  XShellCtrls::TXDriveComboBox* Box() const { return Part<XShellCtrls::TXDriveComboBox>("DriveBox"); }
  // The fake system's drives: sdb1 and sdc1 removable, in that order.
  void FakeSystem() {
    auto write = [](const QString& Name, const QByteArray& Bytes) {
      QDir().mkpath(QFileInfo(Name).path());
      QFile file(Name);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(Bytes);
    };
    for (const char* disk : {"sdb", "sdc"}) {
      const QString folder = Root.filePath(QStringLiteral("devices/%1").arg(disk));
      write(folder + "/size", "16384\n");
      write(folder + "/removable", "1\n");
      QDir().mkpath(Root.filePath("class/block"));
      QFile::link(folder, Root.filePath(QStringLiteral("class/block/%1").arg(disk)));
    }
    write(Root.filePath("mounts"), "");
    Box()->SysClassBlock = Root.filePath("class/block");
    Box()->MountTable = Root.filePath("mounts");
    Box()->LabelFolder = Root.filePath("by-label");
  }

  ProgramTest::TProgramFixture Program;
  TXKestDiskFrm* Frame = nullptr;
  Rtl::TOwned<TDriveLog> Log{Rtl::New<TDriveLog>()};
  TDrives Drives;
  QTemporaryDir Root;
};

}  // namespace

RTL_CLASS_IMPL(TBytesMedium)
RTL_CLASS_IMPL(TDriveLog)

TEST(DrivePage, TheSizeIsThePresetOrTheTypedNumberRoundedBeforeItIsMultiplied) {
  TDrivePage page;
  page.Part<XMorel::VCL::Panels::TXGroupBox>("SizeGroupBox")->SetVisible(true);
  auto* fixed = page.Part<XMorel::VCL::Buttons::TXRadioButton>("FixedSizeBtn");
  auto* custom = page.Part<XMorel::VCL::Buttons::TXRadioButton>("CustomSizeBtn");
  struct TRow {
    int Preset;  // -1: the typed size
    const char* Typed;
    int Unit;  // 0 MB, 1 GB
    int64_t Bytes;
  } rows[] = {
      {12, "", 0, 4813 * MiB}, {0, "", 0, 8 * MiB},  {17, "", 0, 131072 * MiB}, {-1, "1.5", 1, 2 * GiB},
      {-1, "2.5", 1, 2 * GiB}, {-1, "3", 0, 3 * MiB}, {-1, "abc", 0, 0},         {-1, "-4", 1, 0},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Preset >= 0 ? QByteArray::number(row.Preset).toStdString() : std::string(row.Typed));
    (row.Preset >= 0 ? fixed : custom)->SetChecked(true);
    page.Frame->SizeBtnClick(nullptr);
    if (row.Preset >= 0) {
      page.Part<Rtl::TComboBox>("SizeBox")->SetItemIndex(row.Preset);
      page.Frame->SizeBoxChange(nullptr);
    } else {
      page.Part<Rtl::TComboBox>("MBGBComboBox")->SetItemIndex(row.Unit);
      page.Part<Rtl::TEdit>("SizeEdit")->SetText(QString::fromLatin1(row.Typed));
      page.Frame->SizeEditChange(nullptr);
    }
    EXPECT_EQ(page.Part<Rtl::TEdit>("SizeEdit")->Enabled(), row.Preset < 0);
    EXPECT_EQ(page.Log->Size, row.Bytes);
  }
}

TEST(DrivePage, TheSizeIsAskedOnlyWhereNeitherTheVolumeNorTheDeviceTellsIt) {
  const QString mkfsExt4 = QStandardPaths::findExecutable("mkfs.ext4", {"/usr/sbin", "/sbin"});
  if (!FatCorpus::ToolsPresent() || mkfsExt4.isEmpty()) GTEST_SKIP() << "mkfs.fat or mkfs.ext4 is missing";
  TDrivePage page;
  page.FakeSystem();
  const QString fat = page.Root.filePath("fat.img"), ext4 = page.Root.filePath("ext4.img");
  ASSERT_TRUE(FatCorpus::MakeImage(fat, {"-F", "16", "-s", "2", "-S", "512", "--invariant", fat, "8192"}, 8 * MiB, 6 * MiB, "x"));
  ASSERT_TRUE(FatCorpus::MakeImage(ext4, {}, 8 * MiB, 0, {}));
  QByteArray output;
  QString error;
  ASSERT_TRUE(FatCorpus::RunProgram(mkfsExt4, {"-q", "-F", ext4}, output, error)) << error.toStdString();
  auto bytesOf = [](const QString& Name) {
    QFile file(Name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  page.Box()->RefreshDrives();
  page.Box()->SetItemIndex(1);
  auto* sizeGroup = page.Part<XMorel::VCL::Panels::TXGroupBox>("SizeGroupBox");
  struct TRow {
    const char* Card;
    QByteArray Bytes;
    bool SizeGroup;
    int64_t Size;
  } rows[] = {
      {"FAT16", bytesOf(fat), false, 0},
      {"ext4", bytesOf(ext4), false, 0},
      {"no file system", QByteArray(8 * 1024, '\0'), false, 0},
      {"a medium that tells no size", QByteArray(), true, 8 * MiB},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Card);
    page.Drives.Media["/dev/sdc"] = row.Bytes;
    page.Frame->DriveBoxChange(nullptr);
    EXPECT_EQ(sizeGroup->Visible(), row.SizeGroup);
    EXPECT_EQ(page.Log->Size, row.Size);
    EXPECT_FALSE(page.Log->NotReady);
    EXPECT_EQ(page.Log->Drive, "/dev/sdc");
  }
  const QString zero = page.Part<Rtl::TEdit>("SizeEdit")->Text();
  EXPECT_TRUE(zero == "0.00" || zero == "0,00") << zero.toStdString();

  // A drive that cannot be read is not ready and keeps why for the wizard's warning.
  page.Drives.Media.erase("/dev/sdc");
  page.Drives.Errors["/dev/sdc"] = EACCES;
  page.Frame->DriveBoxChange(nullptr);
  EXPECT_FALSE(sizeGroup->Visible());
  EXPECT_TRUE(page.Log->NotReady);
  EXPECT_EQ(page.Log->Error, 10);
  EXPECT_EQ(page.Log->Size, 0);
}

TEST(DrivePage, RefreshDrivesChoosesTheSecondDrive) {
  TDrivePage page;
  page.FakeSystem();
  page.Box()->RefreshDrives();
  ASSERT_EQ(page.Box()->Items()->Count(), 2);
  page.Box()->SetItemIndex(0);
  page.Frame->RefreshDrivesBtnClick(nullptr);
  EXPECT_EQ(page.Box()->ItemIndex(), 1);
  EXPECT_EQ(page.Log->Drive, "/dev/sdc");
  EXPECT_TRUE(page.Log->NotReady);  // the fake system has no media
}

// The drive list the program reads at start holds a desktop's drives: the frame is read from
// its definition with them listed, chooses the system drive and the card when asked.
TEST(DrivePage, IsBuiltFromItsFormWithADesktopsDrivesListed) {
  if (!FatCorpus::ToolsPresent()) GTEST_SKIP() << "mkfs.fat or mtools missing";
  FatCorpus::TCorpus card;
  ASSERT_TRUE(card.Build(32)) << card.Error.toStdString();
  UserMachine::TUserMachine machine;
  ASSERT_TRUE(machine.MakeDesktop(card.Image));
  UserMachine::TDriveSourcesScope sources(machine.Sources());
  TDrives drives;
  QFile image(card.Image);
  ASSERT_TRUE(image.open(QIODevice::ReadOnly));
  drives.Media["/dev/sda1"] = image.readAll();

  TDrivePage page;
  page.Drives.Media = drives.Media;
  QStringList listed;
  for (const Rtl::TRawDrive& drive : page.Box()->ListedDrives()) listed << drive.Path;
  EXPECT_EQ(listed, QStringList({"/dev/nvme0n1p1", "/dev/nvme0n1p2", "/dev/sda1"}));  // not the empty reader
  EXPECT_EQ(page.Box()->Drive(), "/dev/nvme0n1p2");
  page.Program.GoTo(wpDisk);
  EXPECT_EQ(page.Log->Drive, "/dev/nvme0n1p2");

  page.Box()->SetItemIndex(2);
  page.Frame->DriveBoxChange(nullptr);
  EXPECT_EQ(page.Log->Drive, "/dev/sda1");
  EXPECT_FALSE(page.Log->NotReady);
  EXPECT_FALSE(page.Part<XMorel::VCL::Panels::TXGroupBox>("SizeGroupBox")->Visible());
  EXPECT_EQ(page.Log->Size, 0);
}

// A card put in after the start, in a built-in reader (listed first) or a second USB reader
// (listed last): Refresh Drives chooses it, not the second drive of the list.
TEST(DrivePage, RefreshDrivesChoosesTheCardJustInserted) {
  struct TRow {
    const char* Disk;
    const char* Partition;
  } rows[] = {{"mmcblk0", "mmcblk0p1"}, {"sdc", "sdc1"}};
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Partition);
    QTemporaryDir folder;
    const QString card = folder.filePath("card.img");
    ASSERT_TRUE(FatCorpus::MakeImage(card, {}, MiB, 0, {}));
    UserMachine::TUserMachine machine;
    ASSERT_TRUE(machine.MakeDesktop(card));
    UserMachine::TDriveSourcesScope sources(machine.Sources());
    TDrivePage page;
    ASSERT_EQ(page.Box()->Items()->Count(), 3);
    machine.AddDisk(QString::fromLatin1(row.Disk), 64 * MiB, true);
    machine.AddPartition(QString::fromLatin1(row.Disk), QString::fromLatin1(row.Partition), 64 * MiB);
    page.Frame->RefreshDrivesBtnClick(nullptr);
    EXPECT_EQ(page.Box()->Items()->Count(), 4);
    EXPECT_EQ(page.Box()->Drive(), "/dev/" + QString::fromLatin1(row.Partition));
    EXPECT_EQ(page.Log->Drive, page.Box()->Drive());
  }
}
