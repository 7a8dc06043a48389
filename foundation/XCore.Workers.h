// Long operations: workers with a termination state and an error record, nested progress
// ranges reported as one overall position from 0 to 1000, and the progress gear whose
// notifications reach its subscribers on the thread of its owner engine's window.
#pragma once

#include "Rtl.Threads.h"
#include "XCore.Engine.h"
#include "XCore.Errors.h"

#include <atomic>
#include <mutex>

namespace XCore::Workers {

using Engine::IXObservable;
using Engine::TXNotificationRef;
using Errors::TXErrorData;

// The progress of a worker.
class IXProgress : public virtual IXObservable {
public:
  static constexpr Rtl::TGUID IID{0x3E61A7C1, 0x94B2, 0x4F07, {0x8D, 0x21, 0x5A, 0x0C, 0x77, 0x19, 0xE4, 0x01}};
  virtual int32_t GetPosition() = 0;
  virtual void Reset() = 0;
  virtual void BeginPercent(const QString& Section, uint8_t Percent) = 0;
  virtual void BeginPercent(uint8_t Percent) = 0;
  virtual void BeginStep(const QString& Section) = 0;
  virtual void BeginStep() = 0;
  virtual void ExtendMax(uint32_t N) = 0;
  virtual void SetMax(uint32_t N) = 0;
  virtual void Step() = 0;
  virtual void StepBy(uint32_t N) = 0;
  virtual void SetPercent(uint8_t Percent) = 0;
  virtual void SetPermille(int32_t Permille) = 0;
  virtual void Idle() = 0;
  virtual void Finish() = 0;
};

// An operation that can be watched, terminated and cancelled.
class IXWorker : public virtual IXObservable {
public:
  static constexpr Rtl::TGUID IID{0x3E61A7C2, 0x94B2, 0x4F07, {0x8D, 0x21, 0x5A, 0x0C, 0x77, 0x19, 0xE4, 0x02}};
  virtual QString GetName() = 0;
  virtual void SetName(const QString& Name) = 0;
  virtual bool GetTerminated() = 0;
  // Terminated with error code 1.
  virtual bool GetCancelled() = 0;
  virtual void GetError(TXErrorData& Error) = 0;
  virtual void GetProgress(Rtl::TIntf<IXProgress>& Progress) = 0;
  virtual void Reset() = 0;
  virtual void Terminate(const TXErrorData& Error) = 0;
  virtual void Cancel() = 0;
};

// Progress that reports nothing; freed with its last reference.
class TXEmptyProgress : public Engine::TXObservable, public virtual IXProgress {
  RTL_CLASS(TXEmptyProgress, Engine::TXObservable)
public:
  TXEmptyProgress();
  int32_t GetPosition() override { return 0; }
  void Reset() override {}
  void BeginPercent(const QString&, uint8_t) override {}
  void BeginPercent(uint8_t) override {}
  void BeginStep(const QString&) override {}
  void BeginStep() override {}
  void ExtendMax(uint32_t) override {}
  void SetMax(uint32_t) override {}
  void Step() override {}
  void StepBy(uint32_t) override {}
  void SetPercent(uint8_t) override {}
  void SetPermille(int32_t) override {}
  void Idle() override {}
  void Finish() override {}
};

class TXCustomWorker : public Engine::TXObservable, public virtual IXWorker {
  RTL_CLASS(TXCustomWorker, Engine::TXObservable)
public:
  explicit TXCustomWorker(const Rtl::TIntf<Engine::IXEngine>& Owner = nullptr) : TXObservable(Owner) {}
  TXCustomWorker(const Rtl::TIntf<Engine::IXEngine>& Owner, uint8_t Mode) : TXObservable(Owner, Mode) {}
  void CreateMembers() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;

  QString GetName() override { return fName; }
  void SetName(const QString& Name) override { fName = Name; }
  bool GetTerminated() override { return fTerminated; }
  bool GetCancelled() override;
  void GetError(TXErrorData& Error) override;
  void GetProgress(Rtl::TIntf<IXProgress>& Progress) override { Progress = fProgress; }
  void Reset() override;
  // Only the first call counts: it stores Error and announces the end at once.
  void Terminate(const TXErrorData& Error) override;
  // Ends the worker with error code 1, announcing nothing.
  void Cancel() override;

protected:
  // Runs after Terminate or Cancel has changed the state.
  virtual void DoTerminate() {}
  void SetProgress(const Rtl::TIntf<IXProgress>& Progress) { fProgress = Progress; }

private:
  void ForwardProgress(Engine::IXNotification<>* Notification);
  Engine::TXNotificationMethod ForwardMethod();

  QString fName;
  std::atomic<bool> fTerminated{false};
  std::mutex fErrorLock;  // Cancel and Terminate come from other threads than the readers
  TXErrorData fError;
  Rtl::TIntf<IXProgress> fProgress;
};

class TXProgressManager;

// One range of a progress tree: Max steps covering Span of the overall 0..1000 scale from
// Base. A child covers a part of it.
class TXProgress : public Classes::TXObject {
  RTL_CLASS(TXProgress, Classes::TXObject)
public:
  // A child of Parent, or the root of Manager's tree when Parent is nil.
  TXProgress(TXProgress* Parent, TXProgressManager* Manager);
  void Destroy() override;

  uint32_t Position() const { return fPosition; }
  uint32_t Max() const { return fMax; }
  int32_t Base() const { return fBase; }
  int32_t Span() const { return fSpan; }
  TXProgress* Child() const { return fChild; }

  void SetPosition(uint32_t P);
  // 0 is ignored; a position beyond the new maximum is brought back to it.
  void SetMax(uint32_t N);
  void Step() { SetPosition(fPosition + 1); }
  void SetPercent(uint8_t Percent);
  // A child covering Percent (taken modulo 128) of this range from its position on.
  TXProgress* BeginPercent(uint8_t Percent);
  // A child covering this range's next step.
  TXProgress* BeginStep();
  // Completes the range: its end position, the parent moved to where this range ends.
  void Finish();

private:
  TXProgress* BeginChild(uint32_t ParentEnd, int32_t Span);

  uint32_t fPosition = 0;
  uint32_t fMax = 1000;
  int32_t fBase = 0;
  int32_t fSpan = 1000;
  uint32_t fParentEnd = 0;
  TXProgress* fParent;
  TXProgress* fChild = nullptr;
  TXProgressManager* fManager;
};

// Owns a progress tree and publishes its section, style and overall position, each only
// when it changes; the overall position only moves forward (0 starts it again).
class TXProgressManager : public TXCustomWorker {
  RTL_CLASS(TXProgressManager, TXCustomWorker)
public:
  // Gear publishes the notifications.
  explicit TXProgressManager(const Rtl::TIntf<IXObservable>& Gear) : fGear(Gear) {}
  void Destroy() override;

  // A new tree for an operation; answers its root.
  TXProgress* Start(const QString& Section);
  QString Section() const { return fSection; }
  void SetSection(const QString& Text);
  bool Style() const { return fStyle; }
  void SetStyle(bool Value);
  bool Running() const { return fRunning; }
  int32_t GetPosition() const { return fPosition; }
  void SetPosition(int32_t P);
  TXProgress* Root() const { return fRoot; }
  TXProgress* Current() const { return fCurrent; }
  void SetCurrent(TXProgress* Value) { fCurrent = Value; }

protected:
  void DoTerminate() override { fRunning = false; }

private:
  void PostSection();
  void PostStyle();
  void PostPosition();

  QString fSection;
  bool fStyle = false;
  bool fRunning = false;
  int32_t fLastPosted = 0;
  int32_t fPosition = 0;
  TXProgress* fRoot = nullptr;
  TXProgress* fCurrent = nullptr;
  Rtl::TIntf<IXObservable> fGear;
};

// The observable that progress subscribers watch; owns its manager.
class TXProgressGear : public Engine::TXGear {
  RTL_CLASS(TXProgressGear, Engine::TXGear)
public:
  using TXGear::TXGear;
  void Destroy() override;
  void CreateMembers() override;
  TXProgressManager* Manager() const { return fManager; }

private:
  TXProgressManager* fManager = nullptr;
};

// A thread that runs a worker over data of type T (not owned).
template <class T>
class TXWorkerThread : public Rtl::TThread {
public:
  // Made suspended: Start runs it.
  TXWorkerThread(const Rtl::TIntf<IXWorker>& Worker, T* Data) : TThread(true), fWorker(Worker), fData(Data) {}
  void Construct() override {
    TThread::Construct();
    CreateMembers();
  }
  virtual void CreateMembers() {}

  const Rtl::TIntf<IXWorker>& Worker() const { return fWorker; }
  T* Data() const { return fData; }

private:
  Rtl::TIntf<IXWorker> fWorker;
  T* fData;
};

}  // namespace XCore::Workers
