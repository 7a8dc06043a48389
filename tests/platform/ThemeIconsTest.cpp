// Theme icons in image lists: a desktop whose icon theme lacks a drive icon still gets a
// drawn drive icon, never an opaque black square.
#include "Rtl.ImgList.h"
#include "Rtl.ThemeIcons.h"

#include <QIcon>
#include <QImage>
#include <gtest/gtest.h>

using namespace Rtl;

namespace {

// Restores the icon theme a test changed.
class NoIconTheme : public testing::Test {
protected:
  void SetUp() override {
    QIcon::setThemeSearchPaths({});
    QIcon::setThemeName(QStringLiteral("no-such-theme"));
  }
  void TearDown() override {
    QIcon::setThemeSearchPaths(fPaths);
    QIcon::setThemeName(fName);
  }
  const QStringList fPaths = QIcon::themeSearchPaths();
  const QString fName = QIcon::themeName();
};

TEST_F(NoIconTheme, EachDriveKindGetsTheStylesDriveIcon) {
  TOwned<TCustomImageList> images(New<TCustomImageList>(nullptr, 16, 16));
  for (const char* name : {"drive-harddisk", "drive-removable-media", "drive-optical", "folder-remote"}) {
    SCOPED_TRACE(name);
    const int index = AddThemeIcon(images.get(), QString::fromLatin1(name));
    const QImage image = ImageListIcon(images.get(), index).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    int black = 0, drawn = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const QRgb pixel = image.pixel(x, y);
        black += pixel == qRgba(0, 0, 0, 255);
        drawn += qAlpha(pixel) != 0 && pixel != qRgba(0, 0, 0, 255);
      }
    EXPECT_LT(black, 16 * 16 / 2) << "no black square";
    EXPECT_GT(drawn, 16) << "an icon is drawn";
  }
}

}  // namespace
