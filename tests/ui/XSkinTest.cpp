// The older skin model: the registry of skins and the re-skin broadcast to open forms,
// skin data lookup, skin data names and references, state images with their fall-backs,
// image boxes freed under the image data, and the colour sets.
#include "XSkin.h"
#include "XSkinData.h"

#include "Rtl.Forms.h"
#include "Rtl.Regions.h"
#include "XPlatform.System.h"

#include <gtest/gtest.h>

using namespace Rtl;
using namespace XSkin;
using namespace XSkinData;
using XControls::TXSkinImagesBox;

namespace {

// A form that counts the skin-changed messages it receives.
class TXSkinnedForm : public TForm {
  RTL_CLASS(TXSkinnedForm, TForm)
public:
  using TForm::TForm;
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == XM_SKINCHANGED) ++Received;
    inherited::Dispatch(Message);
  }
  int Received = 0;
};

RTL_CLASS_IMPL(TXSkinnedForm)

class TXCountingGlyph : public TXSkinGraphicControl {
  RTL_CLASS(TXCountingGlyph, TXSkinGraphicControl)
public:
  using TXSkinGraphicControl::TXSkinGraphicControl;
  void SkinChanged() override { ++Changes; }
  int Changes = 0;
};

RTL_CLASS_IMPL(TXCountingGlyph)

class TXCountingGroup : public TXSkinComponent {
  RTL_CLASS(TXCountingGroup, TXSkinComponent)
public:
  using TXSkinComponent::TXSkinComponent;
  void SkinChanged() override { ++Changes; }
  void SkinDataChanged() override { ++DataChanges; }
  int Changes = 0, DataChanges = 0;
};

RTL_CLASS_IMPL(TXCountingGroup)

class TXFormSkinData : public TXSkinData {
  RTL_CLASS(TXFormSkinData, TXSkinData)
public:
  using TXSkinData::TXSkinData;
};

RTL_CLASS_IMPL(TXFormSkinData)

TXSkinImagesBox* NewBox(TComponent* Owner, const QString& ImagesName, std::initializer_list<const char*> Names) {
  auto* box = New<TXSkinImagesBox>(Owner);
  box->SetImagesName(ImagesName);
  for (const char* name : Names) box->Images()->Add()->SetDisplayName(QString::fromUtf8(name));
  return box;
}

}  // namespace

TEST(SkinRegistry, UnknownNamesGiveTheDefaultSkinAndRegisteringUnderATakenNameReplacesWithoutFreeing) {
  EXPECT_EQ(GetRegisteredSkin(QStringLiteral("Nowhere")), AppSkin);
  EXPECT_EQ(FindRegisteredSkin(QStringLiteral("Nowhere")), nullptr);
  EXPECT_EQ(GetRegisteredSkin({}), AppSkin);
  EXPECT_EQ(AppSkin->Name(), QStringLiteral("xAppSkin"));

  TOwned<TComponent> owner = MakeOwned<TComponent>(nullptr);
  std::vector<TXSkinnedForm*> forms;
  std::vector<TXCountingGlyph*> glyphs;
  std::vector<TXCountingGroup*> groups;
  for (int i = 0; i < 3; ++i) {
    forms.push_back(New<TXSkinnedForm>(owner.get()));
    forms.back()->Show();
    glyphs.push_back(New<TXCountingGlyph>(forms.back()));
    glyphs.back()->SetParent(forms.back());
    groups.push_back(New<TXCountingGroup>(forms.back()));
  }
  auto* a = New<TXSkin>(owner.get());
  auto* b = New<TXSkin>(owner.get());
  RegisterSkin(a, QStringLiteral("Skin"));
  RegisterSkin(b, QStringLiteral("Skin"));
  EXPECT_EQ(GetRegisteredSkin(QStringLiteral("Skin")), b);
  EXPECT_EQ(GetRegisteredSkin(QStringLiteral("skin")), AppSkin);
  EXPECT_EQ(RegisteredSkins->IndexOf(a), -1);
  EXPECT_EQ(a->RegisteredName(), QStringLiteral("Skin"));  // alive, only out of the registry
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(forms[size_t(i)]->Received, 2);
    EXPECT_EQ(glyphs[size_t(i)]->Changes, 2);
    EXPECT_EQ(groups[size_t(i)]->Changes, 2);
  }
  owner.reset();
  EXPECT_EQ(RegisteredSkins->IndexOf(b), -1);  // a freed skin leaves the registry
  EXPECT_EQ(RegisteredSkins->GetItem(0), AppSkin);
}

TEST(SkinRegistry, SkinDataIsFoundByExactNameAndClassOrDescendant) {
  TOwned<TComponent> owner = MakeOwned<TComponent>(nullptr);
  auto* skin = New<TXSkin>(owner.get());
  auto* plain = New<TXSkinData>(owner.get());
  plain->SetName(QStringLiteral("Button"));
  auto* form = New<TXFormSkinData>(owner.get());
  form->SetName(QStringLiteral("Form"));
  EXPECT_EQ(skin->AddSkinData(plain), 0);
  EXPECT_EQ(skin->AddSkinData(form), 1);
  EXPECT_EQ(skin->AddSkinData(plain), 0);
  EXPECT_EQ(skin->FindSkinData(QStringLiteral("Form"), TXSkinData::StaticClass()), form);
  EXPECT_EQ(skin->FindSkinData(QStringLiteral("Button"), TXFormSkinData::StaticClass()), nullptr);
  EXPECT_EQ(skin->FindSkinData(QStringLiteral("form"), TXFormSkinData::StaticClass()), nullptr);
  FreeAndNil(form);
  EXPECT_EQ(skin->SkinDatas()->Count(), 1);
}

TEST(SkinComponents, NamesChangeOnlyWhenTheyDifferAndFreedSkinDataIsForgotten) {
  TOwned<TComponent> owner = MakeOwned<TComponent>(nullptr);
  auto* group = New<TXCountingGroup>(owner.get());
  group->SetSkinDataName(QStringLiteral("Glyphs"));
  group->SetSkinDataName(QStringLiteral("Glyphs"));
  group->SetSkinDataName(QStringLiteral("glyphs"));
  EXPECT_EQ(group->Changes, 2);
  EXPECT_EQ(group->SkinDataName(), QStringLiteral("glyphs"));

  auto* data = New<TXSkinData>(owner.get());
  group->SetSkinData(data);
  auto* glyph = New<TXCountingGlyph>(owner.get());
  glyph->SetSkinData(data);
  EXPECT_EQ(group->DataChanges, 1);
  data->Free();
  EXPECT_EQ(group->SkinData(), nullptr);
  EXPECT_EQ(glyph->SkinData(), nullptr);
  EXPECT_EQ(group->DataChanges, 2);
}

TEST(SkinData, ControlRegionIsNoneUnlessAskedAndRoundedOverTheBounds) {
  TOwned<TXSkinData> data = MakeOwned<TXSkinData>(nullptr);
  TOwned<TXCountingGlyph> control = MakeOwned<TXCountingGlyph>(nullptr);
  control->SetBounds(10, 20, 30, 40);
  EXPECT_FALSE(data->GetControlRegion(control.get(), false).has_value());
  const std::optional<QRegion> region = data->GetControlRegion(control.get(), true);
  ASSERT_TRUE(region.has_value());
  EXPECT_EQ(region->boundingRect(), QRect(10, 20, 31, 41));
  const int32_t corner = XPlatform::System::DPIScaled[2];
  EXPECT_EQ(*region, CreateRoundRectRgn(10, 20, 41, 61, corner, corner));
  EXPECT_EQ(data->PaintType(), ptSkin);
}

TEST(StateImages, MissingStatesFallBackToOffAndCombinedOnesToTheirSimpleState) {
  TOwned<TComponent> owner = MakeOwned<TComponent>(nullptr);
  auto* data = New<TXImageData>(owner.get());
  const struct {
    std::initializer_list<const char*> Names;
    std::array<int32_t, 12> Indexes;  // Dis Hot Off On Mix Press Focus DisOn HotOn FocusOn DisMix HotMix
  } cases[] = {
      {{"Other", "Off_Btn", "Hot_Btn"}, {1, 2, 1, 1, 1, 1, 1, 1, 2, 1, 1, 2}},
      {{"Hot_Btn", "On_Btn"}, {0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0}},
      {{"off_btn", "DisOn_Btn", "FocusOn_Btn", "Press_Btn"}, {0, 0, 0, 0, 0, 3, 0, 1, 0, 2, 0, 0}},
  };
  for (const auto& c : cases) {
    data->SetImages(NewBox(owner.get(), {}, c.Names));
    data->LookupStateImages(QStringLiteral("Btn"));
    for (int state = 1; state <= 12; ++state)
      EXPECT_EQ(data->StateIndex(XMorel::Skin::Data::TXPaintState(state)), c.Indexes[size_t(state - 1)])
          << *c.Names.begin() << " state " << state;
  }
  data->SetImages(nullptr);
  data->LookupStateImages(QStringLiteral("Btn"));
  EXPECT_EQ(data->Index<2>(), 0);
}

TEST(StateImages, BoxesComeFromTheDefaultSkinByNameAndAFreedBoxLeavesEveryHolder) {
  TOwned<TComponent> owner = MakeOwned<TComponent>(nullptr);
  TXSkinImagesBox* buttons = NewBox(owner.get(), QStringLiteral("Buttons"), {});
  TXSkinImagesBox* hot = NewBox(owner.get(), QStringLiteral("Hot_Glyphs"), {});
  AppSkin->ImagesBoxes()->Add(buttons);
  AppSkin->ImagesBoxes()->Add(hot);

  auto* images = New<TXImageData>(owner.get());
  images->SetImagesName(QStringLiteral("Buttons"));
  EXPECT_EQ(images->Images(), buttons);
  images->SetImagesName({});
  EXPECT_EQ(images->Images(), buttons);
  auto* layers = New<TXLayerGlyphImageData>(owner.get());
  layers->SetImages(hot);
  layers->SetGlyphImagesName(QStringLiteral("Buttons"));
  auto* glyphs = New<TXGlyphImageData>(owner.get());
  glyphs->SetImagesName(QStringLiteral("Glyphs"));
  EXPECT_EQ(glyphs->Box<2>(), hot);
  EXPECT_EQ(glyphs->Box<3>(), nullptr);
  glyphs->SetBox<9>(hot);

  auto* copy = New<TXLayerGlyphImageData>(owner.get());
  copy->Assign(layers);
  EXPECT_EQ(copy->GlyphImages(), buttons);
  EXPECT_EQ(copy->imgRgn(), -1);

  FreeAndNil(buttons);
  FreeAndNil(hot);
  EXPECT_EQ(AppSkin->ImagesBoxes()->Count(), 0);
  EXPECT_EQ(images->Images(), nullptr);
  EXPECT_EQ(layers->GlyphImages(), nullptr);
  EXPECT_EQ(layers->Images(), nullptr);
  EXPECT_EQ(copy->GlyphImages(), nullptr);
  EXPECT_EQ(glyphs->Box<2>(), nullptr);
  EXPECT_EQ(glyphs->Box<9>(), nullptr);
}

TEST(ColorData, ClearGivesButtonFaceAndAssignmentCopiesEverything) {
  TOwned<TXColorData> colors = MakeOwned<TXColorData>();
  EXPECT_EQ(colors->Color<1>(), clBtnFace);
  EXPECT_EQ(colors->Color<12>(), clBtnFace);
  colors->SetColor<5>(0x123456);
  TOwned<TXColorData> copy = MakeOwned<TXColorData>();
  copy->Assign(colors.get());
  EXPECT_EQ(copy->Color<5>(), 0x123456);

  TOwned<TXFormColorData> form = MakeOwned<TXFormColorData>();
  EXPECT_EQ(form->Alpha(), 255);
  EXPECT_EQ(form->colOn(), clBtnFace);
  form->SetAlpha(128);
  form->SetcolOff(0xFF);
  TOwned<TXFormColorData> formCopy = MakeOwned<TXFormColorData>();
  formCopy->Assign(form.get());
  EXPECT_EQ(formCopy->Alpha(), 128);
  EXPECT_EQ(formCopy->colOff(), 0xFF);
  EXPECT_EQ(SharedBrush->Color(), clWhite);
}
