#include "Rtl.Fonts.h"

#include "Rtl.Screen.h"

#include <QFont>
#include <QFontDatabase>
#include <QRawFont>
#include <cmath>
#include <utility>
#include <vector>

namespace Rtl {

namespace {

struct TScript {
  uint8_t Charset;
  const char* Name;
  char16_t Sample;  // a letter only this script's code page adds to Latin; 0: none needed
};

constexpr uint8_t SYMBOL_CHARSET = 2;

// The scripts of each writing system, by the character-set numbers the programs store.
const std::vector<TScript>& ScriptsOf(QFontDatabase::WritingSystem System) {
  static const std::vector<TScript> none;
  static const std::vector<std::pair<QFontDatabase::WritingSystem, std::vector<TScript>>> table = {
      {QFontDatabase::Latin,
       {{0, "Western", u'\u00E9'}, {238, "Central European", u'\u0151'}, {162, "Turkish", u'\u011F'},
        {186, "Baltic", u'\u0173'}}},
      {QFontDatabase::Greek, {{161, "Greek", 0}}},
      {QFontDatabase::Cyrillic, {{204, "Cyrillic", 0}}},
      {QFontDatabase::Hebrew, {{177, "Hebrew", 0}}},
      {QFontDatabase::Arabic, {{178, "Arabic", 0}}},
      {QFontDatabase::Thai, {{222, "Thai", 0}}},
      {QFontDatabase::Vietnamese, {{163, "Vietnamese", 0}}},
      {QFontDatabase::SimplifiedChinese, {{134, "CHINESE_GB2312", 0}}},
      {QFontDatabase::TraditionalChinese, {{136, "CHINESE_BIG5", 0}}},
      {QFontDatabase::Japanese, {{128, "Japanese", 0}}},
      {QFontDatabase::Korean, {{129, "Hangul", 0}}},
      {QFontDatabase::Symbol, {{SYMBOL_CHARSET, "Symbol", 0}}},
  };
  for (const auto& [system, scripts] : table)
    if (system == System) return scripts;
  return none;
}

// The scripts Family covers: a symbol font only its own, which puts its signs where the
// letters would be; the Latin code pages only where the font holds their letters.
std::vector<TScript> CoveredScripts(const QString& Family) {
  if (!QFontDatabase::hasFamily(Family)) return {};
  const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(Family);
  if (systems.contains(QFontDatabase::Symbol)) return ScriptsOf(QFontDatabase::Symbol);
  const QRawFont raw = QRawFont::fromFont(QFont(Family));
  std::vector<TScript> covered;
  for (QFontDatabase::WritingSystem system : systems)
    for (const TScript& script : ScriptsOf(system))
      if (!script.Sample || raw.supportsCharacter(QChar(script.Sample))) covered.push_back(script);
  return covered;
}

class TDatabaseEnumerator : public TFontEnumerator {
public:
  QStringList Families() const override { return QFontDatabase::families(); }

  QList<TFontFace> Faces(const QString& Family) const override {
    QList<TFontFace> faces;
    bool scalable = QFontDatabase::isSmoothlyScalable(Family);
    QList<int> points = scalable ? QList<int>{0} : QFontDatabase::pointSizes(Family);
    for (const TScript& script : CoveredScripts(Family))
      for (int point : points) {
        TFontFace face;
        face.TrueType = scalable;
        face.Height = int32_t(std::lround(point * ScreenDPIY() / 72.0));
        face.Charset = script.Charset;
        face.Script = QString::fromLatin1(script.Name);
        faces << face;
      }
    return faces;
  }
};

const TFontEnumerator* CurrentEnumerator = nullptr;

}  // namespace

const TFontEnumerator& FontEnumerator() {
  static const TDatabaseEnumerator database;
  return CurrentEnumerator ? *CurrentEnumerator : database;
}

void SetFontEnumerator(const TFontEnumerator* Enumerator) { CurrentEnumerator = Enumerator; }

}  // namespace Rtl
