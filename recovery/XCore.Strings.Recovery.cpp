#include "XCore.Strings.Recovery.h"

#include "XCore.Locale.h"
#include "XCore.Strings.h"

namespace XCore::Strings {

namespace {

const QStringList& XmlCharacters() {
  static const QStringList characters = {"<", ">", "&", "'", "\""};
  return characters;
}

const QStringList& XmlEntities() {
  static const QStringList entities = {"&lt;", "&gt;", "&amp;", "&apos;", "&quot;"};
  return entities;
}

QString Fixed(double Value, int Decimals) {
  QString text = QString::number(Value, 'f', Decimals);
  const QChar separator = Locale::BVLocale()->GetFormatSettings().DecimalSeparator;
  if (Decimals > 0 && !separator.isNull()) text.replace('.', separator);
  return text;
}

}  // namespace

QByteArray BytesOfString(const char* Text) { return QByteArray(Text); }

QByteArray BytesOfBuffer(const void* Buffer, int High) {
  return QByteArray(static_cast<const char*>(Buffer), High + 1);
}

void AddByteString(const void* Buffer, int High, TXByteStrings& Strings) {
  Strings.append(BytesOfBuffer(Buffer, High));
}

QString ReplaceStrings(const QString& Text, const QStringList& Patterns, const QStringList& Replacements) {
  QString result;
  int i = 0;
  while (i < Text.size()) {
    int match = -1;
    for (int p = 0; p < Patterns.size() && match < 0; ++p)
      if (!Patterns[p].isEmpty() && QStringView(Text).mid(i).startsWith(Patterns[p])) match = p;
    if (match < 0) {
      result.append(Text[i++]);
      continue;
    }
    result.append(Replacements.value(match));
    i += int(Patterns[match].size());
  }
  return result;
}

QString XmlEscape(const QString& Text) { return ReplaceStrings(Text, XmlCharacters(), XmlEntities()); }
QString XmlUnescape(const QString& Text) { return ReplaceStrings(Text, XmlEntities(), XmlCharacters()); }

QString FormatRatio(double Value, double Divisor) { return Fixed(Value / Divisor, 2); }

QString FormatByteSize(int64_t Size) {
  const double size = double(Size);
  if (Size < 1024) return Fixed(size, 0) + " bytes";
  if (Size < 1048576) return Fixed(size / 1024, 2) + " KB";
  if (Size < 1073741824) return Fixed(size / 1048576, 2) + " MB";
  return Fixed(size / 1073741824, 2) + " GB";
}

QString HexBytes(const void* Bytes, int High, const QString& Separator) {
  QString text;
  const auto* bytes = static_cast<const uint8_t*>(Bytes);
  for (int i = 0; i <= High; ++i) text += QString("%1").arg(bytes[i], 2, 16, QChar('0')).toUpper() + Separator;
  return text;
}

QString JoinStrings(const QStringList& Texts) { return Texts.join('|'); }

int64_t TagInt64(const QString& Name, const QString& Text) {
  bool ok = false;
  int64_t value = xStr::XmlTagText(Name, Text).toLongLong(&ok);
  return ok ? value : 0;
}

QString TagLine(const QString& Name, const QString& Text) {
  return xStr::XmlOpenTag(Name) + XmlEscape(Text) + xStr::XmlCloseTag(Name);
}

QString TagLineInt64(const QString& Name, int64_t Value) {
  return xStr::XmlOpenTag(Name) + QString::number(Value) + xStr::XmlCloseTag(Name);
}

QString TagLineUInt(const QString& Name, uint32_t Value) {
  return xStr::XmlOpenTag(Name) + QString::number(Value) + xStr::XmlCloseTag(Name);
}

}  // namespace XCore::Strings
