// Image lists: bitmaps cut into images of the list's size, masks and missing alpha, sizes
// that empty own lists, lists that share another's images, and the system image list of
// the desktop's file icons.
#include "Rtl.Exceptions.h"
#include "Rtl.ImgList.h"

#include <QDir>
#include <QIcon>
#include <QPixmap>
#include <QFile>
#include <QIcon>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Rtl;

namespace {

// A bitmap of Width x Height in the given colours, one block of Piece pixels each.
TOwned<TBitmap> Stripes(int Piece, int Height, const QList<QRgb>& Colours) {
  TOwned<TBitmap> bitmap = MakeOwned<TBitmap>();
  QImage image(Piece * int(Colours.size()), Height, QImage::Format_RGB32);
  for (int i = 0; i < Colours.size(); ++i)
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Piece; ++x) image.setPixel(i * Piece + x, y, Colours[i]);
  bitmap->SetImage(image);
  return bitmap;
}

// Draws image Index of List on a white bitmap and answers the pixel at X, Y.
QRgb DrawnPixel(TCustomImageList* List, int Index, int X, int Y) {
  TOwned<TBitmap> target = MakeOwned<TBitmap>();
  QImage white(List->Width(), List->Height(), QImage::Format_RGB32);
  white.fill(Qt::white);
  target->SetImage(white);
  List->Draw(target->Canvas(), 0, 0, Index);
  return target->Image().pixel(X, Y) & 0xFFFFFF;
}

bool DrawsSomething(TCustomImageList* List, int Index) {
  for (int y = 0; y < List->Height(); ++y)
    for (int x = 0; x < List->Width(); ++x)
      if (DrawnPixel(List, Index, x, y) != 0xFFFFFF) return true;
  return false;
}

}  // namespace

TEST(ImageList, AWideBitmapIsCutIntoImagesOfTheListsWidthDrawnInTheirOwnColours) {
  TOwned<TImageList> list = MakeOwned<TImageList>(nullptr, 8, 8);
  EXPECT_EQ(list->Add(Stripes(8, 8, {0xFF0000, 0x00FF00, 0x0000FF}).get(), nullptr), 0);
  EXPECT_EQ(list->Add(Stripes(8, 8, {0x123456}).get(), nullptr), 3);
  ASSERT_EQ(list->Count(), 4);
  const QRgb expected[] = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(DrawnPixel(list.get(), i, 4, 4), expected[i]) << i;
  EXPECT_EQ(DrawnPixel(list.get(), 9, 4, 4), 0xFFFFFFu);  // out of range: nothing drawn
}

TEST(ImageList, IconOfAnImageShowsItsColoursOpaqueAndNoneOutOfRange) {
  TOwned<TImageList> list = MakeOwned<TImageList>(nullptr, 8, 8);
  list->Add(Stripes(8, 8, {0xFF0000, 0x00FF00}).get(), nullptr);
  const QImage icon = ImageListIcon(list.get(), 1).pixmap(8, 8).toImage();
  EXPECT_EQ(icon.pixel(4, 4), 0xFF00FF00u) << "opaque green";
  EXPECT_TRUE(ImageListIcon(list.get(), 2).isNull());
  EXPECT_TRUE(ImageListIcon(nullptr, 0).isNull());
}

TEST(ImageList, MaskedPixelsStayTransparentAndABitmapWithoutAlphaIsOpaque) {
  TOwned<TImageList> list = MakeOwned<TImageList>(nullptr, 4, 4);
  TOwned<TBitmap> image = MakeOwned<TBitmap>();
  image->SetSize(4, 4);  // 32-bit with alpha 0 everywhere, as drawing leaves it
  image->Canvas()->Brush()->SetColor(0x0000FF);  // red, as B G R
  image->Canvas()->FillRect(Bounds(0, 0, 4, 4));
  TOwned<TBitmap> mask = Stripes(2, 4, {0x000000, 0xFFFFFF});  // right half masked out
  list->Add(image.get(), mask.get());
  EXPECT_EQ(DrawnPixel(list.get(), 0, 0, 0), 0xFF0000u);
  EXPECT_EQ(DrawnPixel(list.get(), 0, 3, 0), 0xFFFFFFu);
}

TEST(ImageList, AViewsIconOfAnEntryShowsItsPixelsOpaque) {
  TOwned<TImageList> list = MakeOwned<TImageList>(nullptr, 8, 8);
  list->Add(Stripes(8, 8, {0xFF0000, 0x00FF00}).get(), nullptr);
  for (int i = 0; i < 2; ++i) {
    const QImage icon = ImageListIcon(list.get(), i).pixmap(8, 8).toImage();
    EXPECT_EQ(icon.pixel(4, 4), (i == 0 ? 0xFFFF0000u : 0xFF00FF00u)) << i;
  }
  EXPECT_TRUE(ImageListIcon(list.get(), 2).isNull());
}

TEST(ImageList, ANewSizeEmptiesAnOwnListAndANarrowBitmapIsRefused) {
  TOwned<TImageList> list = MakeOwned<TImageList>(nullptr);
  EXPECT_EQ(list->Width(), 16);
  EXPECT_EQ(list->Count(), 0);
  EXPECT_FALSE(list->HandleAllocated());
  list->Add(Stripes(16, 16, {0xFF0000}).get(), nullptr);
  list->SetHeight(32);
  EXPECT_EQ(list->Count(), 0);
  EXPECT_THROW(list->Add(Stripes(15, 32, {0xFF0000}).get(), nullptr), EInvalidOperation);
  EXPECT_THROW(list->SetHandle(HIMAGELIST(0x1234)), EInvalidOperation);
}

TEST(ImageList, AListThatSharesImagesLeavesThemWhenItGoesOrChangesSize) {
  TOwned<TImageList> owner = MakeOwned<TImageList>(nullptr, 8, 8);
  owner->Add(Stripes(8, 8, {0x00FF00, 0x0000FF}).get(), nullptr);
  {
    TOwned<TImageList> sharer = MakeOwned<TImageList>(nullptr, 8, 8);
    sharer->SetShareImages(true);
    sharer->SetHandle(owner->Handle());
    EXPECT_EQ(sharer->Count(), 2);
    sharer->SetWidth(16);
    EXPECT_EQ(DrawnPixel(sharer.get(), 1, 12, 4), 0x0000FFu);  // drawn at the sharer's size
  }
  EXPECT_EQ(owner->Count(), 2);
  EXPECT_EQ(DrawnPixel(owner.get(), 0, 4, 4), 0x00FF00u);
}

TEST(SystemImageList, FilesOfOneTypeShareAnIconThatDrawsAtEveryListSize) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* name : {"a.txt", "b.txt", "c.png"}) {
    QFile file(dir.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
  }
  const int text = SystemIconIndex(dir.filePath(QStringLiteral("a.txt")));
  EXPECT_GE(text, 0);
  EXPECT_EQ(SystemIconIndex(dir.filePath(QStringLiteral("b.txt"))), text);
  const int folder = SystemIconIndex(dir.path());
  EXPECT_NE(folder, text);
  EXPECT_EQ(SystemIconIndex(QDir::tempPath()), folder);
  EXPECT_NE(SystemIconIndex(dir.filePath(QStringLiteral("c.png"))), text);
  EXPECT_EQ(SystemIconIndex({}), -1);

  for (int size : {16, 32}) {  // the second list finds what the first left
    TOwned<TImageList> list = MakeOwned<TImageList>(nullptr, size, size);
    list->SetShareImages(true);
    list->SetHandle(SystemImageList());
    EXPECT_GT(list->Count(), folder);
    EXPECT_TRUE(DrawsSomething(list.get(), text)) << size;
    EXPECT_TRUE(DrawsSomething(list.get(), folder)) << size;
  }
}
