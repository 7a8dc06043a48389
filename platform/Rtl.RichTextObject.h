// Embedded and linked objects of rich text. The reader keeps each object's RTF group whole on
// the character that shows it, and the writer writes the group back unchanged; what a user is
// shown about an object (class, kind, size, link source) is read from that group here. The
// object's own data are never run or decoded beyond their header.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace Rtl {

// Omitted is the "without objects" form: the pictures and objects the text holds are left out.
enum class TRichTextObjects { Included, Omitted };

enum class TRichTextObjectKind { Embedded, Linked, Other };
enum class TRichTextLinkUpdate { Manual, Automatic };

struct TRichTextObjectInfo {
  QString Class;  // the object's class name; empty when the group names none
  TRichTextObjectKind Kind = TRichTextObjectKind::Other;
  TRichTextLinkUpdate Update = TRichTextLinkUpdate::Manual;  // linked objects only
  int Width = 0;                                              // twips
  int Height = 0;                                             // twips
  QString LinkSource;  // linked objects: the source file and item ("file!item")
  bool Iconic = false;  // shown as an icon rather than as its result picture
};

// What the object group ("{\object ...}") says of itself; linear in the group's size.
TRichTextObjectInfo RichTextObjectInfo(const QByteArray& Group);

// True when the bytes are one whole object group.
bool IsRichTextObjectGroup(const QByteArray& Bytes);

// The group of a link updated automatically (\objautlink) or on request (\objlink); any
// other group unchanged.
QByteArray WithLinkUpdate(const QByteArray& Group, TRichTextLinkUpdate Update);
// The group shown as an icon or as its result picture. The icon view is kept in the group as
// the ignorable destination {\*\objaspect4} (the icon aspect) after its \object word, which
// other readers skip.
QByteArray WithIconView(const QByteArray& Group, bool Iconic);
// The icon that stands for an object shown as an icon: a page with the object's class below.
QImage ObjectIcon(const TRichTextObjectInfo& Object);

}  // namespace Rtl
