#include "XAdv.Classes.h"

#include "Rtl.Streams.h"
#include "Rtl.StringList.h"
#include "Rtl.SystemTime.h"
#include "XCore.App.Info.h"
#include "XCore.DateTime.h"
#include "XCore.Locale.h"
#include "XCtrls.VarPanel.h"
#include "XMaps.h"
#include "XMedia.Graphics.Containers.h"
#include "XMedia.Html.Containers.h"
#include "XMedia.h"
#include "XNet.Engine.h"
#include "XNet.Servers.h"

#include <QDate>
#include <QRandomGenerator>
#include <cmath>

namespace XAdv::Classes {

using XCore::Streams::Containers::TXStreamObject;

namespace {

constexpr int64_t DayZero = 0;  // 1899-12-30 is day 0
const QDate DateBase(1899, 12, 30);

Rtl::TDateTime WholeDays(Rtl::TDateTime Value) { return Rtl::TDateTime(std::floor(double(Value))); }

Rtl::TDateTime ReadDayText(const QString& Text) {
  const QStringList parts = Text.trimmed().split(u'.');
  if (parts.size() != 3) return Rtl::TDateTime(DayZero);
  bool okDay = false, okMonth = false, okYear = false;
  const QDate date(parts[2].toInt(&okYear), parts[1].toInt(&okMonth), parts[0].toInt(&okDay));
  if (!okDay || !okMonth || !okYear || !date.isValid()) return Rtl::TDateTime(DayZero);
  return Rtl::TDateTime(double(DateBase.daysTo(date)));
}

QString DayText(Rtl::TDateTime Value) {
  if (double(Value) == 0) return {};
  return DateBase.addDays(qint64(std::floor(double(Value)))).toString(QStringLiteral("dd.MM.yyyy"));
}

bool FormatUsable(uint32_t Format) { return Format < 256 && XCtrls::VarPanel::AvailableContentKinds().test(Format); }

}  // namespace

// ---- TXAdPart ------------------------------------------------------------------------

RTL_CLASS_IMPL(TXAdPart,
  .Property("Name", &TXAdPart::GetDisplayName, &TXAdPart::SetDisplayName)
  .Property("Format", &TXAdPart::Format, &TXAdPart::SetFormat)
  .Property("URL", &TXAdPart::URL, &TXAdPart::SetURL))

void TXAdPart::Destroy() {
  Rtl::FreeAndNil(fContent);
  inherited::Destroy();
}

Rtl::TClass TXAdPart::FilerClass() const {
  switch (fFormat) {
    case 1: return XMedia::TXRSimpleMapObjectFiler::StaticClass();
    case 2: return XMedia::TXRMapObjectFiler::StaticClass();
    case 3: return XMedia::TXRHtmlObjectFiler::StaticClass();
    case 4: return XMedia::TXRFlashObjectFiler::StaticClass();
    default: return nullptr;
  }
}

void TXAdPart::RecreateContent() {
  Rtl::FreeAndNil(fContent);
  switch (fFormat) {
    case 1: fContent = Rtl::New<XMaps::TXSimpleMapObject>(); break;
    case 2: fContent = Rtl::New<XMaps::TXMapObject>(); break;
    case 3: fContent = Rtl::New<XMedia::Html::Containers::TXHtmlObject>(); break;
    case 4: fContent = Rtl::New<XMedia::Html::Containers::TXFlashObject>(); break;
    default: break;
  }
}

void TXAdPart::SetFormat(uint32_t Value) {
  fFormat = Value;
  Rtl::FreeAndNil(fContent);
}

bool TXAdPart::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* part = dynamic_cast<TXAdPart*>(Source)) {
    fFormat = part->fFormat;
    fURL = part->fURL;
    Rtl::FreeAndNil(fContent);
    if (part->fContent) {
      RecreateContent();
      if (fContent) fContent->Assign(part->fContent);
    }
  }
  return inherited::AssignFrom(Source);
}

void TXAdPart::Clear() {
  inherited::Clear();
  fFormat = 0;
  fURL.clear();
  Rtl::FreeAndNil(fContent);
}

QString TXAdPart::ResolveURL(const QString& Base) const {
  if (fURL.isEmpty()) return {};
  if (fURL.startsWith(QStringLiteral("http://"))) return fURL;
  return Base + fURL;
}

bool TXAdPart::LoadContent(Rtl::TStream* Stream) {
  RecreateContent();
  if (!fContent) return true;
  if (XFiler::LoadObjectFromStream(Stream, FilerClass(), fContent, 0, {}, nullptr, false)) return true;
  Clear();
  return false;
}

bool TXAdPart::LoadFromDownloads(const QString& Base, XNet::Engine::TXNetFileCollection* Files) {
  const QString url = ResolveURL(Base);
  XNet::Engine::TXNetFileItem* file = url.isEmpty() ? nullptr : Files->FindByURL(url);
  if (!file) {
    // A part without address has nothing to load; one whose download is missing failed.
    if (!url.isEmpty()) return false;
    Clear();
    return true;
  }
  if (!file->Done || file->Data()->Size() == 0) return false;
  return LoadContent(file->Data());
}

// ---- TXAdItem ------------------------------------------------------------------------

namespace {

struct TTextValue {
  const char* Text;
  uint8_t Value;
};

uint8_t ReadText(const QString& Text, std::initializer_list<TTextValue> Accepted) {
  for (const TTextValue& accepted : Accepted)
    if (Text == QLatin1String(accepted.Text)) return accepted.Value;
  return 0;
}

QString WriteText(uint8_t Value, std::initializer_list<const char*> Written) {
  return Value < Written.size() ? QString::fromLatin1(Written.begin()[Value]) : QString();
}

}  // namespace

RTL_CLASS_IMPL(TXAdItem,
  .Property("Name", &TXAdItem::GetDisplayName, &TXAdItem::SetDisplayName)
  .Property("LgID", &TXAdItem::LgID, &TXAdItem::SetLgIDValue).Default(0)
  .Property("ClientID", &TXAdItem::ClientID)
  .Property("Capabilities", &TXAdItem::Capabilities).Default(0)
  .Property("Update", &TXAdItem::Update).Default(0)
  .Property("Category", &TXAdItem::CategoryText, &TXAdItem::SetCategoryText)
  .Property("SubCategory", &TXAdItem::SubCategoryText, &TXAdItem::SetSubCategoryText)
  .Property("DateStart", &TXAdItem::DateStartText, &TXAdItem::SetDateStartText)
  .Property("DateEnds", &TXAdItem::DateEndsText, &TXAdItem::SetDateEndsText)
  .Property("Expires", &TXAdItem::ExpiresText, &TXAdItem::SetExpiresText)
  .Property("XDays", &TXAdItem::XDays).Default(0)
  .Property("XTimes", &TXAdItem::XTimes).Default(0)
  .Property("ShowSeconds", &TXAdItem::ShowSeconds).Default(0)
  .Property("ShowApps", &TXAdItem::ShowApps, nullptr)
  .Property("HideApps", &TXAdItem::HideApps, nullptr)
  .Property("ExAction", &TXAdItem::ExActionText, &TXAdItem::SetExActionText)
  .Property("Part", &TXAdItem::Part, nullptr)
  .Property("ExPart", &TXAdItem::ExPart, nullptr)
  .Property("Parts", &TXAdItem::Parts, nullptr)
  .Property("ExParts", &TXAdItem::ExParts, nullptr))

void TXAdItem::CreateMembers() {
  inherited::CreateMembers();
  fShowApps = Rtl::New<XCore::App::Info::TXAppVersionsCollection>(this);
  fHideApps = Rtl::New<XCore::App::Info::TXAppVersionsCollection>(this);
  fPart = Rtl::New<TXAdPart>(nullptr);
  fExPart = Rtl::New<TXAdPart>(nullptr);
  fParts = Rtl::New<TXAdParts>(this);
  fExParts = Rtl::New<TXAdParts>(this);
}

void TXAdItem::Destroy() {
  ChosenPart = ChosenExPart = nullptr;
  Rtl::FreeAndNil(fShowApps);
  Rtl::FreeAndNil(fHideApps);
  Rtl::FreeAndNil(fPart);
  Rtl::FreeAndNil(fExPart);
  Rtl::FreeAndNil(fParts);
  Rtl::FreeAndNil(fExParts);
  inherited::Destroy();
}

QString TXAdItem::CategoryText() const { return WriteText(Category, {"", "Standard", "Default", "Alert", "Update"}); }
void TXAdItem::SetCategoryText(const QString& Value) {
  Category = ReadText(Value, {{"0", 1}, {"Standard", 1}, {"1", 2}, {"Default", 2}, {"Alert", 3}, {"Update", 4}});
}
QString TXAdItem::SubCategoryText() const { return WriteText(SubCategory, {"", "", "Live"}); }
void TXAdItem::SetSubCategoryText(const QString& Value) { SubCategory = ReadText(Value, {{"", 1}, {"None", 1}, {"Live", 2}}); }
QString TXAdItem::ExpiresText() const { return WriteText(Expires, {"", "", "Click", "XDays", "XTimes"}); }
void TXAdItem::SetExpiresText(const QString& Value) {
  Expires = ReadText(Value, {{"", 1}, {"0", 1}, {"None", 1}, {"Click", 2}, {"XDays", 3}, {"XTimes", 4}});
}
QString TXAdItem::ExActionText() const { return WriteText(ExAction, {"", "", "Over", "Click"}); }
void TXAdItem::SetExActionText(const QString& Value) {
  ExAction = ReadText(Value, {{"", 1}, {"None", 1}, {"adxNone", 1}, {"Over", 2}, {"Click", 3}});
}
QString TXAdItem::DateStartText() const { return DayText(DateStart); }
void TXAdItem::SetDateStartText(const QString& Value) { DateStart = ReadDayText(Value); }
QString TXAdItem::DateEndsText() const { return DayText(DateEnds); }
void TXAdItem::SetDateEndsText(const QString& Value) { DateEnds = ReadDayText(Value); }

bool TXAdItem::AssignFrom(Rtl::TPersistent* Source) {
  auto* ad = dynamic_cast<TXAdItem*>(Source);
  if (!ad) return inherited::AssignFrom(Source);
  ClientID = ad->ClientID;
  Capabilities = ad->Capabilities;
  Update = ad->Update;
  Category = ad->Category;
  SubCategory = ad->SubCategory;
  DateStart = ad->DateStart;
  DateEnds = ad->DateEnds;
  Expires = ad->Expires;
  XDays = ad->XDays;
  XTimes = ad->XTimes;
  ShowSeconds = ad->ShowSeconds;
  ExAction = ad->ExAction;
  fShowApps->Assign(ad->fShowApps);
  fHideApps->Assign(ad->fHideApps);
  fPart->Assign(ad->fPart);
  fExPart->Assign(ad->fExPart);
  fParts->Assign(ad->fParts);
  fExParts->Assign(ad->fExParts);
  FirstShow = ad->FirstShow;
  ShowCount = ad->ShowCount;
  StateBits = ad->StateBits;
  const bool result = inherited::AssignFrom(Source);
  ChooseParts();
  return result;
}

void TXAdItem::Clear() {
  inherited::Clear();
  ClientID.clear();
  Capabilities = Update = XDays = XTimes = ShowSeconds = ShowCount = 0;
  Category = adcStandard;
  SubCategory = 1;
  Expires = adeNone;
  ExAction = 1;
  DateStart = DateEnds = FirstShow = Rtl::TDateTime();
  ChosenPart = ChosenExPart = nullptr;
  if (!fPart) return;
  fShowApps->Clear();
  fHideApps->Clear();
  fPart->Clear();
  fExPart->Clear();
  fParts->Clear();
  fExParts->Clear();
}

void TXAdItem::ChooseParts() {
  const auto first = [](TXAdParts* Parts, TXAdPart* Single) -> TXAdPart* {
    for (int i = 0; i < Parts->Count(); ++i)
      if (FormatUsable(Parts->GetItem(i)->Format())) return Parts->GetItem(i);
    return FormatUsable(Single->Format()) ? Single : nullptr;
  };
  ChosenPart = first(fParts, fPart);
  ChosenExPart = ChosenPart ? first(fExParts, fExPart) : nullptr;
}

bool TXAdItem::IsEligibleOn(Rtl::TDateTime Today) const {
  const XCore::DateTime::TXDateRange dates{DateStart, DateEnds};
  if (Capabilities > 1 || !dates.ContainsOpen(Today)) return false;
  if (Category == adcUnknown || ExAction == 0 || !ChosenPart) return false;
  switch (Expires) {
    case adeNone: break;
    case adeClick:
      if (double(FirstShow) < 0) return false;
      break;
    case adeXDays:
      if (XDays != 0 && double(FirstShow) > 0 && double(WholeDays(FirstShow)) + XDays < double(WholeDays(Today))) return false;
      break;
    case adeXTimes:
      if (XTimes != 0 && ShowCount >= XTimes) return false;
      break;
    default: return false;
  }
  if (fShowApps->Count() > 0 && !fShowApps->Matches()) return false;
  return fHideApps->Count() == 0 || !fHideApps->Matches();
}

bool TXAdItem::IsEligible() const { return IsEligibleOn(Rtl::Now()); }

int TXAdItem::GetState() const {
  const Rtl::TDateTime today = Rtl::Now();
  if (IsEligibleOn(today)) return 0;
  if (Category == adcAlert || Category == adcUpdate) return 1;
  const XCore::DateTime::TXDateRange dates{DateStart, DateEnds};
  if (dates.ContainsOpen(today) && (Expires == adeClick || Expires == adeXDays || Expires == adeXTimes)) return 1;
  return 2;
}

bool TXAdItem::ClientMatches(const QString& AClientID) const {
  const QString xx = QStringLiteral("xx");
  return ClientID == AClientID || (ClientID == xx && AClientID.isEmpty()) || (ClientID.isEmpty() && AClientID == xx);
}

namespace {

// Keeps of Parts only the chosen one; the single part is cleared unless it is the chosen.
void KeepOnly(TXAdPart* Chosen, TXAdPart* Single, TXAdParts* Parts) {
  if (Chosen == Single) {
    Parts->Clear();
    return;
  }
  Single->Clear();
  for (int i = Parts->Count() - 1; i >= 0; --i)
    if (Parts->GetItem(i) != Chosen) Parts->Delete(i);
}

}  // namespace

void TXAdItem::KeepChosenParts() {
  KeepOnly(ChosenPart, fPart, fParts);
  KeepOnly(ChosenExPart, fExPart, fExParts);
}

void TXAdItem::ClearParts() {
  ChosenPart = ChosenExPart = nullptr;
  fPart->Clear();
  fExPart->Clear();
  fParts->Clear();
  fExParts->Clear();
}

std::vector<TXAdPart*> TXAdItem::AllParts() const {
  std::vector<TXAdPart*> parts{fPart, fExPart};
  for (int i = 0; i < fParts->Count(); ++i) parts.push_back(fParts->GetItem(i));
  for (int i = 0; i < fExParts->Count(); ++i) parts.push_back(fExParts->GetItem(i));
  return parts;
}

void TXAdItem::ListPartURLs(const QString& Base, Rtl::TStringList* List) const {
  for (TXAdPart* part : AllParts())
    if (!part->URL().isEmpty()) List->Add(part->ResolveURL(Base));
}

bool TXAdItem::LoadAllParts(const QString& Base, XNet::Engine::TXNetFileCollection* Files) {
  for (TXAdPart* part : AllParts())
    if (!part->LoadFromDownloads(Base, Files)) return false;
  return true;
}

// ---- Collections ---------------------------------------------------------------------

RTL_CLASS_IMPL(TXAdParts)

RTL_CLASS_IMPL(TXAdCollection)

int TXAdCollection::IndexOfNameAndLgID(const QString& Name, uint32_t LgID) const {
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i)->GetLgID() == LgID && GetItem(i)->GetDisplayName() == Name) return i;
  return -1;
}

bool TXAdCollection::HasEligibleAd(const QString& ClientID) const {
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i)->ClientID == ClientID && GetItem(i)->IsEligible()) return true;
  return false;
}

RTL_CLASS_IMPL(TXAdsData,
  .Property("Width", &TXAdsData::Width).Default(240)
  .Property("Height", &TXAdsData::Height).Default(65))

bool TXAdsData::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* data = dynamic_cast<TXAdsData*>(Source)) {
    Width = data->Width;
    Height = data->Height;
  }
  return inherited::AssignFrom(Source);
}

RTL_CLASS_IMPL(TXBillboardItem,
  .Property("Ads", &TXBillboardItem::Ads, nullptr))

void TXBillboardItem::CreateMembers() {
  inherited::CreateMembers();
  fAds = Rtl::New<TXAdCollection>(this);
  fAdsData = Rtl::New<TXAdsData>();
}

void TXBillboardItem::Destroy() {
  Rtl::FreeAndNil(fAds);
  Rtl::FreeAndNil(fAdsData);
  inherited::Destroy();
}

bool TXBillboardItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* billboard = dynamic_cast<TXBillboardItem*>(Source)) {
    fAds->Assign(billboard->fAds);
    fAds->ActiveName = billboard->fAds->ActiveName;
    fAdsData->Assign(billboard->fAdsData);
  }
  return inherited::AssignFrom(Source);
}

RTL_CLASS_IMPL(TXBillboardCollection)

RTL_CLASS_IMPL(TXClientItem,
  .Property("AboutText", &TXClientItem::AboutText, nullptr)
  .Property("AboutImage", &TXClientItem::AboutImage, nullptr))

void TXClientItem::Construct() {
  inherited::Construct();
  SetDisplayName(QStringLiteral("xx"));
}

void TXClientItem::CreateMembers() {
  inherited::CreateMembers();
  fAboutText = Rtl::New<XCore::Strings::Containers::TXStringCollection<>>(this);
  fAboutImage = Rtl::New<XMedia::Graphics::Containers::TXImageObject>();
}

void TXClientItem::Destroy() {
  Rtl::FreeAndNil(fAboutText);
  Rtl::FreeAndNil(fAboutImage);
  inherited::Destroy();
}

bool TXClientItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* client = dynamic_cast<TXClientItem*>(Source)) {
    fAboutText->Assign(client->fAboutText);
    fAboutImage->Assign(client->fAboutImage);
  }
  return inherited::AssignFrom(Source);
}

RTL_CLASS_IMPL(TXClientCollection)

QString TXClientCollection::FirstClientID() const {
  const QString first = Count() > 0 ? GetItem(0)->GetDisplayName() : QString();
  return first.isEmpty() ? QStringLiteral("xx") : first;
}

QString TXClientCollection::AllClientIDs() const {
  QString ids;
  for (int i = 0; i < Count(); ++i) {
    const QString name = GetItem(i)->GetDisplayName();
    if (name.isEmpty()) continue;
    if (i > 0) ids += u';';
    ids += name;
  }
  return ids.isEmpty() ? QStringLiteral("xx") : ids;
}

RTL_CLASS_IMPL(TXPing,
  .Property("TimeStamp", &TXPing::TimeStamp)
  .Property("Start", &TXPing::Start)
  .Property("Expires", &TXPing::Expires)
  .Property("Interval", &TXPing::Interval).Default(7))

bool TXPing::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* ping = dynamic_cast<TXPing*>(Source)) {
    TimeStamp = ping->TimeStamp;
    Start = ping->Start;
    Expires = ping->Expires;
    Interval = ping->Interval;
  }
  return inherited::AssignFrom(Source);
}

void TXPing::Clear() {
  inherited::Clear();
  TimeStamp = Start = Expires = Rtl::TDateTime();
  Interval = 7;
}

// ---- TXAdvData -----------------------------------------------------------------------

RTL_CLASS_IMPL(TXAdvData,
  .Property("Clients", &TXAdvData::Clients, nullptr)
  .Property("Ping", &TXAdvData::Ping, nullptr)
  .Property("BillboardNames", &TXAdvData::BillboardNames, nullptr))

void TXAdvData::CreateMembers() {
  inherited::CreateMembers();
  fClients = Rtl::New<TXClientCollection>(nullptr);
  fPing = Rtl::New<TXPing>();
  fBillboardNames = Rtl::New<Rtl::TStringList>();
  fBillboardNames->SetSorted(true);
  fBillboardNames->SetDuplicates(Rtl::dupIgnore);
  fBillboards = Rtl::New<TXBillboardCollection>(nullptr);
}

void TXAdvData::Destroy() {
  Rtl::FreeAndNil(fClients);
  Rtl::FreeAndNil(fPing);
  Rtl::FreeAndNil(fBillboardNames);
  Rtl::FreeAndNil(fBillboards);
  inherited::Destroy();
}

bool TXAdvData::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* data = dynamic_cast<TXAdvData*>(Source)) {
    fClients->Assign(data->fClients);
    fPing->Assign(data->fPing);
    fBillboardNames->Assign(data->fBillboardNames);
    fBillboards->Assign(data->fBillboards);
    AppCode = data->AppCode;
  }
  return inherited::AssignFrom(Source);
}

void TXAdvData::Clear() {
  inherited::Clear();
  if (!fClients) return;
  fClients->Clear();
  fBillboards->Clear();
  fBillboardNames->Clear();
  fPing->Clear();
}

TXBillboardItem* TXAdvData::AddBillboard(const QString& Name, bool Unique) {
  QString name = Name;
  if (Unique) {
    for (int counter = 1; fBillboards->FindItem(name); ++counter) name += QString::number(counter);
  } else if (fBillboards->FindItem(name)) {
    return nullptr;
  }
  TXBillboardItem* billboard = fBillboards->Add();
  billboard->SetDisplayName(name);
  return billboard;
}

void TXAdvData::ChooseAllParts() {
  for (int b = 0; b < fBillboards->Count(); ++b) {
    TXAdCollection* ads = fBillboards->GetItem(b)->Ads();
    for (int i = 0; i < ads->Count(); ++i) ads->GetItem(i)->ChooseParts();
  }
}

void TXAdvData::PrepareAds() {
  for (int b = 0; b < fBillboards->Count(); ++b) {
    TXAdCollection* ads = fBillboards->GetItem(b)->Ads();
    KeepCurrentLanguage(ads);
    for (int i = ads->Count() - 1; i >= 0; --i) {
      TXAdItem* ad = ads->GetItem(i);
      switch (ad->GetState()) {
        case 0: ad->KeepChosenParts(); break;
        case 1: ad->ClearParts(); break;
        default: ads->Delete(i);
      }
    }
  }
}

bool TXAdvData::HasClientAds(const QString& ClientID) const {
  for (int b = 0; b < fBillboards->Count(); ++b)
    if (fBillboards->GetItem(b)->Ads()->HasEligibleAd(ClientID)) return true;
  return false;
}

void TXAdvData::MergeClients(TXClientCollection* Clients) {
  for (int i = 0; Clients && i < Clients->Count(); ++i)
    if (!fClients->FindItem(Clients->GetItem(i)->GetDisplayName())) fClients->Add()->Assign(Clients->GetItem(i));
}

void TXAdvData::ClearAllAds() {
  for (int b = 0; b < fBillboards->Count(); ++b) fBillboards->GetItem(b)->Ads()->Clear();
}

void TXAdvData::ClearStateFlags() {
  for (int b = 0; b < fBillboards->Count(); ++b) {
    TXAdCollection* ads = fBillboards->GetItem(b)->Ads();
    for (int i = 0; i < ads->Count(); ++i) ads->GetItem(i)->StateBits &= ~(adsOnServer | adsToDownload);
  }
}

// ---- Remembered display state ------------------------------------------------------

RTL_CLASS_IMPL(TXAdIniItem,
  .Property("Name", &TXAdIniItem::GetDisplayName, &TXAdIniItem::SetDisplayName)
  .Property("LgID", &TXAdIniItem::LgID, &TXAdIniItem::SetLgIDValue).Default(0)
  .Property("FirstShow", &TXAdIniItem::FirstShow)
  .Property("ShowCount", &TXAdIniItem::ShowCount).Default(0))

bool TXAdIniItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* ad = dynamic_cast<TXAdItem*>(Source)) {
    FirstShow = ad->FirstShow;
    ShowCount = ad->ShowCount;
  } else if (auto* remembered = dynamic_cast<TXAdIniItem*>(Source)) {
    FirstShow = remembered->FirstShow;
    ShowCount = remembered->ShowCount;
  }
  return inherited::AssignFrom(Source);
}

RTL_CLASS_IMPL(TXAdIniCollection,
  .Property("ActiveName", &TXAdIniCollection::GetActiveName, &TXAdIniCollection::SetActiveName))

RTL_CLASS_IMPL(TXBillboardIniItem,
  .Property("Ads", &TXBillboardIniItem::Ads, nullptr))

void TXBillboardIniItem::CreateMembers() {
  inherited::CreateMembers();
  fAds = Rtl::New<TXAdIniCollection>(this);
}

void TXBillboardIniItem::Destroy() {
  Rtl::FreeAndNil(fAds);
  inherited::Destroy();
}

RTL_CLASS_IMPL(TXBillboardIniCollection)

RTL_CLASS_IMPL(TXAdvIni,
  .Property("CheckedDate", &TXAdvIni::CheckedDate)
  .Property("Billboards", &TXAdvIni::Billboards, nullptr)
  .Property("Servers", &TXAdvIni::Servers, nullptr))

void TXAdvIni::CreateMembers() {
  inherited::CreateMembers();
  fBillboards = Rtl::New<TXBillboardIniCollection>(nullptr);
  fServers = Rtl::New<XNet::Servers::TXServerCollection>(nullptr);
}

void TXAdvIni::Destroy() {
  Rtl::FreeAndNil(fServers);
  Rtl::FreeAndNil(fBillboards);
  inherited::Destroy();
}

bool TXAdvIni::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* ini = dynamic_cast<TXAdvIni*>(Source)) {
    CheckedDate = ini->CheckedDate;
    fBillboards->Assign(ini->fBillboards);
    fServers->Assign(ini->fServers);
  }
  return inherited::AssignFrom(Source);
}

bool TXAdvIni::AssignBillboards(TXAdvData* Data) {
  try {
    fBillboards->Clear();
    for (int b = 0; b < Data->Billboards()->Count(); ++b) {
      TXBillboardItem* billboard = Data->Billboards()->GetItem(b);
      TXBillboardIniItem* remembered = fBillboards->Add();
      remembered->SetDisplayName(billboard->GetDisplayName());
      remembered->Ads()->ActiveName = billboard->Ads()->ActiveName;
      for (int i = 0; i < billboard->Ads()->Count(); ++i) {
        TXAdItem* ad = billboard->Ads()->GetItem(i);
        TXAdIniItem* item = remembered->Ads()->Add();
        item->SetDisplayName(ad->GetDisplayName());
        item->SetLgID(ad->GetLgID());
        item->Assign(ad);
      }
    }
    return true;
  } catch (...) {
    return false;
  }
}

bool TXAdvIni::MergeInto(TXAdvData* Data) {
  try {
    for (int b = 0; b < fBillboards->Count(); ++b) {
      TXBillboardIniItem* remembered = fBillboards->GetItem(b);
      TXBillboardItem* billboard = Data->Billboards()->FindItem(remembered->GetDisplayName());
      if (!billboard) continue;
      billboard->Ads()->ActiveName = remembered->Ads()->ActiveName;
      for (int i = 0; i < remembered->Ads()->Count(); ++i) {
        TXAdIniItem* state = remembered->Ads()->Ad(i);
        if (TXAdItem* ad = billboard->Ads()->FindItem(state->GetDisplayName())) {
          ad->FirstShow = state->FirstShow;
          ad->ShowCount = state->ShowCount;
        }
      }
    }
    return true;
  } catch (...) {
    return false;
  }
}

// ---- Choice and rotation ------------------------------------------------------------

namespace {

TXRandomIndex& RandomIndex() {
  static TXRandomIndex random = [](int Count) { return int(QRandomGenerator::global()->bounded(Count)); };
  return random;
}

bool InSet(TXAdCategories Set, uint8_t Value) { return Value < 8 && (Set & (1u << Value)); }

}  // namespace

TXRandomIndex SetRandomIndex(TXRandomIndex Random) { return std::exchange(RandomIndex(), std::move(Random)); }

void KeepCurrentLanguage(TXAdCollection* Ads, uint32_t LgID) {
  const uint32_t primary = XCore::Locale::TXBVLocale::PrimaryOf(LgID);
  bool hasOwn = false, hasNeutral = false;
  for (int i = 0; i < Ads->Count(); ++i) {
    const uint32_t lg = Ads->GetItem(i)->GetLgID();
    hasOwn = hasOwn || lg == LgID || lg == primary;
    hasNeutral = hasNeutral || lg == 0;
  }
  const bool dropEnglish = hasOwn ? !(LgID == 9 || primary == 9) : hasNeutral;
  for (int i = Ads->Count() - 1; i >= 0; --i) {
    const uint32_t lg = Ads->GetItem(i)->GetLgID();
    const bool drop = lg == 0 ? hasOwn : lg == 9 ? dropEnglish : (lg != LgID && lg != primary);
    if (drop) Ads->Delete(i);
  }
}

void KeepCurrentLanguage(TXAdCollection* Ads) {
  XCore::Locale::TXBVLocale* locale = XCore::Locale::BVLocale();
  KeepCurrentLanguage(Ads, locale ? locale->LangID() : 9);
}

TXAdItem* FindNextAd(TXAdCollection* Ads, const QString& ClientID, TXAdCategories Categories,
                     TXAdCategories SubCategories) {
  const int count = Ads->Count();
  if (count == 0) return nullptr;
  const int start = Ads->IndexOfName(Ads->ActiveName) + 1;
  const Rtl::TDateTime now = Rtl::Now();
  for (int step = 0; step < count; ++step) {
    TXAdItem* ad = Ads->GetItem((start + step) % count);
    if (!ad->IsEligibleOn(now) || !ad->ClientMatches(ClientID) || !InSet(Categories, ad->Category) ||
        !InSet(SubCategories, ad->SubCategory))
      continue;
    Ads->ActiveName = ad->GetDisplayName();
    if ((ad->Expires == adeClick || ad->Expires == adeXDays) && double(ad->FirstShow) == 0) ad->FirstShow = now;
    if (ad->Expires == adeXTimes) ++ad->ShowCount;
    return ad;
  }
  return nullptr;
}

TXAdItem* FindNextAdOrDefault(TXAdCollection* Ads, const QString& ClientID, TXAdCategories Categories,
                              TXAdCategories SubCategories) {
  if (TXAdItem* ad = FindNextAd(Ads, ClientID, Categories, SubCategories)) return ad;
  return FindNextAd(Ads, ClientID, DefaultCategories, SubCategories);
}

TXAdItem* FindRandomAd(TXAdCollection* Ads, const QString& ClientID, TXAdCategories Categories,
                       TXAdCategories SubCategories) {
  if (Ads->Count() == 0) return nullptr;
  const int index = std::clamp(RandomIndex()(Ads->Count()), 0, Ads->Count() - 1);
  Ads->ActiveName = Ads->GetItem(index)->GetDisplayName();
  return FindNextAdOrDefault(Ads, ClientID, Categories, SubCategories);
}

TXAdItem* FindRandomAdOrDefault(TXAdCollection* Ads, const QString& ClientID, TXAdCategories Categories,
                                TXAdCategories SubCategories) {
  if (TXAdItem* ad = FindRandomAd(Ads, ClientID, Categories, SubCategories)) return ad;
  return FindNextAd(Ads, ClientID, DefaultCategories, SubCategories);
}

// ---- The ".adv" file -----------------------------------------------------------------

RTL_CLASS_IMPL(TXAdvDataFilerGroup)

TXAdvDataFilerGroup::TXAdvDataFilerGroup() { Name = QStringLiteral("Data"); }

bool TXAdvDataFilerGroup::BeforeSaveObject(bool Raise) {
  auto* data = static_cast<TXAdvData*>(Obj);
  for (int b = 0; b < data->Billboards()->Count(); ++b)
    data->BillboardNames()->Add(data->Billboards()->GetItem(b)->GetDisplayName());
  static_cast<TXAdvFiler*>(Filer)->AddBillboardGroups(data);
  return inherited::BeforeSaveObject(Raise);
}

bool TXAdvDataFilerGroup::LoadGroup(XStreamFiler::TXRStream* Container, XFiler::TXProgress* Progress) {
  if (!inherited::LoadGroup(Container, Progress)) return false;
  auto* data = static_cast<TXAdvData*>(Obj);
  data->Billboards()->Clear();
  for (int i = 0; i < data->BillboardNames()->Count(); ++i) data->AddBillboard(data->BillboardNames()->Strings(i), true);
  static_cast<TXAdvFiler*>(Filer)->AddBillboardGroups(data);
  return true;
}

RTL_CLASS_IMPL(TXBillboardFilerGroup)

TXBillboardFilerGroup::TXBillboardFilerGroup() { ItemKindID = 900; }

void TXBillboardFilerGroup::Destroy() {
  ClearBlocks();
  inherited::Destroy();
}

void TXBillboardFilerGroup::ClearBlocks() {
  for (auto& [part, stream] : fBlocks) stream->Free();
  fBlocks.clear();
}

namespace {

// The blocks of an ad's parts by name.
std::vector<std::pair<QString, TXAdPart*>> PartBlocks(TXAdItem* Ad) {
  std::vector<std::pair<QString, TXAdPart*>> blocks{{QStringLiteral("Part"), Ad->Part()},
                                                    {QStringLiteral("ExPart"), Ad->ExPart()}};
  for (int i = 0; i < Ad->Parts()->Count(); ++i) blocks.emplace_back(QStringLiteral("Part%1").arg(i), Ad->Parts()->GetItem(i));
  for (int i = 0; i < Ad->ExParts()->Count(); ++i)
    blocks.emplace_back(QStringLiteral("ExPart%1").arg(i), Ad->ExParts()->GetItem(i));
  return blocks;
}

}  // namespace

bool TXBillboardFilerGroup::BeforeSaveItem(Rtl::TObject* Item, bool Raise) {
  ClearBlocks();
  auto* ad = dynamic_cast<TXAdItem*>(Item);
  if (!ad) return inherited::BeforeSaveItem(Item, Raise);
  for (const auto& [name, part] : PartBlocks(ad)) {
    if (!part->Content()) continue;
    auto* stream = Rtl::New<Rtl::TMemoryStream>();
    fBlocks.emplace_back(part, stream);
    if (!XFiler::SaveObjectToStream(stream, part->FilerClass(), part->Content(), 0, {}, nullptr, false)) return false;
  }
  return inherited::BeforeSaveItem(Item, Raise);
}

void TXBillboardFilerGroup::DefineItemData(Rtl::TObject* Item) {
  auto* ad = dynamic_cast<TXAdItem*>(Item);
  if (!ad) return;
  for (const auto& [name, part] : PartBlocks(ad))
    for (const auto& [blockPart, stream] : fBlocks)
      if (blockPart == part) XStreamFiler::DefineBlock(DataIndex(), name, stream);
}

void TXBillboardFilerGroup::DefineItemLoadData(Rtl::TObject* Item) {
  ClearBlocks();
  auto* ad = dynamic_cast<TXAdItem*>(Item);
  if (!ad) return;
  for (const auto& [name, part] : PartBlocks(ad)) {
    if (part->Format() == 0 || DataIndex()->DataIndex()->IndexOfName(name) < 0) continue;
    auto* stream = Rtl::New<Rtl::TMemoryStream>();
    fBlocks.emplace_back(part, stream);
    XStreamFiler::WantBlock(DataIndex(), name, stream);
  }
}

bool TXBillboardFilerGroup::LoadItemData(Rtl::TObject* Item, XStreamFiler::TXRStream* Container,
                                         XFiler::TXProgress* Progress, int HeaderIndex) {
  auto* ad = dynamic_cast<TXAdItem*>(Item);
  bool loaded = inherited::LoadItemData(Item, Container, Progress, HeaderIndex);
  for (const auto& [part, stream] : fBlocks) {
    stream->SetPosition(0);
    loaded = loaded && part->LoadContent(stream);
  }
  ClearBlocks();
  if (ad && !loaded) ad->Clear();
  return loaded;
}

RTL_CLASS_IMPL(TXAdvFiler)

TXAdvFiler::TXAdvFiler() {
  XCore::Formats::XStream::InitStreamType(StreamType, 900, 900, 0, 0, 0, QStringLiteral("Ads"));
}

void TXAdvFiler::Prepare(Rtl::TObject* AObj, int32_t AMode, const XFiler::TXFilerOptions& AOptions) {
  inherited::Prepare(AObj, AMode, AOptions);
  if (dynamic_cast<TXAdvData*>(AObj)) Groups()->AddGroup(this, TXAdvDataFilerGroup::StaticClass(), nullptr, AObj);
}

void TXAdvFiler::AddBillboardGroups(TXAdvData* Data) {
  for (int b = 0; b < Data->Billboards()->Count(); ++b) {
    TXBillboardItem* billboard = Data->Billboards()->GetItem(b);
    Groups()->AddNamedGroup(this, TXBillboardFilerGroup::StaticClass(), billboard->Ads(), billboard->AdsData(),
                            billboard->GetDisplayName());
  }
}

XCore::Formats::XStream::TXRStreamType& VarAdvStreamType() {
  static XCore::Formats::XStream::TXRStreamType type;
  return type;
}

void InitVarAdvStreamType() {
  XCore::Formats::XStream::InitStreamType(VarAdvStreamType(), 900, 900, 0, 0, 0, QStringLiteral("Ads"));
}

RTL_CLASS_IMPL(TXVarAdvFiler)

TXVarAdvFiler::TXVarAdvFiler() { StreamType = VarAdvStreamType(); }

bool LoadAdvDataFile(const QString& FileName, Rtl::TClass FilerClass, TXAdvData* Data) {
  try {
    return XFiler::LoadObjectFromFile(FileName, FilerClass, Data, 0, {}, nullptr, false);
  } catch (...) {
    return false;
  }
}

bool ReadAdvData(Rtl::TStream* Stream, Rtl::TClass FilerClass, TXAdvData* Data) {
  try {
    return XFiler::LoadObjectFromStream(Stream, FilerClass, Data, 0, {}, nullptr, false);
  } catch (...) {
    return false;
  }
}

bool SaveAdvDataStream(Rtl::TStream* Stream, Rtl::TClass FilerClass, Rtl::TObject* Object) {
  try {
    return XFiler::SaveObjectToStream(Stream, FilerClass, Object, 0, {}, nullptr, false);
  } catch (...) {
    return false;
  }
}

bool SaveAdvDataFile(const QString& FileName, Rtl::TClass FilerClass, Rtl::TObject* Object) {
  try {
    return XFiler::SaveObjectToFileSafe(FileName, FilerClass, Object, 0, {}, nullptr, false);
  } catch (...) {
    return false;
  }
}

bool ReadAdvDataRecord(Rtl::TStream* Record, TXAdvData* Data, Rtl::TClass FilerClass) {
  Record->SetPosition(0);
  const bool loaded = ReadAdvData(Record, FilerClass, Data);
  Data->ChooseAllParts();
  return loaded;
}

bool WriteAdvDataRecord(XFiler::TXDataIndex* Index, const QString& RecordName, Rtl::TMemoryStream* Record,
                        Rtl::TClass FilerClass, TXAdvData* Data) {
  Record->Clear();
  if (!SaveAdvDataStream(Record, FilerClass, Data)) return false;
  XStreamFiler::DefineBlock(Index, RecordName, Record);
  return true;
}

namespace {

const std::initializer_list<Rtl::TClass>& AdvClasses() {
  static const std::initializer_list<Rtl::TClass> classes = {
      TXAdPart::StaticClass(), TXAdItem::StaticClass(), TXAdsData::StaticClass(), TXBillboardItem::StaticClass(),
      TXClientItem::StaticClass(), TXPing::StaticClass(), TXAdvData::StaticClass(), TXAdIniItem::StaticClass(),
      TXBillboardIniItem::StaticClass(), TXAdvIni::StaticClass()};
  return classes;
}

}  // namespace

void InitializeAdvClasses() {
  Rtl::RegisterClasses(AdvClasses());
  InitVarAdvStreamType();
}

void FinalizeAdvClasses() { Rtl::UnRegisterClasses(AdvClasses()); }

}  // namespace XAdv::Classes
