// The wizard's controls: the header bar's progress bar and background, the drive list over
// a fake sysfs and mount table, and the folder dialog driven offscreen.
#include "PictureFixtures.h"
#include "ProgramWords.h"
#include "Rtl.Forms.h"
#include "Rtl.Images.h"
#include "Rtl.Screen.h"
#include "Rtl.StdCtrls.h"
#include "XKest.Gears.Work.I.h"
#include "XKest.Texts.h"
#include "XMedia.Graphics.Containers.Recovery.h"
#include "XMorel.VCL.Dlgs.Folder.h"
#include "XMorel.VCL.Indicators.h"
#include "XMorel.VCL.Labels.Recovery.h"
#include "XMorel.VCL.Shell.h"
#include "XMorel.VCL.Wiz.h"
#include "XShellCtrls.h"

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Rtl;
using PictureFixtures::SolidPng;

TEST(WizTopPanel, TheProgressBarReachesEightPixelsFromTheRightEdge) {
  TOwned<XMorel::VCL::Wiz::TXWizTopPanel> owned(New<XMorel::VCL::Wiz::TXWizTopPanel>(nullptr));
  XMorel::VCL::Wiz::TXWizTopPanel* panel = owned.get();
  EXPECT_EQ(panel->Width(), 480);
  EXPECT_EQ(panel->Height(), 60);
  EXPECT_EQ(panel->Align(), alTop);
  EXPECT_EQ(panel->SubProgress()->Width(), 252);
  panel->SetWidth(600);
  EXPECT_EQ(panel->SubProgress()->Width(), 372);
  EXPECT_EQ(panel->SubProgress()->Left(), 220);
  EXPECT_EQ(panel->SubProgress()->Max(), 1000);
  EXPECT_FALSE(panel->ShowProgress());
  panel->SetShowProgress(true);
  panel->SetProgress(250);
  panel->SetPageCaption(QStringLiteral("Scanning..."));
  EXPECT_TRUE(panel->SubProgress()->Visible());
  EXPECT_EQ(panel->Progress(), 250);
  EXPECT_EQ(panel->SubLabel()->Caption(), QStringLiteral("Scanning..."));
  EXPECT_EQ(panel->SubLabel()->ShadowDistance(), 1);
  EXPECT_TRUE(panel->SubLabel()->Font()->Style().Contains(fsBold));
}

// A caption longer than the room before the bar pushes the bar to its right, which still
// reaches eight pixels from the edge; a short caption gives the bar its place back.
TEST(WizTopPanel, TheProgressBarNeverCoversTheCaption) {
  TOwned<XMorel::VCL::Wiz::TXWizTopPanel> owned(New<XMorel::VCL::Wiz::TXWizTopPanel>(nullptr));
  XMorel::VCL::Wiz::TXWizTopPanel* panel = owned.get();
  panel->SetWidth(624);
  panel->SetShowProgress(true);
  for (const char* caption : {"Restoring the files...", "Working..."}) {
    SCOPED_TRACE(caption);
    panel->SetPageCaption(QString::fromLatin1(caption));
    const int32_t captionEnd = panel->SubLabel()->Left() + panel->SubLabel()->Width();
    EXPECT_GT(captionEnd, 12 + 60);
    EXPECT_EQ(panel->SubProgress()->Left(), std::max(220, captionEnd + 8));
    EXPECT_EQ(panel->SubProgress()->Left() + panel->SubProgress()->Width(), 624 - 8);
  }
  EXPECT_EQ(panel->SubProgress()->Left(), 220);
  panel->SetPageCaption(QStringLiteral("Restoring the files..."));
  EXPECT_GT(panel->SubProgress()->Left(), 220) << "the caption fits before the bar: no test";
}

TEST(WizTopPanel, TheBackgroundHasTheEndPictureAtTheRightAndTilesLeftwards) {
  TOwned<XMedia::Graphics::Containers::TXImageCollection> images =
      MakeOwned<XMedia::Graphics::Containers::TXImageCollection>(nullptr);
  auto* tile = XMedia::Graphics::Containers::AddImageFromGraphic(images.get(), SolidPng(30, 60, clRed).get(), "tile");
  auto* end = XMedia::Graphics::Containers::AddImageFromGraphic(images.get(), SolidPng(40, 60, clBlue).get(), "top");
  ASSERT_TRUE(tile && end);
  struct TRow {
    bool Tile, End;
    TColor Right, Left;
  } rows[] = {{true, true, clBlue, clRed}, {true, false, clRed, clRed}, {false, true, clBlue, clLime}};
  for (const TRow& row : rows) {
    TOwned<TForm> form(New<TForm>(nullptr));
    form->SetClientSize(300, 100);
    auto* panel = New<XMorel::VCL::Wiz::TXWizTopPanel>(form.get());
    panel->SetParent(form.get());
    panel->SetAlign(alNone);
    panel->SetBounds(0, 0, 200, 60);
    panel->SetColor(clLime);
    panel->SetTileImage(row.Tile ? tile->Data() : nullptr);
    panel->SetEndImage(row.End ? end->Data() : nullptr);
    TBitmap* picture = panel->SubImage()->Picture()->Bitmap();
    ASSERT_EQ(picture->Width(), 200);
    EXPECT_EQ(picture->Canvas()->Pixel(195, 30), row.Right) << row.Tile << row.End;
    EXPECT_EQ(picture->Canvas()->Pixel(3, 30), row.Left) << row.Tile << row.End;
  }
}

namespace {

// A sysfs with sda1 (fixed, mounted at "/"), sdb1 (a partition of the removable sdb) and
// mmcblk0 (a removable disk without partitions), in that name order: mmcblk0, sda1, sdb1.
struct TFakeSystem {
  TFakeSystem() {
    auto write = [](const QString& Name, const QByteArray& Bytes) {
      QDir().mkpath(QFileInfo(Name).path());
      QFile file(Name);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(Bytes);
    };
    auto node = [&](const QString& Path, const QByteArray& Size, const QByteArray& Removable, bool Partition) {
      const QString folder = Root.filePath(QStringLiteral("devices/") + Path);
      write(folder + QStringLiteral("/size"), Size + '\n');
      if (!Removable.isEmpty()) write(folder + QStringLiteral("/removable"), Removable + '\n');
      if (Partition) write(folder + QStringLiteral("/partition"), "1\n");
      QDir().mkpath(Root.filePath(QStringLiteral("class/block")));
      QFile::link(folder, Root.filePath(QStringLiteral("class/block/") + QFileInfo(Path).fileName()));
    };
    node(QStringLiteral("sdb"), "8000", "1", false);
    node(QStringLiteral("sdb/sdb1"), "7000", "", true);
    node(QStringLiteral("sda"), "90000000", "0", false);
    node(QStringLiteral("sda/sda1"), "50000000", "", true);
    node(QStringLiteral("mmcblk0"), "15523840", "1", false);
    write(Root.filePath(QStringLiteral("mounts")), "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 /media/card vfat rw 0 0\n");
    QDir().mkpath(Root.filePath(QStringLiteral("by-label")));
    QFile::link(QStringLiteral("/dev/mmcblk0"), Root.filePath(QStringLiteral("by-label/CARD\\x2032")));
  }
  TOwned<XShellCtrls::TXDriveComboBox> NewBox(XShellCtrls::TXDriveTypes Types) {
    TOwned<XShellCtrls::TXDriveComboBox> box(New<XShellCtrls::TXDriveComboBox>(nullptr));
    box->SysClassBlock = Root.filePath(QStringLiteral("class/block"));
    box->MountTable = Root.filePath(QStringLiteral("mounts"));
    box->LabelFolder = Root.filePath(QStringLiteral("by-label"));
    box->SetDriveTypes(Types);
    box->RefreshDrives();
    return box;
  }
  QTemporaryDir Root;
};

}  // namespace

TEST(DriveComboBox, ListsTheDrivesOfItsTypesAndSelectsTheSystemDriveWhenFixedOnesShow) {
  using namespace XShellCtrls;
  const TXDriveTypes all{dtUnknown, dtNoRoot, dtRemovable, dtFixed, dtRemote, dtCDROM, dtRAMDISK};
  struct TRow {
    TXDriveTypes Types;
    QStringList Listed;
    QString Selected;
  } rows[] = {
      {{dtRemovable}, {"/dev/mmcblk0", "/dev/sdb1"}, "/dev/mmcblk0"},
      {all, {"/dev/mmcblk0", "/dev/sda1", "/dev/sdb1"}, "/dev/sda1"},
      {{dtFixed}, {"/dev/sda1"}, "/dev/sda1"},
      {{dtCDROM}, {}, ""},
  };
  TFakeSystem system;
  for (const TRow& row : rows) {
    TOwned<TXDriveComboBox> box = system.NewBox(row.Types);
    QStringList listed;
    for (const TRawDrive& drive : box->ListedDrives()) listed << drive.Path;
    EXPECT_EQ(listed, row.Listed);
    EXPECT_EQ(box->ItemsEx()->Count(), row.Listed.size());
    EXPECT_EQ(box->Drive(), row.Selected);
    EXPECT_EQ(box->SystemDrive(), 1);
  }
}

TEST(DriveComboBox, CaptionsCarryTheLabelTheNodeAndTheSize) {
  TFakeSystem system;
  TOwned<XShellCtrls::TXDriveComboBox> box = system.NewBox({XShellCtrls::dtRemovable});
  ASSERT_EQ(box->ItemsEx()->Count(), 2);
  EXPECT_EQ(box->ItemsEx()->Items(0)->Caption(), QStringLiteral("CARD 32 (/dev/mmcblk0, 7.40 GB)"));
  EXPECT_EQ(box->ItemsEx()->Items(1)->Caption(), QStringLiteral("(/dev/sdb1, 3.42 MB)"));
}

TEST(DriveComboBox, DriveTypesFollowTheDeviceNames) {
  using namespace XShellCtrls;
  struct TRow {
    const char* Path;
    bool Removable;
    TXDriveType Type;
  } rows[] = {{"/dev/sdb1", true, dtRemovable}, {"/dev/sr0", true, dtCDROM}, {"/dev/ram0", false, dtRAMDISK},
              {"/dev/zram0", false, dtRAMDISK}, {"/dev/loop3", false, dtFixed}, {"/dev/nvme0n1p2", false, dtFixed}};
  for (const TRow& row : rows) {
    TRawDrive drive;
    drive.Path = QString::fromLatin1(row.Path);
    drive.Removable = row.Removable;
    EXPECT_EQ(DriveTypeOf(drive), row.Type) << row.Path;
  }
}

namespace {

using XMorel::VCL::Dlgs::Folder::TXFolderDialog;
using XMorel::VCL::Dlgs::Folder::TXFolderFrm;

TXFolderFrm* ShownFolderForm() {
  for (int i = 0; i < Screen()->FormCount(); ++i)
    if (auto* form = dynamic_cast<TXFolderFrm*>(Screen()->Forms(i)))
      if (form->IsModal()) return form;
  return nullptr;
}

}  // namespace

TEST(FolderDialog, NewFolderTwiceGivesTheNameThenTheNameWith1AndTheChoiceEndsWithASlash) {
  TProgramWords words;
  QTemporaryDir root;
  TOwned<TXFolderDialog> dialog(New<TXFolderDialog>(nullptr));
  dialog->Options()->Caption = QStringLiteral("Restore to");
  dialog->Options()->Instruction = QStringLiteral("Choose the folder");
  dialog->Data()->Folder = root.path();
  QString caption, instruction, selected;
  QStringList edits;
  QTimer::singleShot(0, [&] {
    TXFolderFrm* form = ShownFolderForm();
    ASSERT_NE(form, nullptr);
    caption = form->Caption();
    instruction = form->InstructionLabel->Caption();
    selected = form->FolderTreeView->SelectedPath();
    form->NewFolderBtn->Click();
    edits << form->FolderEdit->Text();
    form->FolderTreeView->SelectPath(root.path());
    form->NewFolderBtn->Click();
    edits << form->FolderEdit->Text();
    form->OKBtn->Click();
  });
  ASSERT_TRUE(dialog->Execute());
  EXPECT_EQ(caption, QStringLiteral("Restore to"));
  EXPECT_EQ(instruction, QStringLiteral("Choose the folder"));
  EXPECT_EQ(selected, QDir::cleanPath(root.path()));
  const QString name = XKest::Gears::Work::I::LgText(XKest::Texts::TextNewFolder);
  ASSERT_FALSE(name.isEmpty());
  // The edit shows the new folder, which the tree then selects.
  EXPECT_EQ(edits, (QStringList{QDir::cleanPath(root.filePath(name)), QDir::cleanPath(root.filePath(name + u'1'))}));
  EXPECT_TRUE(QDir(root.filePath(name)).exists());
  EXPECT_TRUE(QDir(root.filePath(name + u'1')).exists());
  EXPECT_EQ(dialog->Data()->Folder, QDir::cleanPath(root.filePath(name + u'1')) + u'/');
}

TEST(FolderDialog, TheChosenFolderEndsWithASlashAndCancelKeepsTheFormer) {
  QTemporaryDir root;
  TOwned<TXFolderDialog> dialog(New<TXFolderDialog>(nullptr));
  dialog->Data()->Folder = root.path();
  QTimer::singleShot(0, [&] {
    TXFolderFrm* form = ShownFolderForm();
    ASSERT_NE(form, nullptr);
    form->FolderEdit->SetText(QStringLiteral("/tmp"));
    form->OKBtn->Click();
  });
  ASSERT_TRUE(dialog->Execute());
  EXPECT_EQ(dialog->Data()->Folder, QStringLiteral("/tmp/"));
  QTimer::singleShot(0, [&] {
    TXFolderFrm* form = ShownFolderForm();
    ASSERT_NE(form, nullptr);
    form->FolderEdit->SetText(QStringLiteral("/var"));
    form->CancelBtn->Click();
  });
  EXPECT_FALSE(dialog->Execute());
  EXPECT_EQ(dialog->Data()->Folder, QStringLiteral("/tmp/"));
}

// The chosen folder shows highlighted while the focus is elsewhere, a right click chooses
// another, the tree draws no lines to a root, and the window shrinks no further than keeps
// its buttons apart and inside it.
TEST(FolderDialog, ShowsTheChoiceWithoutFocusTakesARightClickAndKeepsItsButtonsApart) {
  QTemporaryDir root;
  QDir(root.path()).mkpath(QStringLiteral("Album"));
  QDir(root.path()).mkpath(QStringLiteral("Backup"));
  TOwned<TXFolderDialog> dialog(New<TXFolderDialog>(nullptr));
  dialog->Data()->Folder = root.filePath(QStringLiteral("Album"));
  bool highlighted = false, decorated = true;
  QString afterRightClick;
  TRect newFolder, ok, cancel;
  int32_t clientWidth = 0, clientHeight = 0;
  QTimer::singleShot(0, [&] {
    TXFolderFrm* form = ShownFolderForm();
    ASSERT_NE(form, nullptr);
    auto* tree = static_cast<QTreeWidget*>(form->FolderTreeView->Widget());
    form->FolderEdit->SetFocus();
    ProcessMessagesUntil([&] { return form->FolderEdit->Focused(); }, 2000);
    const QRect row = tree->visualItemRect(tree->currentItem());
    const QImage picture = tree->viewport()->grab().toImage();
    const QRgb highlight = QApplication::palette(tree).color(QPalette::Active, QPalette::Highlight).rgb();
    for (int x = row.left(); x <= row.right() && !highlighted; ++x)
      highlighted = picture.pixel(x, row.center().y()) == highlight;
    decorated = tree->rootIsDecorated();
    QTreeWidgetItem* backup = tree->itemBelow(tree->currentItem());
    ASSERT_NE(backup, nullptr);
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, tree->visualItemRect(backup).center());
    afterRightClick = form->FolderEdit->Text();
    form->Widget()->grab().save(QStringLiteral(BREVANE_TEST_OUTPUT "/folder-dialog.png"));
    form->Widget()->resize(120, 100);
    ProcessMessagesUntil([&] { return form->ClientWidth() < 480; }, 2000);
    clientWidth = form->ClientWidth();
    clientHeight = form->ClientHeight();
    newFolder = form->NewFolderBtn->BoundsRect();
    ok = form->OKBtn->BoundsRect();
    cancel = form->CancelBtn->BoundsRect();
    form->Widget()->grab().save(QStringLiteral(BREVANE_TEST_OUTPUT "/folder-dialog-small.png"));
    form->CancelBtn->Click();
  });
  dialog->Execute();
  EXPECT_TRUE(highlighted) << "the chosen folder is not highlighted while the edit has the focus";
  EXPECT_FALSE(decorated) << "the tree shows lines and buttons at its root";
  EXPECT_EQ(afterRightClick, QDir::cleanPath(root.filePath(QStringLiteral("Backup"))));
  EXPECT_GE(clientWidth, 300);
  EXPECT_GE(clientHeight, 300);
  EXPECT_LE(newFolder.Right, ok.Left);
  EXPECT_LE(ok.Right, cancel.Left);
  EXPECT_LE(cancel.Right, clientWidth);
  EXPECT_LE(cancel.Bottom, clientHeight);
}

namespace {

class TPathRecorder : public TObject {
  RTL_CLASS(TPathRecorder, TObject)
public:
  void Changed(TObject*, const QString& Path) { Paths << Path; }
  QStringList Paths;
};

}  // namespace

RTL_CLASS_IMPL(TPathRecorder)

TEST(ShellTreeView, ShowsHiddenFoldersAndTellsThePathOfTheSelection) {
  QTemporaryDir root;
  QDir(root.path()).mkpath(QStringLiteral(".hidden"));
  QDir(root.path()).mkpath(QStringLiteral("Photos/2026"));
  TOwned<XMorel::VCL::Shell::TXShellTreeView> tree(New<XMorel::VCL::Shell::TXShellTreeView>(nullptr));
  EXPECT_EQ(tree->Root(), QStringLiteral("/"));
  TOwned<TPathRecorder> recorder(New<TPathRecorder>());
  tree->SetRoot(root.path());
  tree->OpenFolder(tree->Nodes(0));
  QStringList names;
  for (int i = 0; i < tree->Nodes(0)->Count(); ++i) names << tree->Nodes(0)->Item(i)->Text();
  EXPECT_EQ(names, (QStringList{".hidden", "Photos"}));
  tree->OnPathChanged = XMorel::VCL::Shell::TXPathChangedEvent(recorder.get(), &TPathRecorder::Changed);
  ASSERT_TRUE(tree->SelectPath(root.filePath(QStringLiteral("Photos/2026"))));
  EXPECT_EQ(recorder->Paths, QStringList{QDir::cleanPath(root.filePath(QStringLiteral("Photos/2026")))});
  QDir(root.path()).mkpath(QStringLiteral("Photos/2027"));
  tree->RefreshFolder(tree->Selected()->Parent());
  EXPECT_TRUE(tree->SelectPath(root.filePath(QStringLiteral("Photos/2027"))));
}
