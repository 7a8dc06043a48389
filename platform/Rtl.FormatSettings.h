// Regional formats and locales: the format-settings record of a locale, locale information
// by item, the user's default locale, and language identifiers (the 16-bit numbers stored
// files carry: primary language in the low 10 bits, sub-language above) mapped to locales.
#pragma once

#include <QChar>
#include <QLocale>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace Rtl {

using LCID = uint32_t;
using LANGID = uint16_t;

struct TFormatSettings {
  uint8_t CurrencyFormat = 0;  // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
  uint8_t NegCurrFormat = 0;   // 0 "($1)" ... 15 "(1 $)"
  QChar ThousandSeparator;
  QChar DecimalSeparator;
  uint8_t CurrencyDecimals = 0;
  QChar DateSeparator;
  QChar TimeSeparator;
  QChar ListSeparator;
  QString CurrencyString;
  QString ShortDateFormat;  // date and time patterns in QLocale's notation
  QString LongDateFormat;
  QString TimeAMString;
  QString TimePMString;
  QString ShortTimeFormat;
  QString LongTimeFormat;
  std::array<QString, 12> ShortMonthNames;  // [0] January
  std::array<QString, 12> LongMonthNames;
  std::array<QString, 7> ShortDayNames;  // [0] Sunday, [1] Monday ... [6] Saturday
  std::array<QString, 7> LongDayNames;
  uint16_t TwoDigitYearCenturyWindow = 0;

  bool operator==(const TFormatSettings&) const = default;

  static TFormatSettings Create(const QLocale& Locale);
};

// Items of locale information, answered as text.
enum TLocaleInfoType {
  LOCALE_SISO639LANGNAME,   // "en"
  LOCALE_SISO3166CTRYNAME,  // "US"
  LOCALE_IFIRSTDAYOFWEEK,   // "0" Monday ... "6" Sunday
};

QString GetLocaleInfo(const QLocale& Locale, TLocaleInfoType Info);
// The same for a locale identifier; empty when the identifier names no known locale.
QString GetLocaleInfo(LCID Locale, TLocaleInfoType Info);

QLocale GetUserDefaultLocale();
LANGID GetUserDefaultLangID();

// The locale of a language identifier. An identifier without sub-language (9) stands for
// its primary language's default one (0x0409); unknown identifiers have none.
std::optional<QLocale> LocaleOfLangID(LCID LangID);
// The identifier of a locale; only the primary language when the language is known but
// not its country, 0 (any language) when the language is unknown. The C locale is 0x0409.
LANGID LangIDOfLocale(const QLocale& Locale);

}  // namespace Rtl
