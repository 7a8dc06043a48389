#include "XCore.Workers.h"

#include "XCore.Engine.Aspects.h"
#include "XCore.Engine.Notifications.h"

#include <cmath>

namespace XCore::Workers {

using namespace Engine::Aspects;
using Engine::Notifications::TXNotification;

namespace {

constexpr int32_t CodeCancelled = 1;

// To the nearest integer, halves to even. Sizes are multiplied in floating point, so
// ranges of billions of steps do not overflow.
int64_t Rounded(double Value) { return int64_t(std::nearbyint(Value)); }

template <class A, class... Args>
TXNotificationRef NewNotification(Rtl::TObject* Sender, Args&&... args) {
  return Rtl::New<TXNotification<A>>(Classes::cmPlain, Sender, Rtl::New<A>(std::forward<Args>(args)...));
}

}  // namespace

// ---- TXEmptyProgress -----------------------------------------------------------------

RTL_CLASS_IMPL(TXEmptyProgress, .Implements<IXProgress>())

TXEmptyProgress::TXEmptyProgress() : TXObservable(nullptr, Classes::cmPlain) {}

// ---- TXCustomWorker ------------------------------------------------------------------

RTL_CLASS_IMPL(TXCustomWorker, .Implements<IXWorker>())

void TXCustomWorker::CreateMembers() {
  inherited::CreateMembers();
  auto* progress = Rtl::New<TXEmptyProgress>();
  fProgress = Rtl::TIntf<IXProgress>(progress);
}

void TXCustomWorker::AfterConstruction() {
  inherited::AfterConstruction();
  if (fProgress) fProgress->SubscribeAll(ForwardMethod());
}

void TXCustomWorker::BeforeDestruction() {
  inherited::BeforeDestruction();
  if (fProgress) fProgress->UnsubscribeMethod(ForwardMethod());
}

bool TXCustomWorker::GetCancelled() {
  std::lock_guard guard(fErrorLock);
  return fTerminated && fError.Code == CodeCancelled;
}

void TXCustomWorker::GetError(TXErrorData& Error) {
  std::lock_guard guard(fErrorLock);
  Error = fError;
}

void TXCustomWorker::Reset() {
  std::lock_guard guard(fErrorLock);
  fTerminated = false;
  fError.Reset();
}

void TXCustomWorker::Terminate(const TXErrorData& Error) {
  {
    std::lock_guard guard(fErrorLock);
    if (fTerminated.exchange(true)) return;
    fError = Error;
  }
  DoTerminate();
  Notify(NewNotification<TXOperationTerminatedAspect>(this, fName, Error));
}

void TXCustomWorker::Cancel() {
  {
    std::lock_guard guard(fErrorLock);
    fTerminated = true;
    fError = TXErrorData::Create(CodeCancelled, 0, QString());
  }
  DoTerminate();
}

void TXCustomWorker::ForwardProgress(Engine::IXNotification<>* Notification) {
  PostNotification(TXNotificationRef(Notification));
}

Engine::TXNotificationMethod TXCustomWorker::ForwardMethod() {
  return Engine::TXNotificationMethod::Create<&TXCustomWorker::ForwardProgress>(this);
}

// ---- TXProgress ----------------------------------------------------------------------

RTL_CLASS_IMPL(TXProgress)

TXProgress::TXProgress(TXProgress* Parent, TXProgressManager* Manager)
    : fParent(Parent), fManager(Parent ? Parent->fManager : Manager) {}

void TXProgress::Destroy() { Rtl::FreeAndNil(fChild); inherited::Destroy(); }

void TXProgress::SetPosition(uint32_t P) {
  fPosition = std::min(P, fMax);
  fManager->SetPosition(int32_t(Rounded(double(fSpan) * fPosition / fMax) + fBase));
}

void TXProgress::SetMax(uint32_t N) {
  if (N == 0) return;
  fMax = N;
  fPosition = std::min(fPosition, fMax);
}

void TXProgress::SetPercent(uint8_t Percent) {
  SetPosition(uint32_t(std::min<int64_t>(Rounded(Percent * double(fMax) * 0.01), fMax)));
}

TXProgress* TXProgress::BeginPercent(uint8_t Percent) {
  const int p = Percent & 0x7F;
  return BeginChild(uint32_t(Rounded(p * double(fMax) * 0.01) + fPosition), int32_t(Rounded(p * double(fSpan) * 0.01)));
}

TXProgress* TXProgress::BeginStep() {
  return BeginChild(fPosition + 1, int32_t(Rounded(double(fSpan) / fMax)));
}

TXProgress* TXProgress::BeginChild(uint32_t ParentEnd, int32_t Span) {
  if (fChild) {
    fChild->Finish();
    Rtl::FreeAndNil(fChild);
  }
  // Computed before the child exists: finishing the old child has moved this position.
  const int32_t base = int32_t(Rounded(double(fSpan) * fPosition / fMax) + fBase);
  fChild = Rtl::New<TXProgress>(this, fManager);
  fChild->fBase = base;
  fChild->fParentEnd = ParentEnd;
  fChild->fSpan = Span;
  fManager->SetCurrent(fChild);
  return fChild;
}

void TXProgress::Finish() {
  SetPosition(fMax);
  if (fParent) fParent->SetPosition(fParentEnd);
  else fManager->SetPosition(1000);
  Rtl::FreeAndNil(fChild);
  fManager->SetCurrent(fParent);
}

// ---- TXProgressManager ---------------------------------------------------------------

RTL_CLASS_IMPL(TXProgressManager)

void TXProgressManager::Destroy() { Rtl::FreeAndNil(fRoot); inherited::Destroy(); }

TXProgress* TXProgressManager::Start(const QString& Section) {
  Rtl::FreeAndNil(fRoot);
  fRunning = true;
  Reset();
  fRoot = Rtl::New<TXProgress>(nullptr, this);
  fCurrent = fRoot;
  if (Section != fSection) SetSection(Section);
  else PostSection();
  PostStyle();
  if (fPosition != fLastPosted) PostPosition();
  return fRoot;
}

void TXProgressManager::SetSection(const QString& Text) {
  if (Text == fSection) return;
  fSection = Text;
  PostSection();
}

void TXProgressManager::SetStyle(bool Value) {
  if (Value == fStyle) return;
  fStyle = Value;
  PostStyle();
}

void TXProgressManager::SetPosition(int32_t P) {
  if (P != 0 && fPosition >= P) return;
  fPosition = P;
  if (fPosition != fLastPosted) PostPosition();
}

void TXProgressManager::PostSection() {
  fGear->PostNotification(NewNotification<TXProgressSectionChangedAspect>(nullptr, fSection));
}

void TXProgressManager::PostStyle() { fGear->PostNotification(NewNotification<TXProgressStyleChangedAspect>(nullptr, fStyle)); }

void TXProgressManager::PostPosition() {
  fLastPosted = fPosition;
  fGear->PostNotification(NewNotification<TXProgressChangedAspect>(nullptr, fPosition));
}

// ---- TXProgressGear ------------------------------------------------------------------

RTL_CLASS_IMPL(TXProgressGear)

void TXProgressGear::Destroy() { Rtl::FreeAndNil(fManager); inherited::Destroy(); }

void TXProgressGear::CreateMembers() {
  inherited::CreateMembers();
  fManager = Rtl::New<TXProgressManager>(Rtl::TIntf<IXObservable>(this));
}

}  // namespace XCore::Workers
