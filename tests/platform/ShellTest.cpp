// Shell execute: documents and links go to xdg-open as one argument, programs get their
// parameters as separate arguments; nothing passes through a shell.
#include "Rtl.Shell.h"
#include "UserEnvironment.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

using namespace Rtl;

namespace {

// A stand-in "xdg-open" (and program) that writes its arguments, one per line, to a file.
class Shell : public UserEnvironment {
protected:
  void SetUp() override {
    UserEnvironment::SetUp();
    ASSERT_TRUE(QDir().mkpath(HomePath(QStringLiteral("bin"))));
    WriteRecorder(HomePath(QStringLiteral("bin/xdg-open")), QStringLiteral("opened"));
    WriteRecorder(HomePath(QStringLiteral("tool")), QStringLiteral("started"));
    Set("PATH", HomePath(QStringLiteral("bin")) + u':' + qEnvironmentVariable("PATH"));
  }

  void WriteRecorder(const QString& FileName, const QString& Record) {
    QFile file(FileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$@\" > \"%1.tmp\" && mv \"%1.tmp\" \"%1\"\n")
                   .arg(HomePath(Record))
                   .toUtf8());
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  // The working folder and the arguments the recorder was started with.
  QStringList Recorded(const QString& Record) {
    QElapsedTimer timer;
    timer.start();
    QFile file(HomePath(Record));
    while (!file.exists() && timer.elapsed() < 10000) QThread::msleep(10);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    lines.removeLast();
    return lines;
  }
};

}  // namespace

TEST_F(Shell, DocumentReachesTheOpenerAsOneArgument) {
  const QString target = HomePath(QStringLiteral("a file; touch pwned $(touch pwned) `x`.txt"));
  ASSERT_TRUE(ShellExecute(target));
  EXPECT_EQ(Recorded(QStringLiteral("opened")).mid(1), QStringList{target});
  EXPECT_FALSE(QFile::exists(HomePath(QStringLiteral("pwned"))));
}

TEST_F(Shell, ExecutableDataFileIsOpenedAndNeverRun) {
  // A photo from a card mounted with the default mask carries the executable bit.
  const QString photo = HomePath(QStringLiteral("IMG_0001.JPG"));
  WriteRecorder(photo, QStringLiteral("ran"));
  ASSERT_TRUE(ShellExecute(photo));
  EXPECT_EQ(Recorded(QStringLiteral("opened")).mid(1), QStringList{photo});
  EXPECT_FALSE(QFile::exists(HomePath(QStringLiteral("ran"))));
}

TEST_F(Shell, NameThatLooksLikeAnOptionIsMadeAPath) {
  ASSERT_TRUE(ShellExecute(QStringLiteral("--help"), {}, HomePath()));
  const QStringList recorded = Recorded(QStringLiteral("opened"));
  ASSERT_EQ(recorded.size(), 2);
  EXPECT_TRUE(recorded[1].endsWith(QStringLiteral("/--help")));
}

TEST_F(Shell, ProgramGetsItsParametersInItsFolder) {
  ASSERT_TRUE(ShellExecute(HomePath(QStringLiteral("tool")), QStringLiteral("/a \"two words\" $HOME;x"), HomePath(QStringLiteral("bin"))));
  EXPECT_EQ(Recorded(QStringLiteral("started")),
            (QStringList{HomePath(QStringLiteral("bin")), QStringLiteral("/a"), QStringLiteral("two words"), QStringLiteral("$HOME;x")}));
}

// The opener's exit status says whether anything could open the target: a failure is one
// for the caller, who can then try another way and tell the user. An opener still at work
// after a few seconds is showing the target itself.
TEST_F(Shell, AnOpenerThatFindsNothingToOpenWithFails) {
  const struct {
    const char* Script;
    bool Opened;
  } cases[] = {{"exit 0", true}, {"exit 3", false}, {"exit 4", false}, {"kill -9 $$", false}, {"exec sleep 5", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Script);
    QFile opener(HomePath(QStringLiteral("bin/xdg-open")));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly | QIODevice::Truncate));
    opener.write(QByteArray("#!/bin/sh\n") + c.Script + "\n");
    opener.close();
    EXPECT_EQ(ShellExecute(QStringLiteral("https://example.org/")), c.Opened);
  }
}

TEST_F(Shell, NothingToOpenFails) {
  EXPECT_FALSE(ShellExecute({}));
  Set("PATH", HomePath(QStringLiteral("nowhere")));
  EXPECT_FALSE(ShellExecute(QStringLiteral("https://example.org/")));
}
