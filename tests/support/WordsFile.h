// While it lives, the current language holds the words of a program's words text
// (resources/<program>/Words.en.txt), so that tests compare real texts; a language that
// had words keeps them.
#pragma once

#include "XCore.Strings.h"
#include "XMorel.Lg.h"

#include <QFile>

class TWordsFile {
public:
  explicit TWordsFile(const QString& Path) {
    XMorel::Lg::TXW& words = XMorel::Lg::CurrentLg->Words();
    if (words.Count() != 0) return;
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    for (const QByteArray& line : file.readAll().split('\n')) {
      const qsizetype equals = line.indexOf('=');
      if (equals <= 0) continue;
      words.SetValue(line.left(equals).toUInt(nullptr, 16),
                     XCore::Strings::xStr::BytesToDigits(line.mid(equals + 1), 36).toUtf8());
    }
    fLoaded = true;
  }
  ~TWordsFile() {
    if (fLoaded) XMorel::Lg::CurrentLg->Words().Clear();
  }
  TWordsFile(const TWordsFile&) = delete;
  TWordsFile& operator=(const TWordsFile&) = delete;

  // Whether this loaded the words (and clears them when it goes).
  bool Loaded() const { return fLoaded; }

private:
  bool fLoaded = false;
};
