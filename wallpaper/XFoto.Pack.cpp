#include "XFoto.Pack.h"

#include "Rtl.StringList.h"
#include "XAdv.Classes.h"

using namespace Rtl;
using XCore::Strings::Containers::TXStorableColorStringItem;

namespace XFoto::Pack {

namespace {

constexpr uint32_t English = 9;

template <class C>
C* NewTexts(TPersistent* Owner) {
  auto* texts = New<C>(Owner);
  texts->DefaultLanguage()->SetLgID(English);
  return texts;
}

template <class C>
void ClearTexts(C* Texts) {
  Texts->Clear();
  Texts->DefaultLanguage()->SetLgID(English);
}

}  // namespace

QString MakeFotoAddress(const TXFotoName& Name) { return Name.PackPath + u'!' + Name.FotoName; }

TXFotoName SplitFotoAddress(const QString& Address) {
  const qsizetype mark = Address.indexOf(u'!');
  if (mark < 0) return {Address, QString()};
  return {Address.left(mark), Address.mid(mark + 1)};
}

// ---- Header --------------------------------------------------------------------------

RTL_CLASS_IMPL(TXFotoPackHeader,
  .Property("FotoPackType", &TXFotoPackHeader::FotoPackType).Default(fpFoto)
  .Property("ID", &TXFotoPackHeader::ID)
  .Property("PublisherID", &TXFotoPackHeader::PublisherID)
  .Property("Publisher", &TXFotoPackHeader::Publisher)
  .Property("Edition", &TXFotoPackHeader::Edition)
  .Property("GroupName", &TXFotoPackHeader::GroupName)
  .Property("Folder", &TXFotoPackHeader::Folder)
  .Property("ForceCopyright", &TXFotoPackHeader::ForceCopyright).Default(false)
  .Property("PackDate", &TXFotoPackHeader::PackDate)
  .Property("GroupDate", &TXFotoPackHeader::GroupDate)
  .Property("Expires", &TXFotoPackHeader::Expires)
  .Property("FotoCount", &TXFotoPackHeader::FotoCount).Default(0)
  .Property("FotoNames", &TXFotoPackHeader::FotoNames, &TXFotoPackHeader::SetFotoNames)
  .Property("UseAdv", &TXFotoPackHeader::UseAdvName, &TXFotoPackHeader::SetUseAdvName)
  .Property("GroupTitle", &TXFotoPackHeader::GroupTitle, nullptr)
  .Property("Title", &TXFotoPackHeader::Title, nullptr)
  .Property("Description", &TXFotoPackHeader::Description, nullptr)
  .Property("Thn", &TXFotoPackHeader::Thn, nullptr))

void TXFotoPackHeader::CreateMembers() {
  inherited::CreateMembers();
  fFotoNames = New<TStringList>();
  fGroupTitle = NewTexts<TXColorStrings>(this);
  fTitle = NewTexts<TXColorStrings>(this);
  fDescription = NewTexts<TXColorStrings>(this);
  fThn = New<TXImageObject>();
  Clear();
}

void TXFotoPackHeader::Destroy() {
  FreeAndNil(fFotoNames);
  FreeAndNil(fGroupTitle);
  FreeAndNil(fTitle);
  FreeAndNil(fDescription);
  FreeAndNil(fThn);
  inherited::Destroy();
}

void TXFotoPackHeader::Clear() {
  FotoPackType = fpFoto;
  ID.clear();
  PublisherID = QStringLiteral("pl");
  Publisher = QStringLiteral("Pelmora");
  Edition.clear();
  GroupName.clear();
  Folder.clear();
  ForceCopyright = false;
  PackDate = GroupDate = Expires = TDateTime();
  FotoCount = 0;
  fFotoNames->Clear();
  UseAdv = fpaUnknown;
  ClearTexts(fGroupTitle);
  ClearTexts(fTitle);
  ClearTexts(fDescription);
  fThn->Clear();
}

bool TXFotoPackHeader::AssignFrom(TPersistent* Source) {
  auto* header = dynamic_cast<TXFotoPackHeader*>(Source);
  if (!header || header == this) return inherited::AssignFrom(Source);
  FotoPackType = header->FotoPackType;
  ID = header->ID;
  PublisherID = header->PublisherID;
  Publisher = header->Publisher;
  Edition = header->Edition;
  GroupName = header->GroupName;
  Folder = header->Folder;
  ForceCopyright = header->ForceCopyright;
  PackDate = header->PackDate;
  GroupDate = header->GroupDate;
  Expires = header->Expires;
  FotoCount = header->FotoCount;
  fFotoNames->Assign(header->fFotoNames);
  UseAdv = header->UseAdv;
  fGroupTitle->Assign(header->fGroupTitle);
  fTitle->Assign(header->fTitle);
  fDescription->Assign(header->fDescription);
  fThn->Assign(header->fThn);
  PackPath = header->PackPath;
  FullPath = header->FullPath;
  GroupTitleText = header->GroupTitleText;
  TitleText = header->TitleText;
  DescriptionText = header->DescriptionText;
  return inherited::AssignFrom(Source);
}

void TXFotoPackHeader::SetFotoNames(TStringList* Value) { fFotoNames->Assign(Value); }

QString TXFotoPackHeader::UseAdvName() const {
  return UseAdv == fpaUnknown ? QString() : GetEnumName(TypeInfoOf(static_cast<TXFotoPackUseAdv*>(nullptr)), UseAdv);
}

void TXFotoPackHeader::SetUseAdvName(const QString& Value) {
  const int value = GetEnumValue(TypeInfoOf(static_cast<TXFotoPackUseAdv*>(nullptr)), Value);
  UseAdv = value < 0 ? fpaUnknown : TXFotoPackUseAdv(value);
}

void TXFotoPackHeader::SetLanguage(uint32_t LgID) {
  GroupTitleText = fGroupTitle->GetText(LgID, true);
  TitleText = fTitle->GetText(LgID, true);
  DescriptionText = fDescription->GetText(LgID, true);
}

int TXFotoPackHeader::FotoNameCount() const { return fFotoNames->Count(); }

int TXFotoPackHeader::PriorFoto(int Index) const { return Index > 0 && Index < FotoNameCount() ? Index - 1 : -1; }

int TXFotoPackHeader::NextFoto(int Index) const {
  return Index >= -1 && Index + 1 < FotoNameCount() ? Index + 1 : -1;
}

QString TXFotoPackHeader::FotoAddress(int Index) const {
  if (Index < 0 || Index >= FotoNameCount()) return {};
  return MakeFotoAddress({PackPath, fFotoNames->Strings(Index)});
}

// ---- Records -------------------------------------------------------------------------

RTL_CLASS_IMPL(TXFotoAdvRecord)

void TXFotoAdvRecord::CreateMembers() {
  inherited::CreateMembers();
  fAdvData = New<XAdv::Classes::TXAdvData>();
  fAdvData->SetStoreData(false);
}

void TXFotoAdvRecord::Destroy() {
  FreeAndNil(fAdvData);
  inherited::Destroy();
}

void TXFotoAdvRecord::Clear() { fAdvData->Clear(); }

bool TXFotoAdvRecord::AssignFrom(TPersistent* Source) {
  if (auto* record = dynamic_cast<TXFotoAdvRecord*>(Source); record && record != this)
    fAdvData->Assign(record->fAdvData);
  return inherited::AssignFrom(Source);
}

void TXFotoAdvRecord::SetStoreData(bool Flag) { fAdvData->SetStoreData(Flag); }

RTL_CLASS_IMPL(TXFotoDisplay,
  .Property("Colors", &TXFotoDisplay::Colors, nullptr)
  .Property("Sponsor", &TXFotoDisplay::Sponsor).Default(fpsDefault))

void TXFotoDisplay::CreateMembers() {
  inherited::CreateMembers();
  fColors = New<TXCalendarColors>();
}

void TXFotoDisplay::Destroy() {
  FreeAndNil(fColors);
  inherited::Destroy();
}

void TXFotoDisplay::Clear() {
  inherited::Clear();
  fColors->SetDefaults();
  Sponsor = fpsDefault;
}

bool TXFotoDisplay::AssignFrom(TPersistent* Source) {
  if (auto* display = dynamic_cast<TXFotoDisplay*>(Source); display && display != this) {
    fColors->Assign(display->fColors);
    Sponsor = display->Sponsor;
  }
  return inherited::AssignFrom(Source);
}

RTL_CLASS_IMPL(TXFotoInfo)
RTL_CLASS_IMPL(TXFotoVorn)

RTL_CLASS_IMPL(TXFotoDisplayObject,
  .Property("Colors", &TXFotoDisplayObject::Colors, nullptr)
  .Property("ImageCopyright", &TXFotoDisplayObject::ImageCopyright).Default(false)
  .Property("Copyright", &TXFotoDisplayObject::Copyright, nullptr)
  .Property("AdditionalLink", &TXFotoDisplayObject::AdditionalLink, nullptr)
  .Property("AdvEmpty", &TXFotoDisplayObject::AdvEmpty).Default(false))

void TXFotoDisplayObject::CreateMembers() {
  inherited::CreateMembers();
  fColors = New<TXCalendarColors>();
  fCopyright = NewTexts<TXColorStrings>(this);
  fAdditionalLink = NewTexts<TXStrings>(this);
}

void TXFotoDisplayObject::Destroy() {
  FreeAndNil(fColors);
  FreeAndNil(fCopyright);
  FreeAndNil(fAdditionalLink);
  inherited::Destroy();
}

void TXFotoDisplayObject::Clear() {
  inherited::Clear();
  fColors->SetDefaults();
  ClearTexts(fCopyright);
  ClearTexts(fAdditionalLink);
}

bool TXFotoDisplayObject::AssignFrom(TPersistent* Source) {
  if (auto* display = dynamic_cast<TXFotoDisplayObject*>(Source); display && display != this) {
    fColors->Assign(display->fColors);
    ImageCopyright = display->ImageCopyright;
    fCopyright->Assign(display->fCopyright);
    fAdditionalLink->Assign(display->fAdditionalLink);
    AdvEmpty = display->AdvEmpty;
  }
  return inherited::AssignFrom(Source);
}

RTL_CLASS_IMPL(TXFotoInfoObject,
  .Property("ImageName", &TXFotoInfoObject::ImageName, nullptr)
  .Property("Author", &TXFotoInfoObject::Author, nullptr)
  .Property("AuthorWeb", &TXFotoInfoObject::AuthorWeb, nullptr)
  .Property("AuthorWebCaption", &TXFotoInfoObject::AuthorWebCaption, nullptr)
  .Property("Web", &TXFotoInfoObject::Web, nullptr)
  .Property("WebCaption", &TXFotoInfoObject::WebCaption, nullptr)
  .Property("License", &TXFotoInfoObject::License, nullptr)
  .Property("PrintLink", &TXFotoInfoObject::PrintLink, nullptr)
  .Property("CommercialLink", &TXFotoInfoObject::CommercialLink, nullptr)
  .Property("PrintEmpty", &TXFotoInfoObject::PrintEmpty).Default(false)
  .Property("CommercialEmpty", &TXFotoInfoObject::CommercialEmpty).Default(false)
  .Property("AdvEmpty", &TXFotoInfoObject::AdvEmpty).Default(true))

void TXFotoInfoObject::CreateMembers() {
  inherited::CreateMembers();
  for (auto*& texts : fTexts) texts = NewTexts<TXColorStrings>(this);
  fLicense = New<TXLicenseStrings>(this, TXStorableColorStringItem::StaticClass());
  fLicense->DefaultLanguage()->SetLgID(English);
  fPrintLink = NewTexts<TXStrings>(this);
  fCommercialLink = NewTexts<TXStrings>(this);
}

void TXFotoInfoObject::Destroy() {
  for (auto*& texts : fTexts) FreeAndNil(texts);
  FreeAndNil(fLicense);
  FreeAndNil(fPrintLink);
  FreeAndNil(fCommercialLink);
  inherited::Destroy();
}

void TXFotoInfoObject::Clear() {
  inherited::Clear();
  for (auto* texts : fTexts) ClearTexts(texts);
  ClearTexts(fLicense);
  ClearTexts(fPrintLink);
  ClearTexts(fCommercialLink);
  PrintEmpty = false;
  CommercialEmpty = false;
  AdvEmpty = true;
}

bool TXFotoInfoObject::AssignFrom(TPersistent* Source) {
  if (auto* info = dynamic_cast<TXFotoInfoObject*>(Source); info && info != this) {
    for (size_t i = 0; i < std::size(fTexts); ++i) fTexts[i]->Assign(info->fTexts[i]);
    fLicense->Assign(info->fLicense);
    fPrintLink->Assign(info->fPrintLink);
    fCommercialLink->Assign(info->fCommercialLink);
    PrintEmpty = info->PrintEmpty;
    CommercialEmpty = info->CommercialEmpty;
    AdvEmpty = info->AdvEmpty;
  }
  return inherited::AssignFrom(Source);
}

void TXFotoInfoObject::SetStoreData(bool Flag) {
  inherited::SetStoreData(Flag);
  for (int i = 0; i < fLicense->Count(); ++i) fLicense->GetItem(i)->SetStoreData(Flag);
}

RTL_CLASS_IMPL(TXFotoVornObject,
  .Property("AdvEmpty", &TXFotoVornObject::AdvEmpty).Default(false))

void TXFotoVornObject::Clear() { inherited::Clear(); }

bool TXFotoVornObject::AssignFrom(TPersistent* Source) {
  if (auto* vorn = dynamic_cast<TXFotoVornObject*>(Source)) AdvEmpty = vorn->AdvEmpty;
  return inherited::AssignFrom(Source);
}

RTL_CLASS_IMPL(TXFotoItemPrjObject,
  .Property("UseDefaultImageData", &TXFotoItemPrjObject::UseDefaultImageData).Default(false))

bool TXFotoItemPrjObject::AssignFrom(TPersistent* Source) {
  if (auto* prj = dynamic_cast<TXFotoItemPrjObject*>(Source)) UseDefaultImageData = prj->UseDefaultImageData;
  return inherited::AssignFrom(Source);
}

// ---- Photographs ---------------------------------------------------------------------

RTL_CLASS_IMPL(TXFotoItem,
  .Property("Prj", &TXFotoItem::Prj, nullptr)
  .Property("UseInfo", &TXFotoItem::UseInfo).Default(false)
  .Property("UseVorn", &TXFotoItem::UseVorn).Default(false))

void TXFotoItem::CreateMembers() {
  inherited::CreateMembers();
  fPrj = New<TXFotoItemPrjObject>();
}

void TXFotoItem::Destroy() {
  FreeAndNil(fPrj);
  FreeAndNil(fDisplay);
  DropRecords();
  inherited::Destroy();
}

void TXFotoItem::Clear() {
  inherited::Clear();
  if (fPrj) fPrj->Clear();
}

void TXFotoItem::DropRecords() {
  FreeAndNil(fInfo);
  FreeAndNil(fVorn);
}

void TXFotoItem::NewInfo() {
  FreeAndNil(fInfo);
  if (UseInfo) fInfo = New<TXFotoInfoObject>();
}

void TXFotoItem::NewVorn() {
  FreeAndNil(fVorn);
  if (UseVorn) fVorn = New<TXFotoVornObject>();
}

void TXFotoItem::NewDisplay() {
  FreeAndNil(fDisplay);
  fDisplay = New<TXFotoDisplayObject>();
}

namespace {

// Copies a record of the source into a renewed own one (Renew may make none), or frees
// the own one when the source has none.
template <class R>
void CopyRecord(R* From, R*& Own, void (TXFotoItem::*Renew)(), TXFotoItem* Item) {
  if (!From) {
    FreeAndNil(Own);
    return;
  }
  (Item->*Renew)();
  if (Own) Own->Assign(From);
}

}  // namespace

bool TXFotoItem::AssignFrom(TPersistent* Source) {
  auto* item = dynamic_cast<TXFotoItem*>(Source);
  if (item && item != this) {
    fPrj->Assign(item->fPrj);
    UseInfo = item->UseInfo;
    UseVorn = item->UseVorn;
    CopyRecord(item->fInfo, fInfo, &TXFotoItem::NewInfo, this);
    CopyRecord(item->fVorn, fVorn, &TXFotoItem::NewVorn, this);
    CopyRecord(item->fDisplay, fDisplay, &TXFotoItem::NewDisplay, this);
  }
  return inherited::AssignFrom(Source);
}

void TXFotoItem::SetStoreData(bool Value) {
  inherited::SetStoreData(Value);
  if (fDisplay) fDisplay->SetStoreData(Value);
  if (fInfo) fInfo->SetStoreData(Value);
  if (fVorn) fVorn->SetStoreData(Value);
}

// ---- Pack ----------------------------------------------------------------------------

RTL_CLASS_IMPL(TXFotoPack)

TXFotoPack::TXFotoPack(TComponent* AOwner)
    : TXLC(AOwner),
      fHeader(New<TXFotoPackHeader>()),
      fDisplay(New<TXFotoDisplay>()),
      fInfo(New<TXFotoInfo>()),
      fVorn(New<TXFotoVorn>()),
      fFotos(New<TXFotoCollection>(this)),
      fCurrent(New<TXFotoCollection>(this)) {
  fCurrent->Add();
}

void TXFotoPack::Destroy() {
  FreeAndNil(fHeader);
  FreeAndNil(fDisplay);
  FreeAndNil(fInfo);
  FreeAndNil(fVorn);
  FreeAndNil(fFotos);
  FreeAndNil(fCurrent);
  inherited::Destroy();
}

bool TXFotoPack::AssignFrom(TPersistent* Source) {
  if (auto* pack = dynamic_cast<TXFotoPack*>(Source); pack && pack != this) {
    fHeader->Assign(pack->fHeader);
    fDisplay->Assign(pack->fDisplay);
    fInfo->Assign(pack->fInfo);
    fVorn->Assign(pack->fVorn);
    fFotos->Assign(pack->fFotos);
    CurrentFoto()->Assign(pack->CurrentFoto());
  }
  return inherited::AssignFrom(Source);
}

void TXFotoPack::Clear() {
  fHeader->Clear();
  fDisplay->Clear();
  fInfo->Clear();
  fVorn->Clear();
  fFotos->Clear();
  CurrentFoto()->Clear();
}

TXFotoPackUseAdv TXFotoPack::GetUseAdv() const {
  if (fHeader->UseAdv != fpaUnknown) return fHeader->UseAdv;
  switch (fDisplay->Sponsor) {
    case fpsDefault: return fpaDefault;
    case fpsForceDefault: return fpaForceDefault;
    case fpsFotoPack: return fpaFotoPack;
    case fpsForceFotoPack: return fpaForceFotoPack;
    default: return fpaNone;
  }
}

namespace {

const std::initializer_list<TClass>& StoredPackClasses() {
  static const std::initializer_list<TClass> classes = {
      TXFotoPackHeader::StaticClass(),    TXFotoDisplay::StaticClass(),    TXFotoInfo::StaticClass(),
      TXFotoVorn::StaticClass(),          TXFotoDisplayObject::StaticClass(), TXFotoInfoObject::StaticClass(),
      TXFotoVornObject::StaticClass(),    TXFotoItem::StaticClass()};
  return classes;
}

}  // namespace

void InitializeFotoPack() { RegisterClasses(StoredPackClasses()); }
void FinalizeFotoPack() { UnRegisterClasses(StoredPackClasses()); }

}  // namespace XFoto::Pack
