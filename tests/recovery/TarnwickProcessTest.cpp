// The recovery program as a process, driven like a user: a FAT32 card image of the test
// corpus parsed for its photos, every file restored into a new folder, the window closed.
// A second start meanwhile ends at once; the settings are stored when the program ends.
#include "FatCorpus.h"
#include "ProgramDriver.h"

#include "Rtl.Registry.h"
#include "XKest.Ini.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>

namespace {

using Driver::TProgramDriver;

// The value of the file-type setting in the settings store of the program's home.
QString StoredFileType(const QString& Home, const QString& Name) {
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", QDir(Home).filePath(".config").toUtf8());
  QString value;
  {
    Rtl::TOwned<Rtl::TRegistry> registry(Rtl::New<Rtl::TRegistry>());
    if (registry->OpenKeyReadOnly(QString::fromLatin1(XKest::Ini::RegistryKey) + QStringLiteral("FileTypes")) &&
        registry->ValueExists(Name))
      value = registry->ReadString(Name);
  }
  saved.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", saved);
  return value;
}

// Polls a widget's property until it reads Expected.
bool WaitFor(TProgramDriver& Program, const QString& Path, const QString& Property, const QString& Expected,
             int TimeoutMs = 60000) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < TimeoutMs) {
    if (Program.Send({"get", Path, Property}).Value() == Expected) return true;
    QThread::msleep(50);
  }
  return false;
}

QList<QByteArray> FilesIn(const QString& Folder) {
  QList<QByteArray> contents;
  for (const QFileInfo& info : QDir(Folder).entryInfoList(QDir::Files, QDir::Name)) {
    QFile file(info.filePath());
    if (file.open(QIODevice::ReadOnly)) contents << file.readAll();
  }
  std::sort(contents.begin(), contents.end());
  return contents;
}

}  // namespace

TEST(TarnwickProcess, RestoresTheCardImagesPhotosAsAUserWould) {
  if (!FatCorpus::ToolsPresent()) GTEST_SKIP() << "mkfs.fat or mtools missing";
  FatCorpus::TCorpus corpus;
  ASSERT_TRUE(corpus.Build(32)) << corpus.Error.toStdString();
  TProgramDriver program(QStringLiteral(TARNWICK_PROGRAM));
  ASSERT_TRUE(program.Start()) << program.Error().toStdString();
  const QString window = QStringLiteral("VQYFrm");
  ASSERT_TRUE(program.Wait(window)) << program.Output().toStdString();
  auto click = [&](const QString& Path) { return program.Send({"click", window + u'.' + Path}); };

  // Welcome, then the action: parse a card image, chosen in the open dialog.
  ASSERT_TRUE(click("NextBtn"));
  ASSERT_TRUE(program.Wait(window + ".RecoverDiskImageBtn"));
  ASSERT_TRUE(program.Send({"click", window + ".RecoverDiskImageBtn", "6", "8"}));  // on its circle
  ASSERT_TRUE(click("NextBtn"));
  ASSERT_TRUE(program.Wait("@QFileDialog"));
  ASSERT_TRUE(program.Send({"filedialog", corpus.Image}));

  // The file types, with the camera raw kind ".3fr" added; Start scans.
  ASSERT_TRUE(program.Wait(window + ".ImageTypesView"));
  ASSERT_TRUE(program.Send({"check", window + ".ImageTypesView", "1", ".3fr"}));
  ASSERT_TRUE(click("NextBtn"));

  // The scan ends on the found files; all of them are checked, then a new folder is chosen.
  ASSERT_TRUE(WaitFor(program, window + ".NextBtn", "text", "Restore")) << program.Output().toStdString();
  ASSERT_TRUE(program.Wait(window + ".CheckAllBtn"));
  ASSERT_TRUE(click("CheckAllBtn"));
  ASSERT_TRUE(click("NextBtn"));
  ASSERT_TRUE(program.Wait("FolderEdit"));
  const QString folder = QDir(program.Home()).filePath("Restored photos");
  ASSERT_TRUE(program.Send({"type", "FolderEdit", folder}));
  ASSERT_TRUE(program.Send({"button", "OK"}));

  // Restoring, then the finish page shows the folder.
  ASSERT_TRUE(WaitFor(program, window + ".CancelBtn", "text", "Close")) << program.Output().toStdString();

  QList<QByteArray> expected = {corpus.Live["A.JPG"], corpus.Live["FRAG.JPG"]};
  expected << corpus.Deleted.values() << corpus.Carved.values();
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FilesIn(folder), expected);

  // A second start while the program runs ends at once, with nothing to say.
  QProcess second;
  QProcessEnvironment environment = program.Environment();
  environment.remove("QT_QPA_GENERIC_PLUGINS");
  second.setProcessEnvironment(environment);
  second.start(QStringLiteral(TARNWICK_PROGRAM));
  ASSERT_TRUE(second.waitForFinished(10000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);

  // The choice of ".3fr" is stored when the program ends, not before.
  EXPECT_NE(StoredFileType(program.Home(), "_3fr"), "True");
  ASSERT_TRUE(program.Send({"close", window}));
  EXPECT_EQ(program.WaitForExit(), 0) << program.Output().toStdString();
  EXPECT_EQ(StoredFileType(program.Home(), "_3fr"), "True");
}

TEST(TarnwickProcess, SigtermAndSigintEndItAsClosingDoesWithTheWorkCancelledAndTheSettingsSaved) {
  for (int signal : {SIGTERM, SIGINT}) {
    TProgramDriver program(QStringLiteral(TARNWICK_PROGRAM));
    // A blank card image of 256 MiB: nothing to find, and a scan that takes a moment.
    const QString image = QDir(program.Home()).filePath(QStringLiteral("card.img"));
    QFile card(image);
    ASSERT_TRUE(card.open(QIODevice::WriteOnly) && card.resize(qint64(256) << 20));
    card.close();
    ASSERT_TRUE(program.Start()) << program.Error().toStdString();
    const QString window = QStringLiteral("VQYFrm");
    ASSERT_TRUE(program.Wait(window)) << program.Output().toStdString();
    ASSERT_TRUE(program.Send({"click", window + ".NextBtn"}));
    ASSERT_TRUE(program.Wait(window + ".RecoverDiskImageBtn"));
    ASSERT_TRUE(program.Send({"click", window + ".RecoverDiskImageBtn", "6", "8"}));
    ASSERT_TRUE(program.Send({"click", window + ".NextBtn"}));
    ASSERT_TRUE(program.Wait("@QFileDialog"));
    ASSERT_TRUE(program.Send({"filedialog", image}));
    ASSERT_TRUE(program.Wait(window + ".ImageTypesView"));
    ASSERT_TRUE(program.Send({"check", window + ".ImageTypesView", "1", ".3fr"}));
    ASSERT_TRUE(program.Send({"click", window + ".NextBtn"}));  // the scan starts
    ASSERT_EQ(::kill(pid_t(program.ProcessId()), signal), 0);
    EXPECT_EQ(program.WaitForExit(), 0) << signal << program.Output().toStdString();
    EXPECT_EQ(StoredFileType(program.Home(), "_3fr"), "True") << signal;
  }
}
