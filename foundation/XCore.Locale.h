// Languages and regional formats: language ids (LgID, in practice Windows language
// identifiers: 0x0409 English (United States), 9 English, 0 any language), objects and
// collection items that carry one, collections of one thing in several languages with
// the language fallback, the calendar's format settings with Monday-first day names, the
// locale singleton, the invariant number formats of files, and lists of language ids.
#pragma once

#include "Rtl.FormatSettings.h"
#include "Rtl.StringList.h"
#include "XCore.Classes.h"
#include "XCore.Collections.h"

#include <QLocale>
#include <QString>
#include <functional>
#include <array>
#include <cstdint>

namespace XCore::Locale {

using Classes::TXInitializableObject;
using Classes::TXManagedCollectionItem;
using Classes::TXNamedPersistent;

inline constexpr uint32_t LgIDAny = 0;
inline constexpr uint32_t LgIDEnglish = 9;

class IXLocalizable : public virtual Rtl::IInterface {
public:
  static constexpr Rtl::TGUID IID{0x3B7D52A1, 0x0E6C, 0x4F48, {0xA2, 0x5D, 0x91, 0x0C, 0x6E, 0x33, 0x18, 0x01}};
  virtual uint32_t GetLgID() const = 0;
  virtual void SetLgID(uint32_t Value) = 0;
};

// ---- Format settings -----------------------------------------------------------------

// The platform's record with the first day of the week; here the day names run Monday
// first ([0] Monday ... [6] Sunday), and each has its ultra-short form.
struct TXFormatSettings : Rtl::TFormatSettings {
  int32_t FirstDay = 0;  // first day of the week: 1 Monday ... 7 Sunday
  std::array<QString, 7> UltraShortDayNames;  // the first character of the short name

  bool operator==(const TXFormatSettings&) const = default;
};

// ---- The locale singleton ------------------------------------------------------------

// The user's language and formats, read once from the user's locale.
class TXBVLocale : public TXInitializableObject {
  RTL_CLASS(TXBVLocale, TXInitializableObject)
public:
  explicit TXBVLocale(const QLocale& UserLocale = Rtl::GetUserDefaultLocale()) : fUserLocale(UserLocale) {}
  void Initialize() override;

  uint32_t LangID() const { return fLangID; }
  uint32_t PrimaryLangID() const { return fPrimaryLangID; }
  // Four lower-case hexadecimal digits: "0409", "0009".
  QString LangIDHex() const;
  QString PrimaryLangIDHex() const;
  QString CultureName() const { return CultureNameOf(fLangID); }
  TXFormatSettings GetFormatSettings() const { return FormatSettingsOf(fLangID); }
  // The formats of a locale (of the user's locale when it is unknown), with the first day
  // of the week of the user's locale.
  TXFormatSettings FormatSettingsOf(uint32_t LocaleID) const;

  static uint32_t PrimaryOf(uint32_t LangID) { return LangID & 0xFF; }
  static void SplitLangID(uint32_t LangID, uint8_t& Primary, uint8_t& Sub);
  // ISO 639 language and ISO 3166 country of a locale; empty for unknown ones.
  static QString LangName(uint32_t LocaleID);
  static QString CountryName(uint32_t LocaleID);
  static QString CultureNameOf(uint32_t LocaleID);  // "en-US"
  // The platform's record: day names Sunday first, without FirstDay and the ultra-short
  // names.
  static Rtl::TFormatSettings ToFormatSettings(const TXFormatSettings& Settings);
  // The first day of the week of a locale, 1 Monday ... 7 Sunday.
  static int32_t FirstDayOf(const QLocale& Locale);

private:
  QLocale fUserLocale;
  uint32_t fLangID = 0;
  uint32_t fPrimaryLangID = 0;
};

// The locale singleton, from library start to library end.
TXBVLocale* BVLocale();
uint32_t LocaleLangID();
inline uint32_t PrimaryLangOf(uint32_t LangID) { return TXBVLocale::PrimaryOf(LangID); }

// The language fallback of localized lists: the first hit of IndexOfLgID for the language
// itself, its primary language, the default language, any language (0) and, WithEnglish,
// English; -1 when none hits.
int LgIDFallbackIndex(uint32_t LgID, uint32_t DefaultLgID, bool WithEnglish,
                      const std::function<int(uint32_t)>& IndexOfLgID);
inline void SplitLangID(uint32_t LangID, uint8_t& Primary, uint8_t& Sub) { TXBVLocale::SplitLangID(LangID, Primary, Sub); }

// Number formats for files: "." decimal and "," thousands separator, whatever the user's.
extern Rtl::TFormatSettings InvariantFormatSettings;

// ---- Localized objects and collections ----------------------------------------------

// A named persistent in one language. Assigning does not copy the language.
class TXLocalizedPersistent : public TXNamedPersistent, public virtual IXLocalizable {
  RTL_CLASS(TXLocalizedPersistent, TXNamedPersistent)
public:
  uint32_t GetLgID() const override { return fLgID; }
  void SetLgID(uint32_t Value) override { fLgID = Value; }

private:
  uint32_t fLgID = 0;
};

// A collection item in one language; descendants publish LgID (default 0).
class TXLocalizedCollectionItem : public TXManagedCollectionItem, public virtual IXLocalizable {
  RTL_CLASS(TXLocalizedCollectionItem, TXManagedCollectionItem)
public:
  explicit TXLocalizedCollectionItem(Rtl::TCollection* Collection) : TXManagedCollectionItem(Collection) {}
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void Clear() override;
  uint32_t GetLgID() const override { return fLgID; }
  void SetLgID(uint32_t Value) override { fLgID = Value; }

private:
  uint32_t fLgID = 0;
};

// Items that are the same thing in several languages, with a default language (0 until
// set). TXLocalizedCollection<> is the collection of plain localized items.
template <class T = TXLocalizedCollectionItem>
class TXLocalizedCollection : public Collections::TXCollection<T> {
public:
  TXLocalizedCollection(Rtl::TPersistent* Owner, Rtl::TClass ItemClass)
      : Collections::TXCollection<T>(Owner, ItemClass), fDefaultLanguage(Rtl::New<TXLocalizedPersistent>()) {}
  explicit TXLocalizedCollection(Rtl::TPersistent* Owner)
      : Collections::TXCollection<T>(Owner), fDefaultLanguage(Rtl::New<TXLocalizedPersistent>()) {}
  void Destroy() override {
    Rtl::FreeAndNil(fDefaultLanguage);
    Collections::TXCollection<T>::Destroy();
  }

  // Holds the collection's default language as its LgID.
  TXLocalizedPersistent* DefaultLanguage() const { return fDefaultLanguage; }

  // The first item of exactly that language; -1 when none.
  int IndexOfLgID(uint32_t LgID) const {
    for (int i = 0; i < this->Count(); ++i)
      if (this->GetItem(i)->GetLgID() == LgID) return i;
    return -1;
  }
  // The first item found for the language, else its primary language, else the default
  // language (when another), else any language (0), else, WithEnglish and the default not
  // being English, English (9); -1 when none.
  int IndexOfLgIDFallback(uint32_t LgID, bool WithEnglish) const {
    return LgIDFallbackIndex(LgID, fDefaultLanguage->GetLgID(), WithEnglish,
                             [this](uint32_t Candidate) { return IndexOfLgID(Candidate); });
  }

private:
  TXLocalizedPersistent* fDefaultLanguage;
};

// Format settings as published properties, one per field and one per array entry
// (ShortMonthNames1 ... ShortMonthNames12, ShortDayNames1 for Monday ...).
class TXFormatSettingsObject : public Rtl::TPersistent {
  RTL_CLASS(TXFormatSettingsObject, Rtl::TPersistent)
public:
  const TXFormatSettings& FormatSettings() const { return fSettings; }
  void SetFormatSettings(const TXFormatSettings& Value) { fSettings = Value; }
  void Assign(Rtl::TPersistent* Source) override;

private:
  template <auto Field>
  auto GetField() const { return fSettings.*Field; }
  template <auto Field, class T>
  void SetField(T Value) { fSettings.*Field = Value; }
  template <auto Names, size_t Index>
  QString GetName() const { return (fSettings.*Names)[Index]; }
  template <auto Names, size_t Index>
  void SetName(const QString& Value) { (fSettings.*Names)[Index] = Value; }
  friend struct TXFormatSettingsProperties;

  TXFormatSettings fSettings;
};

// ---- Language id lists ---------------------------------------------------------------

// Language ids as decimal lines, with a default language.
class TXLocaleIDStringList : public Rtl::TStringList {
  RTL_CLASS(TXLocaleIDStringList, Rtl::TStringList)
public:
  uint32_t DefaultLgID() const { return fDefaultLgID; }
  // Stores the value, then fires OnDefaultChanged.
  void SetDefaultLgID(uint32_t Value);
  // The line as a decimal number; English (9) when it is none.
  uint32_t LgIDOf(int Index) const;
  // Takes a language list's default first, then the lines.
  void Assign(Rtl::TPersistent* Source) override;

  Rtl::TNotifyEvent OnDefaultChanged;

private:
  uint32_t fDefaultLgID = LgIDEnglish;
};

// Unit start-up and shut-down.
void InitializeLocale();
void FinalizeLocale();

}  // namespace XCore::Locale
