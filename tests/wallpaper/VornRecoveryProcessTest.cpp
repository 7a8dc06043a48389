// vorn's "Recover Photos" on a desktop's drive list: vorn runs under openbox with trayer as
// the tray's host, in a mount namespace that shows it a user's machine (the system disk's
// partitions, a card reader's card, a reader without a card); the tray menu's item starts
// tarnwick, which must come up on that machine, list the card and end well when closed.
#include "FatCorpus.h"
#include "ProgramDriver.h"
#include "UserMachine.h"
#include "XvfbServer.h"

#include "XBrindlexData.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>

namespace {

using Driver::RunUntil;

// The process of this one's children named Name, 0 when there is none.
pid_t ChildNamed(const QByteArray& Name) {
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile status(QStringLiteral("/proc/%1/status").arg(entry));
    if (!status.open(QIODevice::ReadOnly)) continue;
    QByteArray name, parent;
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (line.startsWith("Name:")) name = line.mid(5).trimmed();
      if (line.startsWith("PPid:")) parent = line.mid(5).trimmed();
    }
    if (name == Name && parent.toLongLong() == ::getpid()) return pid_t(entry.toLongLong());
  }
  return 0;
}

// While it lives, the programs that children of this process leave behind become its own
// children, so that their end can be waited for.
class TSubreaper {
public:
  TSubreaper() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
  ~TSubreaper() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
};

// The session's window manager and tray, ended with it.
struct TSessionPrograms {
  QProcess Openbox, Trayer;
  ~TSessionPrograms() {
    for (QProcess* program : {&Trayer, &Openbox}) {
      program->terminate();
      program->waitForFinished(5000);
    }
  }
};

}  // namespace

TEST(VornRecoveryProcess, RecoverPhotosStartsTarnwickOnADesktopsDrivesWhichListsTheCard) {
  if (const QString tool = Driver::MissingTool({"Xvfb", "openbox", "trayer"}); !tool.isEmpty())
    GTEST_SKIP() << qPrintable(tool) << " is not installed (scripts/setup.sh installs it)";
  if (!FatCorpus::ToolsPresent()) GTEST_SKIP() << "mkfs.fat or mtools missing";
  if (const QString why = UserMachine::TUserMachine::NamespaceUnavailable(); !why.isEmpty())
    GTEST_SKIP() << why.toStdString();
  QTemporaryDir folder;
  const QString card = folder.filePath(QStringLiteral("card.img"));
  ASSERT_TRUE(FatCorpus::MakeImage(card, {}, 8 << 20, 0, {}));
  UserMachine::TUserMachine machine;
  ASSERT_TRUE(machine.MakeDesktop(card));

  Driver::TXvfbServer xvfb;
  ASSERT_FALSE(xvfb.Display().isEmpty()) << "Xvfb did not start";
  TSessionPrograms session;
  ASSERT_TRUE(xvfb.StartWindowManager(session.Openbox)) << "openbox did not start";
  session.Trayer.setProcessEnvironment(xvfb.SessionEnvironment());
  session.Trayer.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("top")});
  ASSERT_TRUE(session.Trayer.waitForStarted());

  Driver::TProgramDriver vorn{QStringLiteral(VORN_PROGRAM)};
  vorn.SetDisplay(xvfb.Display());
  vorn.Environment().remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));  // the tray icon docks the X11 way
  const QString data = vorn.Home() + QStringLiteral("/.local/share/Brevane/Desktop/");
  QDir().mkpath(data + QStringLiteral("Pictures"));
  {  // Settings of an earlier run: no first-run question.
    Rtl::TOwned<XBrindlexData::TXBrindlexIni> ini(Rtl::New<XBrindlexData::TXBrindlexIni>(nullptr));
    ini->Clear();
    ASSERT_TRUE(ini->SaveToFile(data + QStringLiteral("vorn.ini"), false));
  }
  vorn.SetChildSetup(machine.ChildSetup());
  TSubreaper subreaper;
  ASSERT_TRUE(vorn.Start()) << qPrintable(vorn.Error());

  // The tray icon's menu, and its "Recover Photos".
  ASSERT_TRUE(vorn.Wait(QStringLiteral("@QSystemTrayIconSys"), 20000)) << qPrintable(vorn.Output());
  ASSERT_TRUE(RunUntil([&] {
    return vorn.Send({QStringLiteral("rclick"), QStringLiteral("@QSystemTrayIconSys")}) &&
           vorn.Wait(QStringLiteral("@QMenu"), 2000);
  }, 20000)) << "no tray menu";
  ASSERT_TRUE(vorn.Send({QStringLiteral("click"), QStringLiteral("@QMenu"), QStringLiteral("Recover Photos")}));

  // tarnwick comes up, its driver on the socket it inherited from vorn.
  Driver::TProgramDriver tarnwick{QString()};
  const QString window = QStringLiteral("VQYFrm");
  ASSERT_TRUE(RunUntil([&] { return tarnwick.Attach(vorn.Socket()) && tarnwick.Wait(window, 1000); }, 30000))
      << "tarnwick did not come up: " << qPrintable(vorn.Output());
  const pid_t recovery = ChildNamed("tarnwick");
  ASSERT_NE(recovery, 0);
  auto click = [&](const QString& Path) { return bool(tarnwick.Send({QStringLiteral("click"), window + u'.' + Path})); };
  ASSERT_TRUE(click(QStringLiteral("NextBtn")));
  ASSERT_TRUE(tarnwick.Wait(window + QStringLiteral(".RecoverDiskBtn")));
  ASSERT_TRUE(click(QStringLiteral("NextBtn")));
  ASSERT_TRUE(tarnwick.Wait(window + QStringLiteral(".DriveBox")));
  const QStringList drives = {QStringLiteral("(/dev/nvme0n1p1, 512.00 MB)"), QStringLiteral("(/dev/nvme0n1p2, 400.00 GB)"),
                              QStringLiteral("CARD32 (/dev/sda1, 8.00 MB)")};
  EXPECT_EQ(tarnwick.Send({QStringLiteral("get"), window + QStringLiteral(".DriveBox"), QStringLiteral("items")}).Values, drives);
  ASSERT_TRUE(tarnwick.Send({QStringLiteral("select"), window + QStringLiteral(".DriveBox"), drives[2]}));
  EXPECT_NE(tarnwick.Send({QStringLiteral("get"), window + QStringLiteral(".SizeGroupBox"), QStringLiteral("visible")}).Value(),
            QStringLiteral("1"));
  QDir().mkpath(QStringLiteral("vorn-shots"));
  EXPECT_TRUE(xvfb.Screen().save(QStringLiteral("vorn-shots/recover-photos-drive-page.png")));

  // Closed, tarnwick ends with 0; vorn goes on.
  ASSERT_TRUE(tarnwick.Send({QStringLiteral("close"), window}));
  int status = -1;
  const bool ended = RunUntil([&] { return ::waitpid(recovery, &status, WNOHANG) == recovery; }, 20000);
  if (!ended) ::kill(recovery, SIGKILL);
  ASSERT_TRUE(ended) << "tarnwick did not end";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_TRUE(vorn.Send({QStringLiteral("windows")})) << "vorn no longer answers";
}
