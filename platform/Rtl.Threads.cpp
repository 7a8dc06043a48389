#include "Rtl.Threads.h"

#include "Rtl.Messages.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <chrono>
#include <deque>
#include <unistd.h>

namespace Rtl {

namespace {

// A call handed to the main thread; a waiting caller is told when it has run.
struct TSyncRequest {
  std::function<void()> Method;
  std::exception_ptr Error;
  bool Done = false;
  bool Waiting = false;
};

struct TSyncState {
  std::mutex Lock;
  std::condition_variable Done;
  std::deque<std::shared_ptr<TSyncRequest>> Requests;
};

TSyncState& SyncState() {
  static TSyncState state;
  return state;
}

bool IsMainThread() { return GetCurrentThreadId() == MainThreadID(); }

void HandOver(const std::shared_ptr<TSyncRequest>& Request) {
  TSyncState& state = SyncState();
  {
    std::lock_guard lock(state.Lock);
    state.Requests.push_back(Request);
  }
  if (QCoreApplication* application = QCoreApplication::instance())
    QMetaObject::invokeMethod(application, [] {
      try {
        CheckSynchronize();
      } catch (...) {
        HandleException(std::current_exception());
      }
    }, Qt::QueuedConnection);
}

}  // namespace

uint32_t GetCurrentThreadId() { return uint32_t(gettid()); }

uint32_t MainThreadID() {
  // The main thread is the process's first one: its id is the process id.
  return uint32_t(getpid());
}

void Sleep(uint32_t Milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds)); }

bool CheckSynchronize() {
  TSyncState& state = SyncState();
  bool ran = false;
  for (;;) {
    std::shared_ptr<TSyncRequest> request;
    {
      std::lock_guard lock(state.Lock);
      if (state.Requests.empty()) return ran;
      request = state.Requests.front();
      state.Requests.pop_front();
    }
    ran = true;
    std::exception_ptr error;
    try {
      request->Method();
    } catch (...) {
      error = std::current_exception();
    }
    std::lock_guard lock(state.Lock);
    if (error && !request->Waiting) std::rethrow_exception(error);
    request->Error = error;
    request->Done = true;
    state.Done.notify_all();
  }
}

// ---- TThread -------------------------------------------------------------------------

RTL_CLASS_IMPL(TThread)

void TThread::Destroy() {
  if (fThread.joinable()) fThread.detach();
  inherited::Destroy();
}

void TThread::AfterConstruction() {
  inherited::AfterConstruction();
  if (!fCreateSuspended) Start();
}

void TThread::BeforeDestruction() {
  if (fThread.joinable() && fThread.get_id() != std::this_thread::get_id()) {
    Terminate();
    WaitFor();
  }
  inherited::BeforeDestruction();
}

void TThread::Start() {
  if (fThread.joinable() || fFinished) return;
  fThread = std::thread([this] { Run(); });
}

int32_t TThread::WaitFor() {
  std::unique_lock lock(fLock);
  while (!fFinished) {
    if (IsMainThread()) {
      lock.unlock();
      CheckSynchronize();
      lock.lock();
    }
    fDone.wait_for(lock, std::chrono::milliseconds(5));
  }
  lock.unlock();
  if (fThread.joinable()) fThread.join();
  return fReturnValue;
}

void TThread::Synchronize(const std::function<void()>& Method) {
  if (IsMainThread()) {
    Method();
    return;
  }
  auto request = std::make_shared<TSyncRequest>(TSyncRequest{Method, nullptr, false, true});
  HandOver(request);
  TSyncState& state = SyncState();
  std::unique_lock lock(state.Lock);
  state.Done.wait(lock, [&] { return request->Done; });
  if (request->Error) std::rethrow_exception(request->Error);
}

void TThread::Queue(std::function<void()> Method) {
  HandOver(std::make_shared<TSyncRequest>(TSyncRequest{std::move(Method), nullptr, false, false}));
}

void TThread::DoTerminate() {
  // The look from this thread only spares a hand-over when there is no call: OnTerminate is
  // read again on the main thread, where ClearOnTerminate may have cleared it meanwhile.
  bool wanted = false;
  {
    const std::lock_guard lock(fLock);
    wanted = bool(OnTerminate);
  }
  if (wanted) Synchronize([this] {
    if (OnTerminate) OnTerminate(this);
  });
}

void TThread::ClearOnTerminate() {
  const std::lock_guard lock(fLock);
  OnTerminate.Clear();
}

void TThread::Run() {
  fThreadID = GetCurrentThreadId();
  try {
    Execute();
  } catch (...) {
    fFatalException = std::current_exception();
  }
  try {
    DoTerminate();
  } catch (...) {
    if (!fFatalException) fFatalException = std::current_exception();
  }
  const bool freeSelf = fFreeOnTerminate;
  {
    std::lock_guard lock(fLock);
    fFinished = true;
    fDone.notify_all();
  }
  if (freeSelf) {
    fThread.detach();
    Free();
  }
}

}  // namespace Rtl
