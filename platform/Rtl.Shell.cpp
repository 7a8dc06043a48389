#include "Rtl.Shell.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace Rtl {

namespace {

// How long the desktop's opener is given to say whether it could open a document. Openers
// hand the document to its program and end at once; one still running after this is
// showing the document itself.
constexpr auto OpenerAnswerTime = std::chrono::seconds(3);
constexpr auto OpenerPollStep = std::chrono::milliseconds(10);

// Starts Program (found on PATH) with Arguments in Folder, its input from /dev/null; the
// process number, or -1.
pid_t Spawn(const QString& Program, const QStringList& Arguments, const QString& Folder) {
  std::vector<QByteArray> words{QFile::encodeName(Program)};
  for (const QString& argument : Arguments) words.push_back(argument.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  const QByteArray folder = QFile::encodeName(Folder);
  if (!Folder.isEmpty()) posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
  pid_t child = -1;
  const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : child;
}

// Whether the process ended with status 0 within the answer time; one still running then
// counts as a success and is left to end on its own (a thread collects its status).
bool EndedWell(pid_t Child) {
  const auto deadline = std::chrono::steady_clock::now() + OpenerAnswerTime;
  for (;;) {
    int status = 0;
    const pid_t ended = waitpid(Child, &status, WNOHANG);
    if (ended == Child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (ended < 0 && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(OpenerPollStep);
  }
  std::thread([Child] {
    while (waitpid(Child, nullptr, 0) < 0 && errno == EINTR) {}
  }).detach();
  return true;
}

class TDesktopLauncher final : public TLauncher {
public:
  // The opener's exit status tells whether anything could open the document: a failure
  // lets the caller try another way and tell the user.
  bool OpenDocument(const QString& Target, const QString& Folder) override {
    const pid_t opener = Spawn(QStringLiteral("xdg-open"), {Target}, Folder);
    return opener > 0 && EndedWell(opener);
  }

  bool StartProgram(const QString& Program, const QStringList& Arguments, const QString& Folder) override {
    return QProcess::startDetached(Program, Arguments, Folder);
  }
};

TDesktopLauncher DesktopLauncher;
TLauncher* CurrentLauncher = nullptr;

// A relative name that begins with "-" is made absolute so that it is not read as an option.
QString NotAnOption(const QString& Target) {
  return Target.startsWith(u'-') ? QFileInfo(Target).absoluteFilePath() : Target;
}

}  // namespace

TLauncher& Launcher() { return CurrentLauncher ? *CurrentLauncher : DesktopLauncher; }

TLauncher* SetLauncher(TLauncher* Launcher) {
  TLauncher* previous = CurrentLauncher;
  CurrentLauncher = Launcher;
  return previous;
}

bool ShellExecute(const QString& Target, const QString& Parameters, const QString& Folder) {
  if (Target.isEmpty()) return false;
  if (Parameters.isEmpty()) return Launcher().OpenDocument(NotAnOption(Target), Folder);
  return Launcher().StartProgram(Target, QProcess::splitCommand(Parameters), Folder);
}

}  // namespace Rtl
