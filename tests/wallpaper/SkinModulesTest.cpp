// The program's skin data modules: made at unit start from their definitions and freed at unit
// end, the table-of-contents and tool glyph groups in the default skin where the glyph buttons
// find and paint them, the editors' tools after the windows' tools, and the dark form skin's
// six skin data in a skin of their own.
#include "xmkEditorWindowsD.h"
#include "xmkFormObsidianD.h"
#include "xmkTocD.h"
#include "xmkWindowsD.h"

#include "XCapDialogAFr.h"
#include "XControls.h"
#include "XForms.h"
#include "XITocPanels.h"
#include "XImageCtrls.h"
#include "XSkin.h"
#include "XToc.Dialogs.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using XImageCtrls::TXCustomGlyphGroupSkinData;

XSkin::TXSkinData* DefaultSkinData(const char* Name) {
  return XSkin::AppSkin->FindSkinData(QString::fromLatin1(Name), TXCustomGlyphGroupSkinData::StaticClass());
}

QStringList ImageNames(XMedia::Graphics::Containers::TXImageCollection* Images) {
  QStringList names;
  for (int i = 0; i < Images->Count(); ++i) names << Images->GetItem(i)->GetDisplayName();
  return names;
}

// The four units in their start order, with what each module leaves in the default skin.
struct TSkinUnit {
  const char* Name;
  void (*Start)();
  void (*End)();
  Rtl::TComponent* (*Module)();
  const char* DefaultSkinData;  // nil: none
};

const TSkinUnit SkinUnits[] = {
    {"xmkTocD", xmkTocD::InitializeXmkTocD, xmkTocD::FinalizeXmkTocD, [] -> Rtl::TComponent* { return xmkTocD::xmkToc(); },
     "TocGlyphGroup"},
    {"xmkWindowsD", xmkWindowsD::InitializeXmkWindowsD, xmkWindowsD::FinalizeXmkWindowsD,
     [] -> Rtl::TComponent* { return xmkWindowsD::xmkWindows(); }, "GlyphGroup"},
    {"xmkEditorWindowsD", xmkEditorWindowsD::InitializeXmkEditorWindowsD, xmkEditorWindowsD::FinalizeXmkEditorWindowsD,
     [] -> Rtl::TComponent* { return xmkEditorWindowsD::xmkEditorWindows(); }, nullptr},
    {"xmkFormObsidianD", xmkFormObsidianD::InitializeXmkFormObsidianD, xmkFormObsidianD::FinalizeXmkFormObsidianD,
     [] -> Rtl::TComponent* { return xmkFormObsidianD::xmkFormObsidian(); }, nullptr},
};

}  // namespace

TEST(SkinModules, EachIsMadeAtUnitStartAndFreedAtUnitEnd) {
  for (const TSkinUnit& unit : SkinUnits) ASSERT_NE(unit.Module(), nullptr) << unit.Name << " started with the program's units";
  XSkin::TXSkin* obsidian = xmkFormObsidianD::xmkFormObsidian()->Skin();
  XSkin::RegisterSkin(obsidian, QStringLiteral("SkinModulesTest"));

  for (auto unit = std::rbegin(SkinUnits); unit != std::rend(SkinUnits); ++unit) unit->End();
  for (const TSkinUnit& unit : SkinUnits) {
    EXPECT_EQ(unit.Module(), nullptr) << unit.Name;
    if (unit.DefaultSkinData) EXPECT_EQ(DefaultSkinData(unit.DefaultSkinData), nullptr) << unit.Name;
  }
  EXPECT_EQ(XSkin::FindRegisteredSkin(QStringLiteral("SkinModulesTest")), nullptr) << "the freed skin left the registry";
  EXPECT_EQ(XSkin::AppSkin->ImagesBoxes()->FindByImagesName(QStringLiteral("ToolImages")), nullptr);

  for (const TSkinUnit& unit : SkinUnits) unit.Start();
  for (const TSkinUnit& unit : SkinUnits) {
    ASSERT_NE(unit.Module(), nullptr) << unit.Name;
    if (unit.DefaultSkinData) EXPECT_NE(DefaultSkinData(unit.DefaultSkinData), nullptr) << unit.Name;
  }
  EXPECT_EQ(DefaultSkinData("TocGlyphGroup"), xmkTocD::xmkToc()->TocGlyphGroup());
  EXPECT_EQ(DefaultSkinData("GlyphGroup"), xmkWindowsD::xmkWindows()->GlyphGroup());
}

TEST(SkinModules, TheirGlyphGroupsHoldTheirBackgroundsAndGlyphs) {
  const struct {
    XImageCtrls::TXLayerGlyphGroupSkinData* Group;
    QStringList SomeGlyphs;
  } cases[] = {
      {xmkTocD::xmkToc()->TocGlyphGroup(), {"download", "info", "link"}},
      {xmkWindowsD::xmkWindows()->GlyphGroup(), {"Cut", "Print", "Bold", "AlignRight"}},
  };
  for (const auto& c : cases) {
    XSkinData::TXLayerGlyphImageData* images = c.Group->ImageData();
    ASSERT_NE(images->Images(), nullptr) << c.Group->Name().toStdString();
    EXPECT_EQ(ImageNames(images->Images()->Images()), QStringList({"Off", "Hot", "Press", "On"}));
    EXPECT_EQ(images->StateIndex(XMorel::Skin::Data::cstHot), 1);
    EXPECT_EQ(images->StateIndex(XMorel::Skin::Data::cstPress), 2);
    EXPECT_EQ(images->StateIndex(XMorel::Skin::Data::cstOn), 3);
    for (const QString& glyph : c.SomeGlyphs) EXPECT_GE(c.Group->IndexOfImage(glyph), 0) << glyph.toStdString();
    EXPECT_EQ(c.Group->IndexOfImage(QStringLiteral("nothing")), -1);
  }
}

TEST(SkinModules, TheEditorsToolsFollowTheWindowsTools) {
  const QStringList windows = {"Cut", "Copy", "Paste", "Print", "Color", "Icon"};
  const QStringList editors = {"Bold", "Italic", "Underline", "StrikeOut", "Bullets", "AlignLeft", "AlignCenter",
                               "AlignRight"};
  EXPECT_EQ(ImageNames(xmkEditorWindowsD::xmkEditorWindows()->ToolImages()->Images()), editors);
  XMedia::Graphics::Containers::TXImageCollection* tools = xmkWindowsD::xmkWindows()->ToolImages()->Images();
  EXPECT_EQ(ImageNames(tools), windows + editors);
  for (int i = 0; i < tools->Count(); ++i) {
    EXPECT_EQ(tools->GetItem(i)->Data()->Width(), 24) << i;
    EXPECT_GT(tools->GetItem(i)->Data()->DataStream()->Size(), 0) << i;
  }
}

TEST(SkinModules, TheTocFramesGlyphGroupFindsTheTocGlyphsInTheDefaultSkin) {
  Rtl::TOwned<XForms::TXForm> form = Rtl::MakeOwned<XForms::TXForm>(nullptr);
  auto* frame = static_cast<XToc::Dialogs::TXTocFre*>(XToc::Dialogs::TXTocFre::StaticClass()->NewComponent(form.get()));
  frame->SetParent(form.get());
  EXPECT_EQ(frame->TocBox()->Groups()->GlyphGroup()->SkinData(), xmkTocD::xmkToc()->TocGlyphGroup());
}

// An editor's glyph button on a form of the default skin paints the editors' "Bold" (a dark
// upright bar on the left) through the windows' glyph group.
TEST(SkinModules, AToolButtonPaintsItsGlyphFromTheWindowsGlyphGroup) {
  Rtl::TOwned<XForms::TXForm> form = Rtl::MakeOwned<XForms::TXForm>(nullptr);
  form->Style()->SetSkinDataName(QString());
  form->SetClientSize(60, 44);
  form->SetColor(0x00FFFFFF);
  auto* group = Rtl::New<XImageCtrls::TXGlyphGroup>(form.get());
  XSkin::UpdateFormSkins(form.get());
  ASSERT_EQ(group->SkinData(), xmkWindowsD::xmkWindows()->GlyphGroup());
  const char* names[] = {"Bold", "nothing"};
  for (int i = 0; i < 2; ++i) {
    auto* glyph = Rtl::New<XImageCtrls::TXGlyph>(form.get());
    glyph->SetParent(form.get());
    glyph->SetBounds(4 + 28 * i, 10, 24, 24);
    glyph->SetGroup(group);
    glyph->SetImageName(QString::fromLatin1(names[i]));
  }
  form->Show();
  const QImage image = form->Widget()->grab().toImage();
  const QColor bar = image.pixelColor(4 + 9, 10 + 12);
  EXPECT_LT(bar.red(), 100) << "the bar of the B";
  EXPECT_LT(bar.blue(), 100);
  EXPECT_EQ(image.pixelColor(4 + 20, 10 + 2), QColor(Qt::white)) << "clear around the glyph";
  EXPECT_EQ(image.pixelColor(32 + 9, 10 + 12), QColor(Qt::white)) << "an unknown glyph paints nothing";
}

// A glyph group of a frame that sits in another frame, as the editors' tool bar does, finds
// the windows' glyph group once the outer frame is put on a form.
TEST(SkinModules, AGlyphGroupInAFrameWithinAFrameTakesTheFormsSkin) {
  Rtl::TOwned<XForms::TXForm> form = Rtl::MakeOwned<XForms::TXForm>(nullptr);
  form->Style()->SetSkinDataName(QString());
  auto* outer = Rtl::New<Rtl::TFrame>(form.get());
  auto* inner = Rtl::New<Rtl::TFrame>(outer);
  inner->SetParent(outer);
  auto* group = Rtl::New<XImageCtrls::TXGlyphGroup>(inner);
  EXPECT_EQ(group->SkinData(), nullptr) << "no form yet";
  outer->SetParent(form.get());
  EXPECT_EQ(group->SkinData(), xmkWindowsD::xmkWindows()->GlyphGroup());
}

TEST(SkinModules, TheDarkFormSkinHoldsItsSixSkinData) {
  xmkFormObsidianD::TxmkFormObsidian* module = xmkFormObsidianD::xmkFormObsidian();
  XSkin::TXSkin* skin = module->Skin();
  ASSERT_EQ(skin->SkinDatas()->Count(), 6);
  const struct {
    const char* Name;
    Rtl::TClass Class;
  } cases[] = {
      {"Form", XForms::TXFormSkinData::StaticClass()},
      {"PopForm", XForms::TXFormSkinData::StaticClass()},
      {"CapSysGroup", XImageCtrls::TXLayerGlyphGroupSkinData::StaticClass()},
      {"CapToolGroup", XImageCtrls::TXLayerGlyphGroupSkinData::StaticClass()},
      {"CapButtonGroup", XImageCtrls::TXLayerGlyphButtonGroupSkinData::StaticClass()},
      {"GlyphGroup", XImageCtrls::TXLayerGlyphGroupSkinData::StaticClass()},
  };
  for (const auto& c : cases) {
    XSkin::TXSkinData* data = skin->FindSkinData(QString::fromLatin1(c.Name), c.Class);
    ASSERT_NE(data, nullptr) << c.Name;
    EXPECT_EQ(data->ClassType(), c.Class) << c.Name;
    EXPECT_EQ(data->Owner(), module) << c.Name;
  }
  auto* form = static_cast<XForms::TXFormSkinData*>(skin->FindSkinData("Form", XForms::TXFormSkinData::StaticClass()));
  EXPECT_EQ(Rtl::GetClass(form->CaptionClassName()), XCapDialogAFr::TXCapDialogA::StaticClass());
  for (const char* caption : {"TXCapCloseA", "TXCapDialogAM", "TXCapCloseAM"})
    EXPECT_NE(Rtl::GetClass(QString::fromLatin1(caption)), nullptr) << caption;

  auto* caption = static_cast<XImageCtrls::TXLayerGlyphGroupSkinData*>(
      skin->FindSkinData("CapSysGroup", TXCustomGlyphGroupSkinData::StaticClass()));
  for (const char* glyph : {"app", "help", "mini", "maxi", "close"})
    EXPECT_GE(caption->IndexOfImage(QString::fromLatin1(glyph)), 0) << glyph;
  auto* tools = static_cast<XImageCtrls::TXLayerGlyphGroupSkinData*>(
      skin->FindSkinData("GlyphGroup", TXCustomGlyphGroupSkinData::StaticClass()));
  EXPECT_EQ(tools->ImageData()->GlyphImages(), xmkWindowsD::xmkWindows()->ToolImages())
      << "its tool glyphs are the windows' tool images, found by name";
  auto* buttons = static_cast<XImageCtrls::TXLayerGlyphButtonGroupSkinData*>(
      skin->FindSkinData("CapButtonGroup", TXCustomGlyphGroupSkinData::StaticClass()));
  EXPECT_EQ(buttons->TextColor()->Color<3>(), Rtl::TColor(0x00FFFFFF)) << "light text on the resting button";
}
