#include "WallpaperTestSupport.h"
#include "XAdv.Classes.h"
#include "XFoto.Pack.Headers.h"
#include "XFoto.Pack.h"

#include <gtest/gtest.h>

using namespace XFoto::Pack;
using namespace XFoto::Pack::Headers;
using namespace XAdv::Classes;

namespace {

// Ads data with one eligible ad of Client.
void AddClientAd(TXAdvData* Ads, const QString& Client) {
  TXAdItem* ad = Ads->AddBillboard("board", true)->Ads()->Add();
  ad->SetDisplayName("ad");
  ad->ClientID = Client;
  ad->SetCategoryText("Default");
  ad->Part()->SetFormat(1);
  ad->ChooseParts();
}

enum TChosen { None, Program, Photo, Pack };

struct TChoiceCase {
  const char* What;
  TXFotoPackUseAdv UseAdv;
  TXFotoPackSponsor Sponsor;
  bool ProgramAds, ClientAds, AdvEmpty;
  TChosen Data;
  const char* ClientID;
  TChosen PackData;
};

TEST(PackAdsChoice, ModeProgramAdsOwnAdsAndClientAdsDecide) {
  const TChoiceCase cases[] = {
      {"default mode takes the program's ads", fpaUnknown, fpsDefault, true, false, false, Program, "", None},
      {"default mode without program ads: none", fpaUnknown, fpsDefault, false, false, false, None, "", None},
      {"forced default without program ads: none", fpaForceDefault, fpsDefault, false, false, false, None, "", None},
      {"pack mode, the photo's own ads", fpaFotoPack, fpsDefault, true, false, false, Photo, "", None},
      {"pack mode, photo without ads of its own", fpaFotoPack, fpsDefault, true, false, true, Pack, "", None},
      {"pack mode without program ads: none", fpaFotoPack, fpsDefault, false, false, false, None, "", None},
      {"forced pack mode without program ads", fpaForceFotoPack, fpsDefault, false, false, false, Photo, "", None},
      {"mode from the sponsor", fpaUnknown, fpsForceFotoPack, false, false, false, Photo, "", None},
      {"no ads mode", fpaNone, fpsDefault, true, true, false, None, "", None},
      {"client with ads in the program's data", fpaClient, fpsDefault, true, true, false, Program, "pl", Photo},
      {"client without ads there", fpaClient, fpsDefault, true, false, false, Photo, "pl", Photo},
      {"client mode without program ads: none", fpaClient, fpsDefault, false, false, false, None, "", None},
      {"forced client mode without program ads", fpaForceClientXX, fpsDefault, false, false, true, Pack, "pl", Pack},
  };
  Rtl::TOwned<TXFotoPack> pack(Rtl::New<TXFotoPack>(nullptr));
  pack->CurrentFoto()->NewDisplay();
  TXFotoDisplayObject* display = pack->CurrentFoto()->Display();
  Rtl::TOwned<TXAdvData> program(Rtl::New<TXAdvData>());
  for (const TChoiceCase& c : cases) {
    SCOPED_TRACE(c.What);
    pack->Header()->UseAdv = c.UseAdv;
    pack->Display()->Sponsor = c.Sponsor;
    display->AdvEmpty = c.AdvEmpty;
    program->Clear();
    AddClientAd(program.get(), c.ClientAds ? "pl" : "zz");
    ASSERT_EQ(program->HasClientAds("pl"), c.ClientAds);
    const TXAdvData* of[] = {nullptr, program.get(), display->AdvData(), pack->Display()->AdvData()};
    const TXFotoPackAdvData chosen = ChoosePackDisplayAds(pack.get(), c.ProgramAds ? program.get() : nullptr);
    EXPECT_EQ(chosen.Data, of[c.Data]);
    EXPECT_EQ(chosen.ClientID, c.ClientID);
    EXPECT_EQ(chosen.PackData, of[c.PackData]);
  }
  EXPECT_EQ(ChoosePackDisplayAds(nullptr, program.get()).Data, nullptr);
}

TEST(PackAdsChoice, InformationAdsComeFromTheInformationRecords) {
  Rtl::TOwned<TXFotoPack> pack(Rtl::New<TXFotoPack>(nullptr));
  pack->Header()->UseAdv = fpaFotoPack;
  TXFotoItem* photo = pack->CurrentFoto();
  Rtl::TOwned<TXAdvData> program(Rtl::New<TXAdvData>());
  EXPECT_EQ(ChoosePackInfoAds(pack.get(), nullptr).Data, nullptr);
  EXPECT_EQ(ChoosePackInfoAds(pack.get(), program.get()).Data, pack->Info()->AdvData());
  photo->UseInfo = true;
  photo->NewInfo();
  photo->Info()->AdvEmpty = false;
  EXPECT_EQ(ChoosePackInfoAds(pack.get(), program.get()).Data, photo->Info()->AdvData());
  // A cleared information record has no ads of its own.
  photo->Info()->Clear();
  EXPECT_EQ(ChoosePackInfoAds(pack.get(), program.get()).Data, pack->Info()->AdvData());
}

}  // namespace
