#include "Rtl.ThemeIcons.h"

#include "Rtl.Graphics.h"
#include "Rtl.ImgList.h"

#include <QIcon>
#include <QPainter>

namespace Rtl {

int AddThemeIcon(TCustomImageList* Images, const QString& Name) {
  QImage image(Images->Width(), Images->Height(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  const QIcon icon = QIcon::fromTheme(Name);
  if (!icon.isNull()) {
    QPainter painter(&image);
    icon.paint(&painter, image.rect());
  }
  TOwned<TBitmap> bitmap(New<TBitmap>());
  bitmap->SetImage(image);
  return Images->Add(bitmap.get(), nullptr);
}

}  // namespace Rtl
