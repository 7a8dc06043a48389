// The machine and the user as the programs see them: computer and user names, the
// program's own file, the user's special folders (the XDG folders in place of the shell's
// folders) and the user's private runtime folder for locks and sockets.
#pragma once

#include <QString>
#include <QStringList>

namespace Rtl {

// The shell folder numbers the programs ask for.
inline constexpr int CSIDL_DESKTOP = 0x0000;
inline constexpr int CSIDL_PERSONAL = 0x0005;
inline constexpr int CSIDL_MYMUSIC = 0x000D;
inline constexpr int CSIDL_APPDATA = 0x001A;
inline constexpr int CSIDL_WINDOWS = 0x0024;
inline constexpr int CSIDL_SYSTEM = 0x0025;
inline constexpr int CSIDL_PROGRAM_FILES = 0x0026;
inline constexpr int CSIDL_MYPICTURES = 0x0027;

// The folder a shell folder number stands for, ending with "/", created when missing;
// empty for a number that has no folder here.
QString SpecialFolder(int Csidl);

// The user's temporary folder, ending with "/".
QString TempFolder();
// The user's home folder, ending with "/".
QString HomeFolder();

// The host name; empty when it cannot be read.
QString ComputerName();
// The login name of the user who runs the program; empty when it cannot be read.
QString UserName();

// The program's title, as its windows are captioned and found by other programs.
QString ApplicationTitle();
void SetApplicationTitle(const QString& Title);

// The full path of the running program file.
QString ExecutablePath();
// The program's command line: the program file, then its arguments.
QStringList CommandLineArguments();

// A folder only the user can enter (mode 0700, owned by the user), for lock files and
// sockets: "brevane" in $XDG_RUNTIME_DIR, else (also when that is no folder of the user's
// own that the user may write) "brevane-runtime" in the user's cache folder.
// Empty when no such folder can be made safely (for example when a folder of that name
// belongs to someone else).
QString UserRuntimeFolder();

// Keeps the program (and what it starts) to the session's desktop bus: the one
// DBUS_SESSION_BUS_ADDRESS names, else the user's bus in $XDG_RUNTIME_DIR when it runs; with
// neither, none. The bus library would otherwise launch a bus of its own for the display,
// which outlives the program. Called before the toolkit starts.
void KeepToTheSessionBus();

}  // namespace Rtl
