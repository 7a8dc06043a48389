#include "ContentFixtures.h"

#include "Rtl.Streams.h"
#include "XToc.Classes.h"
#include "XToc.Filer.h"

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

QByteArray TocReply(XToc::Classes::TXTocCollection* Entries) {
  QByteArray items;
  for (int i = 0; i < Entries->Count(); ++i) {
    XToc::Classes::TXTocItem* entry = Entries->GetItem(i);
    Rtl::TOwned<Rtl::TBytesStream> stream = Rtl::MakeOwned<Rtl::TBytesStream>(QByteArray());
    XFiler::SaveObjectToStream(stream.get(), XToc::Filer::TXTocItemFiler::StaticClass(), entry, 0, {}, nullptr, false);
    items += "<toc_item name=\"" + entry->GetDisplayName().toUtf8() + "\">\r\n<bin>" + stream->Bytes() +
             "</bin>\r\n</toc_item>\r\n";
  }
  return "<cgi_status><code>1</code><format>0</format></cgi_status><cgi_data><toc>\r\n" + items + "</toc>\r\n</cgi_data>";
}

}  // namespace ContentFixtures
