// Workers with real progress: nested sections that each cover a part of the overall
// 0..1000 scale, reported only when the overall position moves forward.
#pragma once

#include "XCore.Workers.h"

namespace XCore::Workers {

class TXWorkerProgress;

// One section of a worker's progress: Max steps covering Span per mille from Base. It owns
// its child section.
class TXProgressSection : public Classes::TXObject {
  RTL_CLASS(TXProgressSection, Classes::TXObject)
public:
  TXProgressSection(TXWorkerProgress* Progress, TXProgressSection* Parent) : fProgress(Progress), fParent(Parent) {}
  void Destroy() override;

  QString Name;
  uint32_t Position = 0;
  uint32_t Max = 1000;
  int32_t Base = 0;
  int32_t Span = 1000;
  uint32_t ParentEnd = 0;

  TXProgressSection* Parent() const { return fParent; }
  TXProgressSection* Child() const { return fChild; }
  // A new child section, freeing the one before.
  TXProgressSection* NewChild(const QString& Name, uint32_t ParentEnd, int32_t Span);
  void FreeChild();
  // The position (at most Max) and with it the overall position.
  void SetPosition(uint32_t Value);

private:
  TXWorkerProgress* fProgress;
  TXProgressSection* fParent;
  TXProgressSection* fChild = nullptr;
};

// The progress of a worker, used by the thread that runs it. Without an owner its reports
// go to its subscribers at once.
class TXWorkerProgress : public Engine::TXObservable, public virtual IXProgress {
  RTL_CLASS(TXWorkerProgress, Engine::TXObservable)
public:
  TXWorkerProgress();
  void Destroy() override;
  void CreateMembers() override;

  TXProgressSection* Root() const { return fRoot; }
  TXProgressSection* Current() const { return fCurrent; }

  int32_t GetPosition() override { return fPosition; }
  void Reset() override;
  void BeginPercent(const QString& Section, uint8_t Percent) override;
  void BeginPercent(uint8_t Percent) override { BeginPercent(QString(), Percent); }
  void BeginStep(const QString& Section) override;
  void BeginStep() override { BeginStep(QString()); }
  // N more steps; the position keeps its share of the range.
  void AddMax(uint32_t N);
  void ExtendMax(uint32_t N) override { AddMax(N); }
  void SetMax(uint32_t N) override;
  void Step() override { StepBy(1); }
  void StepBy(uint32_t N) override;
  void SetPercent(uint8_t Percent) override;
  void SetPerMille(int32_t Permille);
  void SetPermille(int32_t Permille) override { SetPerMille(Permille); }
  void Idle() override {}
  void Finish() override;

  // Moves the overall position forward (0 starts it again) and reports a change.
  void SetOverall(int32_t Value);

protected:
  Engine::TXObserverDataList* NewObservers() override;

private:
  int32_t fPosition = 0;
  int32_t fLastReported = -1;
  TXProgressSection* fRoot = nullptr;
  TXProgressSection* fCurrent = nullptr;
};

// A worker whose progress is a TXWorkerProgress. It is counted (interlocked): the gear that
// makes it and the thread that runs it share it through IXWorker, and the last reference
// frees it.
class TXWorker : public TXCustomWorker {
  RTL_CLASS(TXWorker, TXCustomWorker)
public:
  explicit TXWorker(const Rtl::TIntf<Engine::IXEngine>& Owner = nullptr)
      : TXCustomWorker(Owner, Classes::cmInterlocked) {}
  void CreateMembers() override;

protected:
  Engine::TXObserverDataList* NewObservers() override;
};

}  // namespace XCore::Workers
