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
};

// Pictures larger than this many pixels are not decoded.
inline constexpr qint64 MaxRichTextPicturePixels = 32 * 1024 * 1024;

// Decodes a PNG, JPEG or BMP picture; a null image when the data is damaged or too large.
QImage DecodeRichTextPicture(const QByteArray& Data);
// Encodes a picture as PNG; empty when it cannot be encoded.
QByteArray EncodeRichTextPicture(const QImage& Picture);

}  // namespace Rtl
