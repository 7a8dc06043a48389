// The built-in language packs of the three programs against the text ids their code looks
// up: every named text id of a program's own folder and of the shared libraries it is built
// on must have its words in each of the program's packs, else a window shows a blank label,
// title or button.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

const QString Source = QStringLiteral(BREVANE_SOURCE);

// The text ids the sources below Folders look up: constants named "Text..." or "...Text",
// the members of arrays whose name holds "Text", ids handed to LgText or GetText directly,
// and the ids of {"ControlName", id} caption pairs.
QMap<uint32_t, QString> LookedUpIDs(const QStringList& Folders) {
  static const QRegularExpression constant(QStringLiteral(R"(\b(Text\w*|\w+Text)\s*=\s*0x([0-9A-Fa-f]{5,8})\b)"));
  static const QRegularExpression array(QStringLiteral(R"(\b(\w*Text\w*)\s*(?:\[\w*\])?\s*=\s*\{([^}]*)\})"));
  static const QRegularExpression call(QStringLiteral(R"(\b((?:LgText|GetText)\(0x([0-9A-Fa-f]{4,8})\)))"));
  static const QRegularExpression caption(QStringLiteral(R"(\{\s*("\w+"),\s*0x([0-9A-Fa-f]{4,8})\s*\})"));
  static const QRegularExpression hex(QStringLiteral(R"(\b0x([0-9A-Fa-f]{4,8})\b)"));
  QMap<uint32_t, QString> ids;
  for (const QString& folder : Folders) {
    QDirIterator files(Source + u'/' + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files);
    while (files.hasNext()) {
      QFile file(files.next());
      if (!file.open(QIODevice::ReadOnly)) continue;
      const QString text = QString::fromUtf8(file.readAll());
      const QString where = folder + u'/' + QFileInfo(file.fileName()).fileName() + u' ';
      for (const QRegularExpression* single : {&constant, &call, &caption})
        for (const QRegularExpressionMatch& match : single->globalMatch(text))
          ids.insert(match.captured(2).toUInt(nullptr, 16), where + match.captured(1));
      for (const QRegularExpressionMatch& match : array.globalMatch(text))
        for (const QRegularExpressionMatch& member : hex.globalMatch(match.captured(2)))
          ids.insert(member.captured(1).toUInt(nullptr, 16), where + match.captured(1) + QStringLiteral("[]"));
    }
  }
  return ids;
}

// The ids of a words file (id=text lines) with non-empty words.
QSet<uint32_t> WordIDs(const QString& Path) {
  QSet<uint32_t> ids;
  QFile file(Path);
  if (!file.open(QIODevice::ReadOnly)) return ids;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const qsizetype equals = line.indexOf('=');
    bool ok = false;
    const uint32_t id = equals > 0 ? line.left(equals).trimmed().toUInt(&ok, 16) : 0;
    if (ok && !line.mid(equals + 1).trimmed().isEmpty()) ids.insert(id);
  }
  return ids;
}

struct TProgramWords {
  const char* Program;
  const char* Folder;
  QStringList WordFiles;
};

const QStringList SharedFolders = {QStringLiteral("foundation"), QStringLiteral("ui"), QStringLiteral("calendar"),
                                   QStringLiteral("content")};

TEST(BuiltInWords, EveryPackHoldsEveryTextIDItsProgramLooksUp) {
  const TProgramWords programs[] = {
      {"vorn", "wallpaper", {QStringLiteral("resources/vorn/Words.en.txt")}},
      {"tarnwick", "recovery", {QStringLiteral("resources/tarnwick/Words.en.txt")}},
      {"myvorn", "designer", {QStringLiteral("resources/myvorn/Words.en.txt"), QStringLiteral("resources/myvorn/Words.hr.txt")}},
  };
  for (const TProgramWords& program : programs) {
    const QMap<uint32_t, QString> used = LookedUpIDs(SharedFolders + QStringList{QString::fromLatin1(program.Folder)});
    ASSERT_GT(used.size(), 20) << program.Program << ": the walk found too few lookups to be trusted";
    for (const QString& words : program.WordFiles) {
      const QSet<uint32_t> present = WordIDs(Source + u'/' + words);
      ASSERT_FALSE(present.isEmpty()) << qPrintable(words);
      for (auto it = used.cbegin(); it != used.cend(); ++it)
        EXPECT_TRUE(present.contains(it.key())) << qPrintable(words) << " lacks " << std::hex << it.key() << " ("
                                                << qPrintable(it.value()) << ')';
    }
  }
}

}  // namespace
