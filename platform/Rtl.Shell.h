// Opening files, folders and links the way the desktop does, and starting programs; the
// target always travels as one argument and never through a shell.
#pragma once

#include <QString>

namespace Rtl {

// Runs the desktop's default action on Target: a program file is started with Parameters
// (split into arguments by the usual quoting rules) in Folder when given; any other file,
// folder or URL is handed to "xdg-open" as its single argument. True when the program
// was started.
bool ShellExecute(const QString& Target, const QString& Parameters = {}, const QString& Folder = {});

}  // namespace Rtl
