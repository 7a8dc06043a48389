// The wizard's commands: the card-image file dialogs (offscreen, answered like a user), the
// restore folder refused on the scanned medium (also on a partition of a scanned whole
// disk, through a fake sysfs), the free-space check at its edge, and the reasons a drive
// cannot be used.
#include "EngineFixture.h"
#include "ProgramWords.h"
#include "Rtl.Dialogs.h"
#include "XCore.Strings.h"
#include "XForms.h"
#include "XKest.Gears.Work.I.h"
#include "XKest.Texts.h"
#include "XKest.View.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>
#include <map>
#include <sys/fsuid.h>
#include <sys/sysmacros.h>

using namespace XKest::View;
using XKest::Gears::Work::I::LgText;

namespace {

QStringList& Shown() {
  static QStringList shown;
  return shown;
}

int32_t Record(const QString& Text, const QString&, const XForms::TXMessageIcon&, int32_t, Rtl::TClass) {
  Shown() << Text;
  return 1;
}

// A fake system: device numbers by path, the free bytes, and a sysfs with the disk sdb
// (8:16) and its partitions sdb1 (8:17) and sdb2 (8:18).
struct TProbeFixture {
  TProbeFixture() {
    Shown().clear();
    saved = std::exchange(XForms::MessageDlgProc, Record);
    const QDir sys(Sys.path());
    sys.mkpath(QStringLiteral("devices/sdb/sdb1"));
    sys.mkpath(QStringLiteral("devices/sdb/sdb2"));
    sys.mkpath(QStringLiteral("devices/sdc"));
    sys.mkpath(QStringLiteral("dev/block"));
    for (const char* part : {"devices/sdb/sdb1/partition", "devices/sdb/sdb2/partition"})
      QFile(sys.filePath(QString::fromLatin1(part))).open(QIODevice::WriteOnly);
    for (auto [number, target] : {std::pair{"8:16", "sdb"}, {"8:17", "sdb/sdb1"}, {"8:18", "sdb/sdb2"}, {"8:32", "sdc"}})
      QFile::link(sys.filePath(QStringLiteral("devices/") + QString::fromLatin1(target)),
                  sys.filePath(QStringLiteral("dev/block/") + QString::fromLatin1(number)));
    TXVolumeProbe probe;
    probe.DeviceNumber = [this](const QString& Path, bool, uint64_t& Device) {
      auto found = Devices.find(Path);
      if (found == Devices.end()) return false;
      Device = found->second;
      return true;
    };
    probe.FreeSpace = [this](const QString&, int64_t& Free, QString& MountPoint) {
      Free = FreeBytes;
      MountPoint = QStringLiteral("/media/backup");
      return true;
    };
    probe.SysDevBlock = sys.filePath(QStringLiteral("dev/block"));
    savedProbe = SetVolumeProbe(probe);
  }
  ~TProbeFixture() {
    SetVolumeProbe(savedProbe);
    XForms::MessageDlgProc = saved;
  }
  bool Check(const QString& Scanned, const QString& Folder, int64_t Required) {
    Rtl::TOwned<TXKestCheckDiskAndRestoreFolderCommand> command(
        Rtl::New<TXKestCheckDiskAndRestoreFolderCommand>(Scanned, Folder, Required));
    command->Execute();
    return command->Accepted;
  }

  TProgramWords Words;
  QTemporaryDir Sys, Target;
  std::map<QString, uint64_t> Devices;
  int64_t FreeBytes = 1000;
  XForms::TXMessageDlgProc saved;
  TXVolumeProbe savedProbe;
};

QString SameDrive() { return LgText(XKest::Texts::TextSameDrive) + QStringLiteral("\r\n") + LgText(XKest::Texts::TextSameDriveHint); }

}  // namespace

TEST(RestoreFolder, AFolderOnTheScannedMediumIsRefusedWhateverTheFreeSpace) {
  struct TRow {
    const char* Scanned;
    uint64_t Node;
    uint64_t Folder;
    bool Refused;
  } rows[] = {
      {"/dev/sdb1", makedev(8, 17), makedev(8, 17), true},   // the same partition
      {"/dev/sdb", makedev(8, 16), makedev(8, 17), true},    // a partition of the scanned disk
      {"/dev/sdb1", makedev(8, 17), makedev(8, 16), true},   // the disk the scanned partition is on
      {"/dev/sdb1", makedev(8, 17), makedev(8, 18), false},  // another partition of the same disk
      {"/dev/sdc", makedev(8, 32), makedev(8, 17), false},   // another disk
  };
  for (const TRow& row : rows) {
    TProbeFixture f;
    f.Devices[QString::fromLatin1(row.Scanned)] = row.Node;
    f.Devices[f.Target.path()] = row.Folder;
    // The folder does not exist yet: its nearest existing parent decides.
    const QString folder = f.Target.filePath(QStringLiteral("restored/photos/"));
    EXPECT_EQ(f.Check(QString::fromLatin1(row.Scanned), folder, 10), !row.Refused) << row.Scanned << " " << row.Folder;
    EXPECT_EQ(Shown(), row.Refused ? QStringList{SameDrive()} : QStringList{}) << row.Scanned;
    EXPECT_EQ(QDir(folder).exists(), !row.Refused);
  }
}

TEST(RestoreFolder, FreeSpaceEqualToTheSizePassesAndOneByteShortIsRefused) {
  struct TRow {
    const char* Scanned;
    int64_t Required;
    bool Accepted;
  } rows[] = {{"/dev/sdc", 1000, true}, {"/dev/sdc", 1001, false}, {"", 1000, true}, {"", 1001, false}};
  for (const TRow& row : rows) {
    TProbeFixture f;
    f.Devices[QStringLiteral("/dev/sdc")] = makedev(8, 32);
    f.Devices[f.Target.path()] = makedev(8, 17);
    EXPECT_EQ(f.Check(QString::fromLatin1(row.Scanned), f.Target.filePath(QStringLiteral("out/")), row.Required),
              row.Accepted)
        << row.Scanned << " " << row.Required;
    if (!row.Accepted) {
      ASSERT_EQ(Shown().size(), 1);
      EXPECT_TRUE(Shown().first().startsWith(LgText(XKest::Texts::TextNotEnoughSpace)));
      EXPECT_TRUE(Shown().first().contains(QStringLiteral("/media/backup")));
    }
  }
}

TEST(RestoreFolder, ACardImageScanAcceptsAFolderOnAnyDrive) {
  TProbeFixture f;
  f.Devices[f.Target.path()] = makedev(8, 17);
  EXPECT_TRUE(f.Check(QString(), f.Target.filePath(QStringLiteral("out/")), 10));
  EXPECT_TRUE(Shown().isEmpty());
}

TEST(RestoreFolder, AFolderThatCannotBeCreatedIsRefusedWithItsName) {
  TProbeFixture f;
  QFile(f.Target.filePath(QStringLiteral("file"))).open(QIODevice::WriteOnly);
  const QString folder = f.Target.filePath(QStringLiteral("file/sub/"));
  EXPECT_FALSE(f.Check(QString(), folder, 10));
  ASSERT_EQ(Shown().size(), 1);
  EXPECT_TRUE(Shown().first().contains(folder)) << Shown().first().toStdString();
}

// A folder the user may not write to (here: root's, with the file rights of another user) is
// refused before the restore starts, with the reason: every file would fail there.
TEST(RestoreFolder, AFolderTheUserMayNotWriteToIsRefusedWithTheReason) {
  TProbeFixture f;
  // In a folder open to all, as /tmp is: the test's own temporary folders are root's alone.
  QTemporaryDir shared(QStringLiteral("/tmp/restore-XXXXXX"));
  const QString folder = shared.filePath(QStringLiteral("root's/"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const auto readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                        QFile::ReadOther | QFile::ExeOther;
  ASSERT_TRUE(QFile::setPermissions(shared.path(), readable | QFile::WriteGroup | QFile::WriteOther) &&
              QFile::setPermissions(folder, readable));
  const int saved = ::setfsuid(65534);  // this thread's file rights only
  if (saved != 0) {
    ::setfsuid(uid_t(saved));
    GTEST_SKIP() << "the test runs as another user than root";
  }
  const bool accepted = f.Check(QString(), folder, 10);
  ::setfsuid(0);
  EXPECT_FALSE(accepted);
  const QString reason = QString::fromLocal8Bit(std::strerror(EACCES));
  EXPECT_EQ(Shown().join(u'|').toStdString(),
            XCore::Strings::xStr::SafeFormat(LgText(XKest::Texts::TextFolderNotWritable), {folder, reason}).toStdString());
}

TEST(RestoreFolder, TheDialogOpensAtThePicturesFolderElseAtTheHomeFolder) {
  QTemporaryDir home;
  const QByteArray savedHome = qgetenv("HOME"), savedConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
  QStringList proposed;
  const TXFolderDialogProc saved = SetFolderDialogProc([&](const QString&, const QString&, QString& Folder) {
    proposed << QDir::cleanPath(Folder);
    return false;
  });
  for (bool blocked : {false, true}) {
    // A file in the folder's place: no Pictures folder can be made.
    if (blocked) {
      QDir(home.filePath(QStringLiteral("Pictures"))).removeRecursively();
      QFile(home.filePath(QStringLiteral("Pictures"))).open(QIODevice::WriteOnly);
    }
    Rtl::TOwned<TXKestSelectRestoreFolderCommand> command(Rtl::New<TXKestSelectRestoreFolderCommand>());
    command->Execute();
    EXPECT_TRUE(command->Folder.isEmpty());
  }
  SetFolderDialogProc(saved);
  qputenv("HOME", savedHome);
  savedConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", savedConfig);
  EXPECT_EQ(proposed, (QStringList{home.filePath(QStringLiteral("Pictures")), QDir::cleanPath(home.path())}));
}

TEST(RestoreFolder, TheSystemProbeReadsTheFreeSpaceAndMountPointOfAFolder) {
  QTemporaryDir folder;
  const TXVolumeProbe probe = SystemVolumeProbe();
  int64_t free = -1;
  QString mountPoint;
  ASSERT_TRUE(probe.FreeSpace(folder.path(), free, mountPoint));
  EXPECT_GE(free, 0);
  EXPECT_TRUE(QFileInfo(folder.path()).canonicalFilePath().startsWith(mountPoint)) << mountPoint.toStdString();
  uint64_t device = 0;
  EXPECT_TRUE(probe.DeviceNumber(folder.path(), false, device));
  EXPECT_FALSE(probe.DeviceNumber(folder.path(), true, device));  // a folder is no device node
}

namespace {

struct TDialogFixture {
  ~TDialogFixture() { Rtl::SetCommonDialogHook({}); }
  QTemporaryDir Folder;
};

}  // namespace

TEST(CardImageDialogs, TheSaveDialogAppendsBin) {
  TDialogFixture f;
  const QString typed = QDir(f.Folder.path()).filePath(QStringLiteral("card"));
  Rtl::SetCommonDialogHook([&](QDialog& Dialog) { Rtl::AnswerFileDialog(Dialog, typed); });
  Rtl::TOwned<TXKestSaveImageFileCommand> command(Rtl::New<TXKestSaveImageFileCommand>());
  command->Execute();
  EXPECT_TRUE(command->Accepted);
  EXPECT_EQ(command->FileName, typed + QStringLiteral(".bin"));
}

// The open dialog opens at the remembered file; at the folder of a remembered file that is
// gone, with no name filled in; with nothing remembered at the pictures folder, or at the
// home folder where there is none; never in the program's working folder.
TEST(CardImageDialogs, TheOpenDialogOpensAtTheRememberedFileItsFolderOrThePicturesFolder) {
  TDialogFixture f;
  QTemporaryDir home;
  const QByteArray savedHome = qgetenv("HOME"), savedConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
  const QString kept = QDir(f.Folder.path()).filePath(QStringLiteral("kept.bin"));
  QFile(kept).open(QIODevice::WriteOnly);
  const QString pictures = home.filePath(QStringLiteral("Pictures"));
  const struct {
    QString Remembered;
    bool PicturesFolder;
    QString Folder, Name;
  } cases[] = {{kept, true, f.Folder.path(), QStringLiteral("kept.bin")},
               {QDir(f.Folder.path()).filePath(QStringLiteral("gone.bin")), true, f.Folder.path(), QString()},
               {QString(), true, pictures, QString()},
               {QString(), false, home.path(), QString()}};
  for (const auto& c : cases) {
    c.PicturesFolder ? QDir().mkpath(pictures) : QDir(pictures).removeRecursively();
    QString folder, name;
    Rtl::SetCommonDialogHook([&](QDialog& Dialog) {
      folder = static_cast<QFileDialog&>(Dialog).directory().absolutePath();
      if (auto* edit = Dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name = edit->text();
      Rtl::CancelCommonDialog(Dialog);
    });
    Rtl::TOwned<TXKestOpenImageFileCommand> command(Rtl::New<TXKestOpenImageFileCommand>(c.Remembered));
    command->Execute();
    EXPECT_FALSE(command->Accepted);
    EXPECT_EQ(folder.toStdString(), QDir::cleanPath(c.Folder).toStdString()) << c.Remembered.toStdString();
    EXPECT_EQ(name.toStdString(), c.Name.toStdString()) << c.Remembered.toStdString();
  }
  qputenv("HOME", savedHome);
  savedConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", savedConfig);
}

TEST(CardImageDialogs, TheOpenDialogNamesWhatToPickAndListsTheKindsCardImagesAreKeptAs) {
  TDialogFixture f;
  TProgramWords words;
  for (const char* name : {"img1.img", "card.bin", "card.dd", "card.raw", "card.iso", "card.dat"})
    QFile(QDir(f.Folder.path()).filePath(QString::fromLatin1(name))).open(QIODevice::WriteOnly);
  QString title;
  QStringList filters, listed;
  Rtl::SetCommonDialogHook([&](QDialog& Dialog) {
    auto& dialog = static_cast<QFileDialog&>(Dialog);
    title = dialog.windowTitle();
    filters = dialog.nameFilters();
    dialog.setDirectory(f.Folder.path());
    listed = dialog.directory().entryList(dialog.selectedNameFilter().section(u'(', 1).chopped(1).split(u' '), QDir::Files,
                                          QDir::Name);
    Rtl::AnswerFileDialog(Dialog, QStringLiteral("img1.img"));
  });
  Rtl::TOwned<TXKestOpenImageFileCommand> command(Rtl::New<TXKestOpenImageFileCommand>());
  command->Execute();
  EXPECT_EQ(title, LgText(XKest::Texts::TextOpenImageFileTitle));
  ASSERT_EQ(filters.size(), 2);
  EXPECT_TRUE(filters[0].startsWith(LgText(XKest::Texts::TextCardImageFiles)) &&
              filters[0].endsWith(QStringLiteral("(*.img *.bin *.dd *.raw *.iso)")))
      << filters[0].toStdString();
  EXPECT_TRUE(filters[1].startsWith(LgText(XKest::Texts::TextAllFiles)) && filters[1].endsWith(QStringLiteral("(*)")))
      << filters[1].toStdString();
  EXPECT_EQ(listed, (QStringList{"card.bin", "card.dd", "card.iso", "card.raw", "img1.img"}));
  EXPECT_TRUE(command->Accepted);
  EXPECT_EQ(command->FileName, QDir(f.Folder.path()).filePath(QStringLiteral("img1.img")));
}

TEST(CardImageDialogs, ACancelledDialogAcceptsNothing) {
  TDialogFixture f;
  Rtl::SetCommonDialogHook([](QDialog& Dialog) { Rtl::CancelCommonDialog(Dialog); });
  Rtl::TOwned<TXKestSaveImageFileCommand> command(Rtl::New<TXKestSaveImageFileCommand>(QStringLiteral("/tmp/a.bin")));
  command->Execute();
  EXPECT_FALSE(command->Accepted);
}

TEST(UnusableDrive, ARefusedDeviceGivesThePermissionTextAndAMissingOneTheNotReadyText) {
  TProgramWords words;
  struct TRow {
    int Error;
    int32_t Code;
    uint32_t Text;
  } rows[] = {{EACCES, 10, XKest::Texts::TextDriveNoPermission}, {ENOMEDIUM, 11, XKest::Texts::TextDriveNotReady},
              {ENOENT, 11, XKest::Texts::TextDriveNotReady}};
  for (const TRow& row : rows) {
    const Rtl::TRawMediumOpener saved = Rtl::SetRawMediumOpener([&](const QString&, int& Error) -> Rtl::TRawMedium* {
      Error = row.Error;
      return nullptr;
    });
    const int32_t code = DriveTestCode(QStringLiteral("/dev/sdz1"));
    Rtl::SetRawMediumOpener(saved);
    EXPECT_EQ(code, row.Code) << row.Error;
    const QString text = UnusableDriveText(QStringLiteral("/dev/sdz1"), code);
    EXPECT_TRUE(text.contains(QStringLiteral("/dev/sdz1"))) << text.toStdString();
    EXPECT_EQ(text, XCore::Strings::xStr::SafeFormat(LgText(row.Text), {QStringLiteral("/dev/sdz1")}));
    EXPECT_EQ(text.contains(QStringLiteral("permission")), row.Code == 10) << text.toStdString();
  }
}

TEST(ImageFileCommands, TheParseActionsTextNamesEveryKindTheOpenDialogTakes) {
  QFile form(QStringLiteral(":/forms/TXKestActionFrm.form"));
  ASSERT_TRUE(form.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(form.readAll());
  const qsizetype label = text.indexOf(QStringLiteral("object Label3"));
  ASSERT_GE(label, 0);
  const QString caption = text.mid(label, text.indexOf(QStringLiteral("\n    end"), label) - label);
  for (const char* kind : {"*.img", "*.bin", "*.dd", "*.raw", "*.iso"})
    EXPECT_TRUE(caption.contains(QString::fromLatin1(kind))) << kind << " in " << caption.toStdString();
}
