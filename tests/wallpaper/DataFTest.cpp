// The main data module's use of the skin modules and of its built-in favourite icons: the dark
// form skin registered as "Skin" frames the forms that name it, the settings window names it,
// the editions page shows the table-of-contents glyphs, and the favourite icons are one group
// of pictures; its pack list keeps every kind of pack.
#include "DataF.h"

#include "xmkFormObsidianD.h"
#include "xmkTocD.h"

#include "XBrindlexE.h"
#include "XCapDialogAFr.h"
#include "XDlg.h"
#include "XFoto.Pack.Headers.h"
#include "XFotoEditionsFrD.h"
#include "XForms.h"
#include "XImageCtrls.h"
#include "XMedia.Graphics.Containers.h"
#include "XSkin.h"

#include "Rtl.Messages.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class DataModule : public testing::Test {
protected:
  void SetUp() override { data = Rtl::New<DataF::TData>(nullptr); }
  void TearDown() override { Rtl::FreeAndNil(data); }

  XSkin::TXSkinData* ObsidianSkinData(const char* Name) const {
    return xmkFormObsidianD::xmkFormObsidian()->Skin()->FindSkinData(QString::fromLatin1(Name),
                                                                     XSkin::TXSkinData::StaticClass());
  }

  DataF::TData* data = nullptr;
};

}  // namespace

TEST_F(DataModule, RegistersTheDarkFormSkinAsSkinForTheSettingsWindow) {
  EXPECT_EQ(XSkin::FindRegisteredSkin(QStringLiteral("Skin")), xmkFormObsidianD::xmkFormObsidian()->Skin());
  XForms::TXFormStyle* settings = data->WEngine()->SettingsWindow()->XStyle();
  EXPECT_EQ(settings->SkinStyle(), QStringLiteral("Skin"));
  EXPECT_EQ(settings->SkinData(), ObsidianSkinData("Form")) << "its form is framed by the dark skin";
  EXPECT_EQ(data->WEngine()->EditionsPage()->Glyphs(), xmkTocD::xmkToc()->TocGlyphGroup());
  EXPECT_EQ(data->WEngine()->UpdatesDialog()->Glyphs(), xmkTocD::xmkToc()->TocGlyphGroup());
}

// A skinned form naming "Skin" is framed in the dark skin's colour and carries its caption
// bar, whose buttons take the skin's caption glyphs; a pop-up naming it takes its pop-up data.
TEST_F(DataModule, AFormNamingSkinIsFramedByTheDarkFormSkin) {
  Rtl::TOwned<XForms::TXForm> form = Rtl::MakeOwned<XForms::TXForm>(nullptr);
  form->SetBounds(100, 80, 10, 10);
  form->SetClientSize(200, 120);
  form->Style()->SetSkinStyle(QStringLiteral("Skin"));
  ASSERT_EQ(form->SkinData(), ObsidianSkinData("Form"));
  auto* caption = dynamic_cast<XCapDialogAFr::TXCapDialogA*>(form->CaptionFrame());
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->SysBtnGroup()->SkinData(), ObsidianSkinData("CapSysGroup"));

  form->Show();
  form->Perform(Rtl::WM_NCACTIVATE, 1, 0);
  form->SetColor(0x00FFFFFF);
  const QImage image = form->Widget()->grab().toImage();
  const QColor frame(38, 40, 46);
  EXPECT_EQ(image.pixelColor(1, image.height() / 2), frame) << "the left edge";
  EXPECT_EQ(image.pixelColor(image.width() - 2, image.height() / 2), frame) << "the right edge";
  EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() - 2), frame) << "the bottom edge";
  EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() - 10), QColor(Qt::white)) << "the client area";
  EXPECT_EQ(image.pixelColor(image.width() - 31, 3 + 11), frame) << "the caption bar, left of the close button";

  Rtl::TOwned<XForms::TXPopForm> pop = Rtl::MakeOwned<XForms::TXPopForm>(nullptr);
  pop->Style()->SetSkinStyle(QStringLiteral("Skin"));
  EXPECT_EQ(pop->SkinData(), ObsidianSkinData("PopForm"));
  EXPECT_EQ(pop->CaptionFrame(), nullptr) << "a pop-up has no caption bar";
}

TEST_F(DataModule, TheFavouriteIconsAreOneGroupOfPictures) {
  XMedia::Graphics::Containers::TXImageGroupCollection* groups = data->FavIcons()->Images()->Groups();
  ASSERT_EQ(groups->Count(), 1);
  XMedia::Graphics::Containers::TXImageCollection* icons = groups->GetItem(0)->Images();
  ASSERT_GE(icons->Count(), 12);
  for (const char* name : {"star", "heart", "bell", "check"}) EXPECT_GE(icons->IndexOfName(name), 0) << name;
  for (int i = 0; i < icons->Count(); ++i) {
    XMedia::Graphics::Containers::TXImageObject* icon = icons->GetItem(i)->Data();
    EXPECT_EQ(icon->DataClass(), QStringLiteral("TPngImage")) << i;
    EXPECT_EQ(icon->Width(), 32) << i;
    EXPECT_EQ(icon->Height(), 32) << i;
  }
}

// The pack list keeps every kind of pack but none: a pack of a "P" kind or of a Vorn kind the
// wallpaper program can show is listed like the others.
TEST_F(DataModule, ThePackListKeepsEveryKindButNone) {
  using namespace XFoto::Pack;
  const TXFotoPackTypes kinds = data->Titles()->Types;
  EXPECT_FALSE(kinds.Contains(fpNone));
  for (TXFotoPackType kind : {fpFolder, fpList, fpDFoto, fpDFotoP, fpFoto, fpFotoP, fpVorn, fpVornP, fpCustomVorn,
                              fpCustomVornP})
    EXPECT_TRUE(kinds.Contains(kind)) << "kind " << int(kind);
}
