// The content servers: server items and lists, the built-in list and the proxy settings
// every request takes, the refresh of a list from the servers, and the reachability probe.
#pragma once

#include "XCore.Classes.h"
#include "XCore.Collections.h"

#include <functional>

namespace Rtl {
class TStrings;
}

namespace XNet::Classes {
class TXProxySettings;
}

namespace XNet::Servers {

using XNet::Classes::TXProxySettings;

class TXServerItem : public XCore::Classes::TXCollectionItem {
  RTL_CLASS(TXServerItem, XCore::Classes::TXCollectionItem)
public:
  using TXCollectionItem::TXCollectionItem;
  bool AssignFrom(Rtl::TPersistent* Source) override;

  // "http://www." followed by the domain.
  QString URL() const;
  QString Domain;
};

class TXServerCollection : public XCore::Collections::TXCollection<TXServerItem> {
  RTL_CLASS(TXServerCollection, XCore::Collections::TXCollection<TXServerItem>)
public:
  explicit TXServerCollection(Rtl::TPersistent* Owner = nullptr, Rtl::TClass ItemClass = nullptr)
      : TXCollection(Owner, ItemClass) {}

  // Adds a server whose domain is stored as octal digit groups.
  TXServerItem* AddEncoded(const QString& Stored);
  // Every domain followed by CR LF.
  QString ToString() const;

  // Set by a successful refresh; cleared when a request takes a copy.
  bool Refreshed = false;
};

// Made on first use, from any thread; freed when the unit ends.
TXServerCollection* GlobalServers();
TXProxySettings* GlobalProxySettings();
// A copy of the built-in list, taken under the globals' lock.
void CopyGlobalServers(TXServerCollection* Target);

// Asks the built-in servers, then Servers' own, for a new list; True when Servers was
// replaced by one. Stop, when given, ends a waiting exchange.
bool RefreshServerList(TXProxySettings* Proxy, TXServerCollection* Servers, Rtl::TStrings* ParamLines,
                       const std::function<bool()>& Stop = {});
// True when a HEAD for the URL is answered without an error status or a redirect.
bool IsUrlReachable(const QString& URL, TXProxySettings* Proxy);

void InitializeServers();
void FinalizeServers();

}  // namespace XNet::Servers
