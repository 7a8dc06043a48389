// Small text and byte routines of the recovery program: byte strings for signatures, size
// and ratio texts, hexadecimal dumps, and the one-line XML elements of card image trailers.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace XCore::Strings {

using TXByteStrings = QList<QByteArray>;

// The characters of a single-byte string as bytes.
QByteArray BytesOfString(const char* Text);
// The High + 1 bytes of the buffer.
QByteArray BytesOfBuffer(const void* Buffer, int High);
void AddByteString(const void* Buffer, int High, TXByteStrings& Strings);

// Scans from left to right; at each position the first pattern, in list order, that stands
// there is replaced by the replacement of the same index; other characters are copied.
QString ReplaceStrings(const QString& Text, const QStringList& Patterns, const QStringList& Replacements);
// "<", ">", "&", apostrophe and quote as entities, and back.
QString XmlEscape(const QString& Text);
QString XmlUnescape(const QString& Text);

// Value / divisor with two decimals.
QString FormatRatio(double Value, double Divisor);
// "1023 bytes", "1.00 KB", "1.50 MB", "2.00 GB", with the library's decimal separator.
QString FormatByteSize(int64_t Size);
// Each byte as two hexadecimal digits followed by the separator.
QString HexBytes(const void* Bytes, int High, const QString& Separator);
QString JoinStrings(const QStringList& Texts);

// The text between the name's opening and closing tags as a decimal number; 0 when it is
// missing or not a number.
int64_t TagInt64(const QString& Name, const QString& Text);
// The element of the name around the escaped text, or around the number.
QString TagLine(const QString& Name, const QString& Text);
QString TagLineInt64(const QString& Name, int64_t Value);
QString TagLineUInt(const QString& Name, uint32_t Value);

}  // namespace XCore::Strings
