#include "XPrj.h"

#include "DesignerWords.h"

#include "XCommandFr.h"
#include "XForms.h"

#include "Rtl.Menus.h"
#include "Rtl.SafeSave.h"
#include "Rtl.StringList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using XPrj::TXProgress;
using XPrj::TXProject;

QByteArray ReadAll(const QString& Path) {
  QFile file(Path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& Path, const QByteArray& Bytes) {
  QFile file(Path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(Bytes);
}

// The host of the tests: its document is a byte string written to and read from the files.
class THost : public Rtl::TObject {
  RTL_CLASS(THost, Rtl::TObject)
public:
  void Init(Rtl::TObject*, TXProgress*) { Calls << QStringLiteral("init"); }
  void ToForm(Rtl::TObject*, TXProgress*) { Calls << QStringLiteral("toform"); }
  void FromForm(Rtl::TObject*, TXProgress*) { Calls << QStringLiteral("fromform"); }
  void Open(Rtl::TObject* Sender, TXProgress*) {
    Calls << QStringLiteral("open");
    Document = ReadAll(static_cast<TXProject*>(Sender)->FileName);
  }
  void Save(Rtl::TObject* Sender, TXProgress*) {
    const QString temporary = static_cast<TXProject*>(Sender)->TempFileName;
    Calls << QStringLiteral("save");
    TempNames << temporary;
    if (FailSave) throw std::runtime_error("disk full");
    WriteAll(temporary, Document);
  }
  void Export(Rtl::TObject* Sender, TXProgress*) {
    WriteAll(static_cast<TXProject*>(Sender)->ExportFileName, "partial");
    throw std::runtime_error("export failed");
  }
  void Cancelled(Rtl::TObject*) { ++Cancels; }

  QStringList Calls;
  QStringList TempNames;
  QByteArray Document;
  bool FailSave = false;
  int Cancels = 0;
};

// The message boxes shown, each answered with the next answer (Yes when none is left).
struct TBoxes {
  struct TBox {
    QString Text, Caption;
    uint16_t Icon;
    Rtl::TClass Buttons;
  };
  static inline QList<TBox> Shown;
  static inline QList<int32_t> Answers;
  static int32_t Show(const QString& Text, const QString& Caption, const XForms::TXMessageIcon& Icon, int32_t,
                      Rtl::TClass Buttons) {
    Shown << TBox{Text, Caption, Icon.Number, Buttons};
    return Answers.isEmpty() ? 6 : Answers.takeFirst();
  }
};

class Project : public testing::Test {
protected:
  void SetUp() override {
    TBoxes::Shown.clear();
    TBoxes::Answers.clear();
    fSavedProc = std::exchange(XForms::MessageDlgProc, &TBoxes::Show);
    ASSERT_TRUE(fFolder.isValid());
    fHost = Rtl::MakeOwned<THost>();
    fPrj = Rtl::MakeOwned<TXProject>(nullptr);
    fPrj->OnInitProject = XPrj::TXProgressNotifyEvent(fHost.get(), &THost::Init);
    fPrj->OnProjectToForm = XPrj::TXProgressNotifyEvent(fHost.get(), &THost::ToForm);
    fPrj->OnFormToProject = XPrj::TXProgressNotifyEvent(fHost.get(), &THost::FromForm);
    fPrj->OnOpenProject = XPrj::TXProgressNotifyEvent(fHost.get(), &THost::Open);
    fPrj->OnSaveProject = XPrj::TXProgressNotifyEvent(fHost.get(), &THost::Save);
    fPrj->OnExportProject = XPrj::TXProgressNotifyEvent(fHost.get(), &THost::Export);
    fPrj->OnWorkingCancel = Rtl::TNotifyEvent(fHost.get(), &THost::Cancelled);
  }
  void TearDown() override { XForms::MessageDlgProc = fSavedProc; }

  QString Path(const QString& Name) const { return fFolder.filePath(Name); }
  QStringList Files() const { return QDir(fFolder.path()).entryList(QDir::Files, QDir::Name); }
  // The document "edited" unsaved in the set Current, and the set Other stored as "other".
  void EditCurrentBesideOther(const QString& Current, const QString& Other) {
    WriteAll(Other, "other");
    fPrj->FileName = Current;
    fPrj->Modified = true;
    fHost->Document = "edited";
  }

  TDesignerWords fWords;
  QTemporaryDir fFolder;
  Rtl::TOwned<THost> fHost;
  Rtl::TOwned<TXProject> fPrj;
  XForms::TXMessageDlgProc fSavedProc = nullptr;
};

TEST_F(Project, SaveWritesThroughATemporaryFileBesideTheSetAndLeavesNoneBehind) {
  struct TCase {
    const char* What;
    QStringList Existing;
    const char* Temporary;
  } cases[] = {
      {"a new file", {}, "prj.tmp"},
      {"prj.tmp taken", {QStringLiteral("prj.tmp")}, "prj1.tmp"},
      {"prj.tmp and prj1.tmp taken", {QStringLiteral("prj.tmp"), QStringLiteral("prj1.tmp")}, "prj2.tmp"},
  };
  for (const TCase& c : cases) {
    QTemporaryDir folder;
    for (const QString& name : c.Existing) WriteAll(folder.filePath(name), "someone else's");
    fHost->TempNames.clear();
    fHost->Document = "the set";
    fPrj->FileName = folder.filePath(QStringLiteral("Summer.zgl"));
    fPrj->Modified = true;

    EXPECT_TRUE(fPrj->SaveProject(nullptr)) << c.What;
    EXPECT_EQ(fHost->TempNames, QStringList{folder.filePath(QLatin1String(c.Temporary))}) << c.What;
    EXPECT_EQ(ReadAll(fPrj->FileName), "the set") << c.What;
    EXPECT_TRUE(fPrj->TempFileName.isEmpty()) << c.What;
    EXPECT_FALSE(fPrj->Modified) << c.What;
    QStringList expected = c.Existing;
    expected << QStringLiteral("Summer.zgl");
    expected.sort();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name), expected) << c.What;
    for (const QString& name : c.Existing) EXPECT_EQ(ReadAll(folder.filePath(name)), "someone else's") << c.What;
  }
  EXPECT_TRUE(TBoxes::Shown.isEmpty());
}

TEST_F(Project, TheBackupHoldsTheFirstSaveAfterTheSecond) {
  fPrj->SetCreateBackup(true);
  fPrj->FileName = Path(QStringLiteral("a.zgl"));
  fHost->Document = "first";
  ASSERT_TRUE(fPrj->SaveProject(nullptr));
  fHost->Document = "second";
  ASSERT_TRUE(fPrj->SaveProject(nullptr));
  EXPECT_EQ(ReadAll(Path(QStringLiteral("a.zgl"))), "second");
  EXPECT_EQ(ReadAll(Path(QStringLiteral("a.~zgl"))), "first");
  EXPECT_EQ(Files(), (QStringList{QStringLiteral("a.zgl"), QStringLiteral("a.~zgl")}));
}

// A set opened through a symbolic link (a link to a link, a relative link, a link into
// another folder) is saved into the file the links name; the links stay links.
TEST_F(Project, ASaveThroughASymbolicLinkWritesTheLinkedFileAndKeepsTheLinks) {
  QTemporaryDir elsewhere;
  const QString real = elsewhere.filePath(QStringLiteral("Summer.zgl"));
  struct TCase {
    const char* What;
    QStringList Links;  // each names the next, the last names the real file
    QString Target;
  } cases[] = {
      {"a link into another folder", {Path(QStringLiteral("a.zgl"))}, real},
      {"a link to a link", {Path(QStringLiteral("b.zgl")), Path(QStringLiteral("c.zgl"))}, real},
      {"a relative link", {Path(QStringLiteral("d.zgl"))}, QStringLiteral("e.zgl")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const QString target = QDir(fFolder.path()).absoluteFilePath(c.Target);
    WriteAll(target, "old set");
    for (int i = 0; i < c.Links.size(); ++i)
      ASSERT_TRUE(QFile::link(i + 1 < c.Links.size() ? c.Links[i + 1] : c.Target, c.Links[i]));
    fPrj->SetCreateBackup(true);
    fPrj->FileName = c.Links[0];
    fHost->Document = "new set";
    ASSERT_TRUE(fPrj->SaveProject(nullptr));
    EXPECT_EQ(ReadAll(target), "new set");
    EXPECT_EQ(ReadAll(QFileInfo(target).path() + QStringLiteral("/") + QFileInfo(target).completeBaseName() +
                      QStringLiteral(".~zgl")),
              "old set");
    for (const QString& link : c.Links) EXPECT_TRUE(QFileInfo(link).isSymLink()) << link.toStdString();
    EXPECT_EQ(fPrj->FileName, c.Links[0]);
    EXPECT_FALSE(QFile::exists(QFileInfo(target).path() + QStringLiteral("/prj.tmp")));
  }
}

// A rename the system refuses.
class TFailingRename : public Rtl::TSaveSystem {
public:
  bool Rename(const QString&, const QString&) override { return false; }
};

TEST_F(Project, AFailedSaveLeavesTheOldSetAsItWasAndNoTemporaryFile) {
  for (bool failRename : {true, false}) {
    QTemporaryDir folder;
    const QString set = folder.filePath(QStringLiteral("a.zgl"));
    WriteAll(set, "old set");
    TBoxes::Shown.clear();
    for (bool backup : {false, true}) {
      fPrj->SetCreateBackup(backup);
      fPrj->FileName = set;
      fPrj->Modified = true;
      fHost->Document = "new set";
      fHost->FailSave = !failRename;
      TFailingRename failing;
      Rtl::TSaveSystem* before = Rtl::SetSaveSystem(failRename ? &failing : nullptr);
      const bool saved = fPrj->SaveProject(nullptr);
      Rtl::SetSaveSystem(before);

      EXPECT_FALSE(saved);
      EXPECT_EQ(fPrj->Status(), XPrj::psFailed);
      EXPECT_TRUE(fPrj->Modified) << "the changes are still unsaved";
      EXPECT_EQ(ReadAll(set), "old set");
      EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("prj.tmp"))));
    }
    ASSERT_EQ(TBoxes::Shown.size(), 2);
    EXPECT_EQ(TBoxes::Shown[0].Text, QStringLiteral("The operation failed.\r\nThe set could not be saved to %1.").arg(set));
    EXPECT_EQ(TBoxes::Shown[0].Caption, QStringLiteral("Error"));
    EXPECT_EQ(TBoxes::Shown[0].Icon, XForms::IconWarning);
    EXPECT_EQ(TBoxes::Shown[0].Buttons, XCommandFr::TXCmdOK::StaticClass());
  }
}

TEST_F(Project, AnUntitledSetOrABackupIsSavedAsAndWithoutADialogNothingIsWritten) {
  for (const QString& name : {QString(), Path(QStringLiteral("a.~zgl"))}) {
    fPrj->FileName = name;
    EXPECT_FALSE(fPrj->SaveProject(nullptr)) << name.toStdString();
    EXPECT_TRUE(fHost->TempNames.isEmpty()) << name.toStdString();
  }
  EXPECT_TRUE(Files().isEmpty());
  EXPECT_TRUE(TBoxes::Shown.isEmpty());
}

TEST_F(Project, OpeningAMissingFileWarnsWithItsNameAndLeavesTheSetUntitled) {
  const QString missing = Path(QStringLiteral("gone.zgl"));
  EXPECT_FALSE(fPrj->OpenProject(missing, nullptr));
  EXPECT_EQ(fPrj->Status(), XPrj::psFailed);
  EXPECT_TRUE(fPrj->FileName.isEmpty());
  ASSERT_EQ(TBoxes::Shown.size(), 1);
  EXPECT_EQ(TBoxes::Shown[0].Text, QStringLiteral("The set %1 could not be opened.").arg(missing));
  EXPECT_EQ(TBoxes::Shown[0].Icon, XForms::IconWarning);
  EXPECT_EQ(fHost->Calls, QStringList{QStringLiteral("init")}) << "the model is reset, nothing is read";
  EXPECT_TRUE(fPrj->RecentFiles()->Count() == 0);
}

TEST_F(Project, AFailedOpenIsShownEmptyAgainWithAutomaticErrorHandling) {
  fPrj->AutoErrorHandling = true;
  EXPECT_FALSE(fPrj->OpenProject(Path(QStringLiteral("gone.zgl")), nullptr));
  EXPECT_EQ(fHost->Calls, (QStringList{QStringLiteral("init"), QStringLiteral("init"), QStringLiteral("toform")}));
  EXPECT_EQ(fPrj->Status(), XPrj::psFailed) << "the status is put back";
}

TEST_F(Project, OpeningReadsTheFileAndEntersItAmongTheRecentFiles) {
  const QString set = Path(QStringLiteral("a.zgl"));
  WriteAll(set, "stored");
  fPrj->Modified = true;
  TBoxes::Answers = {7};  // No: the changes are dropped
  EXPECT_TRUE(fPrj->OpenProject(set, nullptr));
  EXPECT_EQ(fHost->Document, "stored");
  EXPECT_EQ(fPrj->FileName, set);
  EXPECT_FALSE(fPrj->Modified);
  EXPECT_EQ(fPrj->RecentFiles()->Strings(0), set);
  ASSERT_EQ(TBoxes::Shown.size(), 1);
  EXPECT_EQ(TBoxes::Shown[0].Buttons, XCommandFr::TXCmdYesNoCancel::StaticClass());
}

TEST_F(Project, CancelAtTheSaveChangesQuestionKeepsTheDocumentAndTellsNothingMore) {
  const QString current = Path(QStringLiteral("current.zgl"));
  const QString other = Path(QStringLiteral("other.zgl"));
  EditCurrentBesideOther(current, other);
  TBoxes::Answers = {2};
  EXPECT_FALSE(fPrj->OpenProject(other, nullptr));
  EXPECT_EQ(fPrj->Status(), XPrj::psAborted);
  EXPECT_EQ(fPrj->FileName, current);
  EXPECT_TRUE(fPrj->Modified);
  EXPECT_EQ(fHost->Document, "edited");
  EXPECT_TRUE(fHost->Calls.isEmpty());
  ASSERT_EQ(TBoxes::Shown.size(), 1) << "the question only";
  EXPECT_EQ(TBoxes::Shown[0].Text, QStringLiteral("Save the changes to %1?").arg(current));
  EXPECT_EQ(TBoxes::Shown[0].Caption, QStringLiteral("Question"));
  TBoxes::Answers = {2};
  EXPECT_FALSE(fPrj->NewProject(nullptr)) << "the new document is refused the same way";
  EXPECT_EQ(fPrj->FileName, current);
}

TEST_F(Project, YesAtTheQuestionSavesTheSetBeingLeftFirst) {
  const QString current = Path(QStringLiteral("current.zgl"));
  const QString other = Path(QStringLiteral("other.zgl"));
  EditCurrentBesideOther(current, other);
  TBoxes::Answers = {6};
  EXPECT_TRUE(fPrj->OpenProject(other, nullptr));
  EXPECT_EQ(ReadAll(current), "edited");
  EXPECT_EQ(ReadAll(other), "other");
  EXPECT_EQ(fHost->Document, "other");
}

TEST_F(Project, TheRecentListKeepsTenNamesNewestFirstWithoutDuplicates) {
  for (int i = 0; i < 11; ++i) fPrj->AddRecentFile(QStringLiteral("/sets/%1.zgl").arg(i));
  Rtl::TStringList* recent = fPrj->RecentFiles();
  ASSERT_EQ(recent->Count(), 10);
  EXPECT_EQ(recent->Strings(0), QStringLiteral("/sets/10.zgl"));
  EXPECT_EQ(recent->Strings(9), QStringLiteral("/sets/1.zgl")) << "the oldest went";
  fPrj->AddRecentFile(QStringLiteral("/sets/5.zgl"));
  EXPECT_EQ(recent->Count(), 10);
  EXPECT_EQ(recent->Strings(0), QStringLiteral("/sets/5.zgl"));
  EXPECT_EQ(recent->IndexOf(QStringLiteral("/sets/5.zgl")), 0);
  fPrj->AddRecentFile(QStringLiteral("/sets/5.ZGL"));
  EXPECT_EQ(recent->Strings(1), QStringLiteral("/sets/5.zgl")) << "names are compared exactly";
  fPrj->AddRecentFile(QString());
  EXPECT_EQ(recent->Strings(0), QStringLiteral("/sets/5.ZGL"));
}

TEST_F(Project, TheRecentMenuDoublesAmpersandsAndOpensTheChosenEntry) {
  Rtl::TOwned<Rtl::TMenuItem> menu = Rtl::MakeOwned<Rtl::TMenuItem>(nullptr);
  fPrj->SetRecentMenu(menu.get());
  EXPECT_FALSE(menu->Enabled()) << "no entries";
  const QString first = Path(QStringLiteral("Tom & Jerry.zgl"));
  WriteAll(first, "cartoon");
  fPrj->AddRecentFile(first);
  fPrj->AddRecentFile(Path(QStringLiteral("b.zgl")));
  ASSERT_EQ(menu->Count(), 2);
  EXPECT_TRUE(menu->Enabled());
  EXPECT_EQ(menu->Items(0)->Caption(), QStringLiteral("&0 ") + Path(QStringLiteral("b.zgl")));
  EXPECT_EQ(menu->Items(1)->Caption(), QStringLiteral("&1 ") + fFolder.path() + QStringLiteral("/Tom && Jerry.zgl"));
  menu->Items(1)->Click();
  EXPECT_EQ(fHost->Document, "cartoon");
  EXPECT_EQ(fPrj->FileName, first);
  EXPECT_EQ(menu->Items(0)->Caption(), QStringLiteral("&0 ") + fFolder.path() + QStringLiteral("/Tom && Jerry.zgl"));
  menu.reset();
  fPrj->AddRecentFile(Path(QStringLiteral("c.zgl")));  // a freed menu is forgotten
}

TEST_F(Project, CancellingTellsOnce) {
  fPrj->Cancel();
  fPrj->Cancel();
  fPrj->SetStatus(XPrj::psCancelled);
  EXPECT_EQ(fHost->Cancels, 1);
  EXPECT_EQ(fPrj->Status(), XPrj::psCancelled);
}

TEST_F(Project, AFailedExportWarnsAndRemovesThePartlyWrittenFile) {
  const QString target = Path(QStringLiteral("out.zgl"));
  EXPECT_FALSE(fPrj->ExportProject(target, nullptr));
  EXPECT_FALSE(QFile::exists(target));
  ASSERT_EQ(TBoxes::Shown.size(), 1);
  EXPECT_EQ(TBoxes::Shown[0].Text, QStringLiteral("The operation failed.\r\nThe set could not be exported to %1.").arg(target));
}

TEST_F(Project, TheSettingsKeepTheRecentFilesAndTheFoldersOfTheLastFiles) {
  Rtl::TOwned<XPrj::TXProjectIniObject> ini = Rtl::MakeOwned<XPrj::TXProjectIniObject>();
  ini->Clear();
  EXPECT_FALSE(ini->ProjectFolder.isEmpty());
  EXPECT_EQ(ini->ImportFolder, ini->ProjectFolder);
  fPrj->AddRecentFile(QStringLiteral("/sets/a.zgl"));
  fPrj->ImportFileName = QStringLiteral("/imports/list.zbl");
  ini->FromProject(fPrj.get());
  EXPECT_EQ(ini->RecentFiles()->Text(), fPrj->RecentFiles()->Text());
  EXPECT_EQ(ini->ImportFolder, QStringLiteral("/imports/"));
  EXPECT_NE(ini->TemplateFolder, QStringLiteral("/imports/")) << "only the folders of names that were set";

  Rtl::TOwned<TXProject> other = Rtl::MakeOwned<TXProject>(nullptr);
  ini->ToProject(other.get());
  EXPECT_EQ(other->RecentFiles()->Text(), fPrj->RecentFiles()->Text());
}

}  // namespace

RTL_CLASS_IMPL(THost)
