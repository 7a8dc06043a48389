#include "Rtl.MimeApps.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

namespace Rtl {

namespace {

// Association and desktop files are small; a larger one is not read.
constexpr qint64 MaxKeyFileBytes = 1 << 20;

// The entries of Group in a key file ("[Group]" lines, then "key=value" lines); the first
// of a repeated key counts.
QHash<QString, QString> ReadGroup(const QString& FileName, const QString& Group) {
  QHash<QString, QString> entries;
  QFile file(FileName);
  if (file.size() > MaxKeyFileBytes || !file.open(QIODevice::ReadOnly | QIODevice::Text)) return entries;
  const QString header = u'[' + Group + u']';
  bool inGroup = false;
  for (const QByteArray& bytes : file.readAll().split('\n')) {
    const QString line = QString::fromUtf8(bytes).trimmed();
    if (line.startsWith(u'[')) {
      inGroup = line == header;
      continue;
    }
    const qsizetype equals = line.indexOf(u'=');
    if (!inGroup || line.startsWith(u'#') || equals <= 0) continue;
    const QString key = line.left(equals).trimmed();
    if (!entries.contains(key)) entries.insert(key, line.mid(equals + 1).trimmed());
  }
  return entries;
}

// The association lists in the order the desktop reads them: the config folders (the
// user's first), then the applications folders of the data folders; in each the current
// desktops' own lists before the common one.
QStringList AssociationLists() {
  QStringList names;
  const QString desktops = QProcessEnvironment::systemEnvironment().value(QStringLiteral("XDG_CURRENT_DESKTOP"));
  for (const QString& desktop : desktops.split(u':', Qt::SkipEmptyParts))
    names << desktop.toLower() + QStringLiteral("-mimeapps.list");
  names << QStringLiteral("mimeapps.list");
  QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
  for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
    folders << data + QStringLiteral("/applications");
  QStringList lists;
  for (const QString& folder : folders)
    for (const QString& name : names) lists << folder + u'/' + name;
  return lists;
}

// The installed desktop file of an application id ("viewer.desktop"); empty when none.
QString DesktopFile(const QString& Id) {
  if (!Id.endsWith(QStringLiteral(".desktop")) || Id.contains(u'/') || Id.startsWith(u'.')) return {};
  for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
    const QString path = data + QStringLiteral("/applications/") + Id;
    if (QFileInfo(path).isFile()) return path;
  }
  return {};
}

QString Quoted(const QString& Word) { return u'"' + Word + u'"'; }

// One argument of an Exec line: the document's codes become "%1", the codes of icons,
// names and the file's own location go, "%%" is a percent sign. Empty when nothing is left.
QString ArgumentOf(const QString& Word) {
  static const QRegularExpression document(QStringLiteral("%[fFuU]"));
  static const QRegularExpression dropped(QStringLiteral("%[ickdDnNvm]"));
  QStringList pieces = Word.split(QStringLiteral("%%"));
  for (QString& piece : pieces) piece.replace(document, QStringLiteral("%1")).remove(dropped);
  return pieces.join(u'%');
}

// The file-type command of an Exec line; empty when it names no program or its program
// is a field code (the document itself).
QString CommandOfExec(const QString& Exec) {
  QString unescaped = Exec;
  unescaped.replace(QStringLiteral("\\s"), QStringLiteral(" ")).replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
  const QStringList words = QProcess::splitCommand(unescaped);
  if (words.isEmpty() || words.first().contains(u'%')) return {};
  QStringList command{Quoted(words.first())};
  for (const QString& word : words.mid(1)) {
    const QString argument = ArgumentOf(word);
    if (!argument.isEmpty()) command << Quoted(argument);
  }
  return command.join(u' ');
}

// The command of an application's desktop file; empty when it is hidden, no application
// or has no usable Exec line.
QString CommandOfDesktopFile(const QString& FileName) {
  const QHash<QString, QString> entry = ReadGroup(FileName, QStringLiteral("Desktop Entry"));
  if (entry.value(QStringLiteral("Hidden")) == QLatin1String("true")) return {};
  const QString type = entry.value(QStringLiteral("Type"), QStringLiteral("Application"));
  if (type != QLatin1String("Application")) return {};
  return CommandOfExec(entry.value(QStringLiteral("Exec")));
}

}  // namespace

QString MimeTypeOfFileType(const QString& FileType) {
  if (FileType.contains(u'/')) return FileType;
  if (FileType.startsWith(u'.')) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("file") + FileType, QMimeDatabase::MatchExtension);
    return type.isDefault() ? QString() : type.name();
  }
  return FileType.isEmpty() ? QString() : QStringLiteral("x-scheme-handler/") + FileType.toLower();
}

namespace {

// The command of the first installed application of a list of application ids ("a;b;");
// empty when none has one.
QString FirstApplicationCommand(const QString& Ids) {
  for (const QString& id : Ids.split(u';', Qt::SkipEmptyParts)) {
    const QString file = DesktopFile(id.trimmed());
    const QString command = file.isEmpty() ? QString() : CommandOfDesktopFile(file);
    if (!command.isEmpty()) return command;
  }
  return {};
}

}  // namespace

// The association lists' defaults, then their added associations, then the applications
// each applications folder's cache lists for the type.
QString DefaultApplicationCommand(const QString& FileType) {
  const QString mime = MimeTypeOfFileType(FileType);
  if (mime.isEmpty()) return {};
  const QStringList lists = AssociationLists();
  for (const QString& group : {QStringLiteral("Default Applications"), QStringLiteral("Added Associations")})
    for (const QString& list : lists)
      if (QString command = FirstApplicationCommand(ReadGroup(list, group).value(mime)); !command.isEmpty()) return command;
  for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
    const QString cache = data + QStringLiteral("/applications/mimeinfo.cache");
    if (QString command = FirstApplicationCommand(ReadGroup(cache, QStringLiteral("MIME Cache")).value(mime));
        !command.isEmpty())
      return command;
  }
  return {};
}

}  // namespace Rtl
