// Autostart entries: written with the program's command line, found and removed by the
// program they start, and nobody else's entry touched.
#include "Rtl.Autostart.h"
#include "UserEnvironment.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

using namespace Rtl;

namespace {

class Autostart : public UserEnvironment {
protected:
  QString EntryFile(const QString& Name) const { return HomePath(QStringLiteral(".config/autostart/")) + Name + QStringLiteral(".desktop"); }

  void WriteForeign(const QString& Name, const QString& Exec) {
    ASSERT_TRUE(QDir().mkpath(HomePath(QStringLiteral(".config/autostart"))));
    QFile file(EntryFile(Name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(("[Desktop Entry]\nType=Application\nName=" + Name + "\nExec=" + Exec + "\n").toUtf8());
  }

  const QString program = QStringLiteral("/opt/brevane/vorn");
};

}  // namespace

TEST(ExecLines, ArgumentsSurviveTheDesktopEntryQuoting) {
  const QStringList cases[] = {
      {QStringLiteral("/opt/brevane/vorn"), QStringLiteral("/a")},
      {QStringLiteral("/home/a b/vorn"), QStringLiteral("/a"), QStringLiteral("x y")},
      {QStringLiteral("/p/q\"r$s`t\\u"), QStringLiteral("100%"), QStringLiteral("%1"), QStringLiteral("")},
      {QStringLiteral("/p/é"), QStringLiteral("'quoted'"), QStringLiteral("a;b|c&d>e")},
  };
  for (const QStringList& arguments : cases) {
    const QString line = ExecLine(arguments.first(), arguments.mid(1));
    EXPECT_TRUE(line.startsWith(u'"')) << line.toStdString();
    EXPECT_EQ(ParseExecLine(line), arguments) << line.toStdString();
  }
  EXPECT_EQ(ExecLine(QStringLiteral("/opt/vorn"), {QStringLiteral("/a")}), QStringLiteral("\"/opt/vorn\" /a"));
  EXPECT_EQ(ParseExecLine(QStringLiteral("  sh  -c \"x y\"")), (QStringList{QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("x y")}));
}

TEST_F(Autostart, EntryIsWrittenFoundAndRemoved) {
  EXPECT_TRUE(FindAutostartEntries(program).isEmpty());
  ASSERT_TRUE(WriteAutostartEntry(QStringLiteral("vorn"), program, {QStringLiteral("/a"), QStringLiteral("/lang:de")}));

  QFile file(EntryFile(QStringLiteral("vorn")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("[Desktop Entry]\nType=Application\nName=vorn\nExec=\"/opt/brevane/vorn\" /a /lang:de\n"));
  EXPECT_EQ(FindAutostartEntries(program), QStringList{EntryFile(QStringLiteral("vorn"))});

  // Written again under the same name, it stays one entry.
  ASSERT_TRUE(WriteAutostartEntry(QStringLiteral("vorn"), program, {QStringLiteral("/a")}));
  EXPECT_EQ(FindAutostartEntries(program).size(), 1);

  EXPECT_TRUE(RemoveAutostartEntries(program));
  EXPECT_TRUE(FindAutostartEntries(program).isEmpty());
  EXPECT_FALSE(QFile::exists(EntryFile(QStringLiteral("vorn"))));
}

TEST_F(Autostart, RemovingTakesEveryEntryOfTheProgramAndNoForeignOne) {
  WriteForeign(QStringLiteral("renamed"), QStringLiteral("\"/opt/brevane/vorn\" /a"));
  WriteForeign(QStringLiteral("unquoted"), QStringLiteral("/opt/brevane/vorn"));
  WriteForeign(QStringLiteral("helper"), QStringLiteral("/opt/brevane/vorn-helper /a"));
  WriteForeign(QStringLiteral("wrapper"), QStringLiteral("sh -c \"/opt/brevane/vorn /a\""));
  WriteForeign(QStringLiteral("upper"), QStringLiteral("\"/OPT/BREVANE/VORN\" /a"));
  ASSERT_TRUE(WriteAutostartEntry(QStringLiteral("vorn"), program, {QStringLiteral("/a")}));

  EXPECT_EQ(FindAutostartEntries(program).size(), 3);
  EXPECT_TRUE(RemoveAutostartEntries(program));
  for (const char* foreign : {"helper", "wrapper", "upper"}) EXPECT_TRUE(QFile::exists(EntryFile(QString::fromLatin1(foreign)))) << foreign;
  for (const char* ours : {"vorn", "renamed", "unquoted"}) EXPECT_FALSE(QFile::exists(EntryFile(QString::fromLatin1(ours)))) << ours;
}

TEST_F(Autostart, NamesThatAreNoPlainFileNameAreRefused) {
  for (const char* name : {"", ".", "..", "../vorn", "a/b"})
    EXPECT_FALSE(WriteAutostartEntry(QString::fromLatin1(name), program, {})) << name;
  EXPECT_FALSE(QFile::exists(HomePath(QStringLiteral(".config/vorn.desktop"))));
}

// The entry for a program whose path holds a character the launchers treat specially is
// started by GLib's launcher with that program and its arguments, and found again.
TEST_F(Autostart, EveryLauncherStartsTheProgramWhateverItsPathHolds) {
  const QString launcher = QStandardPaths::findExecutable(QStringLiteral("gio"));
  ASSERT_FALSE(launcher.isEmpty()) << "gio (libglib2.0-bin) is missing";
  const char* characters[] = {"%", "%%", "%f", " ", "\"", "'", "`", "$", "\\", ";", "&", "|", "<", ">",
                              "~", "*", "?", "#", "(", ")", "=", "\t", "\u00e9"};
  const QStringList arguments{QStringLiteral("/a"), QStringLiteral("100%"), QStringLiteral("x y")};
  for (const char* character : characters) {
    const QString folder = HomePath(QStringLiteral("bin/a") + QString::fromUtf8(character) + u'b');
    const QString program = folder + QStringLiteral("/prog");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.ran\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    ASSERT_TRUE(WriteAutostartEntry(QStringLiteral("vorn"), program, arguments));
    EXPECT_EQ(FindAutostartEntries(program), QStringList{EntryFile(QStringLiteral("vorn"))}) << character;
    QProcess launch;
    launch.start(launcher, {QStringLiteral("launch"), EntryFile(QStringLiteral("vorn"))});
    ASSERT_TRUE(launch.waitForFinished(10000));
    EXPECT_EQ(launch.exitCode(), 0) << character << ": " << launch.readAllStandardError().toStdString();
    QFile ran(program + QStringLiteral(".ran"));
    QElapsedTimer guard;
    guard.start();
    while (ran.size() == 0 && launch.exitCode() == 0 && guard.elapsed() < 10000) QThread::msleep(10);
    ASSERT_TRUE(ran.open(QIODevice::ReadOnly)) << character;
    EXPECT_EQ(QString::fromUtf8(ran.readAll()), arguments.join(u'\n') + u'\n') << character;
  }
}
