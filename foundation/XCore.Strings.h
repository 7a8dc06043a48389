// Text helpers shared by the whole library: search, marker-delimited extraction and
// replacement, splitting, quoting, padding, simple XML tag text, text transfer to and from
// streams and files, the digit-group codec, a split-text record and a stream over a byte
// string. Positions are 1-based; 0 means not found. Routines ending in A work on bytes.
#pragma once

#include "Rtl.Streams.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <variant>

namespace Rtl {
struct TFormatSettings;
}

namespace XCore::Strings {

// One argument of SafeFormat: a text, an integer or a floating value.
struct TXFormatArg {
  TXFormatArg(const QString& Text) : Value(Text) {}
  TXFormatArg(const char* Text) : Value(QString::fromUtf8(Text)) {}
  template <std::integral T>
  TXFormatArg(T Integer) : Value(static_cast<int64_t>(Integer)) {}
  TXFormatArg(double Float) : Value(Float) {}

  std::variant<QString, int64_t, double> Value;
};

class xStr {
public:
  xStr() = delete;

  // ---- Search ----
  static int Pos(const QString& SubStr, const QString& S, int Start = 1);
  // Pos with ASCII letters matched in either case.
  static int PosText(const QString& SubStr, const QString& S, int Start = 1);
  static int PosA(const QByteArray& SubStr, const QByteArray& S, int Start = 1);
  // The last occurrence lying entirely within the first Len bytes (Len -1: all of S).
  static int LastPosA(const QByteArray& SubStr, const QByteArray& S, int Len = -1);

  // ---- Markers and replacement ----
  static QString Between(const QString& StartMarker, const QString& EndMarker, const QString& Text, int Offset = 1);
  static QString BetweenText(const QString& StartMarker, const QString& EndMarker, const QString& Text, int Offset = 1);
  static QByteArray BetweenA(const QByteArray& StartMarker, const QByteArray& EndMarker, const QByteArray& S, int Offset = 1);
  // From behind the first start marker to the last end marker of S.
  static QByteArray OuterBetweenA(const QByteArray& StartMarker, const QByteArray& EndMarker, const QByteArray& S, int Offset = 1);
  // Every text between a pair of markers becomes NewText; the markers stay.
  static QString ReplaceBetween(const QString& StartMarker, const QString& EndMarker, const QString& NewText,
                                const QString& Text, int Offset = 1);
  // Every block from a start marker through its end marker becomes NewText.
  static QString ReplaceBlock(const QString& StartMarker, const QString& EndMarker, const QString& NewText,
                              const QString& Text, int Offset = 1);
  static QString ReplaceAll(const QString& Old, const QString& New, const QString& Text);
  static QString ReplaceAllText(const QString& Old, const QString& New, const QString& Text);
  // One left-to-right pass: at each position the first pattern matching there is replaced by
  // the replacement of the same index (none given: removed); elsewhere one byte is copied.
  static QByteArray ReplaceMultiA(const QByteArray& S, const QList<QByteArray>& Patterns,
                                  const QList<QByteArray>& Replacements);

  // ---- Splitting at the first separator ----
  static void Split(const QString& Text, QString& Head, QString& Tail, const QString& Separator);
  static QString Before(const QString& Text, const QString& Separator);
  static QString After(const QString& Text, const QString& Separator);

  // ---- Formatting and padding ----
  static QString Quoted(const QString& Text, QChar Quote);
  static QString Dequoted(const QString& Text, QChar Quote);
  // Format with %[index:][-][width][.precision]type, types d u x s f g and %%; any error
  // (unknown type, missing argument, argument of the wrong kind) answers Pattern itself.
  static QString SafeFormat(const QString& Pattern, std::initializer_list<TXFormatArg> Arguments);
  // The same with the decimal separator of Settings.
  static QString SafeFormat(const QString& Pattern, std::initializer_list<TXFormatArg> Arguments,
                            const Rtl::TFormatSettings& Settings);
  static QString StringOfChar(QChar Ch, int Count);
  static QByteArray StringOfCharA(char Ch, int Count);
  static QString PadLeft(int64_t Value, QChar Ch, int Width);
  static QString ZeroPad(int64_t Value, int Width);
  static QByteArray PadLeftA(const QByteArray& S, char Ch, int Width);
  static QString SafeKeyName(const QString& Text);
  static QString NewGUIDText();

  // ---- XML tag text ----
  static QString XmlOpenTag(const QString& Name);
  static QString XmlCloseTag(const QString& Name);
  static QByteArray XmlOpenTagA(const QByteArray& Name);
  static QByteArray XmlCloseTagA(const QByteArray& Name);
  static QByteArray XmlNamedOpenTagA(const QByteArray& Name, const QByteArray& Value);
  static QString XmlTagText(const QString& Name, const QString& Text, int Offset = 1);
  static int32_t XmlTagInt(const QString& Name, const QString& Text, int Offset = 1);
  static QByteArray XmlTagTextA(const QByteArray& Name, const QByteArray& S, int Offset = 1);
  static QByteArray XmlOuterTagTextA(const QByteArray& Name, const QByteArray& S, int Offset = 1);
  static QByteArray XmlElementA(const QByteArray& Name, const QByteArray& Text);
  static QByteArray XmlNamedElementA(const QByteArray& Name, const QByteArray& Value, const QByteArray& Text);
  static QByteArray XmlDecodeA(const QByteArray& S);

  // ---- Streams and files ----
  // Count bytes from the position (-1: to the end) as ANSI text; empty on any error.
  static QString FromStream(Rtl::TStream* Stream, int64_t Count = -1);
  // Count bytes from the position (-1: to the end); EReadError when the stream is short.
  static QByteArray UTF8FromStream(Rtl::TStream* Stream, int64_t Count = -1);
  static void WriteToStreamA(Rtl::TStream* Stream, const QByteArray& S);
  // Creates or truncates the file, opened exclusively, and writes S.
  static void SaveToFile(const QString& FileName, const QByteArray& S);

  // ---- Digit groups (bases 2 to 36; other bases give empty results) ----
  static QString IntToDigits(uint64_t Value, int Base, int Width = 0);
  static int64_t DigitsToInt(const QString& Digits, int Base);
  static int DigitGroupWidth(int Base);
  static QString BytesToDigits(const QByteArray& Bytes, int Base);
  static QByteArray DigitsToBytes(const QString& Digits, int Base);
  static QString DigitsToText(const QString& Digits, int Base);
  static QByteArray OctalDigitsToBytes(const QString& Digits);
};

// A text split into fields.
struct TXStrFields {
  QStringList Fields;

  // Cuts Text at every character found in Delimiters; an empty Text gives no fields.
  void Split(const QString& Text, const QString& Delimiters);
  // The field, or an empty text when Index is out of range.
  QString GetField(int Index) const;
};

// A stream over a byte string whose size is the data's length. Seeking from the end goes
// to size minus the offset; positions stay within 0..size.
class TXRawStringStream : public Rtl::TStream {
  RTL_CLASS(TXRawStringStream, Rtl::TStream)
public:
  TXRawStringStream() = default;
  explicit TXRawStringStream(const QByteArray& Data) : fData(Data) {}

  void Clear();
  const QByteArray& Data() const { return fData; }

  int32_t Read(void* Buffer, int32_t Count) override;
  // Writes at the position; the data then ends behind the written bytes.
  int32_t Write(const void* Buffer, int32_t Count) override;
  int64_t Seek(int64_t Offset, Rtl::TSeekOrigin Origin) override;
  int64_t Size() override { return fData.size(); }
  void SetSize(int64_t NewSize) override;

private:
  QByteArray fData;
  int32_t fPosition = 0;
};

}  // namespace XCore::Strings
