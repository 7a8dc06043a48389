// Damages bytes as the mutation tests of outside formats do: one to four edits, each a
// flipped bit, a cut, a repeated run, a removed run or, when tokens are given, one of the
// tokens inserted (so that damage also lands on the format's own markers).
#pragma once

#include <QByteArray>

#include <initializer_list>
#include <random>

namespace ByteMutation {

inline QByteArray MutateBytes(QByteArray Bytes, std::mt19937& Random, std::initializer_list<QByteArray> Tokens = {}) {
  const int edits = 1 + int(Random() % 4);
  for (int e = 0; e < edits && !Bytes.isEmpty(); ++e) {
    const qsizetype at = qsizetype(Random() % Bytes.size());
    switch (Random() % (Tokens.size() == 0 ? 4 : 5)) {
      case 0: Bytes[at] = char(Bytes[at] ^ (1 << (Random() % 8))); break;
      case 1: Bytes.truncate(at); break;
      case 2: Bytes.insert(at, Bytes.mid(at, qsizetype(Random() % 64))); break;
      case 3: Bytes.remove(at, qsizetype(Random() % 16)); break;
      default: Bytes.insert(at, Tokens.begin()[Random() % Tokens.size()]);
    }
  }
  return Bytes;
}

}  // namespace ByteMutation
