#include "XNet.Dialogs.h"

#include "NetTestSupport.h"
#include "Rtl.ComCtrls.h"
#include "Rtl.Dialogs.h"
#include "Rtl.StdCtrls.h"
#include "Rtl.StringList.h"
#include "XCommandFr.h"
#include "XCore.Strings.h"
#include "XMorel.Lg.h"
#include "XMorel.VCL.Indicators.h"
#include "XMorel.VCL.Labels.h"
#include "XPlatform.System.h"
#include "XShellUtils.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

using namespace XNet::Dialogs;
using namespace XNet::Engine;
using namespace NetTest;

namespace {

// The message boxes and the desktop's opener, recorded.
struct TUserDouble {
  static inline QStringList Messages;
  static inline QList<Rtl::TClass> Frames;
  static inline QStringList Opened;  // "verb file | folder"

  static int32_t Message(const QString& Text, const QString&, const XForms::TXMessageIcon&, int32_t,
                         Rtl::TClass Frame) {
    Messages << Text;
    Frames << Frame;
    return 1;
  }
  static uintptr_t Open(const QString& Operation, const QString& File, const QString&, const QString& Directory) {
    Opened << Operation + u' ' + File + QStringLiteral(" | ") + Directory;
    return 42;
  }
};

// The status line of a request's dialog as it stands when the request completes (the
// wrapper, and with it the dialog, may go right after).
class TStatusAtEnd : public Rtl::TObject {
  RTL_CLASS(TStatusAtEnd, Rtl::TObject)
public:
  void Complete(Rtl::TObject*, TXNetWrapper* Wrapper) {
    Completed = true;
    Result = Wrapper->Result;
    if (auto* dialog = dynamic_cast<TXNetDownloadDialog*>(Wrapper->Dialog()))
      if (auto* form = dynamic_cast<TXNetDownloadDlg*>(dialog->Form())) Status = form->StatusLabel->Caption();
  }
  bool Completed = false;
  int32_t Result = -100;
  QString Status;
};
RTL_CLASS_IMPL(TStatusAtEnd)

class DownloadDialog : public NetFixture {
protected:
  void SetUp() override {
    NetFixture::SetUp();
    fMessage = XForms::MessageDlgProc;
    fOpen = XShellUtils::ShellExecuteProc;
    XForms::MessageDlgProc = TUserDouble::Message;
    XShellUtils::ShellExecuteProc = TUserDouble::Open;
    TUserDouble::Messages.clear();
    TUserDouble::Frames.clear();
    TUserDouble::Opened.clear();
    WriteAll(Target(), "old target");
  }
  void TearDown() override {
    NetFixture::TearDown();
    XForms::MessageDlgProc = fMessage;
    XShellUtils::ShellExecuteProc = fOpen;
    Rtl::SetCommonDialogHook(nullptr);
    XMorel::Lg::CurrentLg->Clear();
  }
  QString Target() const { return folder.filePath("pack.bin"); }
  TXNetDownloadDialog* DialogOf(int Index = 0) const {
    return dynamic_cast<TXNetDownloadDialog*>(engine->Wrapper(Index)->Dialog());
  }
  static TXNetDownloadDlg* FormOf(TXNetDownloadDialog* Dialog) {
    return dynamic_cast<TXNetDownloadDlg*>(Dialog->Form());
  }
  // Waits for the request's end (its completion recorded).
  bool Completed(int Count = 1) {
    return RunUntil([&] { return recorder->Completions.size() >= Count; });
  }

  QTemporaryDir folder;
  TDataFolderScope dataFolder{folder.path()};

private:
  XForms::TXMessageDlgProc fMessage = nullptr;
  XShellUtils::TShellExecuteProc fOpen = nullptr;
};

TEST_F(DownloadDialog, IsA448By129WindowWithTheControlsInPlace) {
  Rtl::TOwned<TXNetDownloadDialog> dialog = Rtl::MakeOwned<TXNetDownloadDialog>(nullptr);
  TXNetDownloadDlg* form = FormOf(dialog.get());
  ASSERT_NE(form, nullptr) << "the window is made with the component";
  EXPECT_EQ(form->ClientWidth(), 448);
  EXPECT_EQ(form->ClientHeight(), 129);
  EXPECT_EQ(form->ProgressBar->Max(), 1000);
  EXPECT_EQ(form->ProgressBar->Top(), 34);
  EXPECT_EQ(form->PathLabel->Width(), 432);
  EXPECT_EQ(form->CloseCheck->Width(), 310);
  EXPECT_EQ(form->CancelButton->Left(), 365);
  EXPECT_TRUE(form->CancelButton->Cancel());

  dialog->Start(dfDialog);
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(form->ProgressBar->Style(), Rtl::pbstMarquee);
  EXPECT_TRUE(form->CloseCheck->Visible());
  EXPECT_FALSE(form->OpenButton->Visible());
  dialog->Close(2);
  dialog->Start(dfDialog | dfCloseWhenDone);
  EXPECT_FALSE(form->CloseCheck->Visible()) << "closing when done is already chosen";
  EXPECT_TRUE(form->CloseCheck->Checked());
}

TEST_F(DownloadDialog, AWriteFailureShowsItsMessageThenClosesWithCancel) {
  LoadWords({{0x410D, "Cannot write %s"}});
  server.Script({{"www.files.invalid/pack.bin", QJsonObject{{"body", "fresh"}}}});
  const QString blocked = folder.filePath("plain-file/inside.bin");
  WriteAll(folder.filePath("plain-file"), "a file where a folder should be");
  engine->Download("pack", "", dfDialog, 0, QString(), blocked, "http://www.files.invalid/pack.bin", OnComplete());
  TXNetDownloadDialog* dialog = DialogOf();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(recorder->Completions.value(0).Result, nrWriteFailed);
  EXPECT_EQ(TUserDouble::Messages, QStringList{"Cannot write " + blocked});
  EXPECT_EQ(engine->WrapperCount(), 0) << "the closed dialog lets its request go";
}

TEST_F(DownloadDialog, ClosesByItselfWhenAskedAndOtherwiseStaysWithItsRequestUntilClosed) {
  server.Script({{"www.files.invalid/pack.bin", QJsonObject{{"body", QString(3000, 'p')}}}});
  engine->Download("pack", "", dfDialog | dfCloseWhenDone, 0, QString(), Target(),
                   "http://www.files.invalid/pack.bin", OnComplete());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(recorder->Completions.value(0).Result, nrSuccess);
  EXPECT_TRUE(TUserDouble::Messages.isEmpty());

  LoadWords({{0x8100CAD2, "Close"}, {0x8100BEF5, "Cancel"}});
  engine->Download("pack", "", dfDialog, 0, QString(), Target(), "http://www.files.invalid/pack.bin", OnComplete());
  TXNetDownloadDialog* dialog = DialogOf();
  ASSERT_TRUE(Completed(2));
  ASSERT_FALSE(RunUntil([&] { return engine->WrapperCount() == 0; }, 300)) << "kept while its dialog is open";
  TXNetDownloadDlg* form = FormOf(dialog);
  EXPECT_TRUE(form->Visible());
  EXPECT_TRUE(dialog->Finished);
  EXPECT_FALSE(form->CloseCheck->Visible());
  EXPECT_EQ(form->ProgressBar->Position(), 1000);
  EXPECT_EQ(form->ProgressBar->Style(), Rtl::pbstNormal);
  EXPECT_EQ(form->CancelButton->Caption(), "Close");
  EXPECT_FALSE(form->OpenButton->Visible()) << "nothing was offered";
  form->CancelButton->Click();
  EXPECT_EQ(dialog->ModalResult(), 1);
  EXPECT_TRUE(RunUntil([&] { return engine->WrapperCount() == 0; }));
}

TEST_F(DownloadDialog, OffersToRunAProgramAndToOpenOtherFiles) {
  LoadWords({{0x81003288, "Run"}, {0x810016B8, "Open"}});
  server.Script({{"www.files.invalid/setup.exe", QJsonObject{{"body", "MZ not really"}}},
                 {"www.files.invalid/photo.jpg", QJsonObject{{"body", "jpeg bytes"}}}});
  const struct Case {
    const char* File;
    const char* Caption;
  } cases[] = {{"setup.exe", "Run"}, {"photo.jpg", "Open"}};
  int done = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.File);
    const QString target = folder.filePath(c.File);
    engine->Download("file", "", dfDialog | dfOfferOpen, 0, QString(), target,
                     QStringLiteral("http://www.files.invalid/") + c.File, OnComplete());
    TXNetDownloadDialog* dialog = DialogOf();
    ASSERT_TRUE(Completed(++done));
    TXNetDownloadDlg* form = FormOf(dialog);
    EXPECT_EQ(form->OpenButton->Caption(), c.Caption);
    EXPECT_TRUE(form->OpenButton->Visible());
    EXPECT_TRUE(form->FolderButton->Visible());
    EXPECT_FALSE(QFile::permissions(target) & QFile::ExeOwner) << "a download never becomes a program";
    TUserDouble::Opened.clear();
    form->OpenButton->Click();
    EXPECT_EQ(TUserDouble::Opened, QStringList{"open \"" + target + "\" | " + folder.path()})
        << "the opener gets the file, never a command";
    EXPECT_EQ(dialog->ModalResult(), 1);
    ASSERT_TRUE(RunUntil([&] { return engine->WrapperCount() == 0; }));
  }
}

TEST_F(DownloadDialog, ListedFilesAreOfferedOneByOneWithTheirOwnButtons) {
  Rtl::TOwned<TXNetDownloadDialog> dialog = Rtl::MakeOwned<TXNetDownloadDialog>(nullptr);
  dialog->Start(dfDialog | dfOfferOpen);
  dialog->AddOpenFile("/tmp/a/tool.EXE");
  dialog->AddOpenFile("/tmp/b/notes.txt");
  dialog->AddOpenFile("/tmp/c/skip.txt");
  XForms::MessageDlgProc = [](const QString& Text, const QString& Caption, const XForms::TXMessageIcon& Icon,
                              int32_t Default, Rtl::TClass Frame) -> int32_t {
    TUserDouble::Message(Text, Caption, Icon, Default, Frame);
    return QList<int32_t>{1, 6, 2}.value(TUserDouble::Messages.size() - 1, 2);
  };
  dialog->Finish(true, QString());
  EXPECT_EQ(TUserDouble::Frames, (QList<Rtl::TClass>{XCommandFr::TXCmdRunOpenFolderCancel::StaticClass(),
                                                     XCommandFr::TXCmdOpenOpenFolderCancel::StaticClass(),
                                                     XCommandFr::TXCmdOpenOpenFolderCancel::StaticClass()}));
  EXPECT_EQ(TUserDouble::Opened, (QStringList{"open \"/tmp/a/tool.EXE\" | /tmp/a", "open \"/tmp/b\" | /tmp/b"}));
  EXPECT_FALSE(FormOf(dialog.get())->OpenButton->Visible());
}

TEST_F(DownloadDialog, TheCloseBoxCancelsOnlyWhatMayBeCancelled) {
  server.Script(
      {{"www.files.invalid/slow", QJsonObject{{"body", QString(20000, 's')}, {"trickle", QJsonArray{500, 0.2}}}}});
  engine->Download("pack", "", dfDialog, 0, QString(), Target(), "http://www.files.invalid/slow", OnComplete());
  TXNetDownloadDialog* dialog = DialogOf();
  TXNetDownloadDlg* form = FormOf(dialog);
  ASSERT_TRUE(RunUntil([&] { return TemporarySizeOf(Target()) > 0; }));
  dialog->SetCanCancel(false);
  EXPECT_FALSE(form->CancelButton->Enabled());
  form->Perform(Rtl::WM_SYSCOMMAND, Rtl::SC_CLOSE, 0);
  EXPECT_TRUE(form->Visible());
  EXPECT_FALSE(dialog->Canceled());

  dialog->SetCanCancel(true);
  form->Perform(Rtl::WM_SYSCOMMAND, Rtl::SC_CLOSE, 0);
  EXPECT_TRUE(dialog->Canceled());
  EXPECT_FALSE(form->Visible());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(recorder->Completions.value(0).Result, nrCancelled);
  EXPECT_TRUE(TUserDouble::Messages.isEmpty()) << "a cancelled request says nothing";
  EXPECT_TRUE(TemporaryFilesOf(Target()).isEmpty());
  EXPECT_EQ(ReadAll(Target()), "old target");
}

TEST_F(DownloadDialog, AHiddenDialogGetsNoUpdatesWhileTheRequestGoesOn) {
  LoadWords({{0x4101, "left %s, %s of %s, %s"}, {0x4103, "%s KB/s"}});
  server.Script(
      {{"www.files.invalid/slow", QJsonObject{{"body", QString(6000, 's')}, {"trickle", QJsonArray{500, 0.1}}}}});
  Rtl::TOwned<TStatusAtEnd> end = Rtl::MakeOwned<TStatusAtEnd>();
  engine->Download("pack", "", dfDialog | dfShowFileName, 0, QString(), Target(), "http://www.files.invalid/slow",
                   TXNetWrapperEvent(end.get(), &TStatusAtEnd::Complete));
  TXNetDownloadDlg* form = FormOf(DialogOf());
  ASSERT_TRUE(RunUntil([&] { return !form->StatusLabel->Caption().isEmpty() && form->ProgressBar->Position() > 0; }));
  EXPECT_EQ(form->PathLabel->Caption(), Target());
  EXPECT_EQ(form->ProgressBar->Style(), Rtl::pbstNormal);
  form->Hide();
  const QString status = form->StatusLabel->Caption();
  ASSERT_TRUE(RunUntil([&] { return end->Completed; }));
  EXPECT_EQ(end->Result, nrSuccess);
  EXPECT_EQ(end->Status, status) << "no update reached the hidden window";
  EXPECT_EQ(ReadAll(Target()), QByteArray(6000, 's'));
  EXPECT_TRUE(RunUntil([&] { return engine->WrapperCount() == 0; })) << "a hidden dialog holds nothing back";
}

TEST_F(DownloadDialog, AskingForTheTargetFirst) {
  server.Script({{"www.files.invalid/pack.bin", QJsonObject{{"body", "asked"}}}});
  const QString chosen = folder.filePath("chosen.bin");
  Rtl::SetCommonDialogHook([&](QDialog& Dialog) { Rtl::CancelCommonDialog(Dialog); });
  engine->Download("pack", "", dfAskTarget, 0, QString(), Target(), "http://www.files.invalid/pack.bin", OnComplete());
  EXPECT_EQ(engine->WrapperCount(), 0) << "a cancelled question starts nothing";

  Rtl::SetCommonDialogHook([&](QDialog& Dialog) {
    auto& files = static_cast<QFileDialog&>(Dialog);
    EXPECT_EQ(QDir(files.directory()).absolutePath(),
              QDir(XPlatform::System::BVSystem()->MyDocumentsFolder()).absolutePath())
        << "a name of the server's choosing is proposed in the documents folder";
    Rtl::AnswerFileDialog(Dialog, chosen);
  });
  engine->Download("pack", "", dfAskTarget, 0, QString(), folder.filePath("suggested.bin"),
                   "http://www.files.invalid/pack.bin", OnComplete());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(ReadAll(chosen), "asked");
  EXPECT_EQ(ReadAll(Target()), "old target");

  Rtl::TOwned<TXNetFileCollection> files = Rtl::MakeOwned<TXNetFileCollection>();
  files->AddSimpleFile("http://www.files.invalid/pack.bin", Target())->Rename = true;
  Rtl::SetCommonDialogHook([&](QDialog& Dialog) { Rtl::CancelCommonDialog(Dialog); });
  engine->DownloadFiles("files", "", 0, 0, files.get(), OnComplete());
  EXPECT_EQ(files->Count(), 0) << "a refused file leaves the list";
  EXPECT_EQ(engine->WrapperCount(), 0);
}

}  // namespace
