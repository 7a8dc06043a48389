// Appends little-endian words to bytes, as the tests write files of outside formats.
#pragma once

#include <QByteArray>

#include <cstdint>

namespace LittleEndianBytes {

inline void PutWord(QByteArray& Bytes, int Value) {
  Bytes.append(char(Value & 0xFF));
  Bytes.append(char((Value >> 8) & 0xFF));
}

inline void PutDWord(QByteArray& Bytes, uint32_t Value) {
  PutWord(Bytes, int(Value & 0xFFFF));
  PutWord(Bytes, int(Value >> 16));
}

}  // namespace LittleEndianBytes
