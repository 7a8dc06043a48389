// While it lives, the current language holds the designer's English words and the language's
// listeners have been told; a language that had words keeps them.
#pragma once

#include "../support/WordsFile.h"

struct TDesignerWords : TWordsFile {
  TDesignerWords() : TWordsFile(QStringLiteral(BREVANE_SOURCE "/resources/myvorn/Words.en.txt")) {
    if (Loaded()) XMorel::Lg::NotifyLanguageListeners();
  }
};
