// Language ids, the language fallback of localized collections, format settings with
// Monday-first day names, the locale object, invariant formats and language id lists.
#include "XCore.Locale.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace XCore::Locale;
using Rtl::New;

namespace {


const QLocale German(QLocale::German, QLocale::Germany);
const QLocale SwissGerman(QLocale::German, QLocale::Switzerland);
const QLocale AmericanEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale Croatian(QLocale::Croatian, QLocale::Croatia);
const QLocale EgyptianArabic(QLocale::Arabic, QLocale::Egypt);

class TListener : public Rtl::TObject {
  RTL_CLASS(TListener, Rtl::TObject)
public:
  void DefaultChanged(Rtl::TObject* Sender) {
    auto* list = static_cast<TXLocaleIDStringList*>(Sender);
    Seen.push_back({list->DefaultLgID(), list->Count()});
  }
  struct TSeen {
    uint32_t DefaultLgID;
    int Count;
    bool operator==(const TSeen&) const = default;
  };
  std::vector<TSeen> Seen;
};

}  // namespace

RTL_CLASS_IMPL(TListener,
  .Method("DefaultChanged", &TListener::DefaultChanged))

TEST(LocalizedCollection, FallsBackFromLanguageToPrimaryDefaultAnyAndEnglish) {
  struct Case {
    std::vector<uint32_t> Items;
    uint32_t Default;
    uint32_t Asked;
    bool WithEnglish;
    int Expected;
  };
  const Case cases[] = {
      {{9, 0x0807}, 0, 0x0807, true, 1},            // exact
      {{0x07, 0x07}, 0, 0x0407, false, 0},          // primary, the first of two
      {{0x0407, 9}, 0, 0x0807, true, 1},            // none for 0x0807, 0x07 or 0: English
      {{0x07, 0x0407}, 0, 0x0807, false, 0},        // the primary language before a sibling
      {{0x0409}, 0, 0x0807, false, -1},             // a sibling is no match
      {{0x040C, 0x0410}, 0x0410, 0x0807, false, 1}, // the default language
      {{0x0409, 0}, 9, 0x0807, true, 1},            // any language before English
      {{9}, 0, 0x0807, false, -1},                  // English only when asked for
      {{0x0409}, 9, 9, true, -1},                   // English is the default, not tried again
      {{}, 0, 0x0409, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "asked " << std::hex << c.Asked);
    Rtl::TOwned<TXLocalizedCollection<>> collection(New<TXLocalizedCollection<>>(nullptr));
    collection->DefaultLanguage()->SetLgID(c.Default);
    for (uint32_t lgID : c.Items) collection->Add()->SetLgID(lgID);
    EXPECT_EQ(collection->IndexOfLgIDFallback(c.Asked, c.WithEnglish), c.Expected);
  }
}

TEST(LocalizedCollection, ItemsCopyTheirLanguageButPersistentsDoNot) {
  Rtl::TOwned<TXLocalizedCollection<>> collection(New<TXLocalizedCollection<>>(nullptr));
  TXLocalizedCollectionItem* source = collection->Add();
  source->SetName("greeting");
  source->SetLgID(0x0407);
  TXLocalizedCollectionItem* target = collection->Add();
  target->Assign(source);
  EXPECT_EQ(target->GetLgID(), 0x0407u);
  EXPECT_EQ(target->GetName(), "greeting");
  target->Clear();
  EXPECT_EQ(target->GetLgID(), 0u);
  EXPECT_EQ(target->GetName(), "");

  Rtl::TOwned<TXLocalizedPersistent> from(New<TXLocalizedPersistent>()), to(New<TXLocalizedPersistent>());
  from->SetName("title");
  from->SetLgID(0x0407);
  to->Assign(from.get());
  EXPECT_EQ(to->GetName(), "title");
  EXPECT_EQ(to->GetLgID(), 0u);

  Rtl::TIntf<IXLocalizable> localizable;
  ASSERT_TRUE(XCore::Classes::xSupports(from.get(), localizable));
  EXPECT_EQ(localizable->GetLgID(), 0x0407u);
}

TEST(Locale, LanguageOfTheUserLocale) {
  struct Case {
    QLocale User;
    const char* LangIDHex;
    const char* PrimaryLangIDHex;
    const char* CultureName;
  };
  const Case cases[] = {
      {AmericanEnglish, "0409", "0009", "en-US"},
      {SwissGerman, "0807", "0007", "de-CH"},
      {Croatian, "041a", "001a", "hr-HR"},
  };
  for (const Case& c : cases) {
    Rtl::TOwned<TXBVLocale> locale(New<TXBVLocale>(c.User));
    EXPECT_EQ(locale->LangIDHex(), c.LangIDHex);
    EXPECT_EQ(locale->PrimaryLangIDHex(), c.PrimaryLangIDHex);
    EXPECT_EQ(locale->CultureName(), c.CultureName);
  }
  uint8_t primary = 0, sub = 0;
  SplitLangID(0x0807, primary, sub);
  EXPECT_EQ(primary, 0x07);
  EXPECT_EQ(sub, 0x08);
  EXPECT_EQ(PrimaryLangOf(0x0807), 0x07u);
}

TEST(Locale, FirstDayOfTheWeekComesFromTheUserLocale) {
  struct Case {
    QLocale User;
    int32_t FirstDay;
  };
  const Case cases[] = {{German, 1}, {AmericanEnglish, 7}, {EgyptianArabic, 6}};
  for (const Case& c : cases) {
    EXPECT_EQ(TXBVLocale::FirstDayOf(c.User), c.FirstDay);
    // also for the formats of another locale
    Rtl::TOwned<TXBVLocale> locale(New<TXBVLocale>(c.User));
    EXPECT_EQ(locale->FormatSettingsOf(0x0407).FirstDay, c.FirstDay);
  }
}

TEST(Locale, FormatSettingsKeepDayNamesMondayFirst) {
  Rtl::TOwned<TXBVLocale> locale(New<TXBVLocale>(AmericanEnglish));
  TXFormatSettings german = locale->FormatSettingsOf(0x0407);
  EXPECT_EQ(german.ShortDayNames[0], "Mo");
  EXPECT_EQ(german.LongDayNames[0], "Montag");
  EXPECT_EQ(german.LongDayNames[6], "Sonntag");
  EXPECT_EQ(german.UltraShortDayNames[0], "M");
  EXPECT_EQ(german.UltraShortDayNames[6], "S");
  EXPECT_EQ(german.LongMonthNames[0], "Januar");
  EXPECT_EQ(german.DecimalSeparator, u',');
  EXPECT_EQ(german.FirstDay, 7);  // the user's week, not Germany's
  EXPECT_EQ(locale->GetFormatSettings().LongDayNames[0], "Monday");
}

TEST(Locale, FormatSettingsRoundTripToThePlatformRecord) {
  Rtl::TOwned<TXBVLocale> locale(New<TXBVLocale>(German));
  const uint32_t localeIDs[] = {0x0409, 0x0407, 0x040C, 0x0411, 0x0419};
  for (uint32_t id : localeIDs) {
    SCOPED_TRACE(id);
    Rtl::TFormatSettings platform = Rtl::TFormatSettings::Create(*Rtl::LocaleOfLangID(id));
    EXPECT_EQ(TXBVLocale::ToFormatSettings(locale->FormatSettingsOf(id)), platform);
  }
  // a locale id nobody knows gives the user's formats
  EXPECT_EQ(locale->FormatSettingsOf(0x047B), locale->FormatSettingsOf(0x0407));
}

TEST(Locale, InvariantFormatSettingsAreFixed) {
  Rtl::TFormatSettings expected;
  expected.DecimalSeparator = u'.';
  expected.ThousandSeparator = u',';
  expected.CurrencyDecimals = 2;
  expected.CurrencyFormat = 3;
  expected.NegCurrFormat = 8;
  EXPECT_EQ(InvariantFormatSettings, expected);
  ASSERT_NE(BVLocale(), nullptr);
  EXPECT_EQ(LocaleLangID(), BVLocale()->LangID());
}

TEST(FormatSettingsObject, PublishesEveryFieldAndEveryArrayEntry) {
  Rtl::TOwned<TXFormatSettingsObject> object(New<TXFormatSettingsObject>());
  std::vector<const Rtl::TPropInfo*> properties = Rtl::GetPropInfos(object->ClassType());
  ASSERT_EQ(properties.size(), 17u + 12 + 12 + 7 + 7 + 7);
  EXPECT_EQ(properties[0]->Name, "FirstDay");
  EXPECT_EQ(properties[16]->Name, "TwoDigitYearCenturyWindow");
  EXPECT_EQ(properties[17]->Name, "ShortMonthNames1");
  EXPECT_EQ(properties.back()->Name, "UltraShortDayNames7");

  Rtl::TObject* instance = object.get();
  const Rtl::TPropInfo* decimal = Rtl::GetPropInfo(object->ClassType(), "DecimalSeparator");
  EXPECT_EQ(decimal->PropType->Kind, Rtl::tkWChar);
  Rtl::SetOrdProp(instance, decimal, u',');
  Rtl::SetStrProp(instance, Rtl::GetPropInfo(object->ClassType(), "LongDayNames7"), "Sonntag");
  Rtl::SetStrProp(instance, Rtl::GetPropInfo(object->ClassType(), "ShortMonthNames12"), "Dez");
  Rtl::SetOrdProp(instance, Rtl::GetPropInfo(object->ClassType(), "CurrencyDecimals"), 3);
  const TXFormatSettings& settings = object->FormatSettings();
  EXPECT_EQ(settings.DecimalSeparator, u',');
  EXPECT_EQ(settings.LongDayNames[6], "Sonntag");
  EXPECT_EQ(settings.ShortMonthNames[11], "Dez");
  EXPECT_EQ(settings.CurrencyDecimals, 3);

  Rtl::TOwned<TXFormatSettingsObject> copy(New<TXFormatSettingsObject>());
  copy->Assign(object.get());
  EXPECT_EQ(copy->FormatSettings(), settings);
}

TEST(LocaleIDStringList, ReadsLinesAsLanguageIds) {
  struct Case {
    const char* Line;
    uint32_t LgID;
  };
  const Case cases[] = {{"1031", 1031}, {"0", 0}, {"x", 9}, {"", 9}, {"$409", 9}};
  Rtl::TOwned<TXLocaleIDStringList> list(New<TXLocaleIDStringList>());
  for (const Case& c : cases) list->Add(c.Line);
  for (int i = 0; i < list->Count(); ++i) EXPECT_EQ(list->LgIDOf(i), cases[i].LgID) << cases[i].Line;
  EXPECT_EQ(list->DefaultLgID(), 9u);
}

TEST(LocaleIDStringList, AssignTakesTheDefaultFirstAndAnnouncesIt) {
  Rtl::TOwned<TListener> listener(New<TListener>());
  Rtl::TOwned<TXLocaleIDStringList> source(New<TXLocaleIDStringList>()), target(New<TXLocaleIDStringList>());
  source->Add("1031");
  source->Add("1036");
  source->SetDefaultLgID(1031);
  target->OnDefaultChanged = Rtl::TNotifyEvent(listener.get(), &TListener::DefaultChanged);

  target->Assign(source.get());
  EXPECT_EQ(listener->Seen, (std::vector<TListener::TSeen>{{1031, 0}}));  // before the lines came
  EXPECT_EQ(target->DefaultLgID(), 1031u);
  EXPECT_EQ(target->Count(), 2);

  // a plain string list brings lines only
  Rtl::TOwned<Rtl::TStringList> plain(New<Rtl::TStringList>());
  plain->Add("1040");
  target->Assign(plain.get());
  EXPECT_EQ(listener->Seen.size(), 1u);
  EXPECT_EQ(target->DefaultLgID(), 1031u);
  EXPECT_EQ(target->Count(), 1);

  // the published property goes through the setter
  Rtl::SetOrdProp(target.get(), Rtl::GetPropInfo(target->ClassType(), "DefaultLgID"), 1049);
  EXPECT_EQ(listener->Seen.back(), (TListener::TSeen{1049, 1}));
}
