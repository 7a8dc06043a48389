#include "Rtl.RichTextObject.h"

#include "Rtl.Text.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <climits>
#include <string_view>

namespace Rtl {

namespace {

constexpr qsizetype MaxHeaderBytes = 4096;  // of the object data: class, file and item names
constexpr int OleFormatLinked = 1;
constexpr int IconAspect = 4;
constexpr char IconViewMark[] = "{\\*\\objaspect4}";

bool IsLetter(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'); }
bool IsDigit(char C) { return C >= '0' && C <= '9'; }

int HexValue(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

// The first bytes of the object data: hex digits (or \bin bytes) up to the group's end.
QByteArray ObjectDataHeader(const char*& P, const char* End) {
  QByteArray data;
  int high = -1;
  while (P < End && *P != '}' && data.size() < MaxHeaderBytes) {
    int nibble = HexValue(*P++);
    if (nibble < 0) continue;
    if (high < 0) high = nibble;
    else data.append(char(std::exchange(high, -1) << 4 | nibble));
  }
  return data;
}

// The object data's header (a version, a format, then length-prefixed names): for a link,
// its class, file and item names.
class THeaderReader {
public:
  explicit THeaderReader(const QByteArray& Data) : fData(Data) {}
  bool Number(uint32_t& Value) {
    if (fData.size() - fPos < 4) return false;
    Value = 0;
    for (int i = 3; i >= 0; --i) Value = Value << 8 | uint8_t(fData[fPos + i]);
    fPos += 4;
    return true;
  }
  bool Name(QString& Value) {
    uint32_t length = 0;
    if (!Number(length) || length > uint32_t(fData.size() - fPos)) return false;
    QByteArray bytes = fData.mid(fPos, length);
    fPos += length;
    if (bytes.endsWith('\0')) bytes.chop(1);
    Value = FromAnsi(bytes);
    return true;
  }

private:
  const QByteArray& fData;
  qsizetype fPos = 0;
};

QString LinkSourceOf(const QByteArray& Header) {
  THeaderReader reader(Header);
  uint32_t version = 0, format = 0;
  QString className, file, item;
  if (!reader.Number(version) || !reader.Number(format) || format != OleFormatLinked) return {};
  if (!reader.Name(className) || !reader.Name(file) || !reader.Name(item)) return {};
  return item.isEmpty() ? file : file + u'!' + item;
}

}  // namespace

bool IsRichTextObjectGroup(const QByteArray& Bytes) {
  return Bytes.startsWith("{\\object") && Bytes.endsWith('}') && Bytes.size() > 9 && !IsLetter(Bytes[8]);
}

TRichTextObjectInfo RichTextObjectInfo(const QByteArray& Group) {
  TRichTextObjectInfo info;
  QByteArray header;
  bool classRead = false, dataRead = false;
  const char* p = Group.constData();
  const char* end = p + Group.size();
  while (p < end) {
    if (*p++ != '\\' || p == end || !IsLetter(*p)) continue;
    const char* name = p;
    while (p < end && IsLetter(*p)) ++p;
    std::string_view word(name, size_t(p - name));
    long long value = 0;
    bool negative = p < end && *p == '-';
    if (negative) ++p;
    for (; p < end && IsDigit(*p); ++p) value = std::min<long long>(value * 10 + (*p - '0'), INT_MAX);
    if (p < end && *p == ' ') ++p;
    int param = int(negative ? -value : value);
    if (word == "objemb") info.Kind = TRichTextObjectKind::Embedded;
    else if (word == "objlink") info.Kind = TRichTextObjectKind::Linked;
    else if (word == "objautlink") {
      info.Kind = TRichTextObjectKind::Linked;
      info.Update = TRichTextLinkUpdate::Automatic;
    } else if (word == "objaspect") {
      info.Iconic = param == IconAspect;
    } else if (word == "objw") info.Width = std::max(param, 0);
    else if (word == "objh") info.Height = std::max(param, 0);
    else if (word == "objclass" && !std::exchange(classRead, true)) {
      const char* begin = p;
      while (p < end && *p != '}' && *p != '{' && *p != '\\') ++p;
      info.Class = FromAnsi(QByteArray(begin, p - begin)).trimmed();
    } else if (word == "objdata" && !std::exchange(dataRead, true)) {
      header = ObjectDataHeader(p, end);
    } else if (word == "result") {
      break;  // what follows is the picture that stands for the object
    }
  }
  if (info.Kind == TRichTextObjectKind::Linked) info.LinkSource = LinkSourceOf(header);
  return info;
}

namespace {

// Where a control word of the group's own level stands (not inside a nested group); -1.
qsizetype WordAt(const QByteArray& Group, const QByteArray& Word) {
  int depth = 0;
  for (qsizetype i = 0; i < Group.size(); ++i) {
    const char c = Group[i];
    if (c == '\\' && i + 1 < Group.size() && (Group[i + 1] == '{' || Group[i + 1] == '}' || Group[i + 1] == '\\')) {
      ++i;
    } else if (c == '{') {
      ++depth;
    } else if (c == '}') {
      --depth;
    } else if (c == '\\' && depth == 1 && Group.mid(i + 1, Word.size()) == Word &&
               (i + 1 + Word.size() >= Group.size() || !IsLetter(Group[i + 1 + Word.size()]))) {
      return i;
    }
  }
  return -1;
}

}  // namespace

QByteArray WithLinkUpdate(const QByteArray& Group, TRichTextLinkUpdate Update) {
  const QByteArray wanted = Update == TRichTextLinkUpdate::Automatic ? "objautlink" : "objlink";
  for (const QByteArray word : {QByteArray("objautlink"), QByteArray("objlink")}) {
    const qsizetype at = WordAt(Group, word);
    if (at >= 0) return QByteArray(Group).replace(at + 1, word.size(), wanted);
  }
  return Group;
}

QByteArray WithIconView(const QByteArray& Group, bool Iconic) {
  if (!IsRichTextObjectGroup(Group)) return Group;
  QByteArray group = Group;
  group.replace(IconViewMark, "");
  if (Iconic) group.insert(8, IconViewMark);
  return group;
}

QImage ObjectIcon(const TRichTextObjectInfo& Object) {
  const QString label = Object.Class.isEmpty() ? QStringLiteral("Object") : Object.Class;
  QFont font;
  font.setPixelSize(11);
  const QFontMetrics metrics(font);
  const int width = std::clamp(metrics.horizontalAdvance(label) + 4, 36, 160), height = 32 + 4 + metrics.height();
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  const int left = (width - 24) / 2;
  const QPolygon page({QPoint(left, 2), QPoint(left + 16, 2), QPoint(left + 23, 9), QPoint(left + 23, 31), QPoint(left, 31)});
  painter.setPen(QColor(64, 64, 64));
  painter.setBrush(Qt::white);
  painter.drawPolygon(page);
  painter.drawPolyline(QPolygon({QPoint(left + 16, 2), QPoint(left + 16, 9), QPoint(left + 23, 9)}));
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QRect(0, 34, width, metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                   metrics.elidedText(label, Qt::ElideRight, width));
  return image;
}

}  // namespace Rtl
