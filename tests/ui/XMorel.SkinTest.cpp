// The global skin's images boxes: the empty box wherever nothing is set, boxes kept until
// they are freed, the further boxes looked up by exact component name.
#include "XMorel.Skin.h"

#include <gtest/gtest.h>

using namespace Rtl;
using namespace XMorel::Skin;

namespace {

using TGetter = TXImagesBox* (TXBVSkin::*)() const;
using TSetter = void (TXBVSkin::*)(TXImagesBox*);

struct TBoxSlot {
  const char* Name;
  TGetter Get;
  TSetter Set;
};

const TBoxSlot Slots[] = {
    {"AppImages", &TXBVSkin::AppImages, &TXBVSkin::SetAppImages},
    {"ErrorImages", &TXBVSkin::ErrorImages, &TXBVSkin::SetErrorImages},
    {"InfoImages", &TXBVSkin::InfoImages, &TXBVSkin::SetInfoImages},
    {"QuestionImages", &TXBVSkin::QuestionImages, &TXBVSkin::SetQuestionImages},
    {"WarningImages", &TXBVSkin::WarningImages, &TXBVSkin::SetWarningImages},
};

void ExpectAllEmpty(TXBVSkin* Skin) {
  for (const TBoxSlot& slot : Slots) EXPECT_EQ((Skin->*slot.Get)(), EmptyImagesBox()) << slot.Name;
}

TOwned<TXImagesBox> NamedBox(const char* Name) {
  TOwned<TXImagesBox> box = MakeOwned<TXImagesBox>(nullptr);
  box->SetName(QString::fromLatin1(Name));
  return box;
}

}  // namespace

TEST(BVSkin, ANewSkinHoldsTheEmptyImagesBoxInEverySlot) {
  TOwned<TXBVSkin> skin = MakeOwned<TXBVSkin>(nullptr);
  ASSERT_NE(EmptyImagesBox(), nullptr);
  EXPECT_EQ(EmptyImagesBox()->Images()->Count(), 0);
  ExpectAllEmpty(skin.get());
  EXPECT_EQ(skin->ImagesBoxes()->Count(), 0);
}

TEST(BVSkin, EachSetterKeepsItsBoxUntilTheBoxIsFreedOrNilIsSet) {
  for (const TBoxSlot& slot : Slots) {
    SCOPED_TRACE(slot.Name);
    TOwned<TXBVSkin> skin = MakeOwned<TXBVSkin>(nullptr);
    TOwned<TXImagesBox> box = MakeOwned<TXImagesBox>(nullptr);
    (skin.get()->*slot.Set)(box.get());
    EXPECT_EQ((skin.get()->*slot.Get)(), box.get());
    for (const TBoxSlot& other : Slots) {
      if (&other == &slot) continue;
      EXPECT_EQ((skin.get()->*other.Get)(), EmptyImagesBox()) << other.Name;
    }
    box.reset();
    EXPECT_EQ((skin.get()->*slot.Get)(), EmptyImagesBox());

    TOwned<TXImagesBox> kept = MakeOwned<TXImagesBox>(nullptr);
    (skin.get()->*slot.Set)(kept.get());
    (skin.get()->*slot.Set)(nullptr);
    EXPECT_EQ((skin.get()->*slot.Get)(), EmptyImagesBox());
  }
}

TEST(BVSkin, FreeingABoxThatWasReplacedLeavesTheNewOneInPlace) {
  TOwned<TXBVSkin> skin = MakeOwned<TXBVSkin>(nullptr);
  TOwned<TXImagesBox> first = MakeOwned<TXImagesBox>(nullptr);
  TOwned<TXImagesBox> second = MakeOwned<TXImagesBox>(nullptr);
  skin->SetErrorImages(first.get());
  skin->SetInfoImages(first.get());
  skin->SetErrorImages(second.get());
  first.reset();
  EXPECT_EQ(skin->ErrorImages(), second.get());
  EXPECT_EQ(skin->InfoImages(), EmptyImagesBox());  // the same box in two slots leaves both
}

TEST(BVSkin, ResetImagesReturnsEverySlotToTheEmptyBox) {
  TOwned<TXBVSkin> skin = MakeOwned<TXBVSkin>(nullptr);
  TOwned<TXImagesBox> box = MakeOwned<TXImagesBox>(nullptr);
  for (const TBoxSlot& slot : Slots) (skin.get()->*slot.Set)(box.get());
  skin->ResetImages();
  ExpectAllEmpty(skin.get());
}

TEST(BVSkin, ABoxOutlivingTheSkinIsFreedWithoutTouchingIt) {
  TOwned<TXImagesBox> box = MakeOwned<TXImagesBox>(nullptr);
  TOwned<TXBVSkin> skin = MakeOwned<TXBVSkin>(nullptr);
  skin->SetAppImages(box.get());
  skin->ImagesBoxes()->Add(box.get());
  skin.reset();
  box.reset();  // must not notify the freed skin
}

TEST(BVSkin, FurtherBoxesAreFoundByExactComponentNameElseTheEmptyBox) {
  TOwned<TXBVSkin> skin = MakeOwned<TXBVSkin>(nullptr);
  TOwned<TXImagesBox> flags = NamedBox("Flags");
  TOwned<TXImagesBox> arrows = NamedBox("Arrows");
  skin->ImagesBoxes()->Add(flags.get());
  skin->ImagesBoxes()->Add(arrows.get());
  const struct {
    const char* Name;
    TXImagesBox* Expected;
  } cases[] = {
      {"Flags", flags.get()}, {"Arrows", arrows.get()}, {"flags", EmptyImagesBox()},
      {"", EmptyImagesBox()}, {"Other", EmptyImagesBox()},
  };
  for (const auto& c : cases) EXPECT_EQ(skin->FindImagesBox(QString::fromLatin1(c.Name)), c.Expected) << c.Name;

  flags.reset();
  EXPECT_EQ(skin->ImagesBoxes()->Count(), 1);
  EXPECT_EQ(skin->FindImagesBox(QStringLiteral("Flags")), EmptyImagesBox());
  EXPECT_EQ(skin->FindImagesBox(QStringLiteral("Arrows")), arrows.get());
}

TEST(BVSkin, SkinImagesBoxAsksTheGlobalSkin) {
  EXPECT_EQ(SkinImagesBox(QStringLiteral("Flags")), EmptyImagesBox());
  TOwned<TXImagesBox> flags = NamedBox("Flags");
  BVSkin()->ImagesBoxes()->Add(flags.get());
  EXPECT_EQ(SkinImagesBox(QStringLiteral("Flags")), flags.get());
  flags.reset();
  EXPECT_EQ(SkinImagesBox(QStringLiteral("Flags")), EmptyImagesBox());
  EXPECT_EQ(BVSkin()->ImagesBoxes()->Count(), 0);
}
