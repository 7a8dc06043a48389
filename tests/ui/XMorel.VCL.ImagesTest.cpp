// Image controls: sizing to the image with bevels and icon sizes, choosing from a collection,
// and the owned copy of a contained image.
#include "ImageFixtures.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.VCL.Images.h"

#include <gtest/gtest.h>

using namespace Rtl;
using namespace XMorel::VCL::Images;
using namespace XMedia::Graphics::Containers;
using ImageFixtures::IconBytes;
using ImageFixtures::ImageOf;
using ImageFixtures::PngBytes;

TEST(Image, AutoSizeAddsTwoPixelsForEachBevel) {
  const struct {
    TBevelCut Bevel, ImageBevel;
    int W, H;
  } cases[] = {{bvNone, bvNone, 100, 80}, {bvLowered, bvNone, 102, 82}, {bvNone, bvSpace, 102, 82},
               {bvLowered, bvRaised, 104, 84}};
  auto png = ImageOf(QStringLiteral("TPngImage"), PngBytes(100, 80));
  for (const auto& c : cases) {
    auto image = MakeOwned<TXImage>(nullptr);
    image->SetAutoSize(true);
    image->SetBevelStyle(c.Bevel);
    image->SetImageBevelStyle(c.ImageBevel);
    image->SetImage(png.get());
    EXPECT_EQ(image->Width(), c.W) << int(c.Bevel) << int(c.ImageBevel);
    EXPECT_EQ(image->Height(), c.H) << int(c.Bevel) << int(c.ImageBevel);
  }
}

TEST(Image, WithoutAutoSizeTheBoundsStay) {
  auto png = ImageOf(QStringLiteral("TPngImage"), PngBytes(100, 80));
  auto image = MakeOwned<TXImage>(nullptr);
  image->SetBounds(0, 0, 30, 20);
  image->SetImage(png.get());
  EXPECT_EQ(image->BoundsRect(), Rect(0, 0, 30, 20));
  image->SetAutoSize(true);
  EXPECT_EQ(image->BoundsRect(), Rect(0, 0, 100, 80)) << "turning AutoSize on sizes at once";
}

TEST(Image, ImageSizePicksTheIconEntryOfThatSize) {
  auto icon = ImageOf(QStringLiteral("TIcon"), IconBytes({16, 32, 48}));
  for (int size : {16, 32, 48}) {
    auto image = MakeOwned<TXImage>(nullptr);
    image->SetAutoSize(true);
    image->SetBevelStyle(bvRaised);
    image->SetImageSize(size);
    image->SetImage(icon.get());
    EXPECT_EQ(image->Width(), size + 2);
    EXPECT_EQ(image->Height(), size + 2);
    EXPECT_EQ(icon->Width(), size) << "the image object takes the entry's size";
  }
}

TEST(Image, ACollectionShowsTheImageClosestAboveTheWantedSize) {
  const struct {
    std::vector<int> Widths;
    int ImageSize, Shown;
  } cases[] = {{{64, 48, 32, 16}, 32, 32}, {{64, 48, 32, 16}, 0, 64}, {{64, 48, 32, 16}, 40, 48},
               {{16, 64}, 32, 16},         {{64, 16}, 32, 64}};
  for (const auto& c : cases) {
    auto images = MakeOwned<TXImageCollection>(nullptr);
    for (int w : c.Widths) {
      TXImageObject* data = images->Add()->Data();
      data->SetWidth(w);
      data->SetHeight(w);
    }
    auto image = MakeOwned<TXImage>(nullptr);
    image->SetImageSize(c.ImageSize);
    image->SetImageCollection(images.get());
    ASSERT_NE(image->Image(), nullptr);
    EXPECT_EQ(image->Image()->Width(), c.Shown) << c.ImageSize;
  }
  auto empty = MakeOwned<TXImageCollection>(nullptr);
  auto image = MakeOwned<TXImage>(nullptr);
  image->SetImageCollection(empty.get());
  EXPECT_EQ(image->Image(), nullptr);
}

TEST(ContainedImage, KeepsItsOwnCopyAndNilClearsIt) {
  auto image = MakeOwned<TXContainedImage>(nullptr);
  {
    auto png = ImageOf(QStringLiteral("TPngImage"), PngBytes(10, 8));
    image->SetImage(png.get());
  }
  ASSERT_NE(image->Image(), nullptr);
  EXPECT_EQ(image->Image()->Width(), 10);
  EXPECT_EQ(image->Image()->DataClass(), QStringLiteral("TPngImage"));
  image->SetImage(nullptr);
  EXPECT_TRUE(image->Image()->DataClass().isEmpty());
}
