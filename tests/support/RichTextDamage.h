// Damage of the kind that files, servers and the clipboard do to RTF, for the tests of
// everything that reads rich text from outside.
#pragma once

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <random>

namespace RichTextDamage {

// One damage at a random place: a flipped bit, a cut, a brace added or removed, a special
// character written over one, or a piece copied elsewhere.
inline void Damage(QByteArray& Rtf, std::mt19937& Random) {
  auto at = [&](qsizetype Size) { return qsizetype(Random() % uint32_t(Size + 1)); };
  static const char specials[] = "{}\\';-0123456789 ";
  switch (Random() % 6) {
    case 0:
      if (!Rtf.isEmpty()) Rtf[at(Rtf.size() - 1)] ^= char(1 << (Random() % 8));
      break;
    case 1: Rtf.truncate(at(Rtf.size())); break;
    case 2: Rtf.insert(at(Rtf.size()), Random() % 2 ? '{' : '}'); break;
    case 3: {
      qsizetype brace = Rtf.indexOf(Random() % 2 ? '{' : '}', at(Rtf.size()));
      if (brace >= 0) Rtf.remove(brace, 1);
      break;
    }
    case 4:
      if (!Rtf.isEmpty()) Rtf[at(Rtf.size() - 1)] = specials[Random() % (sizeof(specials) - 1)];
      break;
    default: {
      qsizetype from = at(Rtf.size()), length = at(Rtf.size() - from);
      Rtf.insert(at(Rtf.size()), Rtf.mid(from, std::min<qsizetype>(length, 256)));
    }
  }
}

// One to three damages.
inline void DamageSome(QByteArray& Rtf, std::mt19937& Random) {
  for (uint32_t damage = 1 + Random() % 3; damage > 0; --damage) Damage(Rtf, Random);
}

}  // namespace RichTextDamage
