// The user's log-on start entries: XDG autostart entries in ~/.config/autostart, one
// "<name>.desktop" file per entry, whose command line starts a program.
#pragma once

#include <QString>
#include <QStringList>

namespace Rtl {

// The folder of the user's autostart entries.
QString AutostartFolder();

// Writes (or replaces) the entry Name whose command starts Program with the arguments
// Arguments. False when Name is not a plain file name or the file cannot be written.
bool WriteAutostartEntry(const QString& Name, const QString& Program, const QStringList& Arguments);

// The files of the entries whose command starts exactly Program (its first argument is
// that path); entries of other programs are never listed, even when they mention it.
// Unreadable entries are skipped. Empty when the folder holds none or cannot be read.
QStringList FindAutostartEntries(const QString& Program);

// Removes every entry that FindAutostartEntries lists; False when one could not be removed.
bool RemoveAutostartEntries(const QString& Program);

// The command line of an entry's "Exec" value as arguments (the desktop entry quoting).
QStringList ParseExecLine(const QString& Exec);
// The "Exec" value for a program and its arguments; a program path holding "%" is started
// through env, as launchers look the program up before they expand "%%".
QString ExecLine(const QString& Program, const QStringList& Arguments);

}  // namespace Rtl
