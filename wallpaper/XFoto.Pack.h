// The photo pack in memory: the pack header that names and dates a pack, the pack-wide
// display, information and Vorn records, the photographs with their own records, and the
// photo address "pack path!photo name" that names one photograph across all packs.
#pragma once

#include "Rtl.TypInfo.h"
#include "XCore.Data.Tribune.h"
#include "XCore.Locale.h"
#include "XCore.Strings.Containers.h"
#include "XMedia.Colors.Containers.h"
#include "XMedia.Graphics.Containers.h"

#include <QString>
#include <bitset>

namespace Rtl {
class TStringList;
}
namespace XAdv::Classes {
class TXAdvData;
}

namespace XFoto::Pack {

using XCore::Locale::TXLocalizedPersistent;
using XCore::Streams::Containers::TXStreamObject;
using XMedia::Colors::Containers::TXCalendarColors;
using XMedia::Graphics::Containers::TXImageObject;
using TXColorStrings = XCore::Strings::Containers::TXColorStringCollection<>;
using TXStrings = XCore::Strings::Containers::TXStringCollection<>;
using TXLicenseStrings =
    XCore::Strings::Containers::TXColorStringCollection<XCore::Strings::Containers::TXStorableColorStringItem>;

RTL_ENUM(TXFotoPackType, fpNone, fpFolder, fpList, fpDFoto, fpDFotoP, fpFoto, fpFotoP, fpVorn, fpVornP, fpCustomVorn,
         fpCustomVornP)
using TXFotoPackTypes = Rtl::TSet<TXFotoPackType>;
RTL_ENUM(TXFotoPackSponsor, fpsDefault, fpsForceDefault, fpsFotoPack, fpsForceFotoPack, fpsNone)
RTL_ENUM(TXFotoPackUseAdv, fpaUnknown, fpaNone, fpaDefault, fpaForceDefault, fpaFotoPack, fpaForceFotoPack, fpaClient,
         fpaForceClient, fpaClientXX, fpaForceClientXX)

// ---- Photo address -------------------------------------------------------------------

struct TXFotoName {
  QString PackPath;  // the pack file's path with its folder in macro form
  QString FotoName;
  bool IsEmpty() const { return PackPath.isEmpty() && FotoName.isEmpty(); }
  bool operator==(const TXFotoName&) const = default;
};

QString MakeFotoAddress(const TXFotoName& Name);
// Splits at the first "!"; a text without one is all pack path.
TXFotoName SplitFotoAddress(const QString& Address);

// ---- Header --------------------------------------------------------------------------

class TXFotoPackHeader : public TXLocalizedPersistent {
  RTL_CLASS(TXFotoPackHeader, TXLocalizedPersistent)
public:
  void Destroy() override;
  void CreateMembers() override;
  void Clear() override;
  // The published properties and the run-time paths and texts.
  bool AssignFrom(Rtl::TPersistent* Source) override;

  // Resolves the group title, title and description for a language.
  void SetLanguage(uint32_t LgID);
  int PriorFoto(int Index) const;
  int NextFoto(int Index) const;
  // Pack path, "!", the photo name at Index; empty out of range.
  QString FotoAddress(int Index) const;
  int FotoNameCount() const;

  TXFotoPackType FotoPackType = fpFoto;
  QString ID;
  QString PublisherID;
  QString Publisher;
  QString Edition;
  QString GroupName;
  QString Folder;
  bool ForceCopyright = false;
  Rtl::TDateTime PackDate;
  Rtl::TDateTime GroupDate;
  Rtl::TDateTime Expires;
  int32_t FotoCount = 0;
  Rtl::TStringList* FotoNames() const { return fFotoNames; }
  void SetFotoNames(Rtl::TStringList* Value);
  // The ads mode by its value name; unknown names read as fpaUnknown, written as "".
  QString UseAdvName() const;
  void SetUseAdvName(const QString& Value);
  TXFotoPackUseAdv UseAdv = fpaUnknown;
  TXColorStrings* GroupTitle() const { return fGroupTitle; }
  TXColorStrings* Title() const { return fTitle; }
  TXColorStrings* Description() const { return fDescription; }
  TXImageObject* Thn() const { return fThn; }

  // Run-time fields, not stored.
  QString PackPath;
  QString FullPath;
  QString GroupTitleText;
  QString TitleText;
  QString DescriptionText;

private:
  Rtl::TStringList* fFotoNames = nullptr;
  TXColorStrings* fGroupTitle = nullptr;
  TXColorStrings* fTitle = nullptr;
  TXColorStrings* fDescription = nullptr;
  TXImageObject* fThn = nullptr;
};

// ---- Records -------------------------------------------------------------------------

// A record that carries ads data (stored by the pack filer as ads files of their own).
class TXFotoAdvRecord : public TXLocalizedPersistent {
  RTL_CLASS(TXFotoAdvRecord, TXLocalizedPersistent)
public:
  void Destroy() override;
  void CreateMembers() override;
  void Clear() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  virtual void SetStoreData(bool Flag);
  XAdv::Classes::TXAdvData* AdvData() const { return fAdvData; }

private:
  XAdv::Classes::TXAdvData* fAdvData = nullptr;
};

class TXFotoDisplay : public TXFotoAdvRecord {
  RTL_CLASS(TXFotoDisplay, TXFotoAdvRecord)
public:
  void Destroy() override;
  void CreateMembers() override;
  void Clear() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  TXCalendarColors* Colors() const { return fColors; }
  TXFotoPackSponsor Sponsor = fpsDefault;

private:
  TXCalendarColors* fColors = nullptr;
};

class TXFotoInfo : public TXFotoAdvRecord {
  RTL_CLASS(TXFotoInfo, TXFotoAdvRecord)
};

class TXFotoVorn : public TXFotoAdvRecord {
  RTL_CLASS(TXFotoVorn, TXFotoAdvRecord)
};

class TXFotoDisplayObject : public TXFotoAdvRecord {
  RTL_CLASS(TXFotoDisplayObject, TXFotoAdvRecord)
public:
  void Destroy() override;
  void CreateMembers() override;
  void Clear() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;

  TXCalendarColors* Colors() const { return fColors; }
  bool ImageCopyright = false;
  TXColorStrings* Copyright() const { return fCopyright; }
  TXStrings* AdditionalLink() const { return fAdditionalLink; }
  bool AdvEmpty = false;

private:
  TXCalendarColors* fColors = nullptr;
  TXColorStrings* fCopyright = nullptr;
  TXStrings* fAdditionalLink = nullptr;
};

class TXFotoInfoObject : public TXFotoAdvRecord {
  RTL_CLASS(TXFotoInfoObject, TXFotoAdvRecord)
public:
  void Destroy() override;
  void CreateMembers() override;
  void Clear() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void SetStoreData(bool Flag) override;

  TXColorStrings* ImageName() const { return fTexts[0]; }
  TXColorStrings* Author() const { return fTexts[1]; }
  TXColorStrings* AuthorWeb() const { return fTexts[2]; }
  TXColorStrings* AuthorWebCaption() const { return fTexts[3]; }
  TXColorStrings* Web() const { return fTexts[4]; }
  TXColorStrings* WebCaption() const { return fTexts[5]; }
  TXLicenseStrings* License() const { return fLicense; }
  TXStrings* PrintLink() const { return fPrintLink; }
  TXStrings* CommercialLink() const { return fCommercialLink; }
  bool PrintEmpty = false;
  bool CommercialEmpty = false;
  bool AdvEmpty = true;

private:
  TXColorStrings* fTexts[6] = {};
  TXLicenseStrings* fLicense = nullptr;
  TXStrings* fPrintLink = nullptr;
  TXStrings* fCommercialLink = nullptr;
};

class TXFotoVornObject : public TXFotoAdvRecord {
  RTL_CLASS(TXFotoVornObject, TXFotoAdvRecord)
public:
  void Clear() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  bool AdvEmpty = false;
};

class TXFotoItemPrjObject : public XCore::Classes::TXPersistent {
  RTL_CLASS(TXFotoItemPrjObject, XCore::Classes::TXPersistent)
public:
  void Clear() override { UseDefaultImageData = false; }
  bool AssignFrom(Rtl::TPersistent* Source) override;
  bool UseDefaultImageData = false;
};

// ---- Photographs ---------------------------------------------------------------------

class TXFotoItem : public XMedia::Graphics::Containers::TXThnImageItem {
  RTL_CLASS(TXFotoItem, XMedia::Graphics::Containers::TXThnImageItem)
public:
  using TXThnImageItem::TXThnImageItem;
  void Destroy() override;
  void CreateMembers() override;
  void Clear() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void SetStoreData(bool Value) override;

  // Frees the record and makes a new empty one when UseInfo (UseVorn) is set.
  virtual void NewInfo();
  virtual void NewVorn();
  // Frees the display record and always makes a new empty one.
  virtual void NewDisplay();
  // Drops the information and Vorn records whatever the flags say.
  void DropRecords();

  TXFotoItemPrjObject* Prj() const { return fPrj; }
  bool UseInfo = false;
  bool UseVorn = false;
  TXFotoDisplayObject* Display() const { return fDisplay; }
  TXFotoInfoObject* Info() const { return fInfo; }
  TXFotoVornObject* Vorn() const { return fVorn; }

private:
  TXFotoItemPrjObject* fPrj = nullptr;
  TXFotoDisplayObject* fDisplay = nullptr;
  TXFotoInfoObject* fInfo = nullptr;
  TXFotoVornObject* fVorn = nullptr;
};

class TXFotoCollection : public XCore::Streams::Containers::TXStreamCollection<TXFotoItem> {
public:
  using TXStreamCollection::TXStreamCollection;
};

// The one-photo collection a single photograph is read into.
class TXtmpFotoCollection : public TXFotoCollection {
public:
  using TXFotoCollection::TXFotoCollection;
  int Position = 0;
};

// ---- Pack ----------------------------------------------------------------------------

// The part codes a pack was last read with.
using TXFotoPackParts = std::bitset<256>;

class TXFotoPack : public XCore::Data::Tribune::TXLC {
  RTL_CLASS(TXFotoPack, XCore::Data::Tribune::TXLC)
public:
  explicit TXFotoPack(Rtl::TComponent* AOwner);
  void Destroy() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;

  virtual void Clear();
  // The header's mode, or the one Display.Sponsor gives when that is fpaUnknown.
  TXFotoPackUseAdv GetUseAdv() const;

  TXFotoPackHeader* Header() const { return fHeader; }
  TXFotoDisplay* Display() const { return fDisplay; }
  TXFotoInfo* Info() const { return fInfo; }
  TXFotoVorn* Vorn() const { return fVorn; }
  TXFotoCollection* Fotos() const { return fFotos; }
  // The photograph being shown.
  TXFotoItem* CurrentFoto() const { return fCurrent->GetItem(0); }
  TXFotoPackParts LoadedParts;

private:
  TXFotoPackHeader* fHeader;
  TXFotoDisplay* fDisplay;
  TXFotoInfo* fInfo;
  TXFotoVorn* fVorn;
  TXFotoCollection* fFotos;
  TXFotoCollection* fCurrent;  // holds the current photograph
};

void InitializeFotoPack();
void FinalizeFotoPack();

}  // namespace XFoto::Pack
