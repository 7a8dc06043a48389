// The card-copy log and the finish page: Save Log only on the copy's finish page, writing
// the log as UTF-8; the restore folder handed to the desktop's opener as it stands.
#include "ProgramFixture.h"

#include "Rtl.Dialogs.h"
#include "Rtl.Messages.h"
#include "XKest.Dlgs.Finish.h"
#include "XKest.Dlgs.ImageFile.h"
#include "XCore.Strings.h"
#include "XKest.Dlgs.VQY.h"
#include "XKest.Frames.VQYShare.h"
#include "XKest.Gears.Work.I.h"
#include "XKest.Gears.Work.h"
#include "XKest.Texts.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Labels.h"
#include "XMorel.VCL.Panels.h"
#include "XMorel.VCL.RichEdit.h"
#include "XMorel.Wiz.Pages.h"

#include <QDialog>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

using namespace XKest::View::Pages;
using XKest::Gears::Work::I::LgText;

TEST(CardCopyLog, SaveLogIsOfferedOnTheFinishPageOnlyAndWritesUtf8) {
  ProgramTest::TProgramFixture program;
  auto* frame = program.Frame<XKest::Dlgs::ImageFile::TXKestImageFileFrm>(wpImageFile);
  auto* save = dynamic_cast<XMorel::VCL::Buttons::TXButton*>(frame->FindComponent("SaveLogBtn"));
  ASSERT_NE(save, nullptr);
  program.Gear()->GoTo(wpImageFile);  // the copy page: no card, so the copy fails at once
  EXPECT_FALSE(save->Enabled());
  EXPECT_TRUE(frame->StatusLog()->ReadOnly());
  program.Answers = {1};
  Rtl::ProcessMessagesUntil([&] { return program.Page() == wpImageFileFinish; }, 20000);
  ASSERT_EQ(program.Page(), wpImageFileFinish);
  EXPECT_TRUE(save->Enabled());

  frame->ClearLog();
  program.View()->Notify(XMorel::Wiz::Pages::NewNotification<XKest::Gears::Work::TXLogStringAspect>(
      nullptr, QStringLiteral("Cluster 12: Lesefehler übersprungen")));
  frame->AddLogLine(QStringLiteral("Position 1024 \u2713"));
  const QString target = program.Config.filePath("log.txt");
  Rtl::SetCommonDialogHook([&](QDialog& Dialog) { Rtl::AnswerFileDialog(Dialog, target); });
  frame->SaveLogBtnClick(nullptr);
  Rtl::SetCommonDialogHook(nullptr);
  QFile file(target);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.contains("Lesefehler \xC3\xBC" "bersprungen")) << bytes.toStdString();
  EXPECT_TRUE(bytes.contains("Position 1024 \xE2\x9C\x93")) << bytes.toStdString();
  EXPECT_EQ(QString::fromUtf8(bytes).count(u'\n'), 2);
}

// A log that cannot be written is said, naming the file and the system's reason; nothing
// passes on to the application, which would show nothing.
TEST(CardCopyLog, ALogThatCannotBeSavedIsSaidWithItsFileAndTheReason) {
  ProgramTest::TProgramFixture program;
  auto* frame = program.Frame<XKest::Dlgs::ImageFile::TXKestImageFileFrm>(wpImageFile);
  frame->AddLogLine(QStringLiteral("Position 1024"));
  const QString target = program.Config.filePath("missing/log.txt");
  Rtl::SetCommonDialogHook([&](QDialog& Dialog) { Rtl::AnswerFileDialog(Dialog, target); });
  EXPECT_NO_THROW(frame->SaveLogBtnClick(nullptr));
  Rtl::SetCommonDialogHook(nullptr);
  ASSERT_EQ(program.Messages.size(), 1);
  EXPECT_TRUE(program.Messages[0].startsWith(XCore::Strings::xStr::SafeFormat(LgText(XKest::Texts::TextLogNotSaved), {target})))
      << program.Messages[0].toStdString();
  EXPECT_TRUE(program.Messages[0].contains(QString::fromLocal8Bit(std::strerror(ENOENT)))) << program.Messages[0].toStdString();
}

TEST(FinishPage, OpenFolderHandsTheFolderToTheOpenerAsOneArgument) {
  ProgramTest::TProgramFixture program;
  auto* frame = program.Frame<XKest::Dlgs::Finish::TXKestFinishFrm>(wpFinish);
  const QString folder = program.Config.filePath(QStringLiteral("a\"$(touch x)"));
  program.Engine()->DataGear()->RestoreFolder = folder;
  program.GoTo(wpFinish);
  EXPECT_EQ(frame->Folder(), folder);
  frame->OpenFolderBtnClick(nullptr);
  EXPECT_EQ(program.Launcher.Opened, QStringList{folder});
  EXPECT_TRUE(program.Launcher.Started.isEmpty());
  EXPECT_FALSE(QFile::exists(program.Config.filePath("x")));
}

// The checked files a restore did not write whole are counted and named, with the file that
// keeps the readable part of one, in place of the picture below; a whole restore shows none.
TEST(FinishPage, NamesTheFilesNotRestoredWhole) {
  using XCore::Strings::xStr;
  ProgramTest::TProgramFixture program;
  auto* frame = program.Frame<XKest::Dlgs::Finish::TXKestFinishFrm>(wpFinish);
  auto* box = dynamic_cast<XMorel::VCL::Panels::TXGroupBox*>(frame->FindComponent("UnrestoredGroupBox"));
  auto* picture = dynamic_cast<XMorel::VCL::Panels::TXPanel*>(frame->FindComponent("ComposablePanel"));
  ASSERT_NE(box, nullptr);
  ASSERT_NE(picture, nullptr);
  program.Engine()->DataGear()->Unrestored = {{QStringLiteral("000002.jpg"), QStringLiteral("000002 (incomplete).jpg")},
                                              {QStringLiteral("000003.jpg"), QString()}};
  program.GoTo(wpFinish);
  EXPECT_TRUE(box->Visible());
  EXPECT_FALSE(picture->Visible());
  EXPECT_EQ(box->Caption(), xStr::SafeFormat(LgText(XKest::Texts::TextNotRestoredWhole), {QStringLiteral("2")}));
  EXPECT_EQ(frame->UnrestoredLines(),
            (QStringList{xStr::SafeFormat(LgText(XKest::Texts::TextKeptIncomplete),
                                          {QStringLiteral("000002.jpg"), QStringLiteral("000002 (incomplete).jpg")}),
                         QStringLiteral("000003.jpg")}));

  program.Engine()->DataGear()->Unrestored.clear();
  program.GoTo(wpWelcome);
  program.GoTo(wpFinish);
  EXPECT_FALSE(box->Visible());
  EXPECT_TRUE(picture->Visible());
  EXPECT_TRUE(frame->UnrestoredLines().isEmpty());
}

TEST(FinishPage, OpenFolderAndTheShareMarksSaySoWhenTheDesktopHasNoOpener) {
  ProgramTest::TProgramFixture program;
  program.Launcher.Opens = false;
  auto* frame = program.Frame<XKest::Dlgs::Finish::TXKestFinishFrm>(wpFinish);
  const QString folder = program.Config.filePath(QStringLiteral("restored"));
  program.Engine()->DataGear()->RestoreFolder = folder;
  program.GoTo(wpFinish);
  frame->OpenFolderBtnClick(nullptr);
  ASSERT_EQ(program.Messages.size(), 1);
  EXPECT_EQ(program.Messages[0], XCore::Strings::xStr::SafeFormat(LgText(XKest::Texts::TextNoOpener), {folder}));
  auto* share = dynamic_cast<XKest::Frames::VQYShare::TXVQYShareFrm*>(program.Window()->ComposerPanel()->Controls(0));
  ASSERT_NE(share, nullptr);
  share->ShareActionExecute(share->FindComponent(QStringLiteral("actShareFacebook")));
  ASSERT_EQ(program.Launcher.Opened.size(), 2);
  ASSERT_EQ(program.Messages.size(), 2);
  EXPECT_EQ(program.Messages[1], XCore::Strings::xStr::SafeFormat(LgText(XKest::Texts::TextNoOpener), {program.Launcher.Opened[1]}));
}
