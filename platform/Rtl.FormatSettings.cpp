#include "Rtl.FormatSettings.h"

#include <algorithm>

namespace Rtl {

namespace {

struct TLangEntry {
  LANGID LangID;
  QLocale::Language Language;
  QLocale::Script Script;  // AnyScript: the language's usual one, not compared
  QLocale::Territory Territory;
};

// Where two identifiers name one locale, the one a system reports today comes first.
constexpr TLangEntry LangTable[] = {
    {0x0409, QLocale::English, QLocale::AnyScript, QLocale::UnitedStates},
    {0x0809, QLocale::English, QLocale::AnyScript, QLocale::UnitedKingdom},
    {0x0C09, QLocale::English, QLocale::AnyScript, QLocale::Australia},
    {0x1009, QLocale::English, QLocale::AnyScript, QLocale::Canada},
    {0x1409, QLocale::English, QLocale::AnyScript, QLocale::NewZealand},
    {0x1809, QLocale::English, QLocale::AnyScript, QLocale::Ireland},
    {0x0407, QLocale::German, QLocale::AnyScript, QLocale::Germany},
    {0x0807, QLocale::German, QLocale::AnyScript, QLocale::Switzerland},
    {0x0C07, QLocale::German, QLocale::AnyScript, QLocale::Austria},
    {0x1007, QLocale::German, QLocale::AnyScript, QLocale::Luxembourg},
    {0x1407, QLocale::German, QLocale::AnyScript, QLocale::Liechtenstein},
    {0x040C, QLocale::French, QLocale::AnyScript, QLocale::France},
    {0x080C, QLocale::French, QLocale::AnyScript, QLocale::Belgium},
    {0x0C0C, QLocale::French, QLocale::AnyScript, QLocale::Canada},
    {0x100C, QLocale::French, QLocale::AnyScript, QLocale::Switzerland},
    {0x140C, QLocale::French, QLocale::AnyScript, QLocale::Luxembourg},
    {0x0410, QLocale::Italian, QLocale::AnyScript, QLocale::Italy},
    {0x0810, QLocale::Italian, QLocale::AnyScript, QLocale::Switzerland},
    {0x0C0A, QLocale::Spanish, QLocale::AnyScript, QLocale::Spain},
    {0x040A, QLocale::Spanish, QLocale::AnyScript, QLocale::Spain},
    {0x080A, QLocale::Spanish, QLocale::AnyScript, QLocale::Mexico},
    {0x0416, QLocale::Portuguese, QLocale::AnyScript, QLocale::Brazil},
    {0x0816, QLocale::Portuguese, QLocale::AnyScript, QLocale::Portugal},
    {0x0413, QLocale::Dutch, QLocale::AnyScript, QLocale::Netherlands},
    {0x0813, QLocale::Dutch, QLocale::AnyScript, QLocale::Belgium},
    {0x0406, QLocale::Danish, QLocale::AnyScript, QLocale::Denmark},
    {0x041D, QLocale::Swedish, QLocale::AnyScript, QLocale::Sweden},
    {0x081D, QLocale::Swedish, QLocale::AnyScript, QLocale::Finland},
    {0x0414, QLocale::NorwegianBokmal, QLocale::AnyScript, QLocale::Norway},
    {0x0814, QLocale::NorwegianNynorsk, QLocale::AnyScript, QLocale::Norway},
    {0x040B, QLocale::Finnish, QLocale::AnyScript, QLocale::Finland},
    {0x0415, QLocale::Polish, QLocale::AnyScript, QLocale::Poland},
    {0x0405, QLocale::Czech, QLocale::AnyScript, QLocale::CzechRepublic},
    {0x041B, QLocale::Slovak, QLocale::AnyScript, QLocale::Slovakia},
    {0x0424, QLocale::Slovenian, QLocale::AnyScript, QLocale::Slovenia},
    {0x041A, QLocale::Croatian, QLocale::AnyScript, QLocale::Croatia},
    {0x241A, QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia},
    {0x281A, QLocale::Serbian, QLocale::CyrillicScript, QLocale::Serbia},
    {0x081A, QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia},
    {0x0C1A, QLocale::Serbian, QLocale::CyrillicScript, QLocale::Serbia},
    {0x040E, QLocale::Hungarian, QLocale::AnyScript, QLocale::Hungary},
    {0x0418, QLocale::Romanian, QLocale::AnyScript, QLocale::Romania},
    {0x0419, QLocale::Russian, QLocale::AnyScript, QLocale::Russia},
    {0x0422, QLocale::Ukrainian, QLocale::AnyScript, QLocale::Ukraine},
    {0x0408, QLocale::Greek, QLocale::AnyScript, QLocale::Greece},
    {0x041F, QLocale::Turkish, QLocale::AnyScript, QLocale::Turkey},
    {0x0411, QLocale::Japanese, QLocale::AnyScript, QLocale::Japan},
    {0x0404, QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan},
    {0x0804, QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China},
    {0x0C04, QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::HongKong},
    {0x1004, QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::Singapore},
    {0x0412, QLocale::Korean, QLocale::AnyScript, QLocale::SouthKorea},
    {0x0401, QLocale::Arabic, QLocale::AnyScript, QLocale::SaudiArabia},
    {0x0402, QLocale::Bulgarian, QLocale::AnyScript, QLocale::Bulgaria},
    {0x0403, QLocale::Catalan, QLocale::AnyScript, QLocale::Spain},
    {0x040D, QLocale::Hebrew, QLocale::AnyScript, QLocale::Israel},
    {0x040F, QLocale::Icelandic, QLocale::AnyScript, QLocale::Iceland},
    {0x041E, QLocale::Thai, QLocale::AnyScript, QLocale::Thailand},
    {0x0421, QLocale::Indonesian, QLocale::AnyScript, QLocale::Indonesia},
    {0x0425, QLocale::Estonian, QLocale::AnyScript, QLocale::Estonia},
    {0x0426, QLocale::Latvian, QLocale::AnyScript, QLocale::Latvia},
    {0x0427, QLocale::Lithuanian, QLocale::AnyScript, QLocale::Lithuania},
    {0x042A, QLocale::Vietnamese, QLocale::AnyScript, QLocale::Vietnam},
};

constexpr LANGID PrimaryLangMask = 0x03FF;
constexpr LANGID SubLangDefault = 0x0400;

const TLangEntry* FindLangID(LCID LangID) {
  for (const TLangEntry& entry : LangTable)
    if (entry.LangID == LangID) return &entry;
  return nullptr;
}

bool SameLocale(const TLangEntry& Entry, const QLocale& Locale) {
  return Entry.Language == Locale.language() && Entry.Territory == Locale.territory() &&
         (Entry.Script == QLocale::AnyScript || Entry.Script == Locale.script());
}

// ---- Currency shapes -----------------------------------------------------------------

// Formatted amounts reduced to their shape: "$" the symbol, "1" the number, " " a blank,
// "-" the sign, parentheses as they are; the index of a shape is the format's number.
const QString PositiveShapes[] = {"$1", "1$", "$ 1", "1 $"};
const QString NegativeShapes[] = {"($1)", "-$1", "$-1", "$1-", "(1$)", "-1$", "1-$", "1$-",
                                  "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};

template <size_t N>
int IndexOfShape(const QString (&Shapes)[N], const QString& Shape) {
  for (size_t i = 0; i < N; ++i)
    if (Shapes[i] == Shape) return int(i);
  return -1;
}

// The amount as the locale writes it, with its currency symbol replaced by '$'.
QString CurrencyText(const QLocale& Locale, double Amount) {
  QString text = Locale.toCurrencyString(Amount);
  if (QString symbol = Locale.currencySymbol(); !symbol.isEmpty()) text.replace(symbol, QStringLiteral("$"));
  return text;
}

QChar ShapeToken(const QLocale& Locale, QChar C) {
  if (C == u'$' || C == u'(' || C == u')') return C;
  if (C.isDigit() || Locale.decimalPoint().contains(C) || Locale.groupSeparator().contains(C)) return u'1';
  if (C.isSpace()) return u' ';
  if (C == u'-' || C == QChar(0x2212)) return u'-';
  return QChar();
}

QString CurrencyShape(const QLocale& Locale, double Amount) {
  QString shape;
  for (QChar c : CurrencyText(Locale, Amount)) {
    QChar token = ShapeToken(Locale, c);
    if (!token.isNull() && !shape.endsWith(token)) shape += token;
  }
  return shape;
}

uint8_t CurrencyFormatOf(const QLocale& Locale) {
  return uint8_t(std::max(0, IndexOfShape(PositiveShapes, CurrencyShape(Locale, 1))));
}

// A negative shape the table lacks becomes the positive one with a leading sign.
uint8_t NegCurrFormatOf(const QLocale& Locale, uint8_t CurrencyFormat) {
  int format = IndexOfShape(NegativeShapes, CurrencyShape(Locale, -1));
  if (format < 0) format = IndexOfShape(NegativeShapes, u'-' + PositiveShapes[CurrencyFormat]);
  return uint8_t(format);
}

uint8_t CurrencyDecimalsOf(const QLocale& Locale) {
  QString text = CurrencyText(Locale, 1);
  int point = text.lastIndexOf(Locale.decimalPoint());
  if (point < 0) return 0;
  int digits = 0;
  for (int i = point + Locale.decimalPoint().size(); i < text.size() && text[i].isDigit(); ++i) ++digits;
  return uint8_t(digits);
}

// ---- Separators ----------------------------------------------------------------------

QChar FirstChar(const QString& Text) { return Text.isEmpty() ? QChar() : Text[0]; }

// The first character of a date or time pattern that is neither a field letter, a quote
// nor a direction mark.
QChar SeparatorOf(const QString& Pattern) {
  for (QChar c : Pattern)
    if (!c.isLetter() && c != u'\'' && c.category() != QChar::Other_Format) return c;
  return QChar();
}

}  // namespace

// ---- TFormatSettings -----------------------------------------------------------------

TFormatSettings TFormatSettings::Create(const QLocale& Locale) {
  TFormatSettings result;
  result.CurrencyFormat = CurrencyFormatOf(Locale);
  result.NegCurrFormat = NegCurrFormatOf(Locale, result.CurrencyFormat);
  result.ThousandSeparator = FirstChar(Locale.groupSeparator());
  result.DecimalSeparator = FirstChar(Locale.decimalPoint());
  result.CurrencyDecimals = CurrencyDecimalsOf(Locale);
  result.ShortDateFormat = Locale.dateFormat(QLocale::ShortFormat);
  result.LongDateFormat = Locale.dateFormat(QLocale::LongFormat);
  result.ShortTimeFormat = Locale.timeFormat(QLocale::ShortFormat);
  result.LongTimeFormat = Locale.timeFormat(QLocale::LongFormat);
  result.DateSeparator = SeparatorOf(result.ShortDateFormat);
  result.TimeSeparator = SeparatorOf(result.ShortTimeFormat);
  result.ListSeparator = result.DecimalSeparator == u',' ? u';' : u',';
  result.CurrencyString = Locale.currencySymbol();
  result.TimeAMString = Locale.amText();
  result.TimePMString = Locale.pmText();
  for (int month = 1; month <= 12; ++month) {
    result.ShortMonthNames[month - 1] = Locale.standaloneMonthName(month, QLocale::ShortFormat);
    result.LongMonthNames[month - 1] = Locale.standaloneMonthName(month, QLocale::LongFormat);
  }
  for (int day = 0; day < 7; ++day) {
    int qtDay = day == 0 ? Qt::Sunday : day;
    result.ShortDayNames[day] = Locale.standaloneDayName(qtDay, QLocale::ShortFormat);
    result.LongDayNames[day] = Locale.standaloneDayName(qtDay, QLocale::LongFormat);
  }
  result.TwoDigitYearCenturyWindow = 50;
  return result;
}

// ---- Locale information --------------------------------------------------------------

QString GetLocaleInfo(const QLocale& Locale, TLocaleInfoType Info) {
  switch (Info) {
    case LOCALE_SISO639LANGNAME: return QLocale::languageToCode(Locale.language());
    case LOCALE_SISO3166CTRYNAME: return QLocale::territoryToCode(Locale.territory());
    case LOCALE_IFIRSTDAYOFWEEK: return QString::number(int(Locale.firstDayOfWeek()) - Qt::Monday);
  }
  return {};
}

QString GetLocaleInfo(LCID Locale, TLocaleInfoType Info) {
  std::optional<QLocale> locale = LocaleOfLangID(Locale);
  return locale ? GetLocaleInfo(*locale, Info) : QString();
}

QLocale GetUserDefaultLocale() { return QLocale::system(); }

LANGID GetUserDefaultLangID() { return LangIDOfLocale(GetUserDefaultLocale()); }

std::optional<QLocale> LocaleOfLangID(LCID LangID) {
  const TLangEntry* entry = FindLangID(LangID);
  if (!entry && LangID <= PrimaryLangMask) entry = FindLangID(LangID | SubLangDefault);
  if (!entry) return std::nullopt;
  return QLocale(entry->Language, entry->Script, entry->Territory);
}

LANGID LangIDOfLocale(const QLocale& Locale) {
  if (Locale.language() == QLocale::C) return 0x0409;
  const TLangEntry* sameLanguage = nullptr;
  for (const TLangEntry& entry : LangTable) {
    if (SameLocale(entry, Locale)) return entry.LangID;
    if (!sameLanguage && entry.Language == Locale.language()) sameLanguage = &entry;
  }
  return sameLanguage ? LANGID(sameLanguage->LangID & PrimaryLangMask) : 0;
}

}  // namespace Rtl
