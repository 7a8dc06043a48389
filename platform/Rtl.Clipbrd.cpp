#include "Rtl.Clipbrd.h"

#include "Rtl.Graphics.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace Rtl {

void TClipboard::Assign(const TBitmap* Bitmap) { QGuiApplication::clipboard()->setImage(Bitmap->Image()); }

bool TClipboard::HasFormat(uint16_t Format) const {
  return Format == CF_BITMAP && !QGuiApplication::clipboard()->image().isNull();
}

bool TClipboard::AssignTo(TBitmap* Bitmap) const {
  const QImage image = QGuiApplication::clipboard()->image();
  if (image.isNull()) return false;
  Bitmap->SetImage(image);
  return true;
}

TClipboard* Clipboard() {
  static TClipboard clipboard;
  return &clipboard;
}

}  // namespace Rtl
