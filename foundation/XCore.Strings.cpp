#include "XCore.Strings.h"

#include "Rtl.Exceptions.h"
#include "Rtl.FormatSettings.h"
#include "Rtl.Text.h"
#include "Rtl.TypInfo.h"

#include <QByteArrayView>
#include <QStringView>
#include <QUuid>
#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstring>
#include <limits>

namespace XCore::Strings {

namespace {

// ---- Search and markers ----------------------------------------------------------------

char16_t UpperAscii(char16_t Ch) { return (Ch >= u'a' && Ch <= u'z') ? char16_t(Ch - 32) : Ch; }

bool MatchesIgnoringAsciiCase(QStringView S, qsizetype At, QStringView SubStr) {
  for (qsizetype i = 0; i < SubStr.size(); ++i)
    if (UpperAscii(S[At + i].unicode()) != UpperAscii(SubStr[i].unicode())) return false;
  return true;
}

qsizetype StartIndex(int Start) { return std::max(Start, 1) - 1; }

template <class Str, class Finder>
Str TextBetween(Finder Find, const Str& StartMarker, const Str& EndMarker, const Str& Text, int Offset) {
  int start = Find(StartMarker, Text, Offset);
  if (start == 0) return {};
  int contentStart = start + int(StartMarker.size());
  int end = Find(EndMarker, Text, contentStart);
  if (end == 0) return {};
  return Text.mid(contentStart - 1, end - contentStart);
}

// Replaces what lies between each pair of markers (KeepMarkers) or each whole block. The
// result is built by appending, and each search continues in Text behind the end marker,
// which is the same text the result holds behind the inserted replacement.
QString ReplaceMarked(const QString& StartMarker, const QString& EndMarker, const QString& NewText,
                      const QString& Text, int Offset, bool KeepMarkers) {
  QString result;
  qsizetype copied = 0;
  for (int from = Offset;;) {
    int start = xStr::Pos(StartMarker, Text, from);
    if (start == 0) break;
    int contentStart = start + int(StartMarker.size());
    int end = xStr::Pos(EndMarker, Text, contentStart);
    if (end == 0) break;
    int behindEnd = end + int(EndMarker.size());
    qsizetype replacedFrom = KeepMarkers ? contentStart - 1 : start - 1;
    result += QStringView(Text).sliced(copied, replacedFrom - copied);
    result += NewText;
    copied = KeepMarkers ? end - 1 : behindEnd - 1;
    from = behindEnd;
  }
  result += QStringView(Text).sliced(copied);
  return result;
}

QString ReplaceEvery(const QString& Old, const QString& New, const QString& Text, Qt::CaseSensitivity Case) {
  if (Old.isEmpty()) return Text;
  QString result = Text;
  return result.replace(Old, New, Case);
}

// The first bytes of the non-empty patterns; no pattern can match at any other byte.
std::bitset<256> PatternStarts(const QList<QByteArray>& Patterns) {
  std::bitset<256> starts;
  for (const QByteArray& pattern : Patterns)
    if (!pattern.isEmpty()) starts.set(uint8_t(pattern[0]));
  return starts;
}

// The index of the first non-empty pattern that matches S at At, or -1.
qsizetype MatchingPattern(QByteArrayView S, qsizetype At, const QList<QByteArray>& Patterns) {
  QByteArrayView rest = S.sliced(At);
  for (qsizetype i = 0; i < Patterns.size(); ++i)
    if (!Patterns[i].isEmpty() && rest.startsWith(Patterns[i])) return i;
  return -1;
}

// ---- Format ----------------------------------------------------------------------------

// Widths and precisions beyond this are taken as a malformed pattern.
constexpr int kMaxFieldSize = 1'000'000;

QString StripFractionZeros(QString Number) {
  if (!Number.contains(u'.')) return Number;
  while (Number.endsWith(u'0')) Number.chop(1);
  if (Number.endsWith(u'.')) Number.chop(1);
  return Number;
}

QString SpecialFloatText(double Value) {
  if (std::isnan(Value)) return QStringLiteral("NAN");
  return Value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString FixedText(double Value, int Decimals) {
  if (!std::isfinite(Value)) return SpecialFloatText(Value);
  return QString::number(Value, 'f', Decimals);
}

// The shortest of fixed and scientific form with Precision significant digits: fixed while
// the digits before the point fit the precision and the value is at least 0.00001.
QString GeneralText(double Value, int Precision) {
  if (!std::isfinite(Value)) return SpecialFloatText(Value);
  if (Value == 0) return QStringLiteral("0");
  QString scientific = QString::number(Value, 'e', Precision - 1);
  qsizetype exponentAt = scientific.indexOf(u'e');
  int exponent = scientific.sliced(exponentAt + 1).toInt();
  if (exponent < Precision && std::fabs(Value) >= 1e-5)
    return StripFractionZeros(QString::number(Value, 'f', Precision - 1 - exponent));
  return StripFractionZeros(scientific.left(exponentAt)) + u'E' + QString::number(exponent);
}

QString ZeroFilled(QString Digits, int MinDigits) {
  if (Digits.size() < MinDigits) Digits.prepend(QString(MinDigits - Digits.size(), u'0'));
  return Digits;
}

QString SignedDecimal(int64_t Value, int MinDigits) {
  uint64_t magnitude = Value < 0 ? 0 - uint64_t(Value) : uint64_t(Value);
  QString digits = ZeroFilled(QString::number(magnitude), MinDigits);
  return Value < 0 ? u'-' + digits : digits;
}

// One pass over a pattern; raises EConvertError on anything it cannot format. Floating
// values are written with DecimalSeparator.
class TFormatter {
public:
  TFormatter(const QString& Pattern, std::initializer_list<TXFormatArg> Arguments, QChar DecimalSeparator = u'.')
      : fPattern(Pattern), fArguments(Arguments), fDecimalSeparator(DecimalSeparator) {}

  QString Run() {
    QString result;
    while (fAt < fPattern.size()) {
      QChar ch = fPattern[fAt++];
      if (ch != u'%') result += ch;
      else if (Peek() == u'%') result += fPattern[fAt++];
      else result += FormatOne();
    }
    return result;
  }

private:
  struct TSpec {
    bool LeftAlign = false;
    int Width = -1;
    int Precision = -1;
    char16_t Type = 0;
  };

  [[noreturn]] void Fail() const { throw Rtl::EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(fPattern)); }

  QChar Peek() const { return fAt < fPattern.size() ? fPattern[fAt] : QChar(); }

  const TXFormatArg& NextArgument() {
    if (fNext >= fArguments.size()) Fail();
    return fArguments.begin()[fNext++];
  }

  template <class T>
  const T& NextAs() {
    const T* value = std::get_if<T>(&NextArgument().Value);
    if (!value) Fail();
    return *value;
  }

  // Digits, or "*" taking the next argument; -1 when neither is there.
  int ParseNumber() {
    if (Peek() == u'*') {
      ++fAt;
      int64_t value = NextAs<int64_t>();
      if (value < 0 || value > kMaxFieldSize) Fail();
      return int(value);
    }
    int value = -1;
    for (; Peek() >= u'0' && Peek() <= u'9'; ++fAt) {
      value = std::max(value, 0) * 10 + (Peek().unicode() - u'0');
      if (value > kMaxFieldSize) Fail();
    }
    return value;
  }

  // [index ":"] ["-"] [width] ["." precision] type
  TSpec ParseSpec() {
    TSpec spec;
    int number = ParseNumber();
    if (number >= 0 && Peek() == u':') {
      ++fAt;
      fNext = size_t(number);
      number = -1;
    }
    if (number < 0 && Peek() == u'-') {
      ++fAt;
      spec.LeftAlign = true;
    }
    spec.Width = number >= 0 ? number : ParseNumber();
    if (Peek() == u'.') {
      ++fAt;
      spec.Precision = std::max(ParseNumber(), 0);
    }
    if (fAt >= fPattern.size()) Fail();
    spec.Type = fPattern[fAt++].toUpper().unicode();
    return spec;
  }

  QString Convert(const TSpec& Spec) {
    switch (Spec.Type) {
      case u'D': return SignedDecimal(NextAs<int64_t>(), Spec.Precision);
      case u'U': return ZeroFilled(QString::number(uint64_t(NextAs<int64_t>())), Spec.Precision);
      case u'X': return ZeroFilled(QString::number(uint64_t(NextAs<int64_t>()), 16).toUpper(), Spec.Precision);
      case u'S': return Spec.Precision >= 0 ? NextAs<QString>().left(Spec.Precision) : NextAs<QString>();
      case u'F': return WithSeparator(FixedText(NextAs<double>(), Spec.Precision >= 0 ? Spec.Precision : 2));
      case u'G':
        return WithSeparator(GeneralText(NextAs<double>(), Spec.Precision >= 0 ? std::clamp(Spec.Precision, 1, 18) : 15));
      default: Fail();
    }
  }

  QString WithSeparator(QString Number) const { return Number.replace(u'.', fDecimalSeparator); }

  QString FormatOne() {
    TSpec spec = ParseSpec();
    QString text = Convert(spec);
    if (text.size() >= spec.Width) return text;
    QString padding(spec.Width - text.size(), u' ');
    return spec.LeftAlign ? text + padding : padding + text;
  }

  const QString& fPattern;
  std::initializer_list<TXFormatArg> fArguments;
  QChar fDecimalSeparator;
  qsizetype fAt = 0;
  size_t fNext = 0;
};

// ---- Streams ---------------------------------------------------------------------------

// Exactly Count bytes (negative: all that is left) from the stream's position.
QByteArray ReadBytes(Rtl::TStream* Stream, int64_t Count) {
  if (Count < 0) Count = Stream->Size() - Stream->Position();
  if (Count <= 0) return {};
  if (Count > Stream->Size() - Stream->Position()) throw Rtl::EReadError(Rtl::Messages::ReadError);
  QByteArray bytes(Count, Qt::Uninitialized);
  Stream->ReadBuffer(bytes.data(), Count);
  return bytes;
}

void WriteBytes(Rtl::TStream* Stream, const QByteArray& Bytes) { Stream->WriteBuffer(Bytes.constData(), Bytes.size()); }

// ---- Digit groups ----------------------------------------------------------------------

// The digit alphabet: a character's digit value is its index. Every digit-group text of
// the system is written and read with this one table.
constexpr char kDigitAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";
static_assert(sizeof(kDigitAlphabet) == 37);

constexpr std::array<int8_t, 128> kDigitValues = [] {
  std::array<int8_t, 128> values{};
  values.fill(-1);
  for (int8_t i = 0; i < 36; ++i) values[size_t(kDigitAlphabet[i])] = i;
  return values;
}();

bool IsValidBase(int Base) { return Base >= 2 && Base <= 36; }

int DigitValue(QChar Ch) { return Ch.unicode() < 128 ? kDigitValues[Ch.unicode()] : -1; }

// Sum of digit value x Base^k over the digits from the right, wrapping at 64 bits.
uint64_t GroupValue(QStringView Digits, int Base) {
  uint64_t value = 0;
  for (QChar ch : Digits) value = value * uint64_t(Base) + uint64_t(int64_t(DigitValue(ch)));
  return value;
}

// Writes Value's digits right-aligned into the Count characters at First, whose other
// characters stay as they are.
void WriteDigits(uint64_t Value, int Base, QChar* First, qsizetype Count) {
  for (QChar* at = First + Count; Value != 0 && at != First; Value /= uint64_t(Base))
    *--at = QLatin1Char(kDigitAlphabet[Value % uint64_t(Base)]);
}

qsizetype DigitCount(uint64_t Value, int Base) {
  qsizetype count = 1;
  for (; Value >= uint64_t(Base); Value /= uint64_t(Base)) ++count;
  return count;
}

// The digit group of every byte value, one after the other.
QString AllByteGroups(int Base, int Width) {
  QString groups(256 * Width, u'0');
  for (int byte = 0; byte < 256; ++byte) WriteDigits(uint64_t(byte), Base, groups.data() + byte * Width, Width);
  return groups;
}

bool IsPassThroughDigitChar(QChar Ch) { return Ch == u'\b' || Ch == u'\n' || Ch == u'\r' || Ch == u' '; }

bool IsOneOf(QChar Ch, QStringView Characters) {
  return std::find(Characters.begin(), Characters.end(), Ch) != Characters.end();
}

bool IsKeyNameChar(QChar Ch) {
  char16_t c = Ch.unicode();
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
         IsOneOf(Ch, u" !#*-.:_");
}

QString TrimBlanks(const QString& Text) { return Rtl::Trim(Text); }

}  // namespace

// ---- Search ------------------------------------------------------------------------------

int xStr::Pos(const QString& SubStr, const QString& S, int Start) {
  if (SubStr.isEmpty() || S.isEmpty()) return 0;
  return int(S.indexOf(SubStr, StartIndex(Start))) + 1;
}

int xStr::PosText(const QString& SubStr, const QString& S, int Start) {
  if (SubStr.isEmpty() || S.isEmpty()) return 0;
  for (qsizetype i = StartIndex(Start); i <= S.size() - SubStr.size(); ++i)
    if (MatchesIgnoringAsciiCase(S, i, SubStr)) return int(i) + 1;
  return 0;
}

int xStr::PosA(const QByteArray& SubStr, const QByteArray& S, int Start) {
  if (SubStr.isEmpty() || S.isEmpty()) return 0;
  return int(S.indexOf(SubStr, StartIndex(Start))) + 1;
}

int xStr::LastPosA(const QByteArray& SubStr, const QByteArray& S, int Len) {
  qsizetype limit = (Len < 0 || Len > S.size()) ? S.size() : Len;
  if (SubStr.isEmpty() || limit < SubStr.size()) return 0;
  return int(S.lastIndexOf(SubStr, limit - SubStr.size())) + 1;
}

// ---- Markers and replacement -------------------------------------------------------------

QString xStr::Between(const QString& StartMarker, const QString& EndMarker, const QString& Text, int Offset) {
  return TextBetween(&xStr::Pos, StartMarker, EndMarker, Text, Offset);
}

QString xStr::BetweenText(const QString& StartMarker, const QString& EndMarker, const QString& Text, int Offset) {
  return TextBetween(&xStr::PosText, StartMarker, EndMarker, Text, Offset);
}

QByteArray xStr::BetweenA(const QByteArray& StartMarker, const QByteArray& EndMarker, const QByteArray& S, int Offset) {
  return TextBetween(&xStr::PosA, StartMarker, EndMarker, S, Offset);
}

QByteArray xStr::OuterBetweenA(const QByteArray& StartMarker, const QByteArray& EndMarker, const QByteArray& S,
                               int Offset) {
  int start = PosA(StartMarker, S, Offset);
  if (start == 0) return {};
  int contentStart = start + int(StartMarker.size());
  int end = LastPosA(EndMarker, S, -1);
  if (end < contentStart) return {};
  return S.mid(contentStart - 1, end - contentStart);
}

QString xStr::ReplaceBetween(const QString& StartMarker, const QString& EndMarker, const QString& NewText,
                             const QString& Text, int Offset) {
  return ReplaceMarked(StartMarker, EndMarker, NewText, Text, Offset, true);
}

QString xStr::ReplaceBlock(const QString& StartMarker, const QString& EndMarker, const QString& NewText,
                           const QString& Text, int Offset) {
  return ReplaceMarked(StartMarker, EndMarker, NewText, Text, Offset, false);
}

QString xStr::ReplaceAll(const QString& Old, const QString& New, const QString& Text) {
  return ReplaceEvery(Old, New, Text, Qt::CaseSensitive);
}

QString xStr::ReplaceAllText(const QString& Old, const QString& New, const QString& Text) {
  return ReplaceEvery(Old, New, Text, Qt::CaseInsensitive);
}

QByteArray xStr::ReplaceMultiA(const QByteArray& S, const QList<QByteArray>& Patterns,
                               const QList<QByteArray>& Replacements) {
  const std::bitset<256> starts = PatternStarts(Patterns);
  QByteArray result;
  result.reserve(S.size());
  qsizetype copied = 0;
  for (qsizetype at = 0; at < S.size();) {
    qsizetype match = starts[uint8_t(S[at])] ? MatchingPattern(S, at, Patterns) : -1;
    if (match < 0) {
      ++at;
      continue;
    }
    result.append(S.constData() + copied, at - copied);
    result += Replacements.value(match);
    at += Patterns[match].size();
    copied = at;
  }
  result.append(S.constData() + copied, S.size() - copied);
  return result;
}

// ---- Splitting ---------------------------------------------------------------------------

void xStr::Split(const QString& Text, QString& Head, QString& Tail, const QString& Separator) {
  int at = Pos(Separator, Text);
  QString head = at ? Text.left(at - 1) : Text;
  QString tail = at ? Text.mid(at - 1 + Separator.size()) : QString();
  Head = std::move(head);  // Text may be Head or Tail itself
  Tail = std::move(tail);
}

QString xStr::Before(const QString& Text, const QString& Separator) {
  QString head, tail;
  Split(Text, head, tail, Separator);
  return head;
}

QString xStr::After(const QString& Text, const QString& Separator) {
  QString head, tail;
  Split(Text, head, tail, Separator);
  return tail;
}

void TXStrFields::Split(const QString& Text, const QString& Delimiters) {
  Fields.clear();
  if (Text.isEmpty()) return;
  if (Delimiters.size() == 1) {  // the common case, with the library's fast search
    Fields = Text.split(Delimiters[0]);
    return;
  }
  qsizetype fieldStart = 0;
  for (qsizetype i = 0; i < Text.size(); ++i) {
    if (!IsOneOf(Text[i], Delimiters)) continue;
    Fields.append(Text.mid(fieldStart, i - fieldStart));
    fieldStart = i + 1;
  }
  Fields.append(Text.mid(fieldStart));
}

QString TXStrFields::GetField(int Index) const { return Fields.value(Index); }

// ---- Formatting and padding --------------------------------------------------------------

QString xStr::Quoted(const QString& Text, QChar Quote) {
  if (Text.isEmpty() || Text.front() == Quote) return Text;
  return Rtl::QuotedStr(Text, Quote);
}

// The text up to the closing quote with doubled quotes made single; a text that does not
// start with Quote or has no closing quote is returned unchanged.
QString xStr::Dequoted(const QString& Text, QChar Quote) {
  if (Text.isEmpty() || Text.front() != Quote) return Text;
  qsizetype pos = 0;
  bool closed = false;
  QString result = Rtl::ExtractQuotedStr(Text, pos, Quote, closed);
  return closed ? result : Text;
}

QString xStr::SafeFormat(const QString& Pattern, std::initializer_list<TXFormatArg> Arguments) {
  try {
    return TFormatter(Pattern, Arguments).Run();
  } catch (...) {
    return Pattern;
  }
}

QString xStr::SafeFormat(const QString& Pattern, std::initializer_list<TXFormatArg> Arguments,
                         const Rtl::TFormatSettings& Settings) {
  try {
    return TFormatter(Pattern, Arguments, Settings.DecimalSeparator).Run();
  } catch (...) {
    return Pattern;
  }
}

QString xStr::StringOfChar(QChar Ch, int Count) { return Count > 0 ? QString(Count, Ch) : QString(); }

QByteArray xStr::StringOfCharA(char Ch, int Count) { return Count > 0 ? QByteArray(Count, Ch) : QByteArray(); }

QString xStr::PadLeft(int64_t Value, QChar Ch, int Width) {
  QString digits = QString::number(Value);
  return StringOfChar(Ch, Width - int(digits.size())) + digits;
}

QString xStr::ZeroPad(int64_t Value, int Width) { return PadLeft(Value, u'0', Width); }

QByteArray xStr::PadLeftA(const QByteArray& S, char Ch, int Width) {
  return StringOfCharA(Ch, Width - int(S.size())) + S;
}

QString xStr::SafeKeyName(const QString& Text) {
  QString name = TrimBlanks(Text);
  for (QChar& ch : name)
    if (!IsKeyNameChar(ch)) ch = u'_';
  return name;
}

QString xStr::NewGUIDText() {
  QUuid guid = QUuid::createUuid();
  if (guid.isNull()) return {};
  return guid.toString(QUuid::WithoutBraces).toUpper();
}

// ---- XML tag text ------------------------------------------------------------------------

QString xStr::XmlOpenTag(const QString& Name) { return u'<' + Name + u'>'; }

QString xStr::XmlCloseTag(const QString& Name) { return QStringLiteral("</") + Name + u'>'; }

QByteArray xStr::XmlOpenTagA(const QByteArray& Name) { return '<' + Name + '>'; }

QByteArray xStr::XmlCloseTagA(const QByteArray& Name) { return "</" + Name + '>'; }

QByteArray xStr::XmlNamedOpenTagA(const QByteArray& Name, const QByteArray& Value) {
  if (Value.isEmpty()) return XmlOpenTagA(Name);
  return '<' + Name + " name=\"" + Value + "\">";
}

QString xStr::XmlTagText(const QString& Name, const QString& Text, int Offset) {
  return Between(XmlOpenTag(Name), XmlCloseTag(Name), Text, Offset);
}

int32_t xStr::XmlTagInt(const QString& Name, const QString& Text, int Offset) {
  bool ok = false;
  int32_t value = XmlTagText(Name, Text, Offset).toInt(&ok);
  return ok ? value : 0;
}

QByteArray xStr::XmlTagTextA(const QByteArray& Name, const QByteArray& S, int Offset) {
  return BetweenA(XmlOpenTagA(Name), XmlCloseTagA(Name), S, Offset);
}

QByteArray xStr::XmlOuterTagTextA(const QByteArray& Name, const QByteArray& S, int Offset) {
  return OuterBetweenA(XmlOpenTagA(Name), XmlCloseTagA(Name), S, Offset);
}

QByteArray xStr::XmlElementA(const QByteArray& Name, const QByteArray& Text) {
  return XmlOpenTagA(Name) + "\r\n" + Text + "\r\n" + XmlCloseTagA(Name);
}

QByteArray xStr::XmlNamedElementA(const QByteArray& Name, const QByteArray& Value, const QByteArray& Text) {
  return XmlNamedOpenTagA(Name, Value) + "\r\n" + Text + "\r\n" + XmlCloseTagA(Name);
}

QByteArray xStr::XmlDecodeA(const QByteArray& S) {
  static const QList<QByteArray> entities{"&lt;", "&gt;", "&amp;", "&apos;", "&quot;"};
  static const QList<QByteArray> characters{"<", ">", "&", "'", "\""};
  return ReplaceMultiA(S, entities, characters);
}

// ---- Streams and files -------------------------------------------------------------------

QString xStr::FromStream(Rtl::TStream* Stream, int64_t Count) {
  try {
    return Rtl::FromAnsi(ReadBytes(Stream, Count));
  } catch (...) {
    return {};
  }
}

QByteArray xStr::UTF8FromStream(Rtl::TStream* Stream, int64_t Count) { return ReadBytes(Stream, Count); }

void xStr::WriteToStreamA(Rtl::TStream* Stream, const QByteArray& S) { WriteBytes(Stream, S); }

void xStr::SaveToFile(const QString& FileName, const QByteArray& S) {
  Rtl::WithFileStream(FileName, Rtl::fmCreate | Rtl::fmShareExclusive,
                      [&](Rtl::TStream* File) { WriteBytes(File, S); });
}

// ---- Digit groups ------------------------------------------------------------------------

QString xStr::IntToDigits(uint64_t Value, int Base, int Width) {
  if (!IsValidBase(Base)) return {};
  QString digits(std::max<qsizetype>(DigitCount(Value, Base), Width), u'0');
  WriteDigits(Value, Base, digits.data(), digits.size());
  return digits;
}

int64_t xStr::DigitsToInt(const QString& Digits, int Base) {
  return IsValidBase(Base) ? int64_t(GroupValue(Digits, Base)) : 0;
}

int xStr::DigitGroupWidth(int Base) {
  if (!IsValidBase(Base)) return 0;
  return Base >= 16 ? 2 : (32 + Base - 1) / Base;
}

QString xStr::BytesToDigits(const QByteArray& Bytes, int Base) {
  int width = DigitGroupWidth(Base);
  if (width == 0) return {};
  const QString groups = AllByteGroups(Base, width);
  QString digits(Bytes.size() * width, Qt::Uninitialized);
  QChar* out = digits.data();
  for (char byte : Bytes) out = std::copy_n(groups.constData() + uint8_t(byte) * width, width, out);
  return digits;
}

// Groups start only below the last position, so a trailing single character is ignored.
QByteArray xStr::DigitsToBytes(const QString& Digits, int Base) {
  int width = DigitGroupWidth(Base);
  if (width == 0) return {};
  QStringView digits(Digits);
  QByteArray bytes(digits.size() < 2 ? 0 : (digits.size() - 2) / width + 1, Qt::Uninitialized);
  for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char(GroupValue(digits.mid(i * width, width), Base) & 0xFF);
  return bytes;
}

QString xStr::DigitsToText(const QString& Digits, int Base) {
  int width = DigitGroupWidth(Base);
  if (width == 0) return {};
  QString text;
  QStringView digits(Digits);
  for (qsizetype at = 0; at + 1 < digits.size();) {
    if (IsPassThroughDigitChar(digits[at])) {
      text += digits[at++];
      continue;
    }
    text += QChar(char16_t(GroupValue(digits.mid(at, width), Base)));
    at += width;
  }
  return text;
}

QByteArray xStr::OctalDigitsToBytes(const QString& Digits) { return DigitsToBytes(Digits, 8); }

// ---- TXRawStringStream -------------------------------------------------------------------

RTL_CLASS_IMPL(TXRawStringStream)

void TXRawStringStream::Clear() {
  fData.clear();
  fPosition = 0;
}

int32_t TXRawStringStream::Read(void* Buffer, int32_t Count) {
  int32_t count = std::clamp(Count, 0, int32_t(fData.size()) - fPosition);
  if (count > 0) std::memcpy(Buffer, fData.constData() + fPosition, size_t(count));
  fPosition += count;
  return count;
}

// A zero or negative count writes nothing and leaves the data as it is; a write that
// would pass the 32-bit size limit writes nothing.
int32_t TXRawStringStream::Write(const void* Buffer, int32_t Count) {
  if (Count <= 0) return 0;
  int64_t newSize = int64_t(fPosition) + Count;
  if (newSize > std::numeric_limits<int32_t>::max()) return 0;
  fData.resize(newSize);
  std::memcpy(fData.data() + fPosition, Buffer, size_t(Count));
  fPosition = int32_t(newSize);
  return Count;
}

int64_t TXRawStringStream::Seek(int64_t Offset, Rtl::TSeekOrigin Origin) {
  int64_t offset = std::clamp<int64_t>(Offset, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  int64_t target = offset;
  if (Origin == Rtl::soCurrent) target = fPosition + offset;
  if (Origin == Rtl::soEnd) target = fData.size() - offset;
  fPosition = int32_t(std::clamp<int64_t>(target, 0, fData.size()));
  return fPosition;
}

void TXRawStringStream::SetSize(int64_t NewSize) {
  fData.resize(std::clamp<int64_t>(NewSize, 0, std::numeric_limits<int32_t>::max()), '\0');
  fPosition = std::min(fPosition, int32_t(fData.size()));
}

}  // namespace XCore::Strings
