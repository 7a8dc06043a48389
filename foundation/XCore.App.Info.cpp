#include "XCore.App.Info.h"

#include "Rtl.System.h"

namespace XCore::App::Info {

namespace {

TXAppInfoItem* gThisApp = nullptr;
TXAppInfoCollection* gInstalledApps = nullptr;

}  // namespace

RTL_CLASS_IMPL(TXAppInfoItem,
  .Property("GroupID", &TXAppInfoItem::GroupID)
  .Property("AppID", &TXAppInfoItem::AppID)
  .Property("Version", &TXAppInfoItem::Version, &TXAppInfoItem::SetVersion)
  .Property("Path", &TXAppInfoItem::Path))

bool TXAppInfoItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* info = dynamic_cast<TXAppInfoItem*>(Source)) {
    GroupID = info->GroupID;
    AppID = info->AppID;
    fVersion = info->fVersion;
    Path = info->Path;
  }
  return inherited::AssignFrom(Source);
}

RTL_CLASS_IMPL(TXAppInfoCollection)

RTL_CLASS_IMPL(TXAppVersionsItem,
  .Property("GroupID", &TXAppVersionsItem::GroupID)
  .Property("AppID", &TXAppVersionsItem::AppID)
  .Property("VersionStart", &TXAppVersionsItem::VersionStart, &TXAppVersionsItem::SetVersionStart)
  .Property("VersionEnds", &TXAppVersionsItem::VersionEnds, &TXAppVersionsItem::SetVersionEnds))

bool TXAppVersionsItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* rule = dynamic_cast<TXAppVersionsItem*>(Source)) {
    GroupID = rule->GroupID;
    AppID = rule->AppID;
    fRange = rule->fRange;
  }
  return inherited::AssignFrom(Source);
}

void TXAppVersionsItem::Clear() {
  inherited::Clear();
  GroupID = 0;
  AppID = 0;
  Version::ClearVersionRange(fRange);
}

bool TXAppVersionsItem::Matches(const TXAppInfoItem* Info) const {
  const bool program = GroupID == 0 && AppID == 0 ? Info == ThisApp()
                                                  : (GroupID == 0 || Info->GroupID == GroupID) &&
                                                        (AppID == 0 || Info->AppID == AppID);
  return program && Version::VersionRangeContains(fRange, Info->VersionRec());
}

bool TXAppVersionsItem::MatchesAny(const TXAppInfoCollection* Collection) const {
  for (int i = 0; i < Collection->Count(); ++i)
    if (Matches(Collection->Items(i))) return true;
  return false;
}

RTL_CLASS_IMPL(TXAppVersionsCollection)

bool TXAppVersionsCollection::Matches() const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Matches(ThisApp()) || Items(i)->MatchesAny(InstalledApps())) return true;
  return false;
}

TXAppInfoItem* ThisApp() { return gThisApp; }
TXAppInfoCollection* InstalledApps() { return gInstalledApps; }

void InitializeAppInfo() {
  gThisApp = Rtl::New<TXAppInfoItem>(nullptr);
  gThisApp->Path = Rtl::ExecutablePath();
  try {
    gThisApp->SetVersion(Version::BVVersion()->GetFileVersionText(gThisApp->Path));
  } catch (...) {
    gThisApp->SetVersion({});
  }
  gInstalledApps = Rtl::New<TXAppInfoCollection>();
}

void FinalizeAppInfo() {
  Rtl::FreeAndNil(gInstalledApps);
  Rtl::FreeAndNil(gThisApp);
}

}  // namespace XCore::App::Info
