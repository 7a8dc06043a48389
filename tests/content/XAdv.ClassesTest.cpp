// The ads: enumerated texts and dates as the server writes them, part addresses, the
// ".adv" file with its billboards and part contents, unique billboard names, client ids,
// expiry by days and by showings, the rotation with its default fallback, and the
// language an ad must have to stay; an ads file kept inside another container; clients
// merged into the data; the ads servers of the settings.
#include "XAdv.Classes.h"

#include "ContentFixtures.h"
#include "Rtl.Streams.h"
#include "Rtl.StringList.h"
#include "Rtl.SystemTime.h"
#include "XCore.App.Info.h"
#include "XCore.Errors.h"
#include "XCore.Formats.XQStream.h"
#include "XMaps.h"
#include "XMedia.h"
#include "XNet.Servers.h"
#include "XObjectFiler.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace XAdv::Classes;

namespace {

Rtl::TDateTime Day(int Year, int Month, int DayOfMonth) {
  return Rtl::TDateTime(double(QDate(1899, 12, 30).daysTo(QDate(Year, Month, DayOfMonth))));
}

TXAdItem* AddAd(TXAdCollection* Ads, const QString& Name, uint32_t LgID = 0) {
  TXAdItem* ad = Ads->Add();
  ad->SetDisplayName(Name);
  ad->SetLgID(LgID);
  ad->Part()->SetFormat(1);
  ad->ChooseParts();
  return ad;
}

QStringList Names(TXAdCollection* Ads) {
  QStringList names;
  for (int i = 0; i < Ads->Count(); ++i) names << Ads->GetItem(i)->GetDisplayName();
  return names;
}

}  // namespace

TEST(Ads, EnumeratedTextsReadAndWriteAsTheServerDoes) {
  Rtl::TOwned<TXAdCollection> ads = Rtl::MakeOwned<TXAdCollection>();
  TXAdItem* ad = ads->Add();
  const struct {
    void (TXAdItem::*Set)(const QString&);
    QString (TXAdItem::*Get)() const;
    const char* Read;
    const char* Written;
  } cases[] = {
      {&TXAdItem::SetCategoryText, &TXAdItem::CategoryText, "0", "Standard"},
      {&TXAdItem::SetCategoryText, &TXAdItem::CategoryText, "1", "Default"},
      {&TXAdItem::SetCategoryText, &TXAdItem::CategoryText, "Default", "Default"},
      {&TXAdItem::SetCategoryText, &TXAdItem::CategoryText, "default", ""},
      {&TXAdItem::SetCategoryText, &TXAdItem::CategoryText, "Update", "Update"},
      {&TXAdItem::SetSubCategoryText, &TXAdItem::SubCategoryText, "None", ""},
      {&TXAdItem::SetSubCategoryText, &TXAdItem::SubCategoryText, "Live", "Live"},
      {&TXAdItem::SetExpiresText, &TXAdItem::ExpiresText, "0", ""},
      {&TXAdItem::SetExpiresText, &TXAdItem::ExpiresText, "XTimes", "XTimes"},
      {&TXAdItem::SetExActionText, &TXAdItem::ExActionText, "adxNone", ""},
      {&TXAdItem::SetExActionText, &TXAdItem::ExActionText, "Click", "Click"},
      {&TXAdItem::SetDateStartText, &TXAdItem::DateStartText, "31.02.2026", ""},
      {&TXAdItem::SetDateStartText, &TXAdItem::DateStartText, "5.3.2026", "05.03.2026"},
      {&TXAdItem::SetDateEndsText, &TXAdItem::DateEndsText, "x.3.2026", ""},
  };
  for (const auto& c : cases) {
    (ad->*c.Set)(QString::fromUtf8(c.Read));
    EXPECT_EQ((ad->*c.Get)(), QString::fromUtf8(c.Written)) << c.Read;
  }
  ad->SetDateStartText("");
  ad->SetCategoryText("default");
  ad->Part()->SetFormat(1);
  ad->ChooseParts();
  EXPECT_EQ(ad->Category, adcUnknown);
  EXPECT_FALSE(ad->IsEligibleOn(Day(2026, 3, 1)));
  ad->SetCategoryText("Default");
  EXPECT_TRUE(ad->IsEligibleOn(Day(2026, 3, 1)));
  ad->SetDateStartText("31.02.2026");
  EXPECT_TRUE(ad->IsEligibleOn(Day(2000, 1, 1)));  // no start date
}

TEST(Ads, PartsResolveTheirAddressAndLoadTheirContent) {
  Rtl::TOwned<TXAdParts> parts = Rtl::MakeOwned<TXAdParts>();
  TXAdPart* part = parts->Add();
  const struct {
    const char *URL, *Resolved;
  } cases[] = {{"", ""}, {"/ads/a.map", "http://www.one.invalid/ads/a.map"}, {"http://cdn.invalid/x", "http://cdn.invalid/x"}};
  for (const auto& c : cases) {
    part->SetURL(c.URL);
    EXPECT_EQ(part->ResolveURL("http://www.one.invalid"), QString::fromUtf8(c.Resolved));
  }
  Rtl::TOwned<Rtl::TBytesStream> junk = Rtl::MakeOwned<Rtl::TBytesStream>(QByteArray("not a container"));
  part->SetFormat(7);
  EXPECT_TRUE(part->LoadContent(junk.get()));
  EXPECT_EQ(part->Content(), nullptr);
  part->SetFormat(1);
  EXPECT_FALSE(part->LoadContent(junk.get()));
  EXPECT_EQ(part->Format(), 0u);
}

TEST(Ads, BillboardsGetUniqueNamesAndClientsJoinTheirIds) {
  Rtl::TOwned<TXAdvData> data = Rtl::MakeOwned<TXAdvData>();
  EXPECT_NE(data->AddBillboard("ads", true), nullptr);
  EXPECT_EQ(data->AddBillboard("ads", false), nullptr);
  EXPECT_EQ(data->AddBillboard("ads", true)->GetDisplayName(), "ads1");
  EXPECT_EQ(data->AddBillboard("ads", true)->GetDisplayName(), "ads12");

  EXPECT_EQ(data->Clients()->FirstClientID(), "xx");
  EXPECT_EQ(data->Clients()->AllClientIDs(), "xx");
  data->Clients()->Add()->SetDisplayName("");
  data->Clients()->Add()->SetDisplayName("second");
  EXPECT_EQ(data->Clients()->FirstClientID(), "xx");
  EXPECT_EQ(data->Clients()->AllClientIDs(), ";second");

  Rtl::TOwned<TXAdCollection> ads = Rtl::MakeOwned<TXAdCollection>();
  TXAdItem* ad = AddAd(ads.get(), "a");
  const struct {
    const char *Own, *Asked;
    bool Matches;
  } cases[] = {{"", "xx", true}, {"xx", "", true}, {"abc", "abc", true}, {"abc", "ABC", false}, {"", "", true}, {"xx", "yy", false}};
  for (const auto& c : cases) {
    ad->ClientID = c.Own;
    EXPECT_EQ(ad->ClientMatches(c.Asked), c.Matches) << c.Own << "/" << c.Asked;
  }
}

namespace {

// Copies an ads container record by record, giving the billboards' own records the kind
// ObjectKind and their ads the kind AdKind.
void CopyWithBillboardKinds(Rtl::TStream* Source, Rtl::TStream* Dest, int32_t ObjectKind, int32_t AdKind) {
  using namespace XCore::Formats::XStream;
  Rtl::TOwned<XCore::Formats::XQStream::TXQStream> from = Rtl::MakeOwned<XCore::Formats::XQStream::TXQStream>();
  Rtl::TOwned<XCore::Formats::XQStream::TXQStream> to = Rtl::MakeOwned<XCore::Formats::XQStream::TXQStream>();
  ASSERT_TRUE(from->OpenStream(smRead, Source, false, nullptr, 0));
  to->SetStreamType(from->StreamType());
  ASSERT_TRUE(to->OpenStream(smCreate | smWrite, Dest, false, nullptr, 0));
  for (int g = 0; g < from->Groups()->Count(); ++g) {
    TXRGroupObject* group = from->Groups()->GetItem(g);
    const QString name = QString::fromLatin1(group->GroupName);
    ASSERT_TRUE(to->AddGroupString(name, QString(), false, nullptr));
    for (int h = 0; h < group->Headers()->Count(); ++h) {
      TXRHeaderObject* header = group->Headers()->GetItem(h);
      const int32_t kind = name == "Data" ? header->KindID : h == 0 ? ObjectKind : AdKind;
      ASSERT_TRUE(to->BeginGroupHeader(name, kind, false, nullptr, header->Count));
      for (int r = 0; r < header->Count && header->Table[size_t(r)].ID != 0; ++r) {
        Rtl::TOwned<Rtl::TMemoryStream> resource = Rtl::MakeOwned<Rtl::TMemoryStream>();
        ASSERT_TRUE(from->ReadResource(header, r, nullptr, resource.get()));
        resource->SetPosition(0);
        ASSERT_TRUE(to->WriteResourceStream(header->Table[size_t(r)].ID, resource.get(), false, nullptr));
      }
      ASSERT_TRUE(to->EndGroupHeader(nullptr, false));
    }
  }
  from->Reset();
  to->Reset();
}

}  // namespace

TEST(Ads, AnAdsFileKeepsItsBillboardsAdsAndPartContents) {
  Rtl::TOwned<TXAdvData> data = Rtl::MakeOwned<TXAdvData>();
  TXBillboardItem* left = data->AddBillboard("left", true);
  left->AdsData()->Width = 300;
  TXAdItem* ad = AddAd(left->Ads(), "spring", 0x407);
  ad->SetCategoryText("Alert");
  ad->SetDateEndsText("31.12.2026");
  ad->Part()->SetURL("/ads/spring.map");
  const QByteArray png = ContentFixtures::PngBytes(20, 10);
  Rtl::TOwned<Rtl::TBytesStream> picture = Rtl::MakeOwned<Rtl::TBytesStream>(png);
  Rtl::TOwned<XMaps::TXSimpleMapObject> map = Rtl::MakeOwned<XMaps::TXSimpleMapObject>();
  ASSERT_TRUE(map->LoadFromStream("TPngImage", picture.get()));
  Rtl::TOwned<Rtl::TBytesStream> mapFile = Rtl::MakeOwned<Rtl::TBytesStream>(QByteArray());
  ASSERT_TRUE(XFiler::SaveObjectToStream(mapFile.get(), XMedia::TXRSimpleMapObjectFiler::StaticClass(), map.get(), 0,
                                         {}, nullptr, false));
  mapFile->SetPosition(0);
  ASSERT_TRUE(ad->Part()->LoadContent(mapFile.get()));
  TXAdPart* noContent = ad->Parts()->Add();
  noContent->SetFormat(2);
  TXBillboardItem* top = data->AddBillboard("top", true);
  top->AdsData()->Height = 90;
  AddAd(top->Ads(), "plain");

  XCore::Formats::XStream::TXRStreamType& type = VarAdvStreamType();
  type.Param1 = 6001;
  type.Param2 = 601;
  Rtl::TOwned<Rtl::TBytesStream> file = Rtl::MakeOwned<Rtl::TBytesStream>(QByteArray());
  ASSERT_TRUE(SaveAdvDataStream(file.get(), TXVarAdvFiler::StaticClass(), data.get()));
  {
    Rtl::TOwned<XCore::Formats::XQStream::TXQStream> container = Rtl::MakeOwned<XCore::Formats::XQStream::TXQStream>();
    ASSERT_TRUE(container->OpenStream(XCore::Formats::XStream::smRead, file.get(), false, nullptr, 0));
    EXPECT_EQ(container->StreamType().FormatID, 900);
    EXPECT_EQ(container->StreamType().Param1, 6001);
    EXPECT_EQ(container->StreamType().Param2, 601);
    EXPECT_EQ(container->StreamType().FormatName, QByteArray("Ads"));
    ASSERT_NE(container->Groups()->FindByName("Data"), nullptr);
    ASSERT_NE(container->Groups()->FindByName("left"), nullptr);
    // The billboard's own record is of the group object's kind, its ads of the ads' kind.
    XCore::Formats::XStream::TXRHeaderList* top = container->Groups()->FindByName("top")->Headers();
    ASSERT_EQ(top->Count(), 2);
    EXPECT_EQ(top->GetItem(0)->KindID, 3);
    EXPECT_EQ(top->GetItem(1)->KindID, 900);
    container->Reset();
  }
  // A file of the earlier form (the billboard's record of kind 900, its ads of kind 4) reads
  // the same.
  Rtl::TOwned<Rtl::TBytesStream> earlier = Rtl::MakeOwned<Rtl::TBytesStream>(QByteArray());
  CopyWithBillboardKinds(file.get(), earlier.get(), 900, 4);

  // Only the same stream type reads it: the plain filer's and the built-in form's do not.
  Rtl::TOwned<TXAdvData> read = Rtl::MakeOwned<TXAdvData>();
  EXPECT_FALSE(ReadAdvData(file.get(), TXAdvFiler::StaticClass(), read.get()));
  type.Param3 |= 2;
  EXPECT_FALSE(ReadAdvData(file.get(), TXVarAdvFiler::StaticClass(), read.get()));
  type.Param3 &= ~2;
  for (Rtl::TStream* form : {static_cast<Rtl::TStream*>(earlier.get()), static_cast<Rtl::TStream*>(file.get())}) {
    read->Clear();
    ASSERT_TRUE(ReadAdvData(form, TXVarAdvFiler::StaticClass(), read.get()));
    ASSERT_EQ(read->Billboards()->Count(), 2);
    EXPECT_EQ(read->Billboards()->FindItem("top")->Ads()->Count(), 1);
  }
  InitVarAdvStreamType();
  XCore::Errors::ErrorReset();

  ASSERT_EQ(read->Billboards()->Count(), 2);
  TXBillboardItem* readLeft = read->Billboards()->FindItem("left");
  ASSERT_NE(readLeft, nullptr);
  EXPECT_EQ(readLeft->AdsData()->Width, 300);
  EXPECT_EQ(read->Billboards()->FindItem("top")->AdsData()->Height, 90);
  ASSERT_EQ(readLeft->Ads()->Count(), 1);
  TXAdItem* readAd = readLeft->Ads()->GetItem(0);
  EXPECT_EQ(readAd->GetDisplayName(), "spring");
  EXPECT_EQ(readAd->GetLgID(), 0x407u);
  EXPECT_EQ(readAd->Category, adcAlert);
  EXPECT_EQ(readAd->DateEndsText(), "31.12.2026");
  EXPECT_EQ(readAd->Part()->URL(), "/ads/spring.map");
  auto* content = dynamic_cast<XMaps::TXSimpleMapObject*>(readAd->Part()->Content());
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->Width(), 20);
  ASSERT_EQ(readAd->Parts()->Count(), 1);
  EXPECT_EQ(readAd->Parts()->GetItem(0)->Format(), 2u);
  EXPECT_EQ(readAd->Parts()->GetItem(0)->Content(), nullptr);
  EXPECT_EQ(read->BillboardNames()->Text(), "left\r\ntop\r\n");
}

TEST(AdChoice, ExpiryCountsDaysFromTheFirstShowingAndShowings) {
  Rtl::TOwned<TXAdCollection> ads = Rtl::MakeOwned<TXAdCollection>();
  TXAdItem* days = AddAd(ads.get(), "days");
  days->SetExpiresText("XDays");
  days->XDays = 3;
  days->FirstShow = Rtl::TDateTime(double(Day(2026, 3, 1)) + 0.75);
  EXPECT_TRUE(days->IsEligibleOn(Day(2026, 3, 4)));
  EXPECT_TRUE(days->IsEligibleOn(Rtl::TDateTime(double(Day(2026, 3, 4)) + 0.99)));
  EXPECT_FALSE(days->IsEligibleOn(Day(2026, 3, 5)));

  ads->Clear();
  TXAdItem* times = AddAd(ads.get(), "times");
  times->SetExpiresText("XTimes");
  times->XTimes = 2;
  const TXAdCategories standard = 1u << adcStandard, none = 1u << 1;
  EXPECT_EQ(FindNextAd(ads.get(), "", standard, none), times);
  EXPECT_EQ(FindNextAd(ads.get(), "", standard, none), times);
  EXPECT_EQ(FindNextAd(ads.get(), "", standard, none), nullptr);
  EXPECT_EQ(times->ShowCount, 2u);
}

TEST(AdChoice, TheRotationWrapsRoundSkipsTheIneligibleAndFallsBackToDefault) {
  Rtl::TOwned<TXAdCollection> ads = Rtl::MakeOwned<TXAdCollection>();
  for (const char* name : {"A", "B", "C", "D"}) AddAd(ads.get(), name);
  ads->GetItem(3)->Capabilities = 2;  // D is never shown
  ads->ActiveName = "b";
  const TXAdCategories standard = 1u << adcStandard, none = 1u << 1;
  QStringList order;
  for (int i = 0; i < 4; ++i) order << FindNextAd(ads.get(), "", standard, none)->GetDisplayName();
  EXPECT_EQ(order, (QStringList{"C", "A", "B", "C"}));

  // Only a Default ad: the other categories find nothing, the fallback finds it.
  ads->Clear();
  AddAd(ads.get(), "fallback")->SetCategoryText("Default");
  const TXAdCategories others = (1u << adcStandard) | (1u << adcAlert) | (1u << adcUpdate);
  EXPECT_EQ(FindNextAd(ads.get(), "", others, none), nullptr);
  EXPECT_EQ(FindNextAdOrDefault(ads.get(), "", others, none)->GetDisplayName(), "fallback");

  // The random start is a seam: the search begins after the ad it picks.
  ads->Clear();
  for (const char* name : {"A", "B", "C"}) AddAd(ads.get(), name);
  const TXRandomIndex previous = SetRandomIndex([](int) { return 1; });
  EXPECT_EQ(FindRandomAdOrDefault(ads.get(), "", standard, none)->GetDisplayName(), "C");
  SetRandomIndex(previous);
}

TEST(AdChoice, TheUsersLanguageWinsThenNeutralThenEnglish) {
  const struct {
    uint32_t User;
    std::vector<uint32_t> Ads;
    QStringList Kept;
  } cases[] = {
      {0x407, {0x407, 0, 9}, {"407"}},
      {0x407, {0, 9}, {"0"}},
      {0x407, {9, 9}, {"9", "9"}},
      {0x407, {7, 0x807, 0}, {"7"}},
      {0x409, {0x409, 9, 0}, {"409", "9"}},
      {0x40C, {0x407}, {}},
  };
  for (const auto& c : cases) {
    Rtl::TOwned<TXAdCollection> ads = Rtl::MakeOwned<TXAdCollection>();
    for (uint32_t lg : c.Ads) AddAd(ads.get(), QString::number(lg, 16), lg);
    KeepCurrentLanguage(ads.get(), c.User);
    EXPECT_EQ(Names(ads.get()), c.Kept) << std::hex << c.User;
  }
}

TEST(AdChoice, TheRememberedDisplayStateReturnsToAdsOfTheSameNames) {
  Rtl::TOwned<TXAdvData> data = Rtl::MakeOwned<TXAdvData>();
  TXBillboardItem* left = data->AddBillboard("left", true);
  TXAdItem* shown = AddAd(left->Ads(), "shown");
  shown->FirstShow = Day(2026, 3, 1);
  shown->ShowCount = 4;
  left->Ads()->ActiveName = "shown";
  Rtl::TOwned<TXAdvIni> ini = Rtl::MakeOwned<TXAdvIni>();
  ASSERT_TRUE(ini->AssignBillboards(data.get()));
  ASSERT_EQ(ini->Billboards()->Count(), 1);
  EXPECT_EQ(ini->Billboards()->GetItem(0)->Ads()->Ad(0)->ShowCount, 4u);

  // A fresh copy of the ads takes the state back by name; unknown names change nothing.
  Rtl::TOwned<TXAdvData> fresh = Rtl::MakeOwned<TXAdvData>();
  TXBillboardItem* freshLeft = fresh->AddBillboard("left", true);
  TXAdItem* again = AddAd(freshLeft->Ads(), "SHOWN");
  TXAdItem* other = AddAd(freshLeft->Ads(), "other");
  ini->Billboards()->GetItem(0)->Ads()->Add()->SetDisplayName("gone");
  ini->Billboards()->Add()->SetDisplayName("nowhere");
  ASSERT_TRUE(ini->MergeInto(fresh.get()));
  EXPECT_EQ(again->ShowCount, 4u);
  EXPECT_EQ(double(again->FirstShow), double(Day(2026, 3, 1)));
  EXPECT_EQ(other->ShowCount, 0u);
  EXPECT_EQ(freshLeft->Ads()->ActiveName, "shown");
  EXPECT_EQ(fresh->Billboards()->Count(), 1);
}

TEST(Ads, AnAdsRecordOfAnotherContainerReadsBackReadyToShow) {
  Rtl::TOwned<TXAdvData> data = Rtl::MakeOwned<TXAdvData>();
  TXAdItem* ad = AddAd(data->AddBillboard("Float", true)->Ads(), "spring");
  TXAdPart* picture = ad->Parts()->Add();
  picture->SetFormat(1);
  Rtl::TOwned<XFiler::TXDataIndex> index = Rtl::MakeOwned<XFiler::TXDataIndex>();
  Rtl::TOwned<Rtl::TMemoryStream> record = Rtl::MakeOwned<Rtl::TMemoryStream>();
  record->WriteBuffer("old", 3);
  ASSERT_TRUE(WriteAdvDataRecord(index.get(), "DisplayAdvData", record.get(), TXAdvFiler::StaticClass(), data.get()));
  const int at = index->DataIndex()->IndexOfName("DisplayAdvData");
  ASSERT_GE(at, 0);
  EXPECT_EQ(index->DataIndex()->GetItem(at)->Target, record.get());
  Rtl::TOwned<TXAdvData> alone = Rtl::MakeOwned<TXAdvData>();
  record->SetPosition(0);
  ASSERT_TRUE(ReadAdvData(record.get(), TXAdvFiler::StaticClass(), alone.get())) << "the record is a whole ads file";

  Rtl::TOwned<TXAdvData> read = Rtl::MakeOwned<TXAdvData>();
  ASSERT_TRUE(ReadAdvDataRecord(record.get(), read.get(), TXAdvFiler::StaticClass()));
  TXAdItem* readAd = read->Billboards()->FindItem("Float")->Ads()->GetItem(0);
  EXPECT_EQ(readAd->ChosenPart, readAd->Parts()->GetItem(0)) << "the first usable alternative";
  read->PrepareAds();
  EXPECT_EQ(Names(read->Billboards()->FindItem("Float")->Ads()), QStringList{"spring"});

  Rtl::TOwned<Rtl::TMemoryStream> damaged = Rtl::MakeOwned<Rtl::TMemoryStream>();
  damaged->WriteBuffer("not an ads file", 15);
  EXPECT_FALSE(ReadAdvDataRecord(damaged.get(), read.get(), TXAdvFiler::StaticClass()));
  XCore::Errors::ErrorReset();
}

TEST(Ads, MissingClientsJoinTheDataOnceAndTheSettingsKeepTheAdsServers) {
  Rtl::TOwned<TXAdvData> data = Rtl::MakeOwned<TXAdvData>();
  data->Clients()->Add()->SetDisplayName("own");
  Rtl::TOwned<TXClientCollection> clients = Rtl::MakeOwned<TXClientCollection>();
  for (const char* name : {"OWN", "new", "other"}) clients->Add()->SetDisplayName(name);
  clients->GetItem(1)->AboutText()->SetText(0, "about new");
  data->MergeClients(clients.get());
  data->MergeClients(clients.get());
  EXPECT_EQ(data->Clients()->AllClientIDs(), "own;new;other");
  EXPECT_EQ(data->Clients()->GetItem(1)->AboutText()->GetText(0, false), "about new");
  data->MergeClients(nullptr);
  EXPECT_EQ(data->Clients()->Count(), 3);

  Rtl::TOwned<TXAdvIni> ini = Rtl::MakeOwned<TXAdvIni>();
  ini->Servers()->Add()->Domain = "ads.invalid";
  Rtl::TOwned<Rtl::TBytesStream> text = Rtl::MakeOwned<Rtl::TBytesStream>(QByteArray());
  ini->CheckedDate = Day(2026, 3, 1);
  ini->Billboards()->Add()->SetDisplayName("Float");
  ASSERT_TRUE(XObjectFiler::WriteObjectToStream(ini.get(), text.get(), false, false, nullptr));
  Rtl::TOwned<TXAdvIni> read = Rtl::MakeOwned<TXAdvIni>();
  text->SetPosition(0);
  ASSERT_TRUE(XObjectFiler::AssignFromObjectStream(read.get(), text.get(), nullptr, false));
  ASSERT_EQ(read->Servers()->Count(), 1);
  EXPECT_EQ(read->Servers()->GetItem(0)->Domain, "ads.invalid");
  EXPECT_EQ(double(read->CheckedDate), double(Day(2026, 3, 1)));
  EXPECT_NE(read->Billboards()->FindItem("Float"), nullptr);
}

// Each ad's state for today and what preparing the ads makes of it: state 0 keeps the ad with
// its chosen part, state 1 (alerts and updates, ads expired by a click, by days or by showings
// within their dates) keeps the ad without parts, state 2 drops it.
TEST(AdStates, EachAdsStateDecidesWhatPreparingKeeps) {
  const Rtl::TDateTime today = Rtl::Now();
  const Rtl::TDateTime longAgo = Day(2000, 1, 1);
  using TSetUp = void (*)(TXAdItem*, Rtl::TDateTime, Rtl::TDateTime);
  const struct {
    const char* Name;
    TSetUp SetUp;
    int State;
  } cases[] = {
      {"shown", [](TXAdItem*, Rtl::TDateTime, Rtl::TDateTime) {}, 0},
      {"alert", [](TXAdItem* Ad, Rtl::TDateTime, Rtl::TDateTime Past) {
         Ad->SetCategoryText("Alert");
         Ad->DateEnds = Past;
       }, 1},
      {"update", [](TXAdItem* Ad, Rtl::TDateTime, Rtl::TDateTime) {
         Ad->SetCategoryText("Update");
         Ad->Capabilities = 2;
       }, 1},
      {"clicked", [](TXAdItem* Ad, Rtl::TDateTime, Rtl::TDateTime) {
         Ad->SetExpiresText("Click");
         Ad->FirstShow = Rtl::TDateTime(-1);
       }, 1},
      {"days over", [](TXAdItem* Ad, Rtl::TDateTime Today, Rtl::TDateTime) {
         Ad->SetExpiresText("XDays");
         Ad->XDays = 2;
         Ad->FirstShow = Rtl::TDateTime(double(Today) - 5);
       }, 1},
      {"showings over", [](TXAdItem* Ad, Rtl::TDateTime, Rtl::TDateTime) {
         Ad->SetExpiresText("XTimes");
         Ad->XTimes = 3;
         Ad->ShowCount = 3;
       }, 1},
      {"clicked after its dates", [](TXAdItem* Ad, Rtl::TDateTime, Rtl::TDateTime Past) {
         Ad->SetExpiresText("Click");
         Ad->FirstShow = Rtl::TDateTime(-1);
         Ad->DateEnds = Past;
       }, 2},
      {"after its dates", [](TXAdItem* Ad, Rtl::TDateTime, Rtl::TDateTime Past) { Ad->DateEnds = Past; }, 2},
      {"not for this program", [](TXAdItem* Ad, Rtl::TDateTime, Rtl::TDateTime) { Ad->Capabilities = 2; }, 2},
      {"shown to this program", [](TXAdItem* Ad, Rtl::TDateTime, Rtl::TDateTime) { Ad->ShowApps()->Add(); }, 0},
      {"shown to another program", [](TXAdItem* Ad, Rtl::TDateTime, Rtl::TDateTime) {
         Ad->ShowApps()->Add()->GroupID = 0xFFFF;
       }, 2},
      {"hidden from this program", [](TXAdItem* Ad, Rtl::TDateTime, Rtl::TDateTime) { Ad->HideApps()->Add(); }, 2},
      {"hidden from another program", [](TXAdItem* Ad, Rtl::TDateTime, Rtl::TDateTime) {
         Ad->HideApps()->Add()->AppID = 0xFFFF;
       }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Rtl::TOwned<TXAdvData> data = Rtl::MakeOwned<TXAdvData>();
    TXAdCollection* ads = data->AddBillboard("Float", true)->Ads();
    TXAdItem* ad = AddAd(ads, c.Name);
    ad->Parts()->Add()->SetFormat(1);
    ad->ChooseParts();
    c.SetUp(ad, today, longAgo);

    EXPECT_EQ(ad->GetState(), c.State);

    data->PrepareAds();
    ASSERT_EQ(ads->Count(), c.State == 2 ? 0 : 1);
    if (c.State == 2) continue;
    TXAdItem* kept = ads->GetItem(0);
    EXPECT_EQ(kept->ChosenPart != nullptr, c.State == 0);
    EXPECT_EQ(kept->Parts()->Count(), c.State == 0 ? 1 : 0) << "the chosen alternative stays, or none";
  }
}
