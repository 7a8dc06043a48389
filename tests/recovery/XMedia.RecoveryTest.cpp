// The picture routines of the recovery program: size tests and texts, pictures fitted into
// bitmaps, framed bitmaps, named images added from graphics, image collections turned into
// image lists.
#include "Rtl.Graphics.h"
#include "Rtl.ImgList.h"
#include "Rtl.Png.h"
#include "Rtl.StringList.h"
#include "XMedia.Graphics.Containers.Recovery.h"
#include "XMedia.Graphics.Converters.Recovery.h"
#include "XMedia.Types.Recovery.h"
#include "XMedia.VCL.Jpeg.Recovery.h"

#include <gtest/gtest.h>

using namespace XMedia::Graphics::Containers;

namespace {

Rtl::TOwned<Rtl::TBitmap> SolidBitmap(int32_t W, int32_t H, Rtl::TColor Color) {
  Rtl::TOwned<Rtl::TBitmap> bitmap = Rtl::MakeOwned<Rtl::TBitmap>();
  bitmap->SetPixelFormat(Rtl::pf24bit);
  bitmap->SetSize(W, H);
  bitmap->Canvas()->Brush()->SetColor(Color);
  bitmap->Canvas()->FillRect(Rtl::TRect{0, 0, W, H});
  return bitmap;
}

Rtl::TOwned<Rtl::TPngImage> SolidPng(int32_t W, int32_t H, Rtl::TColor Color) {
  Rtl::TOwned<Rtl::TPngImage> png = Rtl::MakeOwned<Rtl::TPngImage>();
  png->Assign(SolidBitmap(W, H, Color).get());
  return png;
}

}  // namespace

TEST(PictureSizes, EmptyWhenEitherSideIsZeroAndWrittenWithoutBlanks) {
  struct TRow {
    XMedia::Types::TXSize Size;
    bool Empty;
    const char* Text;
  };
  const TRow rows[] = {{{0, 480}, true, "0x480"}, {{640, 0}, true, "640x0"}, {{1, 1}, false, "1x1"},
                       {{1920, 1080}, false, "1920x1080"}};
  for (const TRow& row : rows) {
    EXPECT_EQ(XMedia::Types::SizeIsEmpty(row.Size), row.Empty) << row.Text;
    EXPECT_EQ(XMedia::Types::SizeToText(row.Size), row.Text);
  }
}

TEST(PictureBitmaps, APngIsFittedIntoTheBoxAndNeverEnlarged) {
  struct TRow {
    int32_t W, H, BoxW, BoxH, ExpectW, ExpectH;
  };
  const TRow rows[] = {{20, 10, 100, 100, 20, 10}, {200, 100, 50, 50, 50, 25}, {100, 400, 60, 60, 15, 60}};
  for (const TRow& row : rows) {
    Rtl::TOwned<Rtl::TBitmap> bitmap = Rtl::MakeOwned<Rtl::TBitmap>();
    XMedia::VCL::Jpeg::DrawPngFitted(bitmap.get(), row.BoxW, row.BoxH, nullptr, SolidPng(row.W, row.H, Rtl::clRed).get());
    EXPECT_EQ(bitmap->Width(), row.ExpectW);
    EXPECT_EQ(bitmap->Height(), row.ExpectH);
    EXPECT_EQ(bitmap->Canvas()->Pixel(row.ExpectW / 2, row.ExpectH / 2), Rtl::clRed);
  }
  Rtl::TOwned<Rtl::TBitmap> untouched = SolidBitmap(3, 3, Rtl::clBlue);
  XMedia::VCL::Jpeg::DrawPngFitted(untouched.get(), 10, 10, nullptr, nullptr);
  EXPECT_EQ(untouched->Width(), 3);
}

TEST(PictureBitmaps, AFramedBitmapHasTheSizeAskedForAlsoWithoutAnImage) {
  Rtl::TOwned<TXImageCollection> images = Rtl::MakeOwned<TXImageCollection>(nullptr);
  TXImageItem* item = AddImageFromGraphic(images.get(), SolidPng(40, 40, Rtl::clRed).get(), "red");
  ASSERT_NE(item, nullptr);
  Rtl::TOwned<Rtl::TBitmap> bitmap = Rtl::MakeOwned<Rtl::TBitmap>();
  bitmap->Canvas()->Brush()->SetColor(Rtl::clWhite);
  XMedia::VCL::Jpeg::MakeFramedImageBitmap(bitmap.get(), 30, 20, item->Data(), nullptr, Rtl::clBlack, Rtl::clBlack);
  EXPECT_EQ(bitmap->Width(), 30);
  EXPECT_EQ(bitmap->Height(), 20);
  EXPECT_EQ(bitmap->Canvas()->Pixel(15, 10), Rtl::clRed);
  XMedia::VCL::Jpeg::MakeFramedImageBitmap(bitmap.get(), 12, 8, nullptr, nullptr, Rtl::clBlack, Rtl::clBlack);
  EXPECT_EQ(bitmap->Width(), 12);
  EXPECT_EQ(bitmap->Height(), 8);
}

TEST(NamedImages, AGraphicBecomesANamedItemAndARefusedOneLeavesNoItem) {
  Rtl::TOwned<TXImageCollection> images = Rtl::MakeOwned<TXImageCollection>(nullptr);
  TXImageItem* item = AddImageFromGraphic(images.get(), SolidPng(8, 6, Rtl::clGreen).get(), "tile");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetDisplayName(), "tile");
  EXPECT_EQ(item->Data()->Width(), 8);
  Rtl::TOwned<Rtl::TStringList> notAGraphic = Rtl::MakeOwned<Rtl::TStringList>();
  EXPECT_EQ(AddImageFromGraphic(images.get(), notAGraphic.get(), "text"), nullptr);
  EXPECT_EQ(images->Count(), 1);
}

TEST(ImageLists, EachItemIsStretchedOverOneCell) {
  Rtl::TOwned<TXImageCollection> images = Rtl::MakeOwned<TXImageCollection>(nullptr);
  ASSERT_NE(AddImageFromGraphic(images.get(), SolidPng(4, 4, Rtl::clRed).get(), "red"), nullptr);
  ASSERT_NE(AddImageFromGraphic(images.get(), SolidPng(2, 8, Rtl::clBlue).get(), "blue"), nullptr);
  Rtl::TOwned<Rtl::TImageList> list = Rtl::MakeOwned<Rtl::TImageList>(nullptr);
  Rtl::TIntf<XCore::Classes::IXObjectConverter<Rtl::TImageList>> converter(
      Rtl::New<XMedia::Graphics::Converters::TXImageCollectionToImageListConverter>(images.get(), 16, 16, Rtl::clLime));
  converter->Convert(list.get());
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->Width(), 16);
  Rtl::TOwned<Rtl::TBitmap> canvas = SolidBitmap(32, 16, Rtl::clBlack);
  list->Draw(canvas->Canvas(), 0, 0, 0);
  list->Draw(canvas->Canvas(), 16, 0, 1);
  EXPECT_EQ(canvas->Canvas()->Pixel(8, 8), Rtl::clRed);
  EXPECT_EQ(canvas->Canvas()->Pixel(24, 8), Rtl::clBlue);
}
