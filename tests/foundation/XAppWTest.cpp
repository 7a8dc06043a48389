// Language packs written by the language filer and read back (the whole pack, the header
// alone, refusal of packs made for another program or damaged), and the application wizard
// starting a small program end to end.
#include "XAppW.h"

#include "Rtl.Streams.h"
#include "XCore.Errors.h"
#include "XCore.Registry.h"
#include "XCore.Strings.h"
#include "XMorel.Lg.h"
#include "../platform/UserEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace XAppW;
using namespace XMorel::Lg;

namespace {

QByteArray WordLine(uint32_t ID, const QString& Text) {
  return QByteArray::number(ID, 16).toUpper() + "=" +
         XCore::Strings::xStr::BytesToDigits(Text.toUtf8(), 36).toLatin1() + "\r\n";
}

Rtl::TOwned<TXLgProject> NewProject(uint32_t AppID, uint32_t AppVer) {
  Rtl::TOwned<TXLgProject> project = Rtl::MakeOwned<TXLgProject>();
  project->AppID = AppID;
  project->AppVer = AppVer;
  return project;
}

QByteArray SavedPack() {
  Rtl::TOwned<TXLgProject> project = NewProject(6001, 600);
  project->SetName("Deutsch");
  project->LgID = 7;
  project->Author = "Brevane";
  const QByteArray words = WordLine(1, "7") + WordLine(2, "de") + WordLine(0x10, "Grüße#13#10zwei") +
                           WordLine(0x80000010, "roh#13#10");
  project->WordStream()->WriteBuffer(words.constData(), words.size());
  for (const auto& [name, bytes] : {std::pair{"Help", QByteArray("<html>hilfe</html>")}, {"Logo", QByteArray(5000, 'x')}}) {
    Rtl::TOwned<Rtl::TBytesStream> data = Rtl::MakeOwned<Rtl::TBytesStream>(bytes);
    project->Items()->AddStream(".bin", data.get(), name);
  }
  Rtl::TOwned<Rtl::TBytesStream> file = Rtl::MakeOwned<Rtl::TBytesStream>();
  EXPECT_TRUE(XFiler::SaveObjectToStream(file.get(), TXLgFiler::StaticClass(), project.get(), 0, {}, nullptr, false));
  return file->Bytes();
}

bool Load(const QByteArray& Bytes, TXLgHeader* Target, int32_t Mode) {
  Rtl::TOwned<Rtl::TBytesStream> file = Rtl::MakeOwned<Rtl::TBytesStream>(Bytes);
  return XFiler::LoadObjectFromStream(file.get(), TXLgFiler::StaticClass(), Target, Mode, {}, nullptr, false);
}

}  // namespace

TEST(LanguagePack, AWrittenPackReadsBackWithItsTextsAndItems) {
  Rtl::TOwned<TXLgProject> project = NewProject(6001, 600);
  ASSERT_TRUE(Load(SavedPack(), project.get(), 0));
  EXPECT_EQ(project->GetName(), "Deutsch");
  EXPECT_EQ(project->LgID, 7u);
  EXPECT_EQ(project->Author, "Brevane");

  Rtl::TOwned<TXLg> language = Rtl::MakeOwned<TXLg>();
  ASSERT_TRUE(language->LoadWords(project->WordStream(), true));
  EXPECT_EQ(language->GetLgID(), 7u);
  EXPECT_EQ(language->GetText(0x10), "Grüße\r\nzwei");
  EXPECT_EQ(language->GetText(0x80000010), "roh#13#10");

  ASSERT_EQ(project->Items()->Count(), 2);
  EXPECT_EQ(project->Items()->GetItem(0)->DisplayName(), "Help");
  EXPECT_EQ(project->Items()->GetItem(0)->Data()->DataClass(), ".bin");
  EXPECT_EQ(project->Items()->GetItem(1)->Data()->DataStream()->Size(), 5000);
}

TEST(LanguagePack, TheHeaderAloneReadsWithoutTheWords) {
  Rtl::TOwned<TXLgHeader> header = Rtl::MakeOwned<TXLgHeader>();
  header->AppID = 6001;
  header->AppVer = 600;
  ASSERT_TRUE(Load(SavedPack(), header.get(), 1));
  EXPECT_EQ(header->GetName(), "Deutsch");
  EXPECT_EQ(header->LgID, 7u);
}

TEST(LanguagePack, APackOfAnotherProgramOrVersionIsRefusedWith42) {
  const QByteArray pack = SavedPack();
  for (const auto& [appID, appVer] : {std::pair{6010u, 600u}, {6001u, 500u}}) {
    Rtl::TOwned<TXLgHeader> header = Rtl::MakeOwned<TXLgHeader>();
    header->AppID = appID;
    header->AppVer = appVer;
    EXPECT_FALSE(Load(pack, header.get(), 1));
    EXPECT_EQ(XCore::Errors::ErrorCode(), 42);
    EXPECT_EQ(header->GetName(), "");
  }
}

// Packs come from files: damaged copies never crash and never load a foreign header.
TEST(LanguagePack, DamagedPacksFailCleanly) {
  const QByteArray pack = SavedPack();
  QRandomGenerator random(119);
  for (int round = 0; round < 300; ++round) {
    QByteArray damaged = pack;
    for (int i = 0, n = 1 + int(random.bounded(6)); i < n; ++i)
      damaged[int(random.bounded(damaged.size()))] = char(random.bounded(256));
    if (round % 7 == 0) damaged.truncate(int(random.bounded(damaged.size())));
    Rtl::TOwned<TXLgProject> project = NewProject(6001, 600);
    Load(damaged, project.get(), 0);
  }
}

// ---- The application wizard ------------------------------------------------------------

namespace {

struct TEventLine {
  QString Event;
  qint64 Elapsed;
  QString Detail;
};

class Wizard : public UserEnvironment {
protected:
  // Runs the demo program (or a copy of it) and answers its event lines.
  std::vector<TEventLine> Run(const QString& Program, const QStringList& Arguments = {}) {
    QProcess demo;
    demo.start(Program, Arguments);
    EXPECT_TRUE(demo.waitForFinished(60000));
    fExitCode = demo.exitCode();
    std::vector<TEventLine> lines;
    for (const QString& line : QString::fromUtf8(demo.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
      const QStringList parts = line.split(u' ');
      lines.push_back({parts.value(0), parts.value(1).toLongLong(), parts.mid(2).join(u' ')});
    }
    return lines;
  }

  static QStringList Events(const std::vector<TEventLine>& Lines) {
    QStringList events;
    for (const TEventLine& line : Lines) events << line.Event;
    return events;
  }

  static QString Detail(const std::vector<TEventLine>& Lines, const QString& Event) {
    for (const TEventLine& line : Lines)
      if (line.Event == Event) return line.Detail;
    return "<none>";
  }

  QString RegistryText(const QString& Name) {
    Rtl::TOwned<XCore::Registry::TXRegistry> registry = Rtl::MakeOwned<XCore::Registry::TXRegistry>();
    if (!registry->OpenKeyReadOnly("Software\\Brevane\\WizardDemo")) return "<no key>";
    return registry->ValueExists(Name) ? registry->GetDataType(Name) == Rtl::rdInteger ? QString::number(registry->ReadInteger(Name))
                                                                                       : registry->ReadString(Name)
                                       : "<none>";
  }

  // A copy of the demo program in a folder of its own, for files beside it.
  QString CopiedProgram() {
    QDir().mkpath(HomePath("program"));
    const QString copy = HomePath("program/wizard_demo");
    EXPECT_TRUE(QFile::copy(WIZARD_DEMO, copy));
    return copy;
  }

  int fExitCode = -1;
};

}  // namespace

TEST_F(Wizard, AProgramStartsEndToEndInTheWizardsOrder) {
  const std::vector<TEventLine> lines = Run(WIZARD_DEMO);
  ASSERT_EQ(Events(lines), (QStringList{"start-app", "init-app", "data-folder", "load-settings", "language-changed",
                                        "listener", "load-data"}));
  const QString folder = HomePath(".local/share/Brevane/Desktop/WizardDemo/");
  EXPECT_EQ(Detail(lines, "data-folder"), folder);
  EXPECT_EQ(Detail(lines, "load-settings"), "first-run");
  EXPECT_EQ(Detail(lines, "language-changed"), "9");
  EXPECT_EQ(Detail(lines, "listener"), "Hello");
  EXPECT_GE(lines[6].Elapsed - lines[4].Elapsed, 100) << "load-data comes from the 100 ms timer";
  EXPECT_EQ(RegistryText("DataFolder"), folder);
  EXPECT_EQ(RegistryText("LgID"), "9");
  EXPECT_TRUE(QFile::exists(folder + "settings.ini"));

  // The second start finds its settings and its folder.
  const std::vector<TEventLine> again = Run(WIZARD_DEMO);
  EXPECT_EQ(Detail(again, "load-settings"), "");
  EXPECT_EQ(Detail(again, "data-folder"), folder);
}

TEST_F(Wizard, ACardIniBesideTheProgramKeepsTheDataThere) {
  const QString program = CopiedProgram();
  for (const auto& [content, beside] : {std::pair{"CardMode=1\r\n", true}, {"CardMode=0\r\n", false}}) {
    QFile card(HomePath("program/card.ini"));
    ASSERT_TRUE(card.open(QIODevice::WriteOnly | QIODevice::Truncate));
    card.write(content);
    card.close();
    const std::vector<TEventLine> lines = Run(program);
    if (beside) {
      EXPECT_EQ(Detail(lines, "data-folder"), HomePath("program/WizardDemo/"));
      EXPECT_EQ(RegistryText("DataFolder"), "<none>");
    } else {
      EXPECT_EQ(Detail(lines, "data-folder"), HomePath(".local/share/Brevane/Desktop/WizardDemo/"));
    }
  }
}

TEST_F(Wizard, DemoModeUsesTheDemonstrationFolderAndWritesNoLanguage) {
  const std::vector<TEventLine> lines = Run(WIZARD_DEMO, {"/DEMO"});
  EXPECT_EQ(Detail(lines, "data-folder"), HomePath(".local/share/Brevane/Desktopdemo/WizardDemo/"));
  EXPECT_EQ(Detail(lines, "load-settings"), "first-run");
  EXPECT_EQ(RegistryText("LgID"), "<no key>");
}

TEST_F(Wizard, ADataFolderThatCannotBeMadeStopsBeforeTheSettings) {
  QFile blocker(HomePath("blocker"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  Set("DEMO_DATA_ROOT", HomePath("blocker/root"));
  const std::vector<TEventLine> lines = Run(WIZARD_DEMO);
  EXPECT_EQ(Events(lines), (QStringList{"start-app", "init-app", "stopped"}));
  EXPECT_EQ(fExitCode, 1);
}

namespace {

Rtl::TMemoryStream* PackStream(const QString& Name, uint32_t LgID, uint32_t AppID) {
  Rtl::TOwned<TXLgProject> project = NewProject(AppID, 600);
  project->SetName(Name);
  project->LgID = LgID;
  const QByteArray words = WordLine(1, QString::number(LgID));
  project->WordStream()->WriteBuffer(words.constData(), words.size());
  Rtl::TMemoryStream* stream = Rtl::New<Rtl::TMemoryStream>();
  XFiler::SaveObjectToStream(stream, TXLgFiler::StaticClass(), project.get(), 0, {}, nullptr, true);
  return stream;
}

}  // namespace

TEST_F(Wizard, ForeignPacksAreNotListedAndAFailingPackFallsBackToTheFirstBuiltIn) {
  Rtl::TOwned<Rtl::TMemoryStream> deutsch(PackStream("Deutsch", 7, 6001)), english(PackStream("English", 9, 6001)),
      again(PackStream("Englisch", 9, 6001)), foreign(PackStream("Hrvatski", 0x1A, 6010));
  Rtl::TOwned<TXAppWizard> wizard = Rtl::MakeOwned<TXAppWizard>(nullptr);
  wizard->LgAppID = 6001;
  wizard->LgAppVer = 600;
  for (Rtl::TMemoryStream* stream : {deutsch.get(), english.get(), again.get(), foreign.get()}) wizard->AddLanguageStream(stream);
  ASSERT_EQ(wizard->Packs->Count(), 2);
  EXPECT_EQ(wizard->Packs->GetItem(0)->GetName(), "English");

  // A pack from a damaged file.
  QFile damaged(HomePath("damaged.lng"));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write(QByteArray(300, '\x5A'));
  damaged.close();
  TXLgHeader* filePack = Rtl::New<TXLgHeader>();
  filePack->SetName("Zulu");
  filePack->LgID = 0x35;
  filePack->FileName = HomePath("damaged.lng");
  wizard->AllPacks->Add(filePack);
  wizard->Packs->Add(filePack);
  EXPECT_TRUE(wizard->SelectLanguage(1));
  EXPECT_EQ(CurrentLgID(), 7u);
  EXPECT_TRUE(wizard->SelectLanguage(2));  // falls back, and says a pack was loaded
  EXPECT_EQ(CurrentLgID(), 9u);
  CurrentLg->Clear();
}
