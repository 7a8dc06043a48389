// The built-in language packs of the three programs against the text ids their code looks
// up: every named text id of a program's own folder and of the shared libraries it is built
// on must have its words in each of the program's packs, else a window shows a blank label,
// title or button, or English where the program speaks another language. The calendar
// editors and design items are the wallpaper program's.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString Source = QStringLiteral(BREVANE_SOURCE);

// The source files (.cpp, .h) below Folders, by path.
QMap<QString, QString> SourceTexts(const QStringList& Folders) {
  QMap<QString, QString> texts;
  for (const QString& folder : Folders) {
    QDirIterator files(Source + u'/' + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files);
    while (files.hasNext()) {
      QFile file(files.next());
      if (file.open(QIODevice::ReadOnly))
        texts.insert(folder + u'/' + QFileInfo(file.fileName()).fileName(), QString::fromUtf8(file.readAll()));
    }
  }
  return texts;
}

// The named id constants ("uint32_t Name = 0x..."), each name with every value it has.
using TIDConstants = QMultiHash<QString, uint32_t>;
TIDConstants IDConstants(const QString& Text) {
  static const QRegularExpression constant(QStringLiteral(R"(\buint32_t\s+(\w+)\s*=\s*0x([0-9A-Fa-f]{4,8})\b)"));
  TIDConstants ids;
  for (const QRegularExpressionMatch& match : constant.globalMatch(Text))
    ids.insert(match.captured(1), match.captured(2).toUInt(nullptr, 16));
  return ids;
}

// The ids an id operand stands for: a hex number, or a named constant of the file, else of
// any file.
QList<uint32_t> Resolve(const QString& Operand, const TIDConstants& Local, const TIDConstants& Everywhere) {
  if (Operand.startsWith(QStringLiteral("0x"))) return {Operand.mid(2).toUInt(nullptr, 16)};
  return Local.contains(Operand) ? Local.values(Operand) : Everywhere.values(Operand);
}

// The constants of the files' "namespace TextID" blocks, by the unit that declares them
// (the file name without its extension: "XBrindlexE"), each with its name and id.
struct TTextIDConstant {
  QString Unit, Name;
  uint32_t ID;
};
QList<TTextIDConstant> TextIDConstants(const QMap<QString, QString>& Texts) {
  static const QRegularExpression block(QStringLiteral(R"(\bnamespace\s+TextID\s*\{([^}]*)\})"));
  QList<TTextIDConstant> constants;
  for (auto file = Texts.cbegin(); file != Texts.cend(); ++file) {
    const QString unit = QFileInfo(file.key()).completeBaseName();
    for (const QRegularExpressionMatch& match : block.globalMatch(file.value())) {
      const TIDConstants ids = IDConstants(match.captured(1));
      for (auto id = ids.cbegin(); id != ids.cend(); ++id) constants.append({unit, id.key(), id.value()});
    }
  }
  return constants;
}

// The ids a use of TextID::Name in the file of unit User stands for: those of the unit the
// use names ("XDesignDef::TextID::Name"), else of the user's own unit or a unit it belongs
// to ("XBrindlexE" for "XBrindlexE.Commands"), else of any unit with a constant of that name.
QList<uint32_t> ResolveTextID(const QString& Qualifier, const QString& Name, const QString& User,
                              const QList<TTextIDConstant>& Constants) {
  auto matching = [&](const std::function<bool(const QString&)>& UnitFits) {
    QList<uint32_t> ids;
    for (const TTextIDConstant& constant : Constants)
      if (constant.Name == Name && UnitFits(constant.Unit)) ids.append(constant.ID);
    return ids;
  };
  const QString named = QString(Qualifier).replace(QStringLiteral("::"), QStringLiteral("."));
  QList<uint32_t> ids = named.isEmpty() ? matching([&](const QString& Unit) {
    return User == Unit || User.startsWith(Unit + u'.');
  })
                                        : matching([&](const QString& Unit) { return Unit == named; });
  return ids.isEmpty() ? matching([](const QString&) { return true; }) : ids;
}

// The text ids the sources below Folders look up: constants named "Text..." or "...Text",
// the members of arrays whose name holds "Text", ids handed to LgText or GetText directly,
// the ids of {"ControlName", id} caption pairs, the ids looked up with an English fallback
// (an id, a number or a named constant, followed by the fallback's string, or by a list of
// fallbacks for the ids in a row from it), the ids that "...TextID()" methods return, and
// every TextID:: constant the sources use, wherever its id is handed on (a button's caption,
// a hint).
QMap<uint32_t, QString> LookedUpIDs(const QStringList& Folders) {
  static const QRegularExpression constant(QStringLiteral(R"(\b(Text\w*|\w+Text)\s*=\s*0x([0-9A-Fa-f]{5,8})\b)"));
  static const QRegularExpression array(QStringLiteral(R"(\b(\w*Text\w*)\s*(?:\[\w*\])?\s*=\s*\{([^}]*)\})"));
  static const QRegularExpression call(QStringLiteral(R"(\b((?:LgText|GetText)\(0x([0-9A-Fa-f]{4,8})\)))"));
  static const QRegularExpression caption(QStringLiteral(R"(\{\s*("\w+"),\s*0x([0-9A-Fa-f]{4,8})\s*\})"));
  static const QRegularExpression method(QStringLiteral(R"(\b(\w*TextID)\(\)[^{;]*\{\s*return\s+0x([0-9A-Fa-f]{4,8})\b)"));
  static const QRegularExpression fallback(QStringLiteral(R"(\b(0x[0-9A-Fa-f]{4,8}|[A-Za-z_]\w*)\s*,\s*")"));
  static const QRegularExpression fallbacks(QStringLiteral(R"(\b(0x[0-9A-Fa-f]{4,8}|[A-Za-z_]\w*)\s*,\s*\{((?:\s*"[^"]*"\s*,?)+)\})"));
  static const QRegularExpression literal(QStringLiteral(R"("[^"]*")"));
  static const QRegularExpression hex(QStringLiteral(R"(\b0x([0-9A-Fa-f]{4,8})\b)"));
  static const QRegularExpression textID(QStringLiteral(R"(\b((?:\w+::)*)TextID::(\w+))"));
  const QMap<QString, QString> texts = SourceTexts(Folders);
  const QList<TTextIDConstant> textIDs = TextIDConstants(texts);
  TIDConstants everywhere;
  for (const QString& text : texts) everywhere.unite(IDConstants(text));
  QMap<uint32_t, QString> ids;
  for (auto file = texts.cbegin(); file != texts.cend(); ++file) {
    const QString& text = file.value();
    const QString where = file.key() + u' ';
    for (const QRegularExpression* single : {&constant, &call, &caption, &method})
      for (const QRegularExpressionMatch& match : single->globalMatch(text))
        ids.insert(match.captured(2).toUInt(nullptr, 16), where + match.captured(1));
    for (const QRegularExpressionMatch& match : array.globalMatch(text))
      for (const QRegularExpressionMatch& member : hex.globalMatch(match.captured(2)))
        ids.insert(member.captured(1).toUInt(nullptr, 16), where + match.captured(1) + QStringLiteral("[]"));
    const QString unit = QFileInfo(file.key()).completeBaseName();
    for (const QRegularExpressionMatch& match : textID.globalMatch(text)) {
      QString qualifier = match.captured(1);
      qualifier.chop(2);
      for (uint32_t id : ResolveTextID(qualifier, match.captured(2), unit, textIDs))
        ids.insert(id, where + match.captured(0));
    }
    const TIDConstants local = IDConstants(text);
    for (const QRegularExpressionMatch& match : fallback.globalMatch(text))
      for (uint32_t id : Resolve(match.captured(1), local, everywhere)) ids.insert(id, where + match.captured(1));
    for (const QRegularExpressionMatch& match : fallbacks.globalMatch(text)) {
      uint32_t count = 0;
      for (QRegularExpressionMatchIterator it = literal.globalMatch(match.captured(2)); it.hasNext(); it.next()) ++count;
      for (uint32_t first : Resolve(match.captured(1), local, everywhere))
        for (uint32_t id = first; id < first + count; ++id) ids.insert(id, where + match.captured(1) + QStringLiteral("+"));
    }
  }
  return ids;
}

// The words of a words file (id=text lines), by id.
QMap<uint32_t, QString> WordTexts(const QString& Path) {
  QMap<uint32_t, QString> words;
  QFile file(Path);
  if (!file.open(QIODevice::ReadOnly)) return words;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const qsizetype equals = line.indexOf('=');
    bool ok = false;
    const uint32_t id = equals > 0 ? line.left(equals).trimmed().toUInt(&ok, 16) : 0;
    if (ok) words.insert(id, QString::fromUtf8(line.mid(equals + 1).trimmed()));
  }
  return words;
}

// The ids of a words file with non-empty words.
QSet<uint32_t> WordIDs(const QString& Path) {
  QSet<uint32_t> ids;
  const QMap<uint32_t, QString> words = WordTexts(Path);
  for (auto word = words.cbegin(); word != words.cend(); ++word)
    if (!word.value().isEmpty()) ids.insert(word.key());
  return ids;
}

struct TProgramWords {
  const char* Program;
  QStringList Folders;  // its own, beside the shared libraries' folders
  QStringList WordFiles;
};

const QStringList SharedFolders = {QStringLiteral("foundation"), QStringLiteral("ui"), QStringLiteral("content")};

// Each program's words, English first.
const TProgramWords Programs[] = {
    {"vorn", {QStringLiteral("calendar"), QStringLiteral("wallpaper")}, {QStringLiteral("resources/vorn/Words.en.txt")}},
    {"tarnwick", {QStringLiteral("recovery")}, {QStringLiteral("resources/tarnwick/Words.en.txt")}},
    {"myvorn",
     {QStringLiteral("designer")},
     {QStringLiteral("resources/myvorn/Words.en.txt"), QStringLiteral("resources/myvorn/Words.hr.txt")}},
};

TEST(BuiltInWords, EveryPackHoldsEveryTextIDItsProgramLooksUp) {
  for (const TProgramWords& program : Programs) {
    const QMap<uint32_t, QString> used = LookedUpIDs(SharedFolders + program.Folders);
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

// The words of each id looked up with an English fallback, against that fallback: a text
// that lost or never got the fallback's placeholders (%1, %2, %s ...) leaves out what the
// code fills in, such as the file a failure names and its cause.
TEST(BuiltInWords, EveryEnglishTextHasThePlaceholdersOfItsFallback) {
  static const QRegularExpression fallback(
      QStringLiteral(R"re(\b(0x[0-9A-Fa-f]{4,8}|[A-Za-z_]\w*)\s*,\s*"((?:[^"\\]|\\.)*)")re"));
  static const QRegularExpression placeholder(QStringLiteral(R"(%(?:\d|s|d))"));
  const auto placeholders = [](const QString& Text) {
    QStringList found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(Text)) found << match.captured();
    found.sort();
    found.removeDuplicates();
    return found;
  };
  int compared = 0;
  for (const TProgramWords& program : Programs) {
    const QMap<uint32_t, QString> words = WordTexts(Source + u'/' + program.WordFiles.front());
    const QMap<QString, QString> texts = SourceTexts(SharedFolders + program.Folders);
    TIDConstants everywhere;
    for (const QString& text : texts) everywhere.unite(IDConstants(text));
    for (auto file = texts.cbegin(); file != texts.cend(); ++file) {
      // A constant of the file or of its own header before one of that name elsewhere.
      const QString header = file.key().left(file.key().lastIndexOf(u'.')) + QStringLiteral(".h");
      const TIDConstants local = IDConstants(file.value() + texts.value(header));
      for (const QRegularExpressionMatch& match : fallback.globalMatch(file.value()))
        for (uint32_t id : Resolve(match.captured(1), local, everywhere)) {
          if (!words.contains(id)) continue;
          ++compared;
          EXPECT_EQ(placeholders(words[id]), placeholders(match.captured(2)))
              << program.Program << ' ' << std::hex << id << " (" << qPrintable(file.key()) << "): \""
              << qPrintable(words[id]) << "\" against \"" << qPrintable(match.captured(2)) << '"';
        }
    }
  }
  EXPECT_GT(compared, 100) << "too few fallbacks found to be trusted";
}

}  // namespace
