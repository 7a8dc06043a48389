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
    {0x0801, QLocale::Arabic, QLocale::AnyScript, QLocale::Iraq},
    {0x0C01, QLocale::Arabic, QLocale::AnyScript, QLocale::Egypt},
    {0x1001, QLocale::Arabic, QLocale::AnyScript, QLocale::Libya},
    {0x1401, QLocale::Arabic, QLocale::AnyScript, QLocale::Algeria},
    {0x1801, QLocale::Arabic, QLocale::AnyScript, QLocale::Morocco},
    {0x1C01, QLocale::Arabic, QLocale::AnyScript, QLocale::Tunisia},
    {0x2001, QLocale::Arabic, QLocale::AnyScript, QLocale::Oman},
    {0x2401, QLocale::Arabic, QLocale::AnyScript, QLocale::Yemen},
    {0x2801, QLocale::Arabic, QLocale::AnyScript, QLocale::Syria},
    {0x2C01, QLocale::Arabic, QLocale::AnyScript, QLocale::Jordan},
    {0x3001, QLocale::Arabic, QLocale::AnyScript, QLocale::Lebanon},
    {0x3401, QLocale::Arabic, QLocale::AnyScript, QLocale::Kuwait},
    {0x3801, QLocale::Arabic, QLocale::AnyScript, QLocale::UnitedArabEmirates},
    {0x3C01, QLocale::Arabic, QLocale::AnyScript, QLocale::Bahrain},
    {0x4001, QLocale::Arabic, QLocale::AnyScript, QLocale::Qatar},
    {0x1C09, QLocale::English, QLocale::AnyScript, QLocale::SouthAfrica},
    {0x2009, QLocale::English, QLocale::AnyScript, QLocale::Jamaica},
    {0x2809, QLocale::English, QLocale::AnyScript, QLocale::Belize},
    {0x2C09, QLocale::English, QLocale::AnyScript, QLocale::TrinidadAndTobago},
    {0x3009, QLocale::English, QLocale::AnyScript, QLocale::Zimbabwe},
    {0x3409, QLocale::English, QLocale::AnyScript, QLocale::Philippines},
    {0x4009, QLocale::English, QLocale::AnyScript, QLocale::India},
    {0x4409, QLocale::English, QLocale::AnyScript, QLocale::Malaysia},
    {0x4809, QLocale::English, QLocale::AnyScript, QLocale::Singapore},
    {0x3C09, QLocale::English, QLocale::AnyScript, QLocale::HongKong},
    {0x180C, QLocale::French, QLocale::AnyScript, QLocale::Monaco},
    {0x200C, QLocale::French, QLocale::AnyScript, QLocale::Reunion},
    {0x240C, QLocale::French, QLocale::AnyScript, QLocale::CongoKinshasa},
    {0x280C, QLocale::French, QLocale::AnyScript, QLocale::Senegal},
    {0x2C0C, QLocale::French, QLocale::AnyScript, QLocale::Cameroon},
    {0x300C, QLocale::French, QLocale::AnyScript, QLocale::IvoryCoast},
    {0x340C, QLocale::French, QLocale::AnyScript, QLocale::Mali},
    {0x380C, QLocale::French, QLocale::AnyScript, QLocale::Morocco},
    {0x3C0C, QLocale::French, QLocale::AnyScript, QLocale::Haiti},
    {0x100A, QLocale::Spanish, QLocale::AnyScript, QLocale::Guatemala},
    {0x140A, QLocale::Spanish, QLocale::AnyScript, QLocale::CostaRica},
    {0x180A, QLocale::Spanish, QLocale::AnyScript, QLocale::Panama},
    {0x1C0A, QLocale::Spanish, QLocale::AnyScript, QLocale::DominicanRepublic},
    {0x200A, QLocale::Spanish, QLocale::AnyScript, QLocale::Venezuela},
    {0x240A, QLocale::Spanish, QLocale::AnyScript, QLocale::Colombia},
    {0x280A, QLocale::Spanish, QLocale::AnyScript, QLocale::Peru},
    {0x2C0A, QLocale::Spanish, QLocale::AnyScript, QLocale::Argentina},
    {0x300A, QLocale::Spanish, QLocale::AnyScript, QLocale::Ecuador},
    {0x340A, QLocale::Spanish, QLocale::AnyScript, QLocale::Chile},
    {0x380A, QLocale::Spanish, QLocale::AnyScript, QLocale::Uruguay},
    {0x3C0A, QLocale::Spanish, QLocale::AnyScript, QLocale::Paraguay},
    {0x400A, QLocale::Spanish, QLocale::AnyScript, QLocale::Bolivia},
    {0x440A, QLocale::Spanish, QLocale::AnyScript, QLocale::ElSalvador},
    {0x480A, QLocale::Spanish, QLocale::AnyScript, QLocale::Honduras},
    {0x4C0A, QLocale::Spanish, QLocale::AnyScript, QLocale::Nicaragua},
    {0x500A, QLocale::Spanish, QLocale::AnyScript, QLocale::PuertoRico},
    {0x540A, QLocale::Spanish, QLocale::AnyScript, QLocale::UnitedStates},
    {0x5C0A, QLocale::Spanish, QLocale::AnyScript, QLocale::Cuba},
    {0x1404, QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Macao},
    {0x0818, QLocale::Romanian, QLocale::AnyScript, QLocale::Moldova},
    {0x0819, QLocale::Russian, QLocale::AnyScript, QLocale::Moldova},
    {0x2C1A, QLocale::Serbian, QLocale::LatinScript, QLocale::Montenegro},
    {0x301A, QLocale::Serbian, QLocale::CyrillicScript, QLocale::Montenegro},
    {0x181A, QLocale::Serbian, QLocale::LatinScript, QLocale::BosniaAndHerzegovina},
    {0x1C1A, QLocale::Serbian, QLocale::CyrillicScript, QLocale::BosniaAndHerzegovina},
    {0x101A, QLocale::Croatian, QLocale::AnyScript, QLocale::BosniaAndHerzegovina},
    {0x141A, QLocale::Bosnian, QLocale::LatinScript, QLocale::BosniaAndHerzegovina},
    {0x201A, QLocale::Bosnian, QLocale::CyrillicScript, QLocale::BosniaAndHerzegovina},
    {0x0436, QLocale::Afrikaans, QLocale::AnyScript, QLocale::SouthAfrica},
    {0x041C, QLocale::Albanian, QLocale::AnyScript, QLocale::Albania},
    {0x045E, QLocale::Amharic, QLocale::AnyScript, QLocale::Ethiopia},
    {0x042B, QLocale::Armenian, QLocale::AnyScript, QLocale::Armenia},
    {0x044D, QLocale::Assamese, QLocale::AnyScript, QLocale::India},
    {0x042C, QLocale::Azerbaijani, QLocale::LatinScript, QLocale::Azerbaijan},
    {0x082C, QLocale::Azerbaijani, QLocale::CyrillicScript, QLocale::Azerbaijan},
    {0x0445, QLocale::Bangla, QLocale::AnyScript, QLocale::India},
    {0x0845, QLocale::Bangla, QLocale::AnyScript, QLocale::Bangladesh},
    {0x046D, QLocale::Bashkir, QLocale::AnyScript, QLocale::Russia},
    {0x042D, QLocale::Basque, QLocale::AnyScript, QLocale::Spain},
    {0x0423, QLocale::Belarusian, QLocale::AnyScript, QLocale::Belarus},
    {0x047E, QLocale::Breton, QLocale::AnyScript, QLocale::France},
    {0x0455, QLocale::Burmese, QLocale::AnyScript, QLocale::Myanmar},
    {0x045C, QLocale::Cherokee, QLocale::AnyScript, QLocale::UnitedStates},
    {0x0483, QLocale::Corsican, QLocale::AnyScript, QLocale::France},
    {0x0465, QLocale::Divehi, QLocale::AnyScript, QLocale::Maldives},
    {0x0438, QLocale::Faroese, QLocale::AnyScript, QLocale::FaroeIslands},
    {0x0464, QLocale::Filipino, QLocale::AnyScript, QLocale::Philippines},
    {0x0462, QLocale::WesternFrisian, QLocale::AnyScript, QLocale::Netherlands},
    {0x0456, QLocale::Galician, QLocale::AnyScript, QLocale::Spain},
    {0x0437, QLocale::Georgian, QLocale::AnyScript, QLocale::Georgia},
    {0x0447, QLocale::Gujarati, QLocale::AnyScript, QLocale::India},
    {0x0468, QLocale::Hausa, QLocale::AnyScript, QLocale::Nigeria},
    {0x0475, QLocale::Hawaiian, QLocale::AnyScript, QLocale::UnitedStates},
    {0x0439, QLocale::Hindi, QLocale::AnyScript, QLocale::India},
    {0x0470, QLocale::Igbo, QLocale::AnyScript, QLocale::Nigeria},
    {0x083C, QLocale::Irish, QLocale::AnyScript, QLocale::Ireland},
    {0x0434, QLocale::Xhosa, QLocale::AnyScript, QLocale::SouthAfrica},
    {0x0435, QLocale::Zulu, QLocale::AnyScript, QLocale::SouthAfrica},
    {0x044B, QLocale::Kannada, QLocale::AnyScript, QLocale::India},
    {0x043F, QLocale::Kazakh, QLocale::AnyScript, QLocale::Kazakhstan},
    {0x0453, QLocale::Khmer, QLocale::AnyScript, QLocale::Cambodia},
    {0x0487, QLocale::Kinyarwanda, QLocale::AnyScript, QLocale::Rwanda},
    {0x0441, QLocale::Swahili, QLocale::AnyScript, QLocale::Kenya},
    {0x0457, QLocale::Konkani, QLocale::AnyScript, QLocale::India},
    {0x0440, QLocale::Kyrgyz, QLocale::AnyScript, QLocale::Kyrgyzstan},
    {0x0454, QLocale::Lao, QLocale::AnyScript, QLocale::Laos},
    {0x082E, QLocale::LowerSorbian, QLocale::AnyScript, QLocale::Germany},
    {0x046E, QLocale::Luxembourgish, QLocale::AnyScript, QLocale::Luxembourg},
    {0x042F, QLocale::Macedonian, QLocale::AnyScript, QLocale::Macedonia},
    {0x043E, QLocale::Malay, QLocale::AnyScript, QLocale::Malaysia},
    {0x083E, QLocale::Malay, QLocale::AnyScript, QLocale::Brunei},
    {0x044C, QLocale::Malayalam, QLocale::AnyScript, QLocale::India},
    {0x043A, QLocale::Maltese, QLocale::AnyScript, QLocale::Malta},
    {0x0481, QLocale::Maori, QLocale::AnyScript, QLocale::NewZealand},
    {0x044E, QLocale::Marathi, QLocale::AnyScript, QLocale::India},
    {0x0450, QLocale::Mongolian, QLocale::AnyScript, QLocale::Mongolia},
    {0x0461, QLocale::Nepali, QLocale::AnyScript, QLocale::Nepal},
    {0x0482, QLocale::Occitan, QLocale::AnyScript, QLocale::France},
    {0x0448, QLocale::Odia, QLocale::AnyScript, QLocale::India},
    {0x0472, QLocale::Oromo, QLocale::AnyScript, QLocale::Ethiopia},
    {0x0463, QLocale::Pashto, QLocale::AnyScript, QLocale::Afghanistan},
    {0x0429, QLocale::Persian, QLocale::AnyScript, QLocale::Iran},
    {0x048C, QLocale::Persian, QLocale::AnyScript, QLocale::Afghanistan},
    {0x0446, QLocale::Punjabi, QLocale::GurmukhiScript, QLocale::India},
    {0x0846, QLocale::Punjabi, QLocale::ArabicScript, QLocale::Pakistan},
    {0x0417, QLocale::Romansh, QLocale::AnyScript, QLocale::Switzerland},
    {0x043B, QLocale::NorthernSami, QLocale::AnyScript, QLocale::Norway},
    {0x044F, QLocale::Sanskrit, QLocale::AnyScript, QLocale::India},
    {0x0491, QLocale::Gaelic, QLocale::AnyScript, QLocale::UnitedKingdom},
    {0x046C, QLocale::NorthernSotho, QLocale::AnyScript, QLocale::SouthAfrica},
    {0x0430, QLocale::SouthernSotho, QLocale::AnyScript, QLocale::SouthAfrica},
    {0x0432, QLocale::Tswana, QLocale::AnyScript, QLocale::SouthAfrica},
    {0x0431, QLocale::Tsonga, QLocale::AnyScript, QLocale::SouthAfrica},
    {0x045B, QLocale::Sinhala, QLocale::AnyScript, QLocale::SriLanka},
    {0x0477, QLocale::Somali, QLocale::AnyScript, QLocale::Somalia},
    {0x045A, QLocale::Syriac, QLocale::AnyScript, QLocale::Syria},
    {0x0428, QLocale::Tajik, QLocale::AnyScript, QLocale::Tajikistan},
    {0x0449, QLocale::Tamil, QLocale::AnyScript, QLocale::India},
    {0x0849, QLocale::Tamil, QLocale::AnyScript, QLocale::SriLanka},
    {0x0444, QLocale::Tatar, QLocale::AnyScript, QLocale::Russia},
    {0x044A, QLocale::Telugu, QLocale::AnyScript, QLocale::India},
    {0x0451, QLocale::Tibetan, QLocale::AnyScript, QLocale::China},
    {0x0473, QLocale::Tigrinya, QLocale::AnyScript, QLocale::Ethiopia},
    {0x0873, QLocale::Tigrinya, QLocale::AnyScript, QLocale::Eritrea},
    {0x0442, QLocale::Turkmen, QLocale::AnyScript, QLocale::Turkmenistan},
    {0x042E, QLocale::UpperSorbian, QLocale::AnyScript, QLocale::Germany},
    {0x0420, QLocale::Urdu, QLocale::AnyScript, QLocale::Pakistan},
    {0x0820, QLocale::Urdu, QLocale::AnyScript, QLocale::India},
    {0x0480, QLocale::Uyghur, QLocale::AnyScript, QLocale::China},
    {0x0443, QLocale::Uzbek, QLocale::LatinScript, QLocale::Uzbekistan},
    {0x0843, QLocale::Uzbek, QLocale::CyrillicScript, QLocale::Uzbekistan},
    {0x0452, QLocale::Welsh, QLocale::AnyScript, QLocale::UnitedKingdom},
    {0x0488, QLocale::Wolof, QLocale::AnyScript, QLocale::Senegal},
    {0x0485, QLocale::Sakha, QLocale::AnyScript, QLocale::Russia},
    {0x0478, QLocale::SichuanYi, QLocale::AnyScript, QLocale::China},
    {0x046A, QLocale::Yoruba, QLocale::AnyScript, QLocale::Nigeria},
    {0x0460, QLocale::Kashmiri, QLocale::ArabicScript, QLocale::India},
    {0x0860, QLocale::Kashmiri, QLocale::DevanagariScript, QLocale::India},
    {0x046F, QLocale::Kalaallisut, QLocale::AnyScript, QLocale::Greenland},
    {0x0433, QLocale::Venda, QLocale::AnyScript, QLocale::SouthAfrica},
    {0x0C51, QLocale::Dzongkha, QLocale::AnyScript, QLocale::Bhutan},
    {0x043D, QLocale::Yiddish, QLocale::AnyScript, QLocale::World},
    {0x0859, QLocale::Sindhi, QLocale::ArabicScript, QLocale::Pakistan},
    {0x0459, QLocale::Sindhi, QLocale::DevanagariScript, QLocale::India},
    {0x045D, QLocale::Inuktitut, QLocale::CanadianAboriginalScript, QLocale::Canada},
    {0x085D, QLocale::Inuktitut, QLocale::LatinScript, QLocale::Canada},
    {0x0474, QLocale::Guarani, QLocale::AnyScript, QLocale::Paraguay},
    {0x0C6B, QLocale::Quechua, QLocale::AnyScript, QLocale::Peru},
    {0x046B, QLocale::Quechua, QLocale::AnyScript, QLocale::Bolivia},
    {0x086B, QLocale::Quechua, QLocale::AnyScript, QLocale::Ecuador},
    {0x0476, QLocale::Latin, QLocale::AnyScript, QLocale::VaticanCity},
    {0x0492, QLocale::CentralKurdish, QLocale::AnyScript, QLocale::Iraq},
    {0x0458, QLocale::Manipuri, QLocale::AnyScript, QLocale::India},
    {0x0867, QLocale::Fulah, QLocale::LatinScript, QLocale::Senegal},
    {0x0467, QLocale::Fulah, QLocale::LatinScript, QLocale::Nigeria},
    {0x048D, QLocale::Malagasy, QLocale::AnyScript, QLocale::Madagascar},
    {0x048E, QLocale::Cantonese, QLocale::AnyScript, QLocale::HongKong},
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
