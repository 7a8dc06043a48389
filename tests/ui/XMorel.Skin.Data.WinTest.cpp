// The built-in data module of the stock images: read from its definition, its smaller
// message images resampled from the 64-pixel ones, the program icon's sizes, and the boxes
// handed to the global skin until they are freed.
#include "ImageFixtures.h"
#include "Rtl.Icons.h"
#include "Rtl.Png.h"
#include "Rtl.Streams.h"
#include "XMedia.Graphics.Converters.h"
#include "XMedia.Graphics.Filters.h"
#include "XMorel.Skin.Data.Win.h"
#include "XMorel.Skin.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace Rtl;
using namespace XMorel::Skin;
using namespace XMorel::Skin::Data::Win;
using ImageFixtures::BytesOf;
using XMedia::Graphics::Containers::TXImageObject;

namespace {

using TBoxOf = TXImagesBox* (TxmkWinData::*)() const;

struct TMessageBox {
  const char* Name;
  TBoxOf Box;
  TXImageCollection* (*SkinImages)();
};

const TMessageBox MessageBoxes[] = {
    {"InfoImages", &TxmkWinData::InfoImages, SkinInfoImages},
    {"QuestionImages", &TxmkWinData::QuestionImages, SkinQuestionImages},
    {"ErrorImages", &TxmkWinData::ErrorImages, SkinErrorImages},
    {"WarningImages", &TxmkWinData::WarningImages, SkinWarningImages},
};

TOwned<TPngImage> DecodedPng(TXImageObject* Image) {
  TOwned<TPicture> picture = MakeOwned<TPicture>();
  XMedia::Graphics::Converters::ConvertToPicture(Image, picture.get());
  auto* png = dynamic_cast<TPngImage*>(picture->Graphic());
  if (!png) return {};
  TOwned<TPngImage> copy = MakeOwned<TPngImage>();
  copy->Assign(png);
  return copy;
}

// Colour and alpha rows of two RGB-with-alpha images, compared exactly.
bool SamePixels(TPngImage* A, TPngImage* B) {
  if (A->Width() != B->Width() || A->Height() != B->Height()) return false;
  for (int32_t y = 0; y < A->Height(); ++y)
    if (std::memcmp(A->Scanline(y), B->Scanline(y), size_t(A->Width()) * 3) != 0 ||
        std::memcmp(A->AlphaScanline(y), B->AlphaScanline(y), size_t(A->Width())) != 0)
      return false;
  return true;
}

TOwned<TPngImage> Resampled(TPngImage* Source, int32_t Size) {
  TOwned<XMedia::Classes::TXLanczosKernel> kernel = MakeOwned<XMedia::Classes::TXLanczosKernel>();
  TOwned<TPngImage> png = MakeOwned<TPngImage>();
  XMedia::Graphics::Filters::xFilters::ResamplePng(Source, png.get(), Size, Size, kernel.get());
  return png;
}

// Gives the global skin the global data module's boxes back after a test handed it others.
class StockImages : public testing::Test {
protected:
  void TearDown() override {
    TxmkWinData* data = xmkWinData();
    BVSkin()->SetAppImages(data->AppImages());
    BVSkin()->SetErrorImages(data->ErrorImages());
    BVSkin()->SetInfoImages(data->InfoImages());
    BVSkin()->SetQuestionImages(data->QuestionImages());
    BVSkin()->SetWarningImages(data->WarningImages());
  }
};

}  // namespace

TEST_F(StockImages, TheDataModuleReadsItsFiveBoxesFromItsDefinition) {
  TxmkWinData* data = xmkWinData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->Name(), QStringLiteral("xmkWinData"));
  for (const TMessageBox& box : MessageBoxes) {
    EXPECT_EQ((data->*box.Box)()->Name(), QString::fromLatin1(box.Name));
    EXPECT_EQ((data->*box.Box)()->Owner(), data);
  }
  EXPECT_EQ(data->AppImages()->Name(), QStringLiteral("AppImages"));
}

TEST_F(StockImages, EachMessageBoxHoldsItsImageAt64_48_32And16PixelsWithAlpha) {
  const struct {
    const char* Name;
    int32_t Size;
  } items[] = {{"64", 64}, {"48", 48}, {"32", 32}, {"16", 16}};
  for (const TMessageBox& box : MessageBoxes) {
    SCOPED_TRACE(box.Name);
    TXImageCollection* images = (xmkWinData()->*box.Box)()->Images();
    ASSERT_EQ(images->Count(), int(std::size(items)));
    for (int i = 0; i < images->Count(); ++i) {
      TXImageObject* image = images->GetItem(i)->Data();
      EXPECT_EQ(images->GetItem(i)->GetDisplayName(), QString::fromLatin1(items[i].Name));
      EXPECT_EQ(image->DataClass(), QStringLiteral("TPngImage"));
      EXPECT_FALSE(image->Compressed());
      EXPECT_EQ(image->Width(), items[i].Size);
      EXPECT_EQ(image->Height(), items[i].Size);
      TOwned<TPngImage> png = DecodedPng(image);
      ASSERT_TRUE(png);
      EXPECT_EQ(png->Width(), items[i].Size);
      EXPECT_EQ(png->Header().ColorType, COLOR_RGBALPHA);
      EXPECT_EQ(png->PixelAlpha(0, 0), 0);  // a corner outside the drawing stays clear
      EXPECT_EQ(png->PixelAlpha(items[i].Size / 2, items[i].Size / 2), 255);
    }
  }
}

TEST_F(StockImages, EverySmallerSizeIsResampledFromThe64PixelImage) {
  for (const TMessageBox& box : MessageBoxes) {
    SCOPED_TRACE(box.Name);
    TXImageCollection* images = (xmkWinData()->*box.Box)()->Images();
    TOwned<TPngImage> source = DecodedPng(images->GetItem(0)->Data());
    ASSERT_TRUE(source);
    for (int i = 1; i < 4; ++i) {
      TOwned<TPngImage> stored = DecodedPng(images->GetItem(i)->Data());
      ASSERT_TRUE(stored);
      EXPECT_TRUE(SamePixels(stored.get(), Resampled(source.get(), stored->Width()).get())) << stored->Width();
    }
    // Resampling the 32-pixel image again would give other pixels: the check above can tell.
    TOwned<TPngImage> fromPrevious = Resampled(DecodedPng(images->GetItem(2)->Data()).get(), 16);
    EXPECT_FALSE(SamePixels(DecodedPng(images->GetItem(3)->Data()).get(), fromPrevious.get()));
  }
}

TEST_F(StockImages, TheGlobalSkinShowsTheDataModulesBoxes) {
  for (const TMessageBox& box : MessageBoxes)
    EXPECT_EQ(box.SkinImages(), (xmkWinData()->*box.Box)()->Images()) << box.Name;
  EXPECT_EQ(SkinAppImages(), xmkWinData()->AppImages()->Images());
}

TEST_F(StockImages, AppImagesHoldTheProgramIconAndItsSizes) {
  TXImageCollection* images = SkinAppImages();
  QStringList names;
  for (int i = 0; i < images->Count(); ++i) names << images->GetItem(i)->GetDisplayName();
  // The program icon has 16, 32 and 48 pixel images; only 16 and 48 are asked for.
  EXPECT_EQ(names, QStringList({"Application", "Application16", "Application48"}));
  // The application's own icon, loaded from the program icon, is its 32-pixel image.
  auto* application = images->GetItem(0)->Data();
  EXPECT_EQ(application->DataClass(), QStringLiteral("TIcon"));
  EXPECT_EQ(application->Width(), 32);
  EXPECT_EQ(application->Height(), 32);
  for (int32_t size : {16, 48}) {
    auto* item = dynamic_cast<XMedia::Graphics::Containers::TXImageItem*>(
        images->FindItem(QStringLiteral("Application%1").arg(size)));
    ASSERT_NE(item, nullptr) << size;
    EXPECT_EQ(item->Data()->DataClass(), QStringLiteral("TIcon"));
    EXPECT_EQ(item->Data()->Width(), size);
    EXPECT_EQ(item->Data()->Height(), size);
    TIconDirectory directory = ReadIconDirectory(BytesOf(item->Data()));
    ASSERT_EQ(directory.Entries.size(), 1u);  // only the image of that size
    EXPECT_EQ(directory.Entries[0].PixelWidth(), size);
    EXPECT_EQ(DecodeIconImage(BytesOf(item->Data()), directory.Entries[0]).size(), QSize(size, size));
  }
}

TEST_F(StockImages, FreeingADataModulesBoxLeavesTheSkinWithTheEmptyCollection) {
  TOwned<TxmkWinData> data = MakeOwned<TxmkWinData>(nullptr);
  EXPECT_EQ(SkinErrorImages(), data->ErrorImages()->Images());
  EXPECT_EQ(SkinInfoImages(), data->InfoImages()->Images());
  data->ErrorImages()->Free();
  EXPECT_EQ(SkinErrorImages(), EmptyImagesBox()->Images());
  EXPECT_EQ(SkinErrorImages()->Count(), 0);
  EXPECT_EQ(SkinInfoImages(), data->InfoImages()->Images());
  data.reset();
  for (const TMessageBox& box : MessageBoxes) EXPECT_EQ(box.SkinImages(), EmptyImagesBox()->Images()) << box.Name;
  EXPECT_EQ(SkinAppImages(), EmptyImagesBox()->Images());
}
