// While it lives, the current language holds vorn's English words; a language that had
// words keeps them.
#pragma once

#include "../support/WordsFile.h"

struct TVornWords : TWordsFile {
  TVornWords() : TWordsFile(QStringLiteral(BREVANE_SOURCE "/resources/vorn/Words.en.txt")) {}
};
