#include "Rtl.Autostart.h"

#include "Rtl.SafeSave.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace Rtl {

namespace {

const QString ExecKey = QStringLiteral("Exec=");
const QString EntryGroup = QStringLiteral("[Desktop Entry]");
const QString EnvProgram = QStringLiteral("env");

// Characters that make the desktop entry format quote an argument.
bool NeedsQuotes(const QString& Argument) {
  static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
  if (Argument.isEmpty()) return true;
  return std::any_of(Argument.begin(), Argument.end(), [](QChar c) { return reserved.contains(c); });
}

QString QuoteArgument(const QString& Argument) {
  QString text = Argument;
  text.replace(u'%', QStringLiteral("%%"));
  if (!NeedsQuotes(Argument)) return text;
  QString quoted = QStringLiteral("\"");
  for (QChar c : text) {
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
    quoted += c;
  }
  return quoted + u'"';
}

// The escapes of a string value: \s, \n, \t, \r and \\.
QString EscapeValue(const QString& Text) {
  QString value;
  for (QChar c : Text) {
    if (c == u'\\') value += QStringLiteral("\\\\");
    else if (c == u'\n') value += QStringLiteral("\\n");
    else if (c == u'\t') value += QStringLiteral("\\t");
    else if (c == u'\r') value += QStringLiteral("\\r");
    else value += c;
  }
  return value;
}

QString UnescapeValue(const QString& Value) {
  QString text;
  for (qsizetype i = 0; i < Value.size(); ++i) {
    if (Value[i] != u'\\' || i + 1 == Value.size()) {
      text += Value[i];
      continue;
    }
    const QChar c = Value[++i];
    text += c == u's' ? QChar(u' ') : c == u'n' ? QChar(u'\n') : c == u't' ? QChar(u'\t') : c == u'r' ? QChar(u'\r') : c;
  }
  return text;
}

// The Exec value of a desktop entry file; empty when it has none or cannot be read.
QString ReadExecValue(const QString& FileName) {
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  bool inEntryGroup = false;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    if (line.startsWith(u'[')) inEntryGroup = line == EntryGroup;
    else if (inEntryGroup && line.startsWith(ExecKey)) return UnescapeValue(line.mid(ExecKey.size()));
  }
  return {};
}

bool IsPlainFileName(const QString& Name) {
  return !Name.isEmpty() && !Name.contains(u'/') && Name != QStringLiteral(".") && Name != QStringLiteral("..");
}

}  // namespace

QString AutostartFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

QString ExecLine(const QString& Program, const QStringList& Arguments) {
  QString line = QuoteArgument(Program);
  // A program path is always quoted, as the log-on entries have always written it.
  if (!line.startsWith(u'"')) line = u'"' + line + u'"';
  // Launchers look the program up before they expand "%%": a path holding "%" is handed
  // to env as an argument, where every launcher expands it.
  if (Program.contains(u'%')) line.prepend(EnvProgram + u' ');
  for (const QString& argument : Arguments) line += u' ' + QuoteArgument(argument);
  return line;
}

QStringList ParseExecLine(const QString& Exec) {
  QStringList arguments;
  QString current;
  bool inArgument = false, quoted = false;
  for (qsizetype i = 0; i < Exec.size(); ++i) {
    const QChar c = Exec[i];
    if (quoted && c == u'\\' && i + 1 < Exec.size()) {
      current += Exec[++i];
    } else if (c == u'"') {
      quoted = !quoted;
      inArgument = true;
    } else if (!quoted && (c == u' ' || c == u'\t')) {
      if (inArgument) arguments << current;
      current.clear();
      inArgument = false;
    } else if (c == u'%' && i + 1 < Exec.size() && Exec[i + 1] == u'%') {
      current += c;
      ++i;
      inArgument = true;
    } else {
      current += c;
      inArgument = true;
    }
  }
  if (inArgument) arguments << current;
  return arguments;
}

bool WriteAutostartEntry(const QString& Name, const QString& Program, const QStringList& Arguments) {
  if (!IsPlainFileName(Name) || !QDir().mkpath(AutostartFolder())) return false;
  const QString text = EntryGroup + QStringLiteral("\nType=Application\nName=") + EscapeValue(Name) + u'\n' + ExecKey +
                       EscapeValue(ExecLine(Program, Arguments)) + u'\n';
  return SaveBytesSafely(AutostartFolder() + u'/' + Name + QStringLiteral(".desktop"), TSaveKind::Document,
                         text.toUtf8());
}

QStringList FindAutostartEntries(const QString& Program) {
  QStringList entries;
  const QDir folder(AutostartFolder());
  for (const QString& name : folder.entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name)) {
    const QString fileName = folder.filePath(name);
    QStringList command = ParseExecLine(ReadExecValue(fileName));
    if (command.value(0) == EnvProgram) command.removeFirst();
    if (!command.isEmpty() && command.first() == Program) entries << fileName;
  }
  return entries;
}

bool RemoveAutostartEntries(const QString& Program) {
  bool removed = true;
  for (const QString& fileName : FindAutostartEntries(Program)) removed = QFile::remove(fileName) && removed;
  return removed;
}

}  // namespace Rtl
