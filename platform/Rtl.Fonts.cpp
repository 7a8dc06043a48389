#include "Rtl.Fonts.h"

#include "Rtl.Screen.h"

#include <QFontDatabase>
#include <cmath>
#include <utility>
#include <vector>

namespace Rtl {

namespace {

struct TScript {
  uint8_t Charset;
  const char* Name;
};

// The scripts of each writing system, by the character-set numbers the programs store.
const std::vector<TScript>& ScriptsOf(QFontDatabase::WritingSystem System) {
  static const std::vector<TScript> none;
  static const std::vector<std::pair<QFontDatabase::WritingSystem, std::vector<TScript>>> table = {
      {QFontDatabase::Latin, {{0, "Western"}, {238, "Central European"}, {162, "Turkish"}, {186, "Baltic"}}},
      {QFontDatabase::Greek, {{161, "Greek"}}},
      {QFontDatabase::Cyrillic, {{204, "Cyrillic"}}},
      {QFontDatabase::Hebrew, {{177, "Hebrew"}}},
      {QFontDatabase::Arabic, {{178, "Arabic"}}},
      {QFontDatabase::Thai, {{222, "Thai"}}},
      {QFontDatabase::Vietnamese, {{163, "Vietnamese"}}},
      {QFontDatabase::SimplifiedChinese, {{134, "CHINESE_GB2312"}}},
      {QFontDatabase::TraditionalChinese, {{136, "CHINESE_BIG5"}}},
      {QFontDatabase::Japanese, {{128, "Japanese"}}},
      {QFontDatabase::Korean, {{129, "Hangul"}}},
  };
  for (const auto& [system, scripts] : table)
    if (system == System) return scripts;
  return none;
}

class TDatabaseEnumerator : public TFontEnumerator {
public:
  QStringList Families() const override { return QFontDatabase::families(); }

  QList<TFontFace> Faces(const QString& Family) const override {
    QList<TFontFace> faces;
    bool scalable = QFontDatabase::isSmoothlyScalable(Family);
    QList<int> points = scalable ? QList<int>{0} : QFontDatabase::pointSizes(Family);
    for (QFontDatabase::WritingSystem system : QFontDatabase::writingSystems(Family))
      for (const TScript& script : ScriptsOf(system))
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
