// The drive page: the drive test (ready, size known or not), the size to read from the size
// box or a typed size, and Refresh Drives.
#include "FatCorpus.h"
#include "ProgramFixture.h"

#include "Rtl.RawMedia.h"
#include "Rtl.StdCtrls.h"
#include "XCore.IO.Classes.h"
#include "XKest.Dlgs.Disk.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Panels.h"
#include "XShellCtrls.h"

#include <QDir>
#include <QFile>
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

TEST(DrivePage, TheDriveTestDecidesTheSizeGroupAndReadiness) {
  if (!FatCorpus::ToolsPresent()) GTEST_SKIP() << "mkfs.fat is missing";
  TDrivePage page;
  page.FakeSystem();
  const QString image = page.Root.filePath("fat.img");
  ASSERT_TRUE(FatCorpus::MakeImage(image, {"-F", "16", "-s", "2", "-S", "512", "--invariant", image, "8192"}, 8 * MiB, 6 * MiB, "x"));
  QFile file(image);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  page.Drives.Media["/dev/sdb"] = file.readAll();    // a card whose volume tells its size
  page.Drives.Media["/dev/sdc"] = QByteArray(8 * 1024, '\0');  // a blank card
  page.Box()->RefreshDrives();
  auto* sizeGroup = page.Part<XMorel::VCL::Panels::TXGroupBox>("SizeGroupBox");
  struct TRow {
    int Index;
    bool SizeGroup;
    int64_t Size;
    bool NotReady;
  } rows[] = {{0, false, 0, false}, {1, true, 8 * MiB, false}};
  for (const TRow& row : rows) {
    page.Box()->SetItemIndex(row.Index);
    page.Frame->DriveBoxChange(nullptr);
    SCOPED_TRACE(page.Box()->Drive().toStdString());
    EXPECT_EQ(sizeGroup->Visible(), row.SizeGroup);
    EXPECT_EQ(page.Log->Size, row.Size);
    EXPECT_EQ(page.Log->NotReady, row.NotReady);
    EXPECT_EQ(page.Log->Drive, page.Box()->Drive());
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
