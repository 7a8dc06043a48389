#include "XCore.Workers.Recovery.h"

#include "XCore.Engine.Recovery.h"

#include "XCore.Engine.Aspects.h"
#include "XCore.Engine.Notifications.h"

#include <cmath>

namespace XCore::Workers {

namespace {

// To the nearest integer, halves to even.
int64_t Nearest(double Value) { return int64_t(std::nearbyint(Value)); }

}  // namespace

// ---- TXProgressSection ---------------------------------------------------------------

RTL_CLASS_IMPL(TXProgressSection)

void TXProgressSection::Destroy() { FreeChild(); inherited::Destroy(); }

void TXProgressSection::FreeChild() { Rtl::FreeAndNil(fChild); }

TXProgressSection* TXProgressSection::NewChild(const QString& AName, uint32_t AParentEnd, int32_t ASpan) {
  FreeChild();
  fChild = Rtl::New<TXProgressSection>(fProgress, this);
  fChild->Name = AName;
  fChild->Base = Base + int32_t(Nearest(double(Span) * Position / Max));
  fChild->ParentEnd = AParentEnd;
  fChild->Span = ASpan;
  return fChild;
}

void TXProgressSection::SetPosition(uint32_t Value) {
  Position = std::min(Value, Max);
  fProgress->SetOverall(Base + int32_t(Nearest(double(Span) * Position / Max)));
}

// ---- TXWorkerProgress ----------------------------------------------------------------

RTL_CLASS_IMPL(TXWorkerProgress, .Implements<IXProgress>())

TXWorkerProgress::TXWorkerProgress() : TXObservable(nullptr, Classes::cmInterlocked) {}

void TXWorkerProgress::Destroy() { Rtl::FreeAndNil(fRoot); inherited::Destroy(); }

void TXWorkerProgress::CreateMembers() {
  inherited::CreateMembers();
  fRoot = Rtl::New<TXProgressSection>(this, nullptr);
  fCurrent = fRoot;
}

void TXWorkerProgress::Reset() {
  fPosition = 0;
  fLastReported = -1;
  fRoot->Position = 0;
  fRoot->FreeChild();
  fCurrent = fRoot;
}

void TXWorkerProgress::BeginPercent(const QString& Section, uint8_t Percent) {
  const TXProgressSection* parent = fCurrent;
  fCurrent = fCurrent->NewChild(Section, parent->Position + uint32_t(Nearest(double(Percent) * parent->Max / 100)),
                                int32_t(Nearest(double(Percent) * parent->Span / 100)));
}

void TXWorkerProgress::BeginStep(const QString& Section) {
  const TXProgressSection* parent = fCurrent;
  fCurrent = fCurrent->NewChild(Section, parent->Position + 1, int32_t(Nearest(double(parent->Span) / parent->Max)));
}

void TXWorkerProgress::AddMax(uint32_t N) {
  if (N == 0) return;
  const uint32_t max = fCurrent->Max + N;
  const uint32_t position = uint32_t(Nearest(double(fCurrent->Position) * max / fCurrent->Max));
  fCurrent->Max = max;
  fCurrent->SetPosition(position);
}

void TXWorkerProgress::SetMax(uint32_t N) {
  if (N == 0) return;
  fCurrent->Max = N;
  if (fCurrent->Position > N) fCurrent->SetPosition(N);
}

void TXWorkerProgress::StepBy(uint32_t N) {
  if (N != 0) fCurrent->SetPosition(fCurrent->Position + N);
}

void TXWorkerProgress::SetPercent(uint8_t Percent) {
  fCurrent->SetPosition(uint32_t(Nearest(double(Percent) * fCurrent->Max / 100)));
}

void TXWorkerProgress::SetPerMille(int32_t Permille) {
  fCurrent->SetPosition(uint32_t(std::max<int64_t>(0, Nearest(double(Permille) * fCurrent->Max / 1000))));
}

void TXWorkerProgress::Finish() {
  TXProgressSection* finished = fCurrent;
  finished->SetPosition(finished->Max);
  TXProgressSection* parent = finished->Parent();
  if (!parent) {
    SetOverall(1000);
    return;
  }
  parent->SetPosition(finished->ParentEnd);
  fCurrent = parent;
  parent->FreeChild();
}

Engine::TXObserverDataList* TXWorkerProgress::NewObservers() { return Rtl::New<Engine::TXObserverPairs>(); }

void TXWorkerProgress::SetOverall(int32_t Value) {
  if (Value != 0 && Value < fPosition) return;
  fPosition = Value;
  if (fPosition == fLastReported) return;
  fLastReported = fPosition;
  using Engine::Aspects::TXProgressChangedAspect;
  PostNotification(Rtl::New<Engine::Notifications::TXNotification<TXProgressChangedAspect>>(
      Classes::cmInterlocked, nullptr, Rtl::New<TXProgressChangedAspect>(fPosition)));
}

// ---- TXWorker ------------------------------------------------------------------------

RTL_CLASS_IMPL(TXWorker)

Engine::TXObserverDataList* TXWorker::NewObservers() { return Rtl::New<Engine::TXObserverPairs>(); }

void TXWorker::CreateMembers() {
  inherited::CreateMembers();
  SetProgress(Rtl::New<TXWorkerProgress>());
}

}  // namespace XCore::Workers
