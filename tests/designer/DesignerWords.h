// While it lives, the current language holds the designer's English words, so that tests
// compare real texts; a language that had words keeps them.
#pragma once

#include "XCore.Strings.h"
#include "XMorel.Lg.h"

#include <QFile>

struct TDesignerWords {
  TDesignerWords() {
    XMorel::Lg::TXW& words = XMorel::Lg::CurrentLg->Words();
    if (words.Count() != 0) return;
    QFile file(QStringLiteral(BREVANE_SOURCE "/resources/myvorn/Words.en.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    for (const QByteArray& line : file.readAll().split('\n')) {
      const qsizetype equals = line.indexOf('=');
      if (equals <= 0) continue;
      words.SetValue(line.left(equals).toUInt(nullptr, 16),
                     XCore::Strings::xStr::BytesToDigits(line.mid(equals + 1), 36).toUtf8());
    }
    XMorel::Lg::NotifyLanguageListeners();
    fLoaded = true;
  }
  ~TDesignerWords() {
    if (fLoaded) XMorel::Lg::CurrentLg->Words().Clear();
  }
  TDesignerWords(const TDesignerWords&) = delete;
  TDesignerWords& operator=(const TDesignerWords&) = delete;

private:
  bool fLoaded = false;
};
