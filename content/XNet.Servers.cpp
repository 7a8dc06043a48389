#include "XNet.Servers.h"

#include "Rtl.Http.h"
#include "XCore.Errors.h"
#include "XCore.Strings.h"
#include "XMLFiler.h"
#include "XNet.Classes.h"

#include <QMutex>

namespace XNet::Servers {

using namespace XNet::Classes;
using XCore::Strings::xStr;

RTL_CLASS_IMPL(TXServerItem,
  .Property("Domain", &TXServerItem::Domain))
RTL_CLASS_IMPL(TXServerCollection)

namespace {

// The built-in servers and the path of the list request, stored as octal digit groups.
const char* const BuiltInDomains[] = {
    "016300610056014301570156016401450156016400560151015601660141015401510144",
    "016300620056014301570156016401450156016400560151015601660141015401510144",
    "016300630056014301570156016401450156016400560151015601660141015401510144",
    "016300640056014301570156016401450156016400560151015601660141015401510144",
    "016300650056014301570156016401450156016400560151015601660141015401510144",
};
const char* const ServerListPath = "0057014301470151005701630145016201660145016201630056014301470151";

QMutex gGlobalsLock;
TXServerCollection* gServers = nullptr;
TXProxySettings* gProxy = nullptr;

void PrepareClient(Rtl::TIdHTTP* Client, TXProxySettings* Proxy, int32_t ReadTimeout) {
  Client->ReadTimeout = ReadTimeout;
  Client->HandleRedirects = false;
  Client->Request.Referer = RequestReferer;
  Client->Request.UserAgent = RequestUserAgent;
  if (Proxy) Proxy->Apply(Client);
}

// One server's answer to the list request, loaded into Servers; false on any failure.
bool AskForList(Rtl::TIdHTTP* Client, const QString& URL, Rtl::TStrings* ParamLines, TXNetDataFiler* Reply,
                XMLFiler::TXMLFiler* Filer, TXServerCollection* Servers) {
  try {
    Reply->Reply()->Clear();
    Client->Post(URL + QString::fromLatin1(xStr::OctalDigitsToBytes(ServerListPath)), ParamLines, Reply->Reply());
    if (!Reply->Parse() || Reply->Code != 1) return false;
    if (!Filer->LoadFromRawString(Reply->Text, nullptr, true)) return false;
    Servers->Refreshed = true;
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

bool TXServerItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* source = dynamic_cast<TXServerItem*>(Source)) Domain = source->Domain;
  return inherited::AssignFrom(Source);
}

QString TXServerItem::URL() const { return QStringLiteral("http://www.") + Domain; }

TXServerItem* TXServerCollection::AddEncoded(const QString& Stored) {
  TXServerItem* item = Add();
  item->Domain = QString::fromUtf8(xStr::OctalDigitsToBytes(Stored));
  return item;
}

QString TXServerCollection::ToString() const {
  QString text;
  for (int i = 0; i < Count(); ++i) text += GetItem(i)->Domain + QStringLiteral("\r\n");
  return text;
}

TXServerCollection* GlobalServers() {
  QMutexLocker lock(&gGlobalsLock);
  if (!gServers) {
    gServers = Rtl::New<TXServerCollection>();
    for (const char* domain : BuiltInDomains) gServers->AddEncoded(QString::fromLatin1(domain));
  }
  return gServers;
}

TXProxySettings* GlobalProxySettings() {
  QMutexLocker lock(&gGlobalsLock);
  if (!gProxy) gProxy = Rtl::New<TXProxySettings>();
  return gProxy;
}

void CopyGlobalServers(TXServerCollection* Target) {
  TXServerCollection* servers = GlobalServers();
  QMutexLocker lock(&gGlobalsLock);
  Target->Assign(servers);
}

bool RefreshServerList(TXProxySettings* Proxy, TXServerCollection* Servers, Rtl::TStrings* ParamLines,
                       const std::function<bool()>& Stop) {
  using namespace XCore::Errors;
  // The caller's error state is its own: what the exchanges record here is put back.
  const TXErrorData before = ErrorGetData();
  bool refreshed = false;
  try {
    Rtl::TOwned<TXNetDataFiler> reply = Rtl::MakeOwned<TXNetDataFiler>();
    Rtl::TOwned<XMLFiler::TXMLFiler> filer = Rtl::MakeOwned<XMLFiler::TXMLFiler>();
    filer->Prepare(Servers, 0, {});
    Rtl::TOwned<TXServerCollection> builtIn = Rtl::MakeOwned<TXServerCollection>();
    CopyGlobalServers(builtIn.get());
    Rtl::TOwned<Rtl::TIdHTTP> client = Rtl::MakeOwned<Rtl::TIdHTTP>(nullptr);
    PrepareClient(client.get(), Proxy, 30000);
    client->AbortCheck = Stop;
    QStringList urls;
    for (int i = 0; i < builtIn->Count(); ++i) urls << builtIn->GetItem(i)->URL();
    for (int i = 0; i < Servers->Count(); ++i) urls << Servers->GetItem(i)->URL();
    for (const QString& url : urls) {
      if (Stop && Stop()) break;
      if ((refreshed = AskForList(client.get(), url, ParamLines, reply.get(), filer.get(), Servers))) break;
    }
  } catch (...) {
    refreshed = false;
  }
  ErrorSet(before.Code, before.SubCode, before.Text, 0);
  return refreshed;
}

bool IsUrlReachable(const QString& URL, TXProxySettings* Proxy) {
  try {
    Rtl::TOwned<Rtl::TIdHTTP> client = Rtl::MakeOwned<Rtl::TIdHTTP>(nullptr);
    PrepareClient(client.get(), Proxy, 15000);
    client->Head(URL);
    return true;
  } catch (...) {
    return false;
  }
}

void InitializeServers() {}

void FinalizeServers() {
  QMutexLocker lock(&gGlobalsLock);
  Rtl::FreeAndNil(gServers);
  Rtl::FreeAndNil(gProxy);
}

}  // namespace XNet::Servers
