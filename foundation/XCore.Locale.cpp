#include "XCore.Locale.h"

#include <utility>

namespace XCore::Locale {

namespace {

TXBVLocale* Singleton = nullptr;

QString Hex4(uint32_t Value) { return QStringLiteral("%1").arg(Value, 4, 16, QLatin1Char('0')); }

// The platform keeps day names Sunday first, the record Monday first.
constexpr size_t MondayFirst(size_t SundayFirstIndex) { return (SundayFirstIndex + 6) % 7; }

Rtl::TFormatSettings MakeInvariantFormatSettings() {
  Rtl::TFormatSettings settings;
  settings.DecimalSeparator = u'.';
  settings.ThousandSeparator = u',';
  settings.CurrencyDecimals = 2;
  settings.CurrencyFormat = 3;
  settings.NegCurrFormat = 8;
  return settings;
}

}  // namespace

int LgIDFallbackIndex(uint32_t LgID, uint32_t DefaultLgID, bool WithEnglish,
                      const std::function<int(uint32_t)>& IndexOfLgID) {
  int index = IndexOfLgID(LgID);
  if (index < 0) index = IndexOfLgID(PrimaryLangOf(LgID));
  if (index < 0 && LgID != DefaultLgID) index = IndexOfLgID(DefaultLgID);
  if (index < 0) index = IndexOfLgID(LgIDAny);
  if (index < 0 && WithEnglish && DefaultLgID != LgIDEnglish) index = IndexOfLgID(LgIDEnglish);
  return index;
}

Rtl::TFormatSettings InvariantFormatSettings;

// ---- TXBVLocale ----------------------------------------------------------------------

RTL_CLASS_IMPL(TXBVLocale)

void TXBVLocale::Initialize() {
  inherited::Initialize();
  fLangID = Rtl::LangIDOfLocale(fUserLocale);
  fPrimaryLangID = PrimaryOf(fLangID);
}

QString TXBVLocale::LangIDHex() const { return Hex4(fLangID); }
QString TXBVLocale::PrimaryLangIDHex() const { return Hex4(fPrimaryLangID); }

void TXBVLocale::SplitLangID(uint32_t LangID, uint8_t& Primary, uint8_t& Sub) {
  Primary = uint8_t(LangID);
  Sub = uint8_t(LangID >> 8);
}

QString TXBVLocale::LangName(uint32_t LocaleID) { return Rtl::GetLocaleInfo(LocaleID, Rtl::LOCALE_SISO639LANGNAME); }
QString TXBVLocale::CountryName(uint32_t LocaleID) { return Rtl::GetLocaleInfo(LocaleID, Rtl::LOCALE_SISO3166CTRYNAME); }
QString TXBVLocale::CultureNameOf(uint32_t LocaleID) { return LangName(LocaleID) + u'-' + CountryName(LocaleID); }

TXFormatSettings TXBVLocale::FormatSettingsOf(uint32_t LocaleID) const {
  Rtl::TFormatSettings platform = Rtl::TFormatSettings::Create(Rtl::LocaleOfLangID(LocaleID).value_or(fUserLocale));
  TXFormatSettings result;
  static_cast<Rtl::TFormatSettings&>(result) = platform;
  for (size_t day = 0; day < 7; ++day) {
    result.ShortDayNames[MondayFirst(day)] = platform.ShortDayNames[day];
    result.LongDayNames[MondayFirst(day)] = platform.LongDayNames[day];
    result.UltraShortDayNames[MondayFirst(day)] = platform.ShortDayNames[day].left(1);
  }
  result.FirstDay = FirstDayOf(fUserLocale);
  return result;
}

Rtl::TFormatSettings TXBVLocale::ToFormatSettings(const TXFormatSettings& Settings) {
  Rtl::TFormatSettings result = Settings;
  for (size_t day = 0; day < 7; ++day) {
    result.ShortDayNames[day] = Settings.ShortDayNames[MondayFirst(day)];
    result.LongDayNames[day] = Settings.LongDayNames[MondayFirst(day)];
  }
  return result;
}

int32_t TXBVLocale::FirstDayOf(const QLocale& Locale) {
  QString digit = Rtl::GetLocaleInfo(Locale, Rtl::LOCALE_IFIRSTDAYOFWEEK);
  if (digit.size() != 1 || digit[0] < u'0' || digit[0] > u'6') return 1;
  return digit[0].digitValue() + 1;
}

TXBVLocale* BVLocale() { return Singleton; }

uint32_t LocaleLangID() { return Singleton->LangID(); }

// ---- Localized objects ---------------------------------------------------------------

RTL_CLASS_IMPL(TXLocalizedPersistent,
  .Implements<IXLocalizable>())

RTL_CLASS_IMPL(TXLocalizedCollectionItem,
  .Implements<IXLocalizable>())

bool TXLocalizedCollectionItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* item = dynamic_cast<TXLocalizedCollectionItem*>(Source)) fLgID = item->fLgID;
  return inherited::AssignFrom(Source);
}

void TXLocalizedCollectionItem::Clear() {
  inherited::Clear();
  fLgID = 0;
}

// ---- TXFormatSettingsObject ----------------------------------------------------------

// Publishes the fields of the format settings, the arrays as numbered properties.
struct TXFormatSettingsProperties {
  using O = TXFormatSettingsObject;
  using S = TXFormatSettings;
  using TBuilder = Rtl::TClassBuilder<O>;

  template <auto Field>
  static void Publish(TBuilder& Builder, const char* Name) {
    using T = std::remove_cvref_t<decltype(std::declval<S>().*Field)>;
    Builder.Property(Name, &O::GetField<Field>, &O::SetField<Field, T>);
  }

  template <auto Names, size_t... Index>
  static void PublishNumbered(TBuilder& Builder, const char* Prefix, std::index_sequence<Index...>) {
    (Builder.Property((QByteArray(Prefix) + QByteArray::number(int(Index) + 1)).constData(), &O::GetName<Names, Index>,
                      &O::SetName<Names, Index>),
     ...);
  }

  template <auto Names>
  static void PublishNumbered(TBuilder& Builder, const char* Prefix) {
    PublishNumbered<Names>(Builder, Prefix, std::make_index_sequence<std::tuple_size_v<std::remove_cvref_t<decltype(std::declval<S>().*Names)>>>());
  }

  static Rtl::TClassInfo Describe() {
    TBuilder builder("TXFormatSettingsObject");
    Publish<&S::FirstDay>(builder, "FirstDay");
    Publish<&S::CurrencyFormat>(builder, "CurrencyFormat");
    Publish<&S::NegCurrFormat>(builder, "NegCurrFormat");
    Publish<&S::ThousandSeparator>(builder, "ThousandSeparator");
    Publish<&S::DecimalSeparator>(builder, "DecimalSeparator");
    Publish<&S::CurrencyDecimals>(builder, "CurrencyDecimals");
    Publish<&S::DateSeparator>(builder, "DateSeparator");
    Publish<&S::TimeSeparator>(builder, "TimeSeparator");
    Publish<&S::ListSeparator>(builder, "ListSeparator");
    Publish<&S::CurrencyString>(builder, "CurrencyString");
    Publish<&S::ShortDateFormat>(builder, "ShortDateFormat");
    Publish<&S::LongDateFormat>(builder, "LongDateFormat");
    Publish<&S::TimeAMString>(builder, "TimeAMString");
    Publish<&S::TimePMString>(builder, "TimePMString");
    Publish<&S::ShortTimeFormat>(builder, "ShortTimeFormat");
    Publish<&S::LongTimeFormat>(builder, "LongTimeFormat");
    Publish<&S::TwoDigitYearCenturyWindow>(builder, "TwoDigitYearCenturyWindow");
    PublishNumbered<&S::ShortMonthNames>(builder, "ShortMonthNames");
    PublishNumbered<&S::LongMonthNames>(builder, "LongMonthNames");
    PublishNumbered<&S::ShortDayNames>(builder, "ShortDayNames");
    PublishNumbered<&S::LongDayNames>(builder, "LongDayNames");
    PublishNumbered<&S::UltraShortDayNames>(builder, "UltraShortDayNames");
    return builder;
  }
};

Rtl::TClass TXFormatSettingsObject::StaticClass() {
  static const Rtl::TClassInfo info = TXFormatSettingsProperties::Describe();
  return &info;
}

void TXFormatSettingsObject::Assign(Rtl::TPersistent* Source) {
  if (auto* source = dynamic_cast<TXFormatSettingsObject*>(Source)) fSettings = source->fSettings;
  else inherited::Assign(Source);
}

// ---- TXLocaleIDStringList ------------------------------------------------------------

RTL_CLASS_IMPL(TXLocaleIDStringList,
  .Property("DefaultLgID", &TXLocaleIDStringList::DefaultLgID, &TXLocaleIDStringList::SetDefaultLgID)
  .Property("OnDefaultChanged", &TXLocaleIDStringList::OnDefaultChanged))

void TXLocaleIDStringList::SetDefaultLgID(uint32_t Value) {
  fDefaultLgID = Value;
  if (OnDefaultChanged) OnDefaultChanged(this);
}

uint32_t TXLocaleIDStringList::LgIDOf(int Index) const {
  bool isNumber = false;
  int value = Strings(Index).toInt(&isNumber, 10);
  return isNumber ? uint32_t(value) : LgIDEnglish;
}

void TXLocaleIDStringList::Assign(Rtl::TPersistent* Source) {
  if (auto* source = dynamic_cast<TXLocaleIDStringList*>(Source)) SetDefaultLgID(source->fDefaultLgID);
  inherited::Assign(Source);
}

// ---- Unit ----------------------------------------------------------------------------

void InitializeLocale() {
  InvariantFormatSettings = MakeInvariantFormatSettings();
  Singleton = Rtl::New<TXBVLocale>();
}

void FinalizeLocale() {
  Rtl::FreeAndNil(Singleton);
  InvariantFormatSettings = {};
}

}  // namespace XCore::Locale
