// Font enumeration: the faces the system offers for a family, with their kind, metrics and
// scripts. The answers come from the font database; tests put an enumerator of their own
// in its place.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace Rtl {

// Character-set numbers the programs store for scripts.
inline constexpr uint8_t ANSI_CHARSET = 0;
inline constexpr uint8_t DEFAULT_CHARSET = 1;
inline constexpr uint8_t MAC_CHARSET = 77;

// One face of a family in one script. A scalable face answers its metrics at no fixed size.
struct TFontFace {
  bool TrueType = false;
  int32_t Height = 0;           // cell height in pixels
  int32_t InternalLeading = 0;  // the part of the height above the characters
  uint8_t Charset = ANSI_CHARSET;
  QString Script;  // the script's name ("Western", "Cyrillic" ...)
};

class TFontEnumerator {
public:
  virtual ~TFontEnumerator() = default;
  virtual QStringList Families() const = 0;
  // Every face of Family: one per fixed size of a bitmap family, one per script.
  virtual QList<TFontFace> Faces(const QString& Family) const = 0;
};

// The enumerator in use: the font database's unless one was set.
const TFontEnumerator& FontEnumerator();
// Puts Enumerator in place (nil: the font database's again); the caller keeps it.
void SetFontEnumerator(const TFontEnumerator* Enumerator);

}  // namespace Rtl
