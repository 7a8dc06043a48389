#include "Rtl.ObjectText.h"

#include "Rtl.ComponentStreaming.h"
#include "Rtl.Streams.h"
#include "Rtl.Text.h"

#include <QStringList>
#include <cstring>

namespace Rtl {

namespace {

constexpr int BytesPerLine = 32;

// ---- Binary form to text -------------------------------------------------------------

class TBinaryToText {
public:
  explicit TBinaryToText(TStream* Input) : fInput(Input), fReader(MakeOwned<TReader>(Input)) {}

  QString Run() {
    char signature[4];
    fInput->ReadBuffer(signature, 4);
    if (std::memcmp(signature, ComponentFormSignature, 4) != 0) throw EReadError(QStringLiteral("Invalid stream format"));
    Component(0);
    return fText + QStringLiteral("\r\n");
  }

private:
  void NewLine(int Indent) {
    if (!fText.isEmpty()) fText += QStringLiteral("\r\n");
    fText += QString(Indent, u' ');
  }

  void Component(int Indent) {
    TNestingLevel level(fDepth);
    QString className = fReader->ReadText();
    QString name = fReader->ReadText();
    NewLine(Indent);
    fText += QStringLiteral("object ") + (name.isEmpty() ? className : name + QStringLiteral(": ") + className);
    Properties(Indent + 2);
    while (!fReader->EndOfList()) Component(Indent + 2);
    fReader->ReadListEnd();
    NewLine(Indent);
    fText += QStringLiteral("end");
  }

  void Properties(int Indent) {
    while (!fReader->EndOfList()) {
      NewLine(Indent);
      fText += fReader->ReadText() + QStringLiteral(" = ");
      Value(Indent);
    }
    fReader->ReadListEnd();
  }

  void Value(int Indent) {
    switch (fReader->NextValue()) {
      case vaList: return List(Indent);
      case vaInt8: case vaInt16: case vaInt32: case vaInt64: fText += QString::number(fReader->ReadInteger()); return;
      case vaDouble: fText += FloatToStoredText(fReader->ReadFloat()); return;
      case vaString: fText += Quoted(fReader->ReadString()); return;
      case vaSet: return Set();
      case vaBinary: return Binary(Indent);
      case vaCollection: return Collection(Indent);
      default: fText += fReader->ReadIdent(); return;
    }
  }

  void List(int Indent) {
    TNestingLevel level(fDepth);
    fReader->ReadListBegin();
    fText += u'(';
    while (!fReader->EndOfList()) {
      NewLine(Indent + 2);
      Value(Indent + 2);
    }
    fReader->ReadListEnd();
    fText += u')';
  }

  void Set() {
    fReader->ReadValueType();
    QStringList names;
    for (QString name = fReader->ReadText(); !name.isEmpty(); name = fReader->ReadText()) names << name;
    fText += u'[' + names.join(QStringLiteral(", ")) + u']';
  }

  void Binary(int Indent) {
    fReader->ReadValueType();
    QByteArray bytes = fReader->ReadBytes();
    fText += u'{';
    for (qsizetype i = 0; i < bytes.size(); i += BytesPerLine) {
      NewLine(Indent + 2);
      fText += QString::fromLatin1(bytes.mid(i, BytesPerLine).toHex().toUpper());
    }
    fText += u'}';
  }

  void Collection(int Indent) {
    TNestingLevel level(fDepth);
    fReader->ReadValueType();
    fText += u'<';
    while (!fReader->EndOfList()) {
      fReader->ReadListBegin();
      NewLine(Indent + 2);
      fText += QStringLiteral("item");
      Properties(Indent + 4);
      NewLine(Indent + 2);
      fText += QStringLiteral("end");
    }
    fReader->ReadListEnd();
    fText += u'>';
  }

  // Printable ASCII in quotes (a quote doubled), every other character as #n.
  static QString Quoted(const QString& Value) {
    QString text;
    bool quoted = false;
    for (QChar c : Value) {
      bool printable = c.unicode() >= 32 && c.unicode() <= 126;
      if (printable != quoted) {
        text += u'\'';
        quoted = printable;
      }
      if (!printable) text += u'#' + QString::number(c.unicode());
      else text += c == u'\'' ? QStringLiteral("''") : QString(c);
    }
    if (quoted) text += u'\'';
    return text.isEmpty() ? QStringLiteral("''") : text;
  }

  TStream* fInput;
  TOwned<TReader> fReader;
  QString fText;
  int fDepth = 0;  // nested components, lists and collections
};

// ---- Text to binary form -------------------------------------------------------------

class TTextToBinary {
public:
  TTextToBinary(const QString& Text, TStream* Output) : fText(Text), fWriter(MakeOwned<TWriter>(Output)) {}

  void Run() {
    Next();
    fWriter->Stream()->WriteBuffer(ComponentFormSignature, 4);
    Object();
    if (fToken != tEnd) Fail(QStringLiteral("End of text expected"));
  }

private:
  enum TToken { tEnd, tSymbol, tIdent, tString, tInteger, tFloat };

  [[noreturn]] void Fail(const QString& Message) const {
    throw EParserError(QStringLiteral("%1 on line %2").arg(Message).arg(fLine));
  }

  QChar Peek(qsizetype Offset = 0) const {
    return fPos + Offset < fText.size() ? fText[fPos + Offset] : QChar();
  }

  static bool IsIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
  static bool IsIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'.'; }

  void SkipBlanks() {
    while (fPos < fText.size() && fText[fPos].isSpace()) {
      if (fText[fPos] == u'\n') ++fLine;
      ++fPos;
    }
  }

  void Next() {
    SkipBlanks();
    fValue.clear();
    if (fPos >= fText.size()) {
      fToken = tEnd;
      return;
    }
    QChar c = fText[fPos];
    if (IsIdentStart(c)) return ScanIdent();
    if (c == u'\'' || c == u'#') return ScanString();
    if (c.isDigit() || c == u'$' || (c == u'-' && (Peek(1).isDigit() || Peek(1) == u'$'))) return ScanNumber();
    fToken = tSymbol;
    fValue = c;
    ++fPos;
  }

  void ScanIdent() {
    qsizetype start = fPos;
    while (fPos < fText.size() && IsIdentChar(fText[fPos])) ++fPos;
    fToken = tIdent;
    fValue = fText.mid(start, fPos - start);
  }

  // Quoted runs and #n characters, in any sequence.
  void ScanString() {
    fToken = tString;
    for (;;) {
      if (Peek() == u'\'') {
        for (++fPos;; ++fPos) {
          if (fPos >= fText.size() || fText[fPos] == u'\n' || fText[fPos] == u'\r') Fail(QStringLiteral("Unterminated string"));
          if (fText[fPos] != u'\'') fValue += fText[fPos];
          else if (Peek(1) == u'\'') fValue += fText[++fPos];
          else break;
        }
        ++fPos;
      } else if (Peek() == u'#') {
        ++fPos;
        QString digits = ScanDigits();
        bool ok = false;
        uint code = digits.startsWith(u'$') ? digits.mid(1).toUInt(&ok, 16) : digits.toUInt(&ok);
        if (!ok || code > 0xFFFF) Fail(QStringLiteral("Invalid character code"));
        fValue += QChar(char16_t(code));
      } else {
        return;
      }
    }
  }

  QString ScanDigits() {
    qsizetype start = fPos;
    if (Peek() == u'$') ++fPos;
    while (fPos < fText.size() && (fText[fPos].isDigit() || (fText[start] == u'$' && isxdigit(fText[fPos].toLatin1()))))
      ++fPos;
    return fText.mid(start, fPos - start);
  }

  void ScanNumber() {
    qsizetype start = fPos;
    if (Peek() == u'-') ++fPos;
    if (Peek() == u'$') {
      ScanDigits();
      fToken = tInteger;
      fValue = fText.mid(start, fPos - start);
      return;
    }
    fToken = tInteger;
    while (Peek().isDigit()) ++fPos;
    if (Peek() == u'.' && Peek(1).isDigit()) {
      fToken = tFloat;
      for (++fPos; Peek().isDigit(); ++fPos) {}
    }
    if ((Peek() == u'E' || Peek() == u'e') &&
        (Peek(1).isDigit() || ((Peek(1) == u'-' || Peek(1) == u'+') && Peek(2).isDigit()))) {
      fToken = tFloat;
      for (fPos += 2; Peek().isDigit(); ++fPos) {}
    }
    fValue = fText.mid(start, fPos - start);
  }

  bool IsIdent(const char* Word) const {
    return fToken == tIdent && fValue.compare(QLatin1String(Word), Qt::CaseInsensitive) == 0;
  }
  bool IsSymbol(char16_t Symbol) const { return fToken == tSymbol && fValue[0] == Symbol; }

  QString TakeIdent() {
    if (fToken != tIdent) Fail(QStringLiteral("Identifier expected"));
    QString ident = fValue;
    Next();
    return ident;
  }

  void Take(const char* Word) {
    if (!IsIdent(Word)) Fail(QStringLiteral("'%1' expected").arg(QLatin1String(Word)));
    Next();
  }

  void Take(char16_t Symbol) {
    if (!IsSymbol(Symbol)) Fail(QStringLiteral("'%1' expected").arg(QChar(Symbol)));
    Next();
  }

  void Object() {
    TNestingLevel level(fDepth);
    Take("object");
    QString name;
    QString className = TakeIdent();
    if (IsSymbol(u':')) {
      Next();
      name = className;
      className = TakeIdent();
    }
    fWriter->WriteText(className);
    fWriter->WriteText(name);
    while (!IsIdent("end") && !IsIdent("object")) Property();
    fWriter->WriteListEnd();
    while (IsIdent("object")) Object();
    fWriter->WriteListEnd();
    Take("end");
  }

  void Property() {
    fWriter->WriteText(TakeIdent());
    Take(u'=');
    Value();
  }

  void Value() {
    switch (fToken) {
      case tInteger: return Integer();
      case tFloat: {
        double value = 0;
        StoredTextToFloat(fValue, value);
        fWriter->WriteFloat(value);
        return Next();
      }
      case tString: return String();
      case tIdent: {
        fWriter->WriteIdent(fValue);
        return Next();
      }
      default: break;
    }
    if (IsSymbol(u'[')) return Set();
    if (IsSymbol(u'(')) return List();
    if (IsSymbol(u'{')) return Binary();
    if (IsSymbol(u'<')) return Collection();
    Fail(QStringLiteral("Invalid property value"));
  }

  void Integer() {
    bool negative = fValue.startsWith(u'-');
    QString digits = negative ? fValue.mid(1) : fValue;
    bool ok = false;
    qulonglong magnitude = digits.startsWith(u'$') ? digits.mid(1).toULongLong(&ok, 16) : digits.toULongLong(&ok);
    if (!ok || magnitude > qulonglong(INT64_MAX) + (negative ? 1 : 0)) Fail(QStringLiteral("Invalid integer"));
    fWriter->WriteInteger(negative ? int64_t(0 - magnitude) : int64_t(magnitude));
    Next();
  }

  void String() {
    QString value = fValue;
    Next();
    while (IsSymbol(u'+')) {
      Next();
      if (fToken != tString) Fail(QStringLiteral("String expected"));
      value += fValue;
      Next();
    }
    fWriter->WriteString(value);
  }

  void Set() {
    Next();
    fWriter->WriteValueType(vaSet);
    while (!IsSymbol(u']')) {
      fWriter->WriteText(TakeIdent());
      if (IsSymbol(u',')) Next();
      else if (!IsSymbol(u']')) Fail(QStringLiteral("',' or ']' expected"));
    }
    fWriter->WriteText(QString());
    Next();
  }

  void List() {
    TNestingLevel level(fDepth);
    Next();
    fWriter->WriteListBegin();
    while (!IsSymbol(u')')) {
      if (fToken == tEnd) Fail(QStringLiteral("')' expected"));
      Value();
    }
    fWriter->WriteListEnd();
    Next();
  }

  // Hexadecimal digits up to "}", blanks and line breaks between them.
  void Binary() {
    QByteArray hex;
    for (;; ++fPos) {
      SkipBlanks();
      if (fPos >= fText.size()) Fail(QStringLiteral("'}' expected"));
      QChar c = fText[fPos];
      if (c == u'}') break;
      if (!isxdigit(c.toLatin1())) Fail(QStringLiteral("Invalid binary value"));
      hex += char(c.toLatin1());
    }
    ++fPos;
    if (hex.size() % 2) Fail(QStringLiteral("Invalid binary value"));
    fWriter->WriteValueType(vaBinary);
    fWriter->WriteBytes(QByteArray::fromHex(hex));
    Next();
  }

  void Collection() {
    TNestingLevel level(fDepth);
    Next();
    fWriter->WriteValueType(vaCollection);
    while (IsIdent("item")) {
      Next();
      fWriter->WriteListBegin();
      while (!IsIdent("end")) Property();
      fWriter->WriteListEnd();
      Next();
    }
    Take(u'>');
    fWriter->WriteListEnd();
  }

  const QString fText;
  TOwned<TWriter> fWriter;
  int fDepth = 0;  // nested objects, lists and collections
  qsizetype fPos = 0;
  int fLine = 1;
  TToken fToken = tEnd;
  QString fValue;
};

}  // namespace

void ObjectBinaryToText(TStream* Input, TStream* Output) {
  QByteArray text = ToAnsi(TBinaryToText(Input).Run());
  Output->WriteBuffer(text.constData(), int32_t(text.size()));
}

void ObjectTextToBinary(TStream* Input, TStream* Output) {
  QByteArray bytes(Input->Size() - Input->Position(), Qt::Uninitialized);
  if (!bytes.isEmpty()) Input->ReadBuffer(bytes.data(), int32_t(bytes.size()));
  TTextToBinary(FromAnsi(bytes), Output).Run();
}

QByteArray ObjectBinaryToText(const QByteArray& Binary) {
  TOwned<TBytesStream> input = MakeOwned<TBytesStream>(Binary);
  TOwned<TBytesStream> output = MakeOwned<TBytesStream>();
  ObjectBinaryToText(input.get(), output.get());
  return output->Bytes();
}

QByteArray ObjectTextToBinary(const QByteArray& Text) {
  TOwned<TBytesStream> input = MakeOwned<TBytesStream>(Text);
  TOwned<TBytesStream> output = MakeOwned<TBytesStream>();
  ObjectTextToBinary(input.get(), output.get());
  return output->Bytes();
}

}  // namespace Rtl
