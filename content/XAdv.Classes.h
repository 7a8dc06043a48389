// The ads: content parts, ads with their schedule and audience, the billboards that show
// them, the advertisers, the server's schedule, the ads data and its ".adv" container file.
#pragma once

#include "Rtl.DateTime.h"
#include "XClasses.h"
#include "XCore.Filer.h"
#include "XCore.Formats.XStream.h"
#include "XCore.Strings.Containers.h"
#include "XStreamFiler.h"

#include <functional>

namespace Rtl {
class TMemoryStream;
class TStringList;
class TStream;
}  // namespace Rtl
namespace XCore::App::Info {
class TXAppVersionsCollection;
}
namespace XCore::Streams::Containers {
class TXStreamObject;
}
namespace XMedia::Graphics::Containers {
class TXImageObject;
}
namespace XNet::Engine {
class TXNetFileCollection;
}
namespace XNet::Servers {
class TXServerCollection;
}

namespace XAdv::Classes {

// Bits of an ad's state set used by the refresh.
inline constexpr uint32_t adsOnServer = 1u << 20;
inline constexpr uint32_t adsToDownload = 1u << 21;

// Categories (1 Standard, 2 Default, 3 Alert, 4 Update; 0 an unknown text) and the other
// enumerated texts, kept as small numbers.
enum TXAdCategory : uint8_t { adcUnknown, adcStandard, adcDefault, adcAlert, adcUpdate };
enum TXAdExpires : uint8_t { adeUnknown, adeNone, adeClick, adeXDays, adeXTimes };

// One content part: its format (1 simple map, 2 map, 3 HTML, 4 Flash) decides its content
// object and filer.
class TXAdPart : public XCore::Classes::TXCollectionItem {
  RTL_CLASS(TXAdPart, XCore::Classes::TXCollectionItem)
public:
  using TXCollectionItem::TXCollectionItem;
  void Destroy() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void Clear() override;

  uint32_t Format() const { return fFormat; }
  void SetFormat(uint32_t Value);
  const QString& URL() const { return fURL; }
  void SetURL(const QString& Value) { fURL = Value; }
  XCore::Streams::Containers::TXStreamObject* Content() const { return fContent; }
  Rtl::TClass FilerClass() const;

  // Empty without URL; URL itself when it begins with "http://"; else Base + URL.
  QString ResolveURL(const QString& Base) const;
  // A new content object of the format loaded from Stream; the part is cleared when that
  // fails. True for a format without content.
  bool LoadContent(Rtl::TStream* Stream);
  // The content from the download of the resolved URL in Files; a part without URL is
  // cleared, one whose download is missing or empty fails.
  bool LoadFromDownloads(const QString& Base, XNet::Engine::TXNetFileCollection* Files);

private:
  void RecreateContent();
  uint32_t fFormat = 0;
  QString fURL;
  XCore::Streams::Containers::TXStreamObject* fContent = nullptr;
};

class TXAdParts : public XCore::Collections::TXCollection<TXAdPart> {
  RTL_CLASS(TXAdParts, XCore::Collections::TXCollection<TXAdPart>)
public:
  explicit TXAdParts(Rtl::TPersistent* Owner = nullptr) : TXCollection(Owner) {}
};

class TXAdItem : public XCore::Filer::TXFilerableItem {
  RTL_CLASS(TXAdItem, XCore::Filer::TXFilerableItem)
public:
  using TXFilerableItem::TXFilerableItem;
  void CreateMembers() override;
  void Destroy() override;
  // From an ad every field, then the parts chosen anew; from a remembered ad its first
  // showing and count.
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void Clear() override;

  // Texts read and written for the enumerated properties.
  QString CategoryText() const;
  void SetCategoryText(const QString& Value);
  QString SubCategoryText() const;
  void SetSubCategoryText(const QString& Value);
  QString ExpiresText() const;
  void SetExpiresText(const QString& Value);
  QString ExActionText() const;
  void SetExActionText(const QString& Value);
  // "dd.mm.yyyy"; empty for 0, an invalid date reads 0.
  QString DateStartText() const;
  void SetDateStartText(const QString& Value);
  QString DateEndsText() const;
  void SetDateEndsText(const QString& Value);

  // The first parts whose formats the content panels can show.
  void ChooseParts();
  // Eligible on Today (whole days): audience, dates, known texts, a chosen part, expiry.
  bool IsEligibleOn(Rtl::TDateTime Today) const;
  bool IsEligible() const;
  // 0 eligible, 1 keep but show nothing now, 2 drop.
  int GetState() const;
  bool ClientMatches(const QString& AClientID) const;
  // Only the chosen parts stay; all parts go.
  void KeepChosenParts();
  void ClearParts();
  void ListPartURLs(const QString& Base, Rtl::TStringList* List) const;
  bool LoadAllParts(const QString& Base, XNet::Engine::TXNetFileCollection* Files);

  uint32_t LgID() const { return GetLgID(); }
  void SetLgIDValue(uint32_t Value) { SetLgID(Value); }
  QString ClientID;
  uint32_t Capabilities = 0;
  uint32_t Update = 0;
  uint8_t Category = adcStandard;
  uint8_t SubCategory = 1;
  Rtl::TDateTime DateStart, DateEnds;
  uint8_t Expires = adeNone;
  uint32_t XDays = 0;
  uint32_t XTimes = 0;
  uint32_t ShowSeconds = 0;
  uint8_t ExAction = 1;
  XCore::App::Info::TXAppVersionsCollection* ShowApps() const { return fShowApps; }
  XCore::App::Info::TXAppVersionsCollection* HideApps() const { return fHideApps; }
  TXAdPart* Part() const { return fPart; }
  TXAdPart* ExPart() const { return fExPart; }
  TXAdParts* Parts() const { return fParts; }
  TXAdParts* ExParts() const { return fExParts; }

  TXAdPart* ChosenPart = nullptr;
  TXAdPart* ChosenExPart = nullptr;
  Rtl::TDateTime FirstShow;
  uint32_t ShowCount = 0;
  uint32_t StateBits = 0;

private:
  // Every part, the single ones first.
  std::vector<TXAdPart*> AllParts() const;
  XCore::App::Info::TXAppVersionsCollection* fShowApps = nullptr;
  XCore::App::Info::TXAppVersionsCollection* fHideApps = nullptr;
  TXAdPart* fPart = nullptr;
  TXAdPart* fExPart = nullptr;
  TXAdParts* fParts = nullptr;
  TXAdParts* fExParts = nullptr;
};

class TXAdCollection : public XCore::Locale::TXLocalizedCollection<TXAdItem> {
  RTL_CLASS(TXAdCollection, XCore::Locale::TXLocalizedCollection<TXAdItem>)
public:
  explicit TXAdCollection(Rtl::TPersistent* Owner = nullptr, Rtl::TClass ItemClass = nullptr)
      : TXLocalizedCollection(Owner, ItemClass) {}
  // The first ad of that language whose name is Name exactly; -1 when none.
  int IndexOfNameAndLgID(const QString& Name, uint32_t LgID) const;
  bool HasEligibleAd(const QString& ClientID) const;
  QString ActiveName;
};

// The size of a place for ads.
class TXAdsData : public XClasses::TXFilerableObject {
  RTL_CLASS(TXAdsData, XClasses::TXFilerableObject)
public:
  bool AssignFrom(Rtl::TPersistent* Source) override;
  int32_t Width = 240;
  int32_t Height = 65;
};

class TXBillboardItem : public XClasses::TXPersistentItem {
  RTL_CLASS(TXBillboardItem, XClasses::TXPersistentItem)
public:
  using TXPersistentItem::TXPersistentItem;
  void CreateMembers() override;
  void Destroy() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  TXAdCollection* Ads() const { return fAds; }
  TXAdsData* AdsData() const { return fAdsData; }

private:
  TXAdCollection* fAds = nullptr;
  TXAdsData* fAdsData = nullptr;
};

class TXBillboardCollection : public XCore::Collections::TXCollection<TXBillboardItem> {
  RTL_CLASS(TXBillboardCollection, XCore::Collections::TXCollection<TXBillboardItem>)
public:
  explicit TXBillboardCollection(Rtl::TPersistent* Owner = nullptr) : TXCollection(Owner) {}
};

// An advertiser.
class TXClientItem : public XClasses::TXPersistentItem {
  RTL_CLASS(TXClientItem, XClasses::TXPersistentItem)
public:
  using TXPersistentItem::TXPersistentItem;
  void Construct() override;
  void CreateMembers() override;
  void Destroy() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  XCore::Strings::Containers::TXStringCollection<>* AboutText() const { return fAboutText; }
  XMedia::Graphics::Containers::TXImageObject* AboutImage() const { return fAboutImage; }

private:
  XCore::Strings::Containers::TXStringCollection<>* fAboutText = nullptr;
  XMedia::Graphics::Containers::TXImageObject* fAboutImage = nullptr;
};

class TXClientCollection : public XCore::Collections::TXCollection<TXClientItem> {
  RTL_CLASS(TXClientCollection, XCore::Collections::TXCollection<TXClientItem>)
public:
  explicit TXClientCollection(Rtl::TPersistent* Owner = nullptr) : TXCollection(Owner) {}
  // "xx" when there is no client or the first has no name.
  QString FirstClientID() const;
  // The non-empty names joined by ";" ("xx" when none).
  QString AllClientIDs() const;
};

// The server's schedule for the ads.
class TXPing : public XCore::Classes::TXPersistent {
  RTL_CLASS(TXPing, XCore::Classes::TXPersistent)
public:
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void Clear() override;
  Rtl::TDateTime TimeStamp, Start, Expires;
  int32_t Interval = 7;
};

class TXAdvData : public XClasses::TXFilerableObject {
  RTL_CLASS(TXAdvData, XClasses::TXFilerableObject)
public:
  void CreateMembers() override;
  void Destroy() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void Clear() override;

  // With Unique a taken name grows by the next counter until free; without, a taken name
  // gives nil.
  TXBillboardItem* AddBillboard(const QString& Name, bool Unique);
  void ChooseAllParts();
  // For showing: each billboard keeps the ads of the user's language and only what each
  // ad shows now (its chosen parts; nothing while it waits; dropped when it is done).
  void PrepareAds();
  bool HasClientAds(const QString& ClientID) const;
  // Adds a copy of each client of Clients whose name the data lacks.
  void MergeClients(TXClientCollection* Clients);
  void ClearAllAds();
  void ClearStateFlags();

  TXClientCollection* Clients() const { return fClients; }
  TXPing* Ping() const { return fPing; }
  Rtl::TStringList* BillboardNames() const { return fBillboardNames; }
  TXBillboardCollection* Billboards() const { return fBillboards; }
  QString AppCode;

private:
  TXClientCollection* fClients = nullptr;
  TXPing* fPing = nullptr;
  Rtl::TStringList* fBillboardNames = nullptr;
  TXBillboardCollection* fBillboards = nullptr;
};

// ---- Remembered display state ------------------------------------------------------

// An ad's first showing and number of showings, kept in the settings.
class TXAdIniItem : public XCore::Filer::TXFilerableItem {
  RTL_CLASS(TXAdIniItem, XCore::Filer::TXFilerableItem)
public:
  using TXFilerableItem::TXFilerableItem;
  // From an ad or another remembered ad: the two values.
  bool AssignFrom(Rtl::TPersistent* Source) override;
  uint32_t LgID() const { return GetLgID(); }
  void SetLgIDValue(uint32_t Value) { SetLgID(Value); }
  Rtl::TDateTime FirstShow;
  uint32_t ShowCount = 0;
};

class TXAdIniCollection : public XCore::Locale::TXLocalizedCollection<TXAdIniItem> {
  RTL_CLASS(TXAdIniCollection, XCore::Locale::TXLocalizedCollection<TXAdIniItem>)
public:
  explicit TXAdIniCollection(Rtl::TPersistent* Owner = nullptr) : TXLocalizedCollection(Owner) {}
  TXAdIniItem* Ad(int Index) const { return GetItem(Index); }
  const QString& GetActiveName() const { return ActiveName; }
  void SetActiveName(const QString& Value) { ActiveName = Value; }
  QString ActiveName;
};

class TXBillboardIniItem : public XClasses::TXPersistentItem {
  RTL_CLASS(TXBillboardIniItem, XClasses::TXPersistentItem)
public:
  using TXPersistentItem::TXPersistentItem;
  void CreateMembers() override;
  void Destroy() override;
  TXAdIniCollection* Ads() const { return fAds; }

private:
  TXAdIniCollection* fAds = nullptr;
};

class TXBillboardIniCollection : public XCore::Collections::TXCollection<TXBillboardIniItem> {
  RTL_CLASS(TXBillboardIniCollection, XCore::Collections::TXCollection<TXBillboardIniItem>)
public:
  explicit TXBillboardIniCollection(Rtl::TPersistent* Owner = nullptr) : TXCollection(Owner) {}
};

// The per-user display state of the ads, with the date of the last check.
class TXAdvIni : public XClasses::TXFilerableObject {
  RTL_CLASS(TXAdvIni, XClasses::TXFilerableObject)
public:
  void CreateMembers() override;
  void Destroy() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  // The remembered billboards become a copy of the data's display state.
  bool AssignBillboards(TXAdvData* Data);
  // The remembered active names and showings go to the billboards and ads of the same names.
  bool MergeInto(TXAdvData* Data);

  Rtl::TDateTime CheckedDate;
  TXBillboardIniCollection* Billboards() const { return fBillboards; }
  // The servers the ads are asked from.
  XNet::Servers::TXServerCollection* Servers() const { return fServers; }

private:
  TXBillboardIniCollection* fBillboards = nullptr;
  XNet::Servers::TXServerCollection* fServers = nullptr;
};

// ---- Choice and rotation ------------------------------------------------------------

// Category and sub-category sets: bit n for number n.
using TXAdCategories = uint8_t;
inline constexpr TXAdCategories DefaultCategories = 1u << adcDefault;

// The user's language wins; else language-neutral ads (0); English ones only when no
// neutral ad exists. LgID is the user's locale language.
void KeepCurrentLanguage(TXAdCollection* Ads, uint32_t LgID);
void KeepCurrentLanguage(TXAdCollection* Ads);

// The next eligible ad after the active one (wrapping round) of the client and the sets;
// it becomes the active one and counts a showing. Nil when none.
TXAdItem* FindNextAd(TXAdCollection* Ads, const QString& ClientID, TXAdCategories Categories,
                     TXAdCategories SubCategories);
TXAdItem* FindNextAdOrDefault(TXAdCollection* Ads, const QString& ClientID, TXAdCategories Categories,
                              TXAdCategories SubCategories);
// From a random place: the ad after it.
TXAdItem* FindRandomAd(TXAdCollection* Ads, const QString& ClientID, TXAdCategories Categories,
                       TXAdCategories SubCategories);
TXAdItem* FindRandomAdOrDefault(TXAdCollection* Ads, const QString& ClientID, TXAdCategories Categories,
                                TXAdCategories SubCategories);
// The random index below Count (uniform); tests put their own.
using TXRandomIndex = std::function<int(int Count)>;
TXRandomIndex SetRandomIndex(TXRandomIndex Random);

// ---- The ".adv" file -----------------------------------------------------------------

// The group "Data": the ads data; before saving it lists every billboard's name, after
// reading it makes one billboard per listed name; one billboard group per billboard.
class TXAdvDataFilerGroup : public XStreamFiler::TXRStreamFilerGroup {
  RTL_CLASS(TXAdvDataFilerGroup, XStreamFiler::TXRStreamFilerGroup)
public:
  TXAdvDataFilerGroup();
  bool BeforeSaveObject(bool Raise) override;
  bool LoadGroup(XStreamFiler::TXRStream* Container, XFiler::TXProgress* Progress) override;
};

// A billboard (id 900, named after it): its size and its ads, each ad's part contents as
// the blocks "Part", "ExPart", "Part<i>" and "ExPart<i>".
class TXBillboardFilerGroup : public XStreamFiler::TXRStreamFilerGroup {
  RTL_CLASS(TXBillboardFilerGroup, XStreamFiler::TXRStreamFilerGroup)
public:
  TXBillboardFilerGroup();
  void Destroy() override;
  void DefineItemData(Rtl::TObject* Item) override;
  void DefineItemLoadData(Rtl::TObject* Item) override;
  // The blocks read, then each part's content made from its block; any failure clears the ad.
  bool LoadItemData(Rtl::TObject* Item, XStreamFiler::TXRStream* Container, XFiler::TXProgress* Progress,
                    int HeaderIndex) override;
  bool BeforeSaveItem(Rtl::TObject* Item, bool Raise) override;

private:
  void ClearBlocks();
  std::vector<std::pair<TXAdPart*, Rtl::TMemoryStream*>> fBlocks;
};

// Stream type (900, 900, 0, 0, 0, "Ads").
class TXAdvFiler : public XStreamFiler::TXRStreamFiler {
  RTL_CLASS(TXAdvFiler, XStreamFiler::TXRStreamFiler)
public:
  TXAdvFiler();
  void Prepare(Rtl::TObject* AObj, int32_t AMode, const XFiler::TXFilerOptions& AOptions) override;
  // Registers one billboard group per billboard of the data.
  void AddBillboardGroups(TXAdvData* Data);
};

// The stream type the programs set before loading or saving (bit 1 of the third number
// marks the built-in ads stream).
XCore::Formats::XStream::TXRStreamType& VarAdvStreamType();
void InitVarAdvStreamType();

// As TXAdvFiler with the stream type of VarAdvStreamType.
class TXVarAdvFiler : public TXAdvFiler {
  RTL_CLASS(TXVarAdvFiler, TXAdvFiler)
public:
  TXVarAdvFiler();
};

// Each answers False on any failure.
bool LoadAdvDataFile(const QString& FileName, Rtl::TClass FilerClass, TXAdvData* Data);
bool ReadAdvData(Rtl::TStream* Stream, Rtl::TClass FilerClass, TXAdvData* Data);
bool SaveAdvDataStream(Rtl::TStream* Stream, Rtl::TClass FilerClass, Rtl::TObject* Object);
bool SaveAdvDataFile(const QString& FileName, Rtl::TClass FilerClass, Rtl::TObject* Object);
// An ads file kept as a named block of another container (a photo pack keeps its ads so).
// Reads the block's bytes into Data and chooses the parts of every ad.
bool ReadAdvDataRecord(Rtl::TStream* Record, TXAdvData* Data, Rtl::TClass FilerClass);
// Saves Data into Record (emptied first) and names Record as the block RecordName to write.
bool WriteAdvDataRecord(XFiler::TXDataIndex* Index, const QString& RecordName, Rtl::TMemoryStream* Record,
                        Rtl::TClass FilerClass, TXAdvData* Data);

void InitializeAdvClasses();
void FinalizeAdvClasses();

}  // namespace XAdv::Classes
