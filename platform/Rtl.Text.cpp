#include "Rtl.Text.h"

#include <array>

namespace Rtl {

namespace {

// Bytes 0x80 to 0x9F of the ANSI code page; the five bytes that Windows-1252 leaves
// unassigned keep their own value so that they survive a round trip.
constexpr std::array<char16_t, 32> HighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr uint8_t HighControlFirst = 0x80;
constexpr uint8_t HighControlLast = 0x9F;

char16_t CharOfByte(uint8_t Byte) {
  if (Byte >= HighControlFirst && Byte <= HighControlLast) return HighControlRange[Byte - HighControlFirst];
  return Byte;
}

char ByteOfChar(char16_t Char) {
  bool latin1 = Char < HighControlFirst || (Char > HighControlLast && Char <= 0xFF);
  if (latin1) return char(Char);
  for (size_t i = 0; i < HighControlRange.size(); ++i)
    if (HighControlRange[i] == Char) return char(HighControlFirst + i);
  return '?';
}

}  // namespace

QByteArray ToAnsi(const QString& Text) {
  QByteArray bytes;
  bytes.reserve(Text.size());
  for (qsizetype i = 0; i < Text.size(); ++i) {
    bool surrogatePair = Text[i].isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate();
    if (surrogatePair) ++i;  // one character, one '?'
    bytes.append(surrogatePair ? '?' : ByteOfChar(Text[i].unicode()));
  }
  return bytes;
}

QString FromAnsi(const QByteArray& Bytes) {
  QString text(Bytes.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < Bytes.size(); ++i) text[i] = QChar(CharOfByte(uint8_t(Bytes[i])));
  return text;
}

namespace {

char16_t UpperAscii(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c; }

}  // namespace

int CompareText(const QString& Left, const QString& Right) {
  qsizetype common = std::min(Left.size(), Right.size());
  for (qsizetype i = 0; i < common; ++i) {
    int diff = int(UpperAscii(Left[i].unicode())) - int(UpperAscii(Right[i].unicode()));
    if (diff != 0) return diff;
  }
  return Left.size() < Right.size() ? -1 : (Left.size() > Right.size() ? 1 : 0);
}

bool SameText(const QString& Left, const QString& Right) { return CompareText(Left, Right) == 0; }

QString UpperCase(const QString& Text) {
  QString result = Text;
  for (QChar& c : result) c = QChar(UpperAscii(c.unicode()));
  return result;
}

bool AnsiSameText(const QString& Left, const QString& Right) {
  return QString::compare(Left, Right, Qt::CaseInsensitive) == 0;
}

QString QuotedStr(const QString& Text, QChar Quote) {
  QString inner = Text;
  inner.replace(Quote, QString(2, Quote));
  return Quote + inner + Quote;
}

QString ExtractQuotedStr(const QString& Text, qsizetype& Pos, QChar Quote, bool& Closed) {
  QString result;
  Closed = false;
  for (++Pos; Pos < Text.size(); ++Pos) {
    if (Text[Pos] != Quote) {
      result += Text[Pos];
    } else if (Pos + 1 < Text.size() && Text[Pos + 1] == Quote) {
      result += Quote;
      ++Pos;
    } else {
      ++Pos;
      Closed = true;
      break;
    }
  }
  return result;
}

QString Trim(const QString& Text) {
  qsizetype first = 0, last = Text.size();
  while (first < last && Text[first] <= u' ') ++first;
  while (last > first && Text[last - 1] <= u' ') --last;
  return Text.mid(first, last - first);
}

int32_t StrToIntDef(const QString& Text, int32_t Default) {
  bool ok = false;
  const int32_t value = Text.trimmed().toInt(&ok);
  return ok ? value : Default;
}

}  // namespace Rtl
