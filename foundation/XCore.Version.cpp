#include "XCore.Version.h"

#include <QFileInfo>
#include <QStringList>

#ifndef BREVANE_VERSION
#error "The build sets BREVANE_VERSION, the programs' four-part version."
#endif

namespace XCore::Version {

namespace {

TXBVVersion* gVersion = nullptr;

int32_t FieldOr0(const QStringList& Fields, int Index) {
  return Index < Fields.size() ? Fields[Index].toInt() : 0;  // toInt answers 0 when invalid
}

bool IsRunningProgram(const QString& FileName) {
  QString running = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
  return !FileName.isEmpty() && !running.isEmpty() && QFileInfo(FileName).canonicalFilePath() == running;
}

int CompareUnsigned(int32_t A, int32_t B) {
  uint32_t a = uint32_t(A), b = uint32_t(B);
  return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

void ParseVersion(const QString& Text, TXVersionRec& V) {
  ClearVersion(V);
  if (Text.isEmpty()) return;
  const QStringList fields = Text.split(u'.');
  V = {FieldOr0(fields, 0), FieldOr0(fields, 1), FieldOr0(fields, 2), FieldOr0(fields, 3)};
}

QString VersionToText(const TXVersionRec& V) {
  return QStringLiteral("%1.%2.%3.%4").arg(V.Major).arg(V.Minor).arg(V.Release).arg(V.Build);
}

int CompareVersions(const TXVersionRec& A, const TXVersionRec& B) {
  for (auto field : {&TXVersionRec::Build, &TXVersionRec::Major, &TXVersionRec::Minor, &TXVersionRec::Release})
    if (int order = CompareUnsigned(A.*field, B.*field)) return order;
  return 0;
}

bool VersionAtLeast(const TXVersionRec& A, const TXVersionRec& B) { return CompareVersions(A, B) >= 0; }

bool VersionAtMost(const TXVersionRec& A, const TXVersionRec& B) { return CompareVersions(A, B) <= 0; }

void ClearVersion(TXVersionRec& V) { V = {}; }

bool VersionIsEmpty(const TXVersionRec& V) { return V == TXVersionRec(); }

void ClearVersionRange(TXVersionRange& Range) { Range = {}; }

bool VersionInRange(const TXVersionRange& Range, const TXVersionRec& V) {
  return VersionAtMost(Range.Min, V) && VersionAtMost(V, Range.Max);
}

bool VersionRangeContains(const TXVersionRange& Range, const TXVersionRec& V) {
  bool noMin = VersionIsEmpty(Range.Min), noMax = VersionIsEmpty(Range.Max);
  if (noMin && noMax) return true;
  if (noMin) return VersionAtMost(V, Range.Max);
  if (noMax) return VersionAtMost(Range.Min, V);
  return VersionInRange(Range, V);
}

// ---- TXBVVersion ---------------------------------------------------------------------

RTL_CLASS_IMPL(TXBVVersion)

bool TXBVVersion::GetFileVersion(const QString& FileName, TXVersionRec& V) {
  ClearVersion(V);
  try {
    if (!IsRunningProgram(FileName)) return false;
    ParseVersion(QStringLiteral(BREVANE_VERSION), V);
    return true;
  } catch (...) {
    return false;
  }
}

QString TXBVVersion::GetFileVersionText(const QString& FileName) {
  TXVersionRec version;
  GetFileVersion(FileName, version);
  return VersionToText(version);
}

TXBVVersion* BVVersion() { return gVersion; }

void InitializeVersion() {
  gVersion = Rtl::New<TXBVVersion>();
  gVersion->Initialize();
}

void FinalizeVersion() { Rtl::FreeAndNil(gVersion); }

}  // namespace XCore::Version
