#include "Rtl.RichText.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace Rtl {

QImage DecodeRichTextPicture(const QByteArray& Data, qint64 MaxPixels) {
  QBuffer buffer;
  buffer.setData(Data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  QSize size = reader.size();
  bool bounded = size.isValid() && qint64(size.width()) * size.height() <= MaxPixels;
  return bounded ? reader.read() : QImage();
}

QByteArray EncodeRichTextPicture(const QImage& Picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  return Picture.save(&buffer, "PNG") ? bytes : QByteArray();
}

}  // namespace Rtl
