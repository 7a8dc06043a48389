#include "XCode.Trek.h"

#include "Rtl.StringList.h"

#include <atomic>

namespace XCode::Trek {

namespace {

TXCodeTrek* Instance = nullptr;
std::atomic<bool> TracingOn{false};

}  // namespace

RTL_CLASS_IMPL(TXCodeTrek,
  .Implements<Rtl::IInterface>()
  .Implements<IXCodeTrek>())

void TXCodeTrek::Clear() {
  std::lock_guard lock(fLock);
  fLines.clear();
}

int TXCodeTrek::Add(const QString& Line) {
  std::lock_guard lock(fLock);
  fLines.append(Line);
  return int(fLines.size()) - 1;
}

QStringList TXCodeTrek::Lines() const {
  std::lock_guard lock(fLock);
  return fLines;
}

TXCodeTrek* CodeTrek() { return Instance; }

bool Tracing() { return TracingOn; }

void SetTracing(bool Value) { TracingOn = Value; }

void Trace(const QStringList& Lines) {
  if (!TracingOn || !Instance) return;
  for (const QString& line : Lines) Instance->Add(line);
}

void Trace(Rtl::TStrings* Lines) {
  if (!TracingOn || !Instance) return;
  for (int i = 0; i < Lines->Count(); ++i) Instance->Add(Lines->Strings(i));
}

void InitializeTrek() { Instance = Rtl::New<TXCodeTrek>(); }

void FinalizeTrek() {
  TracingOn = false;
  Rtl::FreeAndNil(Instance);
}

}  // namespace XCode::Trek
