#include "ContentFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

namespace ContentFixtures {

QByteArray FixtureBytes(const QString& Name) {
  QFile file(QStringLiteral(BREVANE_FIXTURES "/content/") + Name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray PngBytes(int W, int H) {
  QImage image(W, H, QImage::Format_RGB32);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) image.setPixel(x, y, qRgb(x * 255 / W, y * 255 / H, 40));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

}  // namespace ContentFixtures
