// Threads: the operating system's thread ids, threads that run an Execute method, and
// calls handed from any thread to the main thread, waiting (Synchronize) or not (Queue).
#pragma once

#include "Rtl.Objects.h"
#include "Rtl.TypInfo.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace Rtl {

uint32_t GetCurrentThreadId();
// The process's main thread.
uint32_t MainThreadID();
void Sleep(uint32_t Milliseconds);

// Runs the calls that other threads handed to the main thread; called on the main thread
// (the event loop does it). Answers whether it ran any.
bool CheckSynchronize();

// A thread of its own running Execute. Made running unless made suspended; Free on a thread
// still running asks it to terminate and waits for it.
class TThread : public TObject {
  RTL_CLASS(TThread, TObject)
public:
  explicit TThread(bool CreateSuspended = false) : fCreateSuspended(CreateSuspended) {}
  void Destroy() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;

  void Start();
  // Asks Execute to end: sets Terminated, which Execute checks.
  void Terminate() { fTerminated = true; }
  // Waits until Execute has ended and answers ReturnValue. On the main thread the calls
  // the thread hands over meanwhile are run.
  int32_t WaitFor();

  bool Terminated() const { return fTerminated; }
  bool Finished() const { return fFinished; }
  uint32_t ThreadID() const { return fThreadID; }
  int32_t ReturnValue() const { return fReturnValue; }
  void SetReturnValue(int32_t Value) { fReturnValue = Value; }
  // The thread frees itself once Execute and OnTerminate have run.
  bool FreeOnTerminate() const { return fFreeOnTerminate; }
  void SetFreeOnTerminate(bool Value) { fFreeOnTerminate = Value; }
  // The exception that ended Execute, if any.
  std::exception_ptr FatalException() const { return fFatalException; }

  // Runs on the main thread after Execute has ended; set before Start.
  TNotifyEvent OnTerminate;
  // Clears OnTerminate, also while the thread runs: the call is then not made.
  void ClearOnTerminate();

  // Runs Method on the main thread while the calling thread waits; an exception of Method
  // reaches the caller. On the main thread Method runs at once.
  static void Synchronize(const std::function<void()>& Method);
  // Hands Method to the main thread without waiting.
  static void Queue(std::function<void()> Method);

protected:
  virtual void Execute() = 0;
  // Calls OnTerminate on the main thread.
  virtual void DoTerminate();

private:
  void Run();

  bool fCreateSuspended;
  bool fFreeOnTerminate = false;
  std::atomic<bool> fTerminated{false};
  std::atomic<bool> fFinished{false};
  std::atomic<uint32_t> fThreadID{0};
  int32_t fReturnValue = 0;
  std::exception_ptr fFatalException;
  std::thread fThread;
  std::mutex fLock;
  std::condition_variable fDone;
};

}  // namespace Rtl
