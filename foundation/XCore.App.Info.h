// Programs described by group, application number, version and path, and rules that name
// some programs and a version range: does a rule apply to the running program (or to one
// of the other installed programs)?
#pragma once

#include "XClasses.h"
#include "XCore.Version.h"

namespace XCore::App::Info {

class TXAppInfoItem : public XClasses::TXPersistentItem {
  RTL_CLASS(TXAppInfoItem, XClasses::TXPersistentItem)
public:
  using TXPersistentItem::TXPersistentItem;
  bool AssignFrom(Rtl::TPersistent* Source) override;

  uint32_t GroupID = 0;
  uint32_t AppID = 0;
  QString Path;
  // The version as dotted text: any text reads as four numbers.
  QString Version() const { return Version::VersionToText(fVersion); }
  void SetVersion(const QString& Value) { Version::ParseVersion(Value, fVersion); }
  const Version::TXVersionRec& VersionRec() const { return fVersion; }

private:
  Version::TXVersionRec fVersion;
};

class TXAppInfoCollection : public XClasses::TXCollection {
  RTL_CLASS(TXAppInfoCollection, XClasses::TXCollection)
public:
  explicit TXAppInfoCollection(Rtl::TPersistent* Owner = nullptr) : TXCollection(Owner, TXAppInfoItem::StaticClass()) {}
  TXAppInfoItem* Items(int Index) const { return static_cast<TXAppInfoItem*>(GetItem(Index)); }
  TXAppInfoItem* Add() { return static_cast<TXAppInfoItem*>(TXCollection::Add()); }
};

// A rule: programs of a group and application (0: any) within a version range (an empty
// or all-zero end is open).
class TXAppVersionsItem : public XClasses::TXPersistentItem {
  RTL_CLASS(TXAppVersionsItem, XClasses::TXPersistentItem)
public:
  using TXPersistentItem::TXPersistentItem;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void Clear() override;

  uint32_t GroupID = 0;
  uint32_t AppID = 0;
  QString VersionStart() const { return Version::VersionToText(fRange.Min); }
  void SetVersionStart(const QString& Value) { Version::ParseVersion(Value, fRange.Min); }
  QString VersionEnds() const { return Version::VersionToText(fRange.Max); }
  void SetVersionEnds(const QString& Value) { Version::ParseVersion(Value, fRange.Max); }

  // With both ids 0 only the running program matches; otherwise the ids that are not 0
  // must be the program's. A matching program's version must lie in the range.
  bool Matches(const TXAppInfoItem* Info) const;
  bool MatchesAny(const TXAppInfoCollection* Collection) const;

private:
  Version::TXVersionRange fRange;
};

class TXAppVersionsCollection : public XClasses::TXCollection {
  RTL_CLASS(TXAppVersionsCollection, XClasses::TXCollection)
public:
  explicit TXAppVersionsCollection(Rtl::TPersistent* Owner = nullptr) : TXCollection(Owner, TXAppVersionsItem::StaticClass()) {}
  TXAppVersionsItem* Items(int Index) const { return static_cast<TXAppVersionsItem*>(GetItem(Index)); }
  TXAppVersionsItem* Add() { return static_cast<TXAppVersionsItem*>(TXCollection::Add()); }
  // True when some rule matches the running program or an installed one.
  bool Matches() const;
};

// The running program and the other installed programs, from the unit's start to its end.
TXAppInfoItem* ThisApp();
TXAppInfoCollection* InstalledApps();

void InitializeAppInfo();
void FinalizeAppInfo();

}  // namespace XCore::App::Info
