// While it lives, the current language holds the recovery program's English words; a
// language that had words keeps them.
#pragma once

#include "../support/WordsFile.h"

struct TProgramWords : TWordsFile {
  TProgramWords() : TWordsFile(QStringLiteral(BREVANE_SOURCE "/resources/tarnwick/Words.en.txt")) {}
};
