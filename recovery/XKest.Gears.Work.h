// The work of the recovery program: the data the worker threads share, the worker gear that
// runs one thread at a time and watches slow raw reads, the work commands, and the threads'
// base with the scan and deep-scan threads. Threads report through their worker, whose
// posted notifications reach the gear's observers on the main thread.
#pragma once

#include "Rtl.Threads.h"
#include "XCore.Engine.Aspects.h"
#include "XCore.IO.Classes.h"
#include "XCore.Intervals.Recovery.h"
#include "XCore.Workers.h"

#include <QList>
#include <QString>
#include <atomic>
#include <cstdint>

namespace Rtl {
class TStringList;
}

namespace XCore::Search {
class TXSearch;
}

namespace XKest::Classes {
class TXKestFileCollection;
}

namespace XKest::Gears::Work::F {
class TXKestDisk;
}

namespace XKest::Engine {
class TXKestEngine;
}

namespace XKest::Gears::Work {

using XCore::Engine::IXNotification;
using XCore::Errors::TXErrorData;
using TXWorkerRef = Rtl::TIntf<XCore::Workers::IXWorker>;

// Error codes the work ends with or reacts to.
inline constexpr int32_t CodeCancelled = 1;
inline constexpr int32_t CodeDeviceMissing = 11;
inline constexpr int32_t CodeFinishedEarly = 14;
inline constexpr int32_t CodeReadBeyondEnd = 39;

// Whether a scan or restore that ends with the code counts as a success.
bool EndsAsSuccess(int32_t Code);

// ---- Aspects -------------------------------------------------------------------------

// A raw read that took Ticks milliseconds.
class TXTimeElapsedTicks : public XCore::Engine::Aspects::TXCustomAspect {
  RTL_CLASS(TXTimeElapsedTicks, XCore::Engine::Aspects::TXCustomAspect)
public:
  explicit TXTimeElapsedTicks(uint32_t Ticks = 0) : Ticks(Ticks) {}
  uint32_t Ticks;
};

class TXLogClearAspect : public XCore::Engine::Aspects::TXCustomAspect {
  RTL_CLASS(TXLogClearAspect, XCore::Engine::Aspects::TXCustomAspect)
};

// One line of the card-image log.
class TXLogStringAspect : public XCore::Engine::Aspects::TXCustomAspect {
  RTL_CLASS(TXLogStringAspect, XCore::Engine::Aspects::TXCustomAspect)
public:
  explicit TXLogStringAspect(const QString& Text = QString()) : Text(Text) {}
  QString Text;
};

// A checked file that a restore could not write whole. KeptAs names the file that holds
// its readable part (the unreadable bytes as zeros); empty when none was kept.
struct TXUnrestoredFile {
  QString Name;
  QString KeptAs;
  bool operator==(const TXUnrestoredFile&) const = default;
};
using TXUnrestoredFiles = QList<TXUnrestoredFile>;

// A worker thread has ended: the worker's name and error record, on the main thread; after
// a restore, the checked files it could not write whole; after a card copy, how many bytes
// of the card its image holds as zeros because they could not be read.
class TXOperationThreadTerminatedAspect : public XCore::Engine::Aspects::TXCustomOperationTerminatedAspect {
  RTL_CLASS(TXOperationThreadTerminatedAspect, XCore::Engine::Aspects::TXCustomOperationTerminatedAspect)
public:
  using TXCustomOperationTerminatedAspect::TXCustomOperationTerminatedAspect;
  TXUnrestoredFiles Unrestored;
  int64_t UnreadBytes = 0;
};

// ---- Data ----------------------------------------------------------------------------

class TXKestData : public XCore::Classes::TXPersistent {
  RTL_CLASS(TXKestData, XCore::Classes::TXPersistent)
public:
  void CreateMembers() override;
  void Destroy() override;
  // No current source, both sources closed, the disk reader cleared.
  void Clear() override;

  Rtl::TStringList* Extensions = nullptr;  // sorted, with their dots
  XCore::IO::Classes::TXCustomDiskIO* Source = nullptr;
  XCore::IO::Classes::TXFileDiskIO* ImageSource = nullptr;
  XCore::IO::Classes::TXDiskIO* DriveSource = nullptr;
  F::TXKestDisk* Disk = nullptr;
  XCore::Intervals::TXBlocks Blocks;
  Classes::TXKestFileCollection* Items = nullptr;  // the data gear's
  TXUnrestoredFiles Unrestored;                    // of the last restore
  int64_t ImageUnreadBytes = 0;                    // of the last card copy: zeros in its image
};

// ---- Commands and worker gears -------------------------------------------------------

// A named unit of work; executing the base does nothing.
class TXCommand : public XCore::Classes::TXObject {
  RTL_CLASS(TXCommand, XCore::Classes::TXObject)
public:
  QString Name;
  virtual void Execute() {}
};

// A gear that is handed commands; the base does nothing with them.
class TXWorkerGear : public XCore::Engine::TXGear {
  RTL_CLASS(TXWorkerGear, XCore::Engine::TXGear)
public:
  using TXGear::TXGear;
  virtual void ExecuteCommand(TXCommand* Command) {}
};

class TXCustomKestThread;

// A worker gear with a worker, the data of type T it owns and the thread that runs.
template <class T>
class TXThreadWorkerGear : public TXWorkerGear {
  RTL_TEMPLATE_CLASS(TXThreadWorkerGear, TXWorkerGear)
public:
  using TXWorkerGear::TXWorkerGear;
  void CreateMembers() override;
  // Ends the running thread and waits for it, so that it never reads freed data.
  void BeforeDestruction() override;
  void Destroy() override;
  void SetOwner(const Rtl::TIntf<XCore::Engine::IXEngine>& NewOwner) override;

  const TXWorkerRef& Worker() const { return fWorker; }
  T* Data() const { return fData; }
  // The thread that runs; nil while the gear is idle.
  TXCustomKestThread* Thread() const { return fThreadRunning ? fThread : nullptr; }
  // Runs Thread, made suspended, as the gear's work. The gear owns its threads: the one that
  // ran before is freed first, so a thread object outlives every wait for it.
  void StartThread(TXCustomKestThread* Thread);

protected:
  // Tells the running thread to terminate.
  void TerminateThread();
  // The running thread has ended its work: the gear is idle.
  void ThreadEnded() { fThreadRunning = false; }

private:
  void Relay(IXNotification<>* Notification);
  // Waits until the last thread has finished and frees it.
  void FreeThread();

  TXWorkerRef fWorker;
  T* fData = nullptr;
  TXCustomKestThread* fThread = nullptr;  // the last thread started, owned
  bool fThreadRunning = false;
};

class TXKestWorkerGear : public TXThreadWorkerGear<TXKestData> {
  RTL_CLASS(TXKestWorkerGear, TXThreadWorkerGear<TXKestData>)
public:
  using TXThreadWorkerGear::TXThreadWorkerGear;
  void BeforeDestruction() override;

  Engine::TXKestEngine* Engine() const { return fEngine; }
  bool DeviceScanRunning() const { return fDeviceScanRunning; }

  // A work command starts at once; the others are ignored.
  void ExecuteCommand(TXCommand* Command) override;
  void Assemble(IXNotification<>* Notification);
  void CancelWork(IXNotification<>* Notification);
  void CancelWork();
  // The end of a thread's work, run on the main thread.
  void ThreadTerminated(Rtl::TObject* Sender);

private:
  void WatchSlowRead(IXNotification<>* Notification);
  void OperationTerminated(IXNotification<>* Notification);

  Engine::TXKestEngine* fEngine = nullptr;
  std::atomic<bool> fDeviceScanRunning{false};
};

// One unit of work for a worker gear: a path, a size and the thread that does it.
class TXKestWorkCommand : public TXCommand {
  RTL_CLASS(TXKestWorkCommand, TXCommand)
public:
  TXKestWorkCommand(TXKestWorkerGear* Gear, const QString& Path, int64_t Size) : Gear(Gear), Path(Path), Size(Size) {}
  // Starts the thread unless the gear's thread still runs.
  void Execute() override;
  // A suspended thread.
  virtual TXCustomKestThread* CreateThread() = 0;

  TXKestWorkerGear* Gear;
  QString Path;
  int64_t Size;
};

class TXKestDiskDeepScanWorkCommand : public TXKestWorkCommand {
  RTL_CLASS(TXKestDiskDeepScanWorkCommand, TXKestWorkCommand)
public:
  using TXKestWorkCommand::TXKestWorkCommand;
  TXCustomKestThread* CreateThread() override;
};

class TXKestDiskImageDeepScanWorkCommand : public TXKestWorkCommand {
  RTL_CLASS(TXKestDiskImageDeepScanWorkCommand, TXKestWorkCommand)
public:
  TXKestDiskImageDeepScanWorkCommand(TXKestWorkerGear* Gear, const QString& ImageFileName)
      : TXKestWorkCommand(Gear, ImageFileName, 0) {}
  TXCustomKestThread* CreateThread() override;
};

// ---- Threads -------------------------------------------------------------------------

// The base of the work threads: opens the medium, reports slow reads, ends its worker; its
// worker gear frees it. Each thread keeps its own error state, started with the options of
// the creating thread's.
class TXCustomKestThread : public XCore::Workers::TXWorkerThread<TXKestData> {
  RTL_CLASS(TXCustomKestThread, XCore::Workers::TXWorkerThread<TXKestData>)
public:
  TXCustomKestThread(TXKestWorkerGear* Gear, const TXWorkerRef& Worker, TXKestData* Data);
  void AfterConstruction() override;
  void BeforeDestruction() override;

  QString Name;
  bool HasSource = false;
  QString ImageFileName;
  QString DrivePath;
  int64_t Size = 0;

  TXKestWorkerGear* Gear() const { return fGear; }
  // Tells the thread to terminate: drops its watch of the worker and, while the worker
  // runs, ends it with the thread's error record. Only the first call counts.
  void TerminateWork();
  bool OpenSource();
  void OnReadDelay(Rtl::TObject* Sender, uint32_t Milliseconds);
  // Before a failing sector is read again: goes on unless the work was stopped.
  bool OnReread(Rtl::TObject* Sender, int64_t Position);

protected:
  void Execute() final;
  // The thread body, run with the thread's own error state.
  virtual void Work() = 0;
  // The application is terminating or the worker has ended.
  bool Cancelled() const;
  // The worker ended by someone else than this thread: a cancel.
  bool WorkerCancelled() const;
  // Ends the worker with an empty record when the code counts as success, else with Error.
  void EndWorkerAsScan(const TXErrorData& Error);
  void EndWorker(const TXErrorData& Error);
  XCore::Workers::IXProgress* Progress() const { return fProgress.get(); }
  void ResetWork();

private:
  void WorkerTerminated(IXNotification<>* Notification);
  XCore::Engine::TXNotificationMethod WorkerTerminatedMethod();
  // The thread's error record, also when asked from another thread.
  TXErrorData ThreadErrorRecord() const;

  TXKestWorkerGear* fGear;
  TXErrorData fErrorOptions;
  Rtl::TIntf<XCore::Workers::IXProgress> fProgress;
  std::atomic<bool> fTerminateTold{false};
  std::atomic<bool> fEndedByThread{false};
};

class TXCustomKestScanThread : public TXCustomKestThread {
  RTL_CLASS(TXCustomKestScanThread, TXCustomKestThread)
public:
  using TXCustomKestThread::TXCustomKestThread;
  void CreateMembers() override;
  void AfterConstruction() override;
  void Destroy() override;

  XCore::Search::TXSearch* Search() const { return fSearch; }
  int32_t Counter = 0;

  // A find of a finder, in the worker thread: filtered, added, announced.
  void OnFoundFile(IXNotification<>* Notification);

protected:
  void Work() override;
  virtual void DoScan() {}

private:
  XCore::Search::TXSearch* fSearch = nullptr;
};

class TXKestDeepScanThread : public TXCustomKestScanThread {
  RTL_CLASS(TXKestDeepScanThread, TXCustomKestScanThread)
public:
  using TXCustomKestScanThread::TXCustomKestScanThread;

  int64_t ProgressLimit = 0;
  void OnSearchRead(Rtl::TObject* Sender, int64_t Position);

protected:
  void DoScan() override;

private:
  // Searches [0, Limit) outside the data's Blocks.
  void SearchRange(int64_t Limit);
  // Runs Step in a progress section of Percent.
  template <class Step>
  void InSection(uint8_t Percent, Step&& Run);
};

}  // namespace XKest::Gears::Work
