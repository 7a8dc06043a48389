#include "ContentFixtures.h"

#include "Rtl.Streams.h"
#include "XFoto.Pack.NetFiler.h"
#include "XNet.Servers.h"
#include "XToc.Classes.h"
#include "XToc.Dialogs.h"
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

Rtl::TOwned<XToc::Classes::TXTocCollection> OneNewsEntry() {
  Rtl::TOwned<XToc::Classes::TXTocCollection> entries = Rtl::MakeOwned<XToc::Classes::TXTocCollection>();
  XToc::Classes::TXTocItem* entry = entries->Add();
  entry->SetDisplayName("glimmerhold");
  entry->SetGroupName("News");
  entry->Caption()->SetText(0, "A new version is out");
  return entries;
}

QJsonObject AllServersTocScript(XToc::Classes::TXTocCollection* Entries, double Delay) {
  const QByteArray reply = TocReply(Entries);
  QJsonObject script;
  XNet::Servers::TXServerCollection* servers = XNet::Servers::GlobalServers();
  for (int i = 0; i < servers->Count(); ++i)
    script["www." + servers->GetItem(i)->Domain + XFoto::Pack::NetFiler::TocCgiPath] =
        QJsonObject{{"body64", QString::fromLatin1(reply.toBase64())}, {"delay", Delay}};
  return script;
}

TTocDialogWatch::TTocDialogWatch(XToc::Dialogs::TXNetTocDialog* Dialog, std::function<void()> WhileShown) {
  fPoll.setInterval(10);
  QObject::connect(&fPoll, &QTimer::timeout, [this, Dialog, WhileShown] {
    if (!Dialog->IsModal()) return;
    ++Runs;
    if (WhileShown) WhileShown();
    for (int i = 0; i < Dialog->Items()->Count(); ++i) Shown << Dialog->Items()->GetItem(i)->GetDisplayName();
    Dialog->Close(1);
  });
  fPoll.start();
}

}  // namespace ContentFixtures
