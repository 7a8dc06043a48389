// Four-part versions: parsing, text form, comparison and ranges, and the version singleton
// that reads the version of the running program.
#pragma once

#include "XCore.Classes.h"

#include <QString>
#include <cstdint>

namespace XCore::Version {

// Major.Minor.Release.Build; all zero is the empty version.
struct TXVersionRec {
  int32_t Major = 0;
  int32_t Minor = 0;
  int32_t Release = 0;
  int32_t Build = 0;
  bool operator==(const TXVersionRec&) const = default;
};

// Empty ends are open.
struct TXVersionRange {
  TXVersionRec Min;
  TXVersionRec Max;
};

// Up to four fields split at "."; missing, empty or non-numeric fields read 0.
void ParseVersion(const QString& Text, TXVersionRec& V);
// Always four parts: 6.1.0.0.
QString VersionToText(const TXVersionRec& V);
// -1, 0 or 1, comparing Build first, then Major, Minor and Release, each unsigned.
int CompareVersions(const TXVersionRec& A, const TXVersionRec& B);
bool VersionAtLeast(const TXVersionRec& A, const TXVersionRec& B);
bool VersionAtMost(const TXVersionRec& A, const TXVersionRec& B);
void ClearVersion(TXVersionRec& V);
bool VersionIsEmpty(const TXVersionRec& V);
void ClearVersionRange(TXVersionRange& Range);
// Min <= V <= Max.
bool VersionInRange(const TXVersionRange& Range, const TXVersionRec& V);
// As VersionInRange, with an empty end open.
bool VersionRangeContains(const TXVersionRange& Range, const TXVersionRec& V);

class TXBVVersion : public Classes::TXObject {
  RTL_CLASS(TXBVVersion, Classes::TXObject)
public:
  // Run once right after the singleton is made.
  virtual void Initialize() {}
  // The version of the program file FileName. Only the running program carries one (the
  // build writes it into the program); any other file answers False with V empty.
  bool GetFileVersion(const QString& FileName, TXVersionRec& V);
  // 0.0.0.0 for a file without a version.
  QString GetFileVersionText(const QString& FileName);
};

// The singleton, from the unit's start to its end.
TXBVVersion* BVVersion();

// Unit start-up and shut-down.
void InitializeVersion();
void FinalizeVersion();

}  // namespace XCore::Version
