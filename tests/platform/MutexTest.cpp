// Named mutexes: one holder at a time, within a process and between processes, released
// when the holder ends.
#include "Rtl.Mutex.h"
#include "UserEnvironment.h"

#include <QProcess>

using namespace Rtl;

namespace {

class NamedMutex : public UserEnvironment {
protected:
  // Starts a second process that takes the mutex; answers what it said.
  QString StartHolder(QProcess& Process, const QString& Name) {
    Process.start(QStringLiteral(IPC_PEER), {QStringLiteral("mutex"), Name});
    if (!Process.waitForStarted() || !Process.waitForReadyRead(10000)) return {};
    return QString::fromUtf8(Process.readLine()).trimmed();
  }

  static void End(QProcess& Process) {
    Process.closeWriteChannel();
    ASSERT_TRUE(Process.waitForFinished(10000));
  }
};

}  // namespace

TEST_F(NamedMutex, SecondProcessFailsWhileTheFirstRunsAndSucceedsAfterItEnded) {
  const QString name = QStringLiteral("Local\\vorn");
  QProcess first;
  ASSERT_EQ(StartHolder(first, name), QStringLiteral("held"));
  EXPECT_FALSE(TNamedMutex::Create(name).Held());

  QProcess second;
  EXPECT_EQ(StartHolder(second, name), QStringLiteral("busy"));
  End(second);

  End(first);
  EXPECT_TRUE(TNamedMutex::Create(name).Held());
}

TEST_F(NamedMutex, OtherProcessesSeeTheMutexOfThisOne) {
  TNamedMutex mine = TNamedMutex::Create(QStringLiteral("myvorn"));
  ASSERT_TRUE(mine.Held());
  QProcess other;
  EXPECT_EQ(StartHolder(other, QStringLiteral("myvorn")), QStringLiteral("busy"));
  End(other);
}

TEST_F(NamedMutex, OneHolderPerNameInAProcessUntilReleased) {
  TNamedMutex first = TNamedMutex::Create(QStringLiteral("Local\\a/b"));
  ASSERT_TRUE(first.Held());
  EXPECT_FALSE(TNamedMutex::Create(QStringLiteral("Local\\a/b")).Held());
  EXPECT_TRUE(TNamedMutex::Create(QStringLiteral("Local\\a_b")).Held()) << "names are kept apart exactly";

  TNamedMutex moved = std::move(first);
  EXPECT_FALSE(first.Held());
  EXPECT_FALSE(TNamedMutex::Create(QStringLiteral("Local\\a/b")).Held());
  moved.Release();
  EXPECT_TRUE(TNamedMutex::Create(QStringLiteral("Local\\a/b")).Held());
}

TEST_F(NamedMutex, LockFileStaysInTheRuntimeFolder) {
  const QString fileName = TNamedMutex::LockFileName(QStringLiteral("../../x/..\\y"));
  EXPECT_TRUE(fileName.startsWith(HomePath(QStringLiteral("run/brevane/mutex-")))) << fileName.toStdString();
  EXPECT_FALSE(fileName.mid(HomePath(QStringLiteral("run/brevane/")).size()).contains(u'/'));
}
