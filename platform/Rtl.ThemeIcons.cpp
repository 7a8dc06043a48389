#include "Rtl.ThemeIcons.h"

#include "Rtl.Graphics.h"
#include "Rtl.ImgList.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <utility>

namespace Rtl {

namespace {

// The style's own icon of a drive kind the theme names, for a desktop whose icon theme lacks
// it; null for other names.
QIcon StyleIconOf(const QString& Name) {
  static constexpr std::pair<const char*, QStyle::StandardPixmap> Kinds[] = {
      {"drive-harddisk", QStyle::SP_DriveHDIcon},
      {"drive-removable-media", QStyle::SP_DriveFDIcon},
      {"drive-optical", QStyle::SP_DriveCDIcon},
      {"folder-remote", QStyle::SP_DriveNetIcon}};
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return {};
  for (const auto& [name, pixmap] : Kinds)
    if (Name == QLatin1String(name)) return QApplication::style()->standardIcon(pixmap);
  return {};
}

}  // namespace

int AddThemeIcon(TCustomImageList* Images, const QString& Name) {
  QImage image(Images->Width(), Images->Height(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QIcon icon = QIcon::fromTheme(Name);
  if (icon.isNull()) icon = StyleIconOf(Name);
  if (!icon.isNull()) {
    QPainter painter(&image);
    icon.paint(&painter, image.rect());
  }
  TOwned<TBitmap> bitmap(New<TBitmap>());
  bitmap->SetImage(image);
  return Images->Add(bitmap.get(), nullptr);
}

}  // namespace Rtl
