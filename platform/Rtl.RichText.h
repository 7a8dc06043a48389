// What the RTF reader and writer share: the character properties that the Qt text format has
// no field for, and the one place where pictures are decoded and encoded.
#pragma once

#include <QByteArray>
#include <QTextFormat>

class QImage;

namespace Rtl {

// Character properties kept on QTextCharFormat so that they survive a read and a write; a
// block of the user range of their own.
enum TRichTextProperty : int {
  RichTextProtected = QTextFormat::UserProperty + 0x100,  // bool: the text is protected
  RichTextHidden,                                          // bool: the text is hidden
  RichTextCharset,                                         // int: the font's character set
  RichTextObject,  // QByteArray, on a picture: the whole RTF group of the object it shows
  RichTextPictureGroup,  // QByteArray, on the box of a picture not decoded: its RTF group
};

// The decoded pictures of one document hold at most this many pixels together; a picture
// past what is left keeps its place as an empty box.
inline constexpr qint64 MaxRichTextDocumentPixels = 32 * 1024 * 1024;

// Decodes a PNG, JPEG or BMP picture of at most MaxPixels pixels; a null image when the
// data is damaged or declares more.
QImage DecodeRichTextPicture(const QByteArray& Data, qint64 MaxPixels = MaxRichTextDocumentPixels);
// Encodes a picture as PNG; empty when it cannot be encoded.
QByteArray EncodeRichTextPicture(const QImage& Picture);

}  // namespace Rtl
