// The machine and the user: special folders as XDG folders, the private runtime folder.
#include "Rtl.System.h"
#include "UserEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Rtl;

namespace {

class SystemFolders : public UserEnvironment {};

mode_t ModeOf(const QString& Path) {
  struct stat info {};
  EXPECT_EQ(lstat(QFile::encodeName(Path).constData(), &info), 0);
  return info.st_mode & 07777;
}

}  // namespace

TEST_F(SystemFolders, SpecialFoldersAreTheUsersXdgFoldersMadeOnDemand) {
  const struct {
    int Csidl;
    const char* Relative;
  } cases[] = {
      {CSIDL_DESKTOP, "Desktop/"},   {CSIDL_PERSONAL, "Documents/"},     {CSIDL_MYMUSIC, "Music/"},
      {CSIDL_MYPICTURES, "Pictures/"}, {CSIDL_APPDATA, ".local/share/"},
  };
  for (const auto& c : cases) {
    const QString folder = SpecialFolder(c.Csidl);
    EXPECT_EQ(folder, HomePath(QString::fromLatin1(c.Relative))) << c.Csidl;
    EXPECT_TRUE(QFileInfo(folder).isDir()) << c.Csidl;
  }
  EXPECT_EQ(SpecialFolder(CSIDL_WINDOWS), QString());
  EXPECT_EQ(SpecialFolder(CSIDL_SYSTEM), QString());
  EXPECT_TRUE(SpecialFolder(CSIDL_PROGRAM_FILES).endsWith(u'/'));
  EXPECT_EQ(HomeFolder(), HomePath() + u'/');
}

TEST_F(SystemFolders, RuntimeFolderIsPrivateToTheUser) {
  const QString folder = UserRuntimeFolder();
  EXPECT_EQ(folder, HomePath(QStringLiteral("run/brevane")));
  EXPECT_EQ(ModeOf(folder), 0700u);

  // A folder left open to others is closed again.
  ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0777), 0);
  EXPECT_EQ(UserRuntimeFolder(), folder);
  EXPECT_EQ(ModeOf(folder), 0700u);
}

// Without the session's folder, the fallback lies in the user's own cache folder: a name
// in the shared temporary folder could be taken by another user first.
TEST_F(SystemFolders, RuntimeFolderWithoutXdgRuntimeDirIsPrivateInTheUsersCacheFolder) {
  Unset("XDG_RUNTIME_DIR");
  Unset("XDG_CACHE_HOME");
  Set("TMPDIR", HomePath());
  ASSERT_TRUE(QFile::link(QStringLiteral("/"), HomePath(QStringLiteral("brevane-%1").arg(geteuid()))));
  const QString folder = UserRuntimeFolder();
  EXPECT_EQ(folder, HomePath(QStringLiteral(".cache/brevane-runtime")));
  EXPECT_EQ(ModeOf(folder), 0700u);

  Set("XDG_CACHE_HOME", HomePath(QStringLiteral("cache")));
  EXPECT_EQ(UserRuntimeFolder(), HomePath(QStringLiteral("cache/brevane-runtime")));
}

// A session folder the user cannot use (after "su" without a login shell it names the first
// user's folder) is passed over as if it were not set: the lock still has its folder.
TEST_F(SystemFolders, RuntimeFolderFallsBackWhenXdgRuntimeDirIsUnusable) {
  Unset("XDG_CACHE_HOME");
  const QString session = HomePath(QStringLiteral("session"));
  const QByteArray path = QFile::encodeName(session);
  const bool root = geteuid() == 0;
  const struct {
    const char* What;
    bool Arranged;  // root may write any folder; only root can hand one to another user
    std::function<bool()> Arrange;
  } cases[] = {
      {"missing", true, [] { return true; }},
      {"a file", true, [&] { QFile file(session); return file.open(QIODevice::WriteOnly); }},
      {"another user's folder", root, [&] { return QDir().mkdir(session) && chown(path.constData(), 65534, 65534) == 0; }},
      {"a folder the user may not write", !root, [&] { return QDir().mkdir(session) && chmod(path.constData(), 0500) == 0; }},
  };
  for (const auto& c : cases) {
    if (!c.Arranged) continue;
    SCOPED_TRACE(c.What);
    ASSERT_TRUE(c.Arrange());
    Set("XDG_RUNTIME_DIR", session);
    EXPECT_EQ(UserRuntimeFolder(), HomePath(QStringLiteral(".cache/brevane-runtime")));
    EXPECT_FALSE(QFileInfo::exists(session + QStringLiteral("/brevane")));
    chmod(path.constData(), 0700);
    QDir(session).removeRecursively();
    QFile::remove(session);
  }
}

TEST_F(SystemFolders, RuntimeFolderRefusesALinkOrAnotherUsersFolder) {
  const QString folder = HomePath(QStringLiteral("run/brevane"));
  ASSERT_TRUE(QFile::link(HomePath(), folder));
  EXPECT_EQ(UserRuntimeFolder(), QString());

  if (geteuid() != 0) GTEST_SKIP() << "handing a folder to another user needs root";
  ASSERT_TRUE(QFile::remove(folder));
  ASSERT_TRUE(QDir().mkdir(folder));
  ASSERT_EQ(chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
  EXPECT_EQ(UserRuntimeFolder(), QString());
}

TEST(SystemNames, UserAndComputerAreNamed) {
  EXPECT_FALSE(UserName().isEmpty());
  EXPECT_FALSE(ComputerName().isEmpty());
  EXPECT_TRUE(QFileInfo(ExecutablePath()).isExecutable());
}
