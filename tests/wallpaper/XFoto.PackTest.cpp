#include "Rtl.StringList.h"
#include "WallpaperTestSupport.h"
#include "XFoto.Pack.h"

#include <gtest/gtest.h>

using namespace XFoto::Pack;

namespace {

TEST(FotoAddress, SplitsAtTheFirstMarkAndJoinsBack) {
  struct {
    QString Text;
    TXFotoName Name;
  } cases[] = {
      {"<data>Pictures/sea.zgp!img07", {"<data>Pictures/sea.zgp", "img07"}},
      {"<data>Pictures/sea.zgp", {"<data>Pictures/sea.zgp", ""}},
      {"a.zgp!b!c", {"a.zgp", "b!c"}},
      {"!", {"", ""}},
      {"", {"", ""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitFotoAddress(c.Text), c.Name) << c.Text.toStdString();
    if (c.Text.contains(u'!')) {
      EXPECT_EQ(MakeFotoAddress(c.Name), c.Text);
    }
  }
  EXPECT_TRUE(SplitFotoAddress("!").IsEmpty());
  EXPECT_FALSE(SplitFotoAddress("x").IsEmpty());
}

TEST(FotoPackHeader, StepsAndAddressesStayWithinThePhotoNames) {
  Rtl::TOwned<TXFotoPackHeader> header(Rtl::New<TXFotoPackHeader>());
  header->PackPath = "<data>Pictures/sea.zgp";
  for (const char* name : {"a", "b", "c"}) header->FotoNames()->Add(name);
  struct {
    int Index, Prior, Next;
    QString Address;
  } cases[] = {{-2, -1, -1, ""},
               {-1, -1, 0, ""},
               {0, -1, 1, "<data>Pictures/sea.zgp!a"},
               {1, 0, 2, "<data>Pictures/sea.zgp!b"},
               {2, 1, -1, "<data>Pictures/sea.zgp!c"},
               {3, -1, -1, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Index);
    EXPECT_EQ(header->PriorFoto(c.Index), c.Prior);
    EXPECT_EQ(header->NextFoto(c.Index), c.Next);
    EXPECT_EQ(header->FotoAddress(c.Index), c.Address);
  }
}

TEST(FotoPackHeader, ClearAndTheAdsModeByName) {
  Rtl::TOwned<TXFotoPackHeader> header(Rtl::New<TXFotoPackHeader>());
  EXPECT_EQ(header->FotoPackType, fpFoto);
  EXPECT_EQ(header->PublisherID, "pl");
  EXPECT_EQ(header->Publisher, "Pelmora");
  EXPECT_EQ(header->Title()->DefaultLanguage()->GetLgID(), 9u);
  struct {
    QString Name;
    TXFotoPackUseAdv Mode;
    QString Written;
  } cases[] = {{"fpaClient", fpaClient, "fpaClient"},
               {"fpaForceClientXX", fpaForceClientXX, "fpaForceClientXX"},
               {"fpaUnknown", fpaUnknown, ""},
               {"fpaSomething", fpaUnknown, ""},
               {"", fpaUnknown, ""}};
  for (const auto& c : cases) {
    header->SetUseAdvName(c.Name);
    EXPECT_EQ(header->UseAdv, c.Mode) << c.Name.toStdString();
    EXPECT_EQ(header->UseAdvName(), c.Written);
  }
  header->Title()->SetText(9, "Sea");
  header->Title()->SetText(26, "More");
  header->SetLanguage(1033);
  EXPECT_EQ(header->TitleText, "Sea");
  header->SetLanguage(26);
  EXPECT_EQ(header->TitleText, "More");
}

TEST(FotoPack, AdsModeFollowsTheSponsorWhenTheHeaderNamesNone) {
  Rtl::TOwned<TXFotoPack> pack(Rtl::New<TXFotoPack>(nullptr));
  const std::pair<TXFotoPackSponsor, TXFotoPackUseAdv> bySponsor[] = {
      {fpsDefault, fpaDefault},   {fpsForceDefault, fpaForceDefault}, {fpsFotoPack, fpaFotoPack},
      {fpsForceFotoPack, fpaForceFotoPack}, {fpsNone, fpaNone}, {TXFotoPackSponsor(9), fpaNone}};
  for (const auto& [sponsor, mode] : bySponsor) {
    pack->Display()->Sponsor = sponsor;
    EXPECT_EQ(pack->GetUseAdv(), mode) << int(sponsor);
  }
  pack->Header()->UseAdv = fpaClientXX;
  EXPECT_EQ(pack->GetUseAdv(), fpaClientXX);
  pack->Clear();
  EXPECT_EQ(pack->GetUseAdv(), fpaDefault);
}

TEST(FotoItem, RecordsFollowTheirFlagsWhenMadeAndCopied) {
  Rtl::TOwned<TXFotoCollection> fotos(Rtl::New<TXFotoCollection>(nullptr));
  TXFotoItem* source = fotos->Add();
  source->NewInfo();
  EXPECT_EQ(source->Info(), nullptr);
  source->UseInfo = true;
  source->NewInfo();
  ASSERT_NE(source->Info(), nullptr);
  source->Info()->AdvEmpty = false;
  source->Info()->Author()->SetText(9, "Ann");
  source->Info()->Clear();
  EXPECT_TRUE(source->Info()->AdvEmpty);
  source->Info()->Author()->SetText(9, "Ann");
  source->NewDisplay();
  source->Display()->ImageCopyright = true;

  TXFotoItem* copy = fotos->Add();
  copy->UseVorn = true;
  copy->NewVorn();
  copy->Assign(source);
  ASSERT_NE(copy->Info(), nullptr);
  EXPECT_EQ(copy->Info()->Author()->GetText(9, false), "Ann");
  EXPECT_TRUE(copy->Display()->ImageCopyright);
  EXPECT_EQ(copy->Vorn(), nullptr);
  EXPECT_FALSE(copy->UseVorn);
}

}  // namespace
