// The ads component and the ads refresh: the server's reply, loading the ads for showing
// (the ads file, else the built-in stream), and the periodic request that marks what
// changed, downloads the new ads' contents, merges them and saves the file.
#pragma once

#include "XAdv.Classes.h"

namespace XNet::Engine {
class TXNetEngine;
class TXNetWrapper;
}  // namespace XNet::Engine
namespace XNet::Servers {
class TXServerCollection;
}

namespace XAdv {

using namespace XAdv::Classes;

// An ad of the server's reply, with the billboard it belongs to.
class TXMLAdItem : public TXAdItem {
  RTL_CLASS(TXMLAdItem, TXAdItem)
public:
  using TXAdItem::TXAdItem;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  QString Billboard;
};

class TXMLAdCollection : public TXAdCollection {
  RTL_CLASS(TXMLAdCollection, TXAdCollection)
public:
  explicit TXMLAdCollection(Rtl::TPersistent* Owner = nullptr) : TXAdCollection(Owner, TXMLAdItem::StaticClass()) {}
  TXMLAdItem* Ad(int Index) const { return static_cast<TXMLAdItem*>(GetItem(Index)); }
};

// The reply of the ads request.
class TXMLAdvData : public XClasses::TXFilerableObject {
  RTL_CLASS(TXMLAdvData, XClasses::TXFilerableObject)
public:
  void CreateMembers() override;
  void Destroy() override;
  TXPing* Ping() const { return fPing; }
  TXMLAdCollection* Ads() const { return fAds; }

private:
  TXPing* fPing = nullptr;
  TXMLAdCollection* fAds = nullptr;
};

class TXCustomAdv : public Rtl::TComponent {
  RTL_CLASS(TXCustomAdv, Rtl::TComponent)
public:
  using TComponentKind = void;
  using TComponent::TComponent;
  void Construct() override;
  void Destroy() override;
  virtual void ClearData();
  // The first client with optSingleClient, else all of them.
  QString GetClientIDs() const;

  TXAdvData* Data() const { return fData; }
  bool optSingleClient() const { return fSingleClient; }
  void SetoptSingleClient(bool Value) { fSingleClient = Value; }

private:
  TXAdvData* fData = nullptr;
  bool fSingleClient = false;
};

class TXAdv : public TXCustomAdv {
  RTL_CLASS(TXAdv, TXCustomAdv)
public:
  using TComponentKind = void;
  using TXCustomAdv::TXCustomAdv;

  // The request's callbacks, main thread.
  void MarkAndListAds(Rtl::TObject* Sender, XNet::Engine::TXNetWrapper* Wrapper);
  void MergeAds(Rtl::TObject* Sender, XNet::Engine::TXNetWrapper* Wrapper);

  Rtl::TNotifyEvent OnDownloadComplete;
  bool Modified = false;
  bool Busy = false;
  Rtl::TDateTime LastCheck;
};

// Where the refresh saves the ads; set by the program.
extern QString AdvFileName;
// The time of a successful refresh; tests put their own clock.
using TXAdClock = std::function<Rtl::TDateTime()>;
TXAdClock SetAdClock(TXAdClock Clock);

// Loads the ads for showing: the file, else the built-in stream; the parts chosen, then
// only what shows now kept. False when neither loads.
bool LoadAdvData(Rtl::TStream* BuiltIn, const QString& FileName, TXAdvData* Data);
// Starts the ads request (bit 0 of DialogFlags: the download dialog); false when it could
// not start.
bool RequestAds(XNet::Engine::TXNetEngine* Engine, TXAdv* Adv, XNet::Servers::TXServerCollection* Servers,
                uint8_t DialogFlags);
// The periodic refresh: nothing while busy; the file (else the built-in stream) read
// plainly, the clients merged, the marks cleared and the request started; when nothing
// loads or the request cannot start, the ads are loaded for showing and Busy ends.
void UpdateAdvData(Rtl::TStream* BuiltIn, const QString& FileName, XNet::Engine::TXNetEngine* Engine,
                   uint8_t DialogFlags, TXAdv* Adv, XNet::Servers::TXServerCollection* Servers,
                   TXClientCollection* Clients);

// The ads request's script path.
extern QString AdsCgiPath;

void InitializeAdv();
void FinalizeAdv();

}  // namespace XAdv
