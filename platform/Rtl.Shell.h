// Opening files, folders and links the way the desktop does, and starting programs; the
// target always travels as one argument and never through a shell.
#pragma once

#include <QString>
#include <QStringList>

namespace Rtl {

// What opens documents and starts programs. The desktop's own launcher is in place unless
// SetLauncher put another one there (tests put a double that records the requests).
class TLauncher {
public:
  virtual ~TLauncher() = default;
  // Hands a document, folder or URL to the desktop's opener as its single argument; true
  // unless the opener could not be started or said that nothing could open the target.
  virtual bool OpenDocument(const QString& Target, const QString& Folder) = 0;
  // Starts Program with Arguments in Folder (the current folder when empty).
  virtual bool StartProgram(const QString& Program, const QStringList& Arguments, const QString& Folder) = 0;
};

TLauncher& Launcher();
// Puts Launcher in place (nil: the desktop's own); returns the one it replaced.
TLauncher* SetLauncher(TLauncher* Launcher);

// Without Parameters, Target (a file, folder or URL) goes to the desktop's opener, which
// never runs it as a program, whatever its mode bits. With Parameters the caller asks to
// run the program Target with them (split into arguments by the usual quoting rules) in
// Folder when given. True when the opener opened the target (or is still at work after a
// few seconds), or when the program was started.
bool ShellExecute(const QString& Target, const QString& Parameters = {}, const QString& Folder = {});

}  // namespace Rtl
