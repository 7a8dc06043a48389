// The drive page: the drive test (ready, size known or not), the size to read from the size
// box or a typed size, and Refresh Drives.
#include "FatCorpus.h"
#include "ProgramFixture.h"
#include "UserCards.h"
#include "UserMachine.h"
#include "../support/ComboChoices.h"

#include "Rtl.Dialogs.h"
#include "Rtl.Messages.h"
#include "Rtl.RawMedia.h"
#include "Rtl.StdCtrls.h"
#include "XCore.IO.Classes.h"
#include "XCore.Strings.Recovery.h"
#include "XCore.Strings.h"
#include "XKest.Classes.h"
#include "XKest.Dlgs.Disk.h"
#include "XKest.Dlgs.ImageFile.h"
#include "XKest.Dlgs.VQY.h"
#include "XKest.Engine.h"
#include "XKest.Gears.Work.I.h"
#include "XMorel.VCL.RichEdit.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Panels.h"
#include "XShellCtrls.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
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

// A drive, a preset size or a unit chosen in its list, with the mouse, the arrow keys or its
// caption typed, is the list's text and selection and what the wizard keeps: the drive to
// read and the size to read.
TEST(DrivePage, ADriveSizeOrUnitChosenInItsListIsTheListsTextAndWhatTheWizardKeeps) {
  using namespace ComboChoices;
  auto wizardDrive = [](TDrivePage& Page) { return Page.Program.Engine()->DataGear()->DrivePath(); };
  auto wizardSize = [](TDrivePage& Page) { return Page.Program.Engine()->DataGear()->DriveSize(); };
  auto showSizes = [](TDrivePage& Page, const char* Button) {
    Page.Part<XMorel::VCL::Panels::TXGroupBox>("SizeGroupBox")->SetVisible(true);
    Page.Part<XMorel::VCL::Buttons::TXRadioButton>(Button)->SetChecked(true);
    Page.Frame->SizeBtnClick(nullptr);
  };
  // Each readies the page for its box and reads the entry that the wizard keeps; -1 for none.
  const struct TBox {
    const char* Name;
    std::function<void(TDrivePage&)> Ready;
    std::function<int(TDrivePage&)> Kept;
  } drives{"DriveBox",
           [](TDrivePage& Page) {
             Page.FakeSystem();
             Page.Box()->RefreshDrives();
           },
           [&](TDrivePage& Page) {
             const QList<Rtl::TRawDrive>& listed = Page.Box()->ListedDrives();
             for (int i = 0; i < listed.size(); ++i)
               if (listed[i].Path == wizardDrive(Page)) return i;
             return -1;
           }},
      presets{"SizeBox", [&](TDrivePage& Page) { showSizes(Page, "FixedSizeBtn"); },
              [&](TDrivePage& Page) {
                for (size_t i = 0; i < XKest::Dlgs::Disk::PresetSizes.size(); ++i)
                  if (XKest::Dlgs::Disk::PresetSizes[i].MB * MiB == wizardSize(Page)) return int(i);
                return -1;
              }},
      units{"MBGBComboBox",
            [&](TDrivePage& Page) {
              showSizes(Page, "CustomSizeBtn");
              Page.Part<Rtl::TEdit>("SizeEdit")->SetText(QStringLiteral("3"));
              Page.Frame->SizeEditChange(nullptr);
            },
            [&](TDrivePage& Page) { return wizardSize(Page) == 3 * MiB ? 0 : wizardSize(Page) == 3 * GiB ? 1 : -1; }};
  const struct {
    const TBox& Box;
    TWay Way;
    int Row;
  } cases[] = {{drives, Mouse, 1},  {drives, ArrowKeys, 1},  {drives, Typing, 1},
               {presets, Mouse, 12}, {presets, ArrowKeys, 3}, {presets, Typing, 13},
               {units, Mouse, 1},   {units, ArrowKeys, 1},   {units, Typing, 1}};
  for (const auto& c : cases) {
    TDrivePage page;
    page.Program.GoTo(wpDisk);
    c.Box.Ready(page);
    MakeAndCheck({page.Part<Rtl::TCustomComboBox>(c.Box.Name), c.Way, c.Row, [&] { return c.Box.Kept(page); }});
  }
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

namespace {

// Twelve photos of a camera, each of its own size.
QList<QByteArray> CameraPhotos() {
  QList<QByteArray> photos;
  for (int i = 0; i < 12; ++i) photos << FatCorpus::MakeJpeg(160 + 16 * i, 120 + 8 * i, uint32_t(100 + i));
  return photos;
}

QByteArray FileBytes(const QString& Name) {
  QFile file(Name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The whole program on a desktop whose card reader holds Card, its device telling CardBytes
// (0: the card's own size); the drive list and the raw devices are the desktop's.
struct TDesktopProgram {
  TDesktopProgram(const QString& Card, int64_t CardBytes) : Ready(Machine.MakeDesktop(Card, CardBytes)) {}
  template <class T>
  T* Part(TXVQYPageID Page, const char* Name) const {
    return dynamic_cast<T*>(Program.FrameOf(Page)->FindComponent(QString::fromLatin1(Name)));
  }
  void Next() {
    Program.Window()->NextBtnClick(nullptr);
    Rtl::ProcessMessages();
  }
  // On the drive page: the card chosen in the drive box, as a user does.
  void ChooseTheCard(TXVQYPageID Page) {
    auto* box = Part<XShellCtrls::TXDriveComboBox>(Page, "DriveBox");
    const QList<Rtl::TRawDrive>& drives = box->ListedDrives();
    for (qsizetype i = 0; i < drives.size(); ++i)
      if (drives[i].Path == "/dev/sda1") box->SetItemIndex(int(i));
    Program.Frame<TXKestDiskFrm>(Page)->DriveBoxChange(nullptr);
  }
  // Until the work that Page ends has ended; whether the wizard reached Page.
  bool WaitFor(TXVQYPageID Page) {
    const TXVQYPageID working = Program.Page();
    Rtl::ProcessMessagesUntil([&] { return Program.Page() != working; }, 120000);
    return Program.Page() == Page;
  }

  UserMachine::TUserMachine Machine;
  bool Ready;
  UserMachine::TDriveSourcesScope Sources{Machine.Sources()};
  UserMachine::TRawMediaScope Media{Machine.Opener()};
  ProgramTest::TProgramFixture Program;
};

}  // namespace

// A card formatted exFAT (every SDXC card), NTFS or ext4, or holding no file system: the
// drive page takes the size the device tells, asks for none, and the scan started with the
// page's choices as they stand finds every photo of the card exactly, past its first 8 MB too.
TEST(DrivePage, ACardOfAnyFileSystemIsSearchedWholeWithTheChoicesAsTheyStand) {
  const QList<QByteArray> photos = CameraPhotos();
  QList<QByteArray> expected = photos;
  std::sort(expected.begin(), expected.end());
  for (UserMachine::TCardFormat format : {UserMachine::TCardFormat::exFAT, UserMachine::TCardFormat::NTFS,
                                          UserMachine::TCardFormat::ext4, UserMachine::TCardFormat::None}) {
    SCOPED_TRACE(UserMachine::FormatName(format));
    if (const QString tool = UserMachine::MissingCardTool(format); !tool.isEmpty())
      GTEST_SKIP() << tool.toStdString() << " is missing (scripts/setup.sh installs it)";
    QTemporaryDir folder;
    const QString card = folder.filePath("card.img");
    QString error;
    ASSERT_TRUE(UserMachine::MakeCard(card, format, 64 * MiB, photos, error)) << error.toStdString();
    const QByteArray bytes = FileBytes(card);
    TDesktopProgram desktop(card, 0);
    ASSERT_TRUE(desktop.Ready);

    desktop.Program.GoTo(wpAction);
    desktop.Next();
    ASSERT_EQ(desktop.Program.Page(), wpDisk);
    desktop.ChooseTheCard(wpDisk);
    EXPECT_FALSE(desktop.Part<XMorel::VCL::Panels::TXGroupBox>(wpDisk, "SizeGroupBox")->Visible());
    desktop.Next();
    ASSERT_EQ(desktop.Program.Page(), wpFileTypes);
    desktop.Next();
    ASSERT_TRUE(desktop.WaitFor(wpImages)) << desktop.Program.Messages.join(u'\n').toStdString();

    XKest::Classes::TXKestFileCollection* items = desktop.Program.Engine()->DataGear()->Items;
    QList<QByteArray> found;
    for (int i = 0; i < items->Count(); ++i) {
      QByteArray item;
      XCore::Intervals::TXBlocks& blocks = items->GetItem(i)->Blocks();
      for (int b = 0; b < blocks.Count(); ++b) item += bytes.mid(blocks.Item(b).Start, blocks.Item(b).Size);
      found << item;
    }
    std::sort(found.begin(), found.end());
    EXPECT_TRUE(found == expected) << found.size() << " found of " << expected.size();
  }
}

// A card whose device tells more than can be read from it (a failing or counterfeit card):
// the card image made with the drive page's choices as they stand holds the card's whole
// size, the bytes read and zeros for the rest, and its log names what could not be read. An
// image that holds less than the card is never called complete.
TEST(DrivePage, ACardImageHoldsTheWholeCardAlsoWhereTheCardCannotBeReadToItsEnd) {
  const UserMachine::TCardFormat format = UserMachine::TCardFormat::exFAT;
  if (const QString tool = UserMachine::MissingCardTool(format); !tool.isEmpty())
    GTEST_SKIP() << tool.toStdString() << " is missing (scripts/setup.sh installs it)";
  QTemporaryDir folder;
  const QString card = folder.filePath("card.img"), readable = folder.filePath("readable.img");
  QString error;
  ASSERT_TRUE(UserMachine::MakeCard(card, format, 64 * MiB, CameraPhotos(), error)) << error.toStdString();
  const QByteArray bytes = FileBytes(card).left(8 * MiB);
  QFile part(readable);
  ASSERT_TRUE(part.open(QIODevice::WriteOnly) && part.write(bytes) == bytes.size());
  part.close();
  TDesktopProgram desktop(readable, 64 * MiB);
  ASSERT_TRUE(desktop.Ready);
  const QString target = folder.filePath("card.bin");
  Rtl::SetCommonDialogHook([&](QDialog& Dialog) { Rtl::AnswerFileDialog(Dialog, target); });
  int asked = 0;
  const auto previous = XKest::Gears::Work::I::SetClusterErrorQuestion([&](XKest::Gears::Work::I::TXKestClusterErrorDialog* Dialog) {
    ++asked;
    Dialog->Choice = XKest::Gears::Work::I::ChoiceIgnoreAll;
  });

  desktop.Program.GoTo(wpAction);
  desktop.Part<XMorel::VCL::Buttons::TXRadioButton>(wpAction, "CreateDiskImageBtn")->SetChecked(true);
  desktop.Next();
  Rtl::SetCommonDialogHook(nullptr);
  ASSERT_EQ(desktop.Program.Page(), wpImageFileDisk);
  desktop.ChooseTheCard(wpImageFileDisk);
  EXPECT_FALSE(desktop.Part<XMorel::VCL::Panels::TXGroupBox>(wpImageFileDisk, "SizeGroupBox")->Visible());
  desktop.Next();
  const bool ended = desktop.WaitFor(wpImageFileFinish);
  XKest::Gears::Work::I::SetClusterErrorQuestion(previous);
  ASSERT_TRUE(ended) << desktop.Program.Messages.join(u'\n').toStdString();

  const QByteArray image = FileBytes(target);
  EXPECT_EQ(asked, 1);
  ASSERT_GE(image.size(), 64 * MiB);
  EXPECT_TRUE(image.left(8 * MiB) == bytes);
  EXPECT_TRUE(image.mid(8 * MiB, 56 * MiB) == QByteArray(56 * MiB, '\0'));
  Rtl::TStrings* lines =
      desktop.Program.Frame<XKest::Dlgs::ImageFile::TXKestImageFileFrm>(wpImageFileFinish)->StatusLog()->Lines();
  QStringList log;
  for (int i = 0; i < lines->Count(); ++i) log << lines->Strings(i);
  using XKest::Gears::Work::I::LgText;
  EXPECT_TRUE(log.contains(LgText(XKest::Gears::Work::I::TextImageFileBadClusters) + QStringLiteral(": 8192-65535")))
      << log.join(u'\n').toStdString();
  ASSERT_FALSE(log.isEmpty());
  // Not "complete": the log ends with how much could not be read, and where that is listed.
  ASSERT_GE(log.size(), 2);
  EXPECT_EQ(log[log.size() - 2], XCore::Strings::xStr::SafeFormat(LgText(XKest::Gears::Work::I::TextImageFileUnread),
                                                                  {XCore::Strings::FormatByteSize(56 * MiB), "57344"}));
  EXPECT_EQ(log.last(), XCore::Strings::xStr::SafeFormat(LgText(XKest::Gears::Work::I::TextImageFileUnreadMap),
                                                         {XCore::IO::Classes::ImageMapFileName(target)}));
}

// The closed drive box shows each caption of a desktop's drive list whole (a label, the
// device node and the size, in the box's font beside the drive's icon), also after Refresh
// Drives listed a card with a longer label, and the warning, the explanation and the help
// link beside it make room without leaving the group box.
TEST(DrivePage, TheClosedDriveBoxShowsEachCaptionWhole) {
  QTemporaryDir folder;
  const QString card = folder.filePath("card.img");
  ASSERT_TRUE(FatCorpus::MakeImage(card, {}, MiB, 0, {}));
  TDesktopProgram desktop(card, 62 * MiB);
  ASSERT_TRUE(desktop.Ready);
  desktop.Program.GoTo(wpDisk);
  auto* box = desktop.Part<XShellCtrls::TXDriveComboBox>(wpDisk, "DriveBox");
  auto* widget = qobject_cast<QComboBox*>(box->Widget());
  ASSERT_NE(widget, nullptr);
  const auto right = [](Rtl::TControl* Control) { return Control->Left() + Control->Width(); };
  const auto eachCaptionShowsWhole = [&] {
    for (int i = 0; i < widget->count(); ++i) {
      widget->setCurrentIndex(i);
      QStyleOptionComboBox option;
      option.initFrom(widget);
      option.currentText = widget->currentText();
      option.currentIcon = widget->itemIcon(i);
      option.iconSize = widget->iconSize();
      const QRect field = widget->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, widget);
      // The style draws the icon, 4 pixels, then the caption one pixel in from each side.
      const int room = field.width() - (option.currentIcon.isNull() ? 0 : option.iconSize.width() + 4) - 2;
      EXPECT_GE(room, widget->fontMetrics().horizontalAdvance(option.currentText)) << option.currentText.toStdString();
    }
    EXPECT_LT(right(box), desktop.Part<Rtl::TControl>(wpDisk, "Warning1Image")->Left());
    EXPECT_EQ(right(desktop.Part<Rtl::TControl>(wpDisk, "RefreshDrivesBtn")), right(box));
    const int inside = desktop.Part<Rtl::TControl>(wpDisk, "SelectDriveGroupBox")->Width();
    for (const char* name : {"Label1", "CardHelpLabel"}) {
      auto* control = desktop.Part<Rtl::TControl>(wpDisk, name);
      EXPECT_LT(desktop.Part<Rtl::TControl>(wpDisk, "Warning1Image")->Left(), control->Left()) << name;
      EXPECT_LE(right(control), inside) << name;
    }
  };
  ASSERT_EQ(widget->count(), 3);
  eachCaptionShowsWhole();
  desktop.Machine.AddDisk(QStringLiteral("sdc"), 64 * GiB, true);
  desktop.Machine.AddPartition(QStringLiteral("sdc"), QStringLiteral("sdc1"), 64 * GiB);
  desktop.Machine.AddLabel(QStringLiteral("HOLIDAYS\\x202026"), QStringLiteral("sdc1"));  // as udev writes a blank
  desktop.Program.Frame<TXKestDiskFrm>(wpDisk)->RefreshDrivesBtnClick(nullptr);
  ASSERT_EQ(widget->currentText(), QStringLiteral("HOLIDAYS 2026 (/dev/sdc1, 64.00 GB)"));
  eachCaptionShowsWhole();
}
