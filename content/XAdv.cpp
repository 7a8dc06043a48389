#include "XAdv.h"

#include "Rtl.Streams.h"
#include "Rtl.StringList.h"
#include "Rtl.SystemTime.h"
#include "XAppW.h"
#include "XMLFiler.h"
#include "XNet.Cgi.h"
#include "XNet.Classes.h"
#include "XNet.Engine.h"
#include "XNet.Servers.h"

#include <QFileInfo>

namespace XAdv {

using namespace XNet::Engine;

QString AdvFileName;
QString AdsCgiPath = QStringLiteral("/cgi-bin/adv.cgi");

namespace {

constexpr int32_t BuiltInBit = 2;

TXAdClock& AdClock() {
  static TXAdClock clock = [] { return Rtl::Now(); };
  return clock;
}

void SetBuiltInForm(bool BuiltIn) {
  int32_t& flags = VarAdvStreamType().Param3;
  flags = BuiltIn ? (flags | BuiltInBit) : (flags & ~BuiltInBit);
}

TXMLAdvData* ReplyOf(TXNetWrapper* Wrapper) {
  return Wrapper && Wrapper->Pending ? dynamic_cast<TXMLAdvData*>(Wrapper->Pending->Target) : nullptr;
}

// A plain load of the file in file form, else of the built-in stream in its form.
bool ReadPlain(Rtl::TStream* BuiltIn, const QString& FileName, TXAdvData* Data) {
  SetBuiltInForm(false);
  if (QFileInfo(FileName).isFile() && LoadAdvDataFile(FileName, TXVarAdvFiler::StaticClass(), Data)) return true;
  if (!BuiltIn) return false;
  SetBuiltInForm(true);
  BuiltIn->SetPosition(0);
  const bool loaded = ReadAdvData(BuiltIn, TXVarAdvFiler::StaticClass(), Data);
  SetBuiltInForm(false);
  return loaded;
}

}  // namespace

TXAdClock SetAdClock(TXAdClock Clock) { return std::exchange(AdClock(), std::move(Clock)); }

// ---- Reply ---------------------------------------------------------------------------

RTL_CLASS_IMPL(TXMLAdItem,
  .Property("Billboard", &TXMLAdItem::Billboard))

bool TXMLAdItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* ad = dynamic_cast<TXMLAdItem*>(Source)) Billboard = ad->Billboard;
  return inherited::AssignFrom(Source);
}

RTL_CLASS_IMPL(TXMLAdCollection)

RTL_CLASS_IMPL(TXMLAdvData,
  .Property("Ping", &TXMLAdvData::Ping, nullptr)
  .Property("Ads", &TXMLAdvData::Ads, nullptr))

void TXMLAdvData::CreateMembers() {
  inherited::CreateMembers();
  fPing = Rtl::New<TXPing>();
  fAds = Rtl::New<TXMLAdCollection>(nullptr);
}

void TXMLAdvData::Destroy() {
  Rtl::FreeAndNil(fPing);
  Rtl::FreeAndNil(fAds);
  inherited::Destroy();
}

// ---- Components ----------------------------------------------------------------------

RTL_CLASS_IMPL(TXCustomAdv,
  .Property("optSingleClient", &TXCustomAdv::optSingleClient, &TXCustomAdv::SetoptSingleClient).Default(false))

void TXCustomAdv::Construct() {
  inherited::Construct();
  fData = Rtl::New<TXAdvData>();
}

void TXCustomAdv::Destroy() {
  Rtl::FreeAndNil(fData);
  inherited::Destroy();
}

void TXCustomAdv::ClearData() { fData->Clear(); }

QString TXCustomAdv::GetClientIDs() const {
  return fSingleClient ? fData->Clients()->FirstClientID() : fData->Clients()->AllClientIDs();
}

RTL_CLASS_IMPL(TXAdv,
  .Property("OnDownloadComplete", &TXAdv::OnDownloadComplete))

void TXAdv::MarkAndListAds(Rtl::TObject*, TXNetWrapper* Wrapper) {
  TXMLAdvData* reply = ReplyOf(Wrapper);
  if (!reply) return;
  for (int i = 0; i < reply->Ads()->Count(); ++i) {
    TXMLAdItem* offered = reply->Ads()->Ad(i);
    TXBillboardItem* billboard = Data()->Billboards()->FindItem(offered->Billboard);
    const int at = billboard ? billboard->Ads()->IndexOfNameAndLgID(offered->GetDisplayName(), offered->GetLgID()) : -1;
    if (at < 0) {
      offered->StateBits |= adsToDownload;
      continue;
    }
    TXAdItem* held = billboard->Ads()->GetItem(at);
    held->StateBits |= adsOnServer;
    if (held->Update < offered->Update) {
      held->StateBits |= adsToDownload;
      offered->StateBits |= adsToDownload;
    }
  }
  for (int b = 0; b < Data()->Billboards()->Count(); ++b) {
    TXAdCollection* ads = Data()->Billboards()->GetItem(b)->Ads();
    for (int i = ads->Count() - 1; i >= 0; --i) {
      if (ads->GetItem(i)->StateBits & adsOnServer) continue;
      ads->Delete(i);
      Modified = true;
    }
  }
  Rtl::TOwned<Rtl::TStringList> urls = Rtl::MakeOwned<Rtl::TStringList>();
  for (int i = 0; i < reply->Ads()->Count(); ++i)
    if (reply->Ads()->Ad(i)->StateBits & adsToDownload) reply->Ads()->Ad(i)->ListPartURLs(Wrapper->Pending->ServerURL, urls.get());
  for (int i = 0; i < urls->Count(); ++i)
    if (!Wrapper->Pending->Files->FindByURL(urls->Strings(i))) Wrapper->Pending->Files->AddSimpleFile(urls->Strings(i), QString());
}

void TXAdv::MergeAds(Rtl::TObject*, TXNetWrapper* Wrapper) {
  SetBuiltInForm(false);
  bool success = Wrapper->Result == nrSuccess || Wrapper->Result == nrNothingNew;
  TXMLAdvData* reply = ReplyOf(Wrapper);
  if (Wrapper->Result != nrNothingNew && reply) {
    for (int i = 0; i < reply->Ads()->Count(); ++i) {
      TXMLAdItem* offered = reply->Ads()->Ad(i);
      if (!(offered->StateBits & adsToDownload)) continue;
      if (!offered->LoadAllParts(Wrapper->Pending->ServerURL, Wrapper->Pending->Files)) {
        success = false;
        continue;
      }
      Modified = true;
      TXBillboardItem* billboard = Data()->Billboards()->FindItem(offered->Billboard);
      if (!billboard) billboard = Data()->AddBillboard(offered->Billboard, true);
      const int at = billboard->Ads()->IndexOfNameAndLgID(offered->GetDisplayName(), offered->GetLgID());
      TXAdItem* target = at >= 0 ? billboard->Ads()->GetItem(at) : billboard->Ads()->Add();
      target->Assign(offered);
    }
  }
  const bool saved = !Modified || SaveAdvDataFile(AdvFileName, TXVarAdvFiler::StaticClass(), Data());
  if (saved && success) LastCheck = AdClock()();
  Busy = false;
  if (OnDownloadComplete) OnDownloadComplete(this);
}

// ---- Loading and refreshing ------------------------------------------------------------

bool LoadAdvData(Rtl::TStream* BuiltIn, const QString& FileName, TXAdvData* Data, TXAdvIni* Ini) {
  const auto load = [&](bool BuiltInForm) {
    SetBuiltInForm(BuiltInForm);
    bool loaded = false;
    if (BuiltInForm) {
      if (BuiltIn) {
        BuiltIn->SetPosition(0);
        loaded = ReadAdvData(BuiltIn, TXVarAdvFiler::StaticClass(), Data);
      }
    } else {
      loaded = QFileInfo(FileName).isFile() && LoadAdvDataFile(FileName, TXVarAdvFiler::StaticClass(), Data);
    }
    if (loaded) {
      Data->ChooseAllParts();
      if (Ini) loaded = Ini->MergeInto(Data);
      Data->PrepareAds();
    } else {
      Data->ClearAllAds();
    }
    return loaded;
  };
  const bool loaded = load(false) || load(true);
  SetBuiltInForm(false);
  return loaded;
}

bool RequestAds(TXNetEngine* Engine, TXAdv* Adv, XNet::Servers::TXServerCollection* Servers, uint8_t DialogFlags) {
  try {
    const uint8_t flags = Servers ? (rfMemory | rfCgi | rfDateCheck | rfFileList) : (rfMemory | rfDateCheck | rfFileList);
    TXNetWrapper* wrapper =
        Engine->AddWrapper(&NetThreadOf<XNet::Cgi::TXSimpleTagCgiNetFilerThread>, DialogFlags & 1, flags, QString(),
                           QStringLiteral("ads"), TXNetWrapperEvent(Adv, &TXAdv::MergeAds),
                           TXNetWrapperEvent(Adv, &TXAdv::MarkAndListAds));
    TXInternetDataFiler* request = wrapper->Pending;
    request->SetTarget(Rtl::New<XMLFiler::TXMLFiler>(), Rtl::New<TXMLAdvData>());
    request->CheckDate = Adv->LastCheck;
    request->CallerServers = Servers;
    request->CgiPath = AdsCgiPath;
    const QString app = XAppW::AppWizard ? XAppW::AppWizard->AppID : QString();
    const QString release = XAppW::AppWizard ? XAppW::AppWizard->AppRelease : QString();
    XNet::Classes::NewPostParamsWriter(request->RefreshParams)->AddApp(app, release, QStringLiteral("adv"));
    Rtl::TIntf<XNet::Classes::IXHTTPParamsWriter> params = XNet::Classes::NewPostParamsWriter(request->Params);
    params->Add(QStringLiteral("capabilities"), QStringLiteral("1"));
    params->Add(QStringLiteral("app"), Adv->Data()->AppCode);
    params->Add(QStringLiteral("ids"), Adv->GetClientIDs());
    params->AddScreen();
    params->AddLanguage();
    request->CheckParams->Assign(request->Params);
    request->CheckParams->Add(QStringLiteral("timestamp=timestamp"));
    wrapper->Start();
    return true;
  } catch (...) {
    return false;
  }
}

void UpdateAdvData(Rtl::TStream* BuiltIn, const QString& FileName, TXNetEngine* Engine, uint8_t DialogFlags,
                   TXAdvIni* Ini, TXAdv* Adv, XNet::Servers::TXServerCollection* Servers, TXClientCollection* Clients) {
  if (Adv->Busy) return;
  Adv->Modified = false;
  Adv->Busy = true;
  bool started = false;
  try {
    if (Ini) Ini->AssignBillboards(Adv->Data());
    if (ReadPlain(BuiltIn, FileName, Adv->Data())) {
      Adv->Data()->MergeClients(Clients);
      Adv->Data()->ClearStateFlags();
      started = RequestAds(Engine, Adv, Servers, DialogFlags);
    }
  } catch (...) {
    started = false;
  }
  if (started) return;
  // Nothing to refresh from, or no request: the ads are shown as they are.
  LoadAdvData(BuiltIn, FileName, Adv->Data(), Ini);
  Adv->Busy = false;
}

void InitializeAdv() {
  Rtl::RegisterClasses({TXMLAdItem::StaticClass(), TXMLAdvData::StaticClass(), TXAdv::StaticClass()});
}

void FinalizeAdv() {
  AdvFileName.clear();
  Rtl::UnRegisterClasses({TXMLAdItem::StaticClass(), TXMLAdvData::StaticClass(), TXAdv::StaticClass()});
}

}  // namespace XAdv
