#include "UserCards.h"

#include "FatCorpus.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace UserMachine {

namespace {

constexpr int64_t MiB = 1048576;

QString Tool(const char* Name) {
  return QStandardPaths::findExecutable(QString::fromLatin1(Name), {"/usr/sbin", "/sbin", "/usr/bin", "/bin"});
}

QList<const char*> ToolsOf(TCardFormat Format) {
  switch (Format) {
    case TCardFormat::exFAT: return {"mkfs.exfat"};
    case TCardFormat::NTFS: return {"mkfs.ntfs", "ntfscp"};
    case TCardFormat::ext4: return {"mkfs.ext4"};
    case TCardFormat::None: return {};
  }
  return {};
}

bool Run(const char* Name, const QStringList& Arguments, QString& Error) {
  QByteArray output;
  return FatCorpus::RunProgram(Tool(Name), Arguments, output, Error);
}

QString PhotoName(qsizetype Index) { return QStringLiteral("DSC%1.JPG").arg(Index + 1, 4, 10, QLatin1Char('0')); }

bool WriteAt(QFile& File, int64_t Offset, const QByteArray& Bytes) {
  return File.seek(Offset) && File.write(Bytes) == Bytes.size();
}

// Each photo whole at a MiB boundary, spread evenly over the card.
bool PlacePhotos(const QString& Image, int64_t Bytes, const QList<QByteArray>& Photos, QString& Error) {
  QFile card(Image);
  if (!card.open(QIODevice::ReadWrite)) {
    Error = card.errorString();
    return false;
  }
  for (qsizetype i = 0; i < Photos.size(); ++i) {
    const int64_t offset = (i + 1) * Bytes / (Photos.size() + 1) / MiB * MiB;
    if (!WriteAt(card, offset, Photos[i])) {
      Error = card.errorString();
      return false;
    }
  }
  return true;
}

bool WritePhotos(const QDir& Folder, const QList<QByteArray>& Photos) {
  for (qsizetype i = 0; i < Photos.size(); ++i) {
    QFile file(Folder.filePath(PhotoName(i)));
    if (!file.open(QIODevice::WriteOnly) || file.write(Photos[i]) != Photos[i].size()) return false;
  }
  return true;
}

}  // namespace

const char* FormatName(TCardFormat Format) {
  switch (Format) {
    case TCardFormat::exFAT: return "exFAT";
    case TCardFormat::NTFS: return "NTFS";
    case TCardFormat::ext4: return "ext4";
    case TCardFormat::None: return "no file system";
  }
  return "";
}

QString MissingCardTool(TCardFormat Format) {
  for (const char* tool : ToolsOf(Format))
    if (Tool(tool).isEmpty()) return QString::fromLatin1(tool);
  return {};
}

bool MakeCard(const QString& Image, TCardFormat Format, int64_t Bytes, const QList<QByteArray>& Photos, QString& Error) {
  QFile card(Image);
  if (!card.open(QIODevice::WriteOnly) || !card.resize(Bytes)) {
    Error = card.errorString();
    return false;
  }
  card.close();
  QTemporaryDir photos;
  if (!WritePhotos(QDir(photos.path()), Photos)) {
    Error = QStringLiteral("cannot write the photos");
    return false;
  }
  switch (Format) {
    case TCardFormat::exFAT:
      return Run("mkfs.exfat", {"-L", "CARD64", Image}, Error) && PlacePhotos(Image, Bytes, Photos, Error);
    case TCardFormat::NTFS:
      if (!Run("mkfs.ntfs", {"-q", "-F", "-f", "-L", "CARD64", Image}, Error)) return false;
      for (qsizetype i = 0; i < Photos.size(); ++i)
        if (!Run("ntfscp", {"-q", Image, QDir(photos.path()).filePath(PhotoName(i)), PhotoName(i)}, Error)) return false;
      return true;
    case TCardFormat::ext4:
      // 4 KiB blocks, as on cards of some size: no photo is split around a block group's tables.
      return Run("mkfs.ext4", {"-q", "-F", "-b", "4096", "-L", "CARD64", "-d", photos.path(), Image}, Error);
    case TCardFormat::None:
      return PlacePhotos(Image, Bytes, Photos, Error);
  }
  return false;
}

}  // namespace UserMachine
