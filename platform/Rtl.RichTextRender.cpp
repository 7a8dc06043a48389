#include "Rtl.RichTextRender.h"

#include "Rtl.Metafiles.h"
#include "Rtl.RichTextReader.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace Rtl {

int32_t RenderRichTextToMetafile(const QByteArray& Text, TMetafile* Metafile, int32_t Width, int32_t MaxHeight,
                                 int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
  Metafile->Clear();
  const int32_t textWidth = Width - Left - Right;
  if (Text.isEmpty() || textWidth <= 0 || MaxHeight <= 0) return 0;
  QTextDocument document;
  document.setDocumentMargin(0);
  if (!IsRichText(Text) || !ReadRichText(Text, document)) document.setPlainText(QString::fromUtf8(Text));
  if (document.isEmpty()) return 0;
  document.setTextWidth(textWidth);
  const int64_t content = int64_t(std::ceil(document.size().height()));
  const int32_t used = int32_t(std::min<int64_t>(int64_t(Top) + content + Bottom, MaxHeight));
  Metafile->SetWidth(Width);
  Metafile->SetHeight(used);
  TOwned<TMetafileCanvas> canvas(New<TMetafileCanvas>(Metafile));
  canvas->Paint(QRect(0, 0, Width, used), [&](QPainter& Painter) {
    Painter.translate(Left, Top);
    document.drawContents(&Painter, QRectF(0, 0, textWidth, std::max(used - Top, 0)));
  });
  return used;
}

}  // namespace Rtl
