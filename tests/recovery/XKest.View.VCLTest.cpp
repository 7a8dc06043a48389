// The type icons: 76 of them, index for index with the type list; each extension's own
// picture over its group's on the window colour, the group's alone where the skin lacks
// the extension's.
#include "PictureFixtures.h"
#include "Rtl.Graphics.h"
#include "Rtl.StringList.h"
#include "XKest.View.Skin.VQY.h"
#include "XKest.View.VCL.h"
#include "XMorel.Skin.h"
#include "XMedia.Graphics.Containers.Recovery.h"
#include "XMedia.VCL.Graphics.h"

#include <gtest/gtest.h>

using namespace Rtl;
using PictureFixtures::SolidPng;
using XMedia::Graphics::Containers::TXImageCollection;

namespace {

class TFakeSkin : public TComponent, public virtual XKest::Engine::IXKestSkin {
  RTL_CLASS(TFakeSkin, TComponent)
public:
  using TComponent::TComponent;
  TXImageCollection* GetImages() override { return Images.get(); }
  TXImageCollection* GetSmallExtImages() override { return Small.get(); }
  TXImageCollection* GetLargeExtImages() override { return Large.get(); }
  void Put(TXImageCollection* Target, const char* Name, int32_t W, int32_t H, TColor Color) {
    ASSERT_NE(XMedia::Graphics::Containers::AddImageFromGraphic(Target, SolidPng(W, H, Color).get(), Name), nullptr);
  }
  TOwned<TXImageCollection> Images{New<TXImageCollection>(nullptr)};
  TOwned<TXImageCollection> Small{New<TXImageCollection>(nullptr)};
  TOwned<TXImageCollection> Large{New<TXImageCollection>(nullptr)};
};

TColor PixelOf(TXImageCollection* Icons, int Index, int32_t X, int32_t Y) {
  auto* image = Icons->GetItem(Index)->Data();
  TOwned<TBitmap> bitmap = MakeOwned<TBitmap>();
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetSize(image->Width(), image->Height());
  XMedia::VCL::Graphics::DrawImageObject(bitmap->Canvas(), 0, 0, image);
  return bitmap->Canvas()->Pixel(X, Y);
}

}  // namespace

RTL_CLASS_IMPL(TFakeSkin, .Implements<XKest::Engine::IXKestSkin>())

TEST(TypeIcons, EachExtensionShowsItsPictureOverItsGroupsAndFallsBackToTheGroup) {
  TOwned<TFakeSkin> skin(New<TFakeSkin>(nullptr));
  skin->Put(skin->Images.get(), "simage", 22, 16, clRed);
  skin->Put(skin->Images.get(), "svideo", 22, 16, clGreen);
  skin->Put(skin->Images.get(), "image", 10, 10, clRed);
  skin->Put(skin->Images.get(), "video", 10, 10, clGreen);
  skin->Put(skin->Small.get(), "first", 22, 16, clYellow);
  skin->Put(skin->Small.get(), "second", 22, 16, clYellow);
  skin->Put(skin->Small.get(), ".jpg", 4, 4, clBlack);
  skin->Put(skin->Large.get(), ".mov", 10, 10, clBlack);
  TOwned<XKest::View::VCL::TXKestVCLViewGear> gear(New<XKest::View::VCL::TXKestVCLViewGear>(nullptr));
  gear->Skin = TIntf<XKest::Engine::IXKestSkin>(static_cast<XKest::Engine::IXKestSkin*>(skin.get()));
  gear->BuildSmallTypeIcons(22, 16);
  gear->BuildLargeTypeIcons(72, 72);
  TStringList* types = gear->TypeList();
  ASSERT_EQ(types->Count(), 76);
  ASSERT_EQ(gear->SmallTypeIcons()->Count(), 76);
  ASSERT_EQ(gear->LargeTypeIcons()->Count(), 76);
  const TColor window = ColorToRGB(clWindow);
  const int jpg = types->IndexOf(QStringLiteral(".jpg")), mov = types->IndexOf(QStringLiteral(".mov")),
            mp3 = types->IndexOf(QStringLiteral(".mp3"));
  TXImageCollection* small = gear->SmallTypeIcons();
  TXImageCollection* large = gear->LargeTypeIcons();
  struct TRow {
    TXImageCollection* Icons;
    int Index;
    int32_t X, Y;
    TColor Color;
  } rows[] = {
      {small, 0, 5, 5, clYellow}, {small, 2, 20, 14, clRed},  {small, jpg, 1, 1, clBlack}, {small, jpg, 20, 14, clRed},
      {small, mov, 1, 1, clGreen}, {small, mp3, 5, 5, window}, {large, 0, 36, 36, window}, {large, 2, 36, 36, clRed},
      {large, jpg, 36, 36, clRed}, {large, mov, 36, 36, clBlack}, {large, mp3, 36, 36, window},
  };
  for (const TRow& row : rows)
    EXPECT_EQ(PixelOf(row.Icons, row.Index, row.X, row.Y), row.Color) << row.Index << " " << (row.Icons == small);
  EXPECT_EQ(small->GetItem(jpg)->GetDisplayName(), QStringLiteral(".jpg"));
}

TEST(SkinData, TheProgramsPicturesAreThereJoinTheSkinAndMakeTheTypeIcons) {
  TOwned<XKest::View::Skin::VQY::TXVQYSkinData> skin(New<XKest::View::Skin::VQY::TXVQYSkinData>(nullptr));
  struct TRow {
    const char* Name;
    int32_t Width, Height;
  } rows[] = {{"start", 400, 200}, {"tile", 404, 60}, {"top", 160, 60}, {"smiley", 64, 64},
              {"simage", 22, 16},  {"image", 72, 72}, {"arrow", 16, 16}};
  for (const TRow& row : rows) {
    auto* item = dynamic_cast<XMedia::Graphics::Containers::TXImageItem*>(skin->GetImages()->FindItem(row.Name));
    ASSERT_NE(item, nullptr) << row.Name;
    EXPECT_EQ(item->Data()->Width(), row.Width) << row.Name;
    EXPECT_EQ(item->Data()->Height(), row.Height) << row.Name;
    EXPECT_FALSE(item->Data()->IsEmpty()) << row.Name;
  }
  EXPECT_EQ(skin->GetSmallExtImages()->GetItem(0)->GetDisplayName(), QStringLiteral("ascend"));
  EXPECT_EQ(skin->GetSmallExtImages()->GetItem(1)->GetDisplayName(), QStringLiteral("descend"));
  EXPECT_EQ(XMorel::Skin::BVSkin()->FindImagesBox(QStringLiteral("ImagesBox")), skin->ImagesBox());

  TOwned<XKest::View::VCL::TXKestVCLViewGear> gear(New<XKest::View::VCL::TXKestVCLViewGear>(nullptr));
  gear->Skin = TIntf<XKest::Engine::IXKestSkin>(static_cast<XKest::Engine::IXKestSkin*>(skin.get()));
  gear->BuildSmallTypeIcons(22, 16);
  ASSERT_EQ(gear->SmallTypeIcons()->Count(), 76);
  // The photo picture's frame, not the window colour, at the edge of a photo type's icon.
  EXPECT_NE(PixelOf(gear->SmallTypeIcons(), gear->TypeList()->IndexOf(QStringLiteral(".jpg")), 2, 8),
            ColorToRGB(clWindow));
  gear->Skin = nullptr;
  skin.reset();
  EXPECT_NE(XMorel::Skin::BVSkin()->FindImagesBox(QStringLiteral("ImagesBox"))->Name(), QStringLiteral("ImagesBox"));
}
