#include "Rtl.Messages.h"

#include "Rtl.Threads.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QSocketNotifier>
#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include <cerrno>
#include <sys/timerfd.h>
#include <unistd.h>
#include <zlib.h>

namespace Rtl {

namespace {

constexpr UINT FirstRegisteredMessage = 0xC000;
constexpr UINT RegisteredMessageCount = 0x4000;

// Delivers one queued message per wake-up event, so queued messages take turns with the
// loop's other events in the order they were posted. Each wake-up names the message it was
// posted for: one whose message PeekMessage took away delivers nothing, so it never hands
// a later message on ahead of the events queued before that message.
// The number crosses from the posting thread inside the toolkit's event queue, whose lock
// the thread checker cannot see; its atomic hand-over shows the order plainly.
struct TWake : QEvent {
  TWake(QEvent::Type Type, uint64_t Number) : QEvent(Type) { fNumber.store(Number, std::memory_order_release); }
  uint64_t Number() const { return fNumber.load(std::memory_order_acquire); }

private:
  std::atomic<uint64_t> fNumber;
};

class TMessagePump : public QObject {
public:
  explicit TMessagePump(QEvent::Type WakeType) : fWakeType(WakeType) {}
  void Wake(uint64_t Number) { QCoreApplication::postEvent(this, new TWake(fWakeType, Number)); }

protected:
  bool event(QEvent* Event) override;

private:
  QEvent::Type fWakeType;
};

// Turns a change of the system clock into WM_TIMECHANGE: a real-time timer armed far in
// the future is cancelled by the kernel whenever the clock is set.
class TTimeChangeWatcher {
public:
  TTimeChangeWatcher();
  ~TTimeChangeWatcher();
  TTimeChangeWatcher(const TTimeChangeWatcher&) = delete;
  TTimeChangeWatcher& operator=(const TTimeChangeWatcher&) = delete;

private:
  void Arm();
  void Changed();

  int fHandle;
  QSocketNotifier* fNotifier = nullptr;
};

// A posted message and the number of its wake-up, counting up in the order of posting.
struct TQueuedMsg {
  TMsg Msg;
  uint64_t Number;
};

struct TMessageState {
  std::mutex Lock;
  std::map<HWND, TWndMethod> Windows;  // in the order they were made
  std::deque<TQueuedMsg> Queue;
  uint64_t LastNumber = 0;
  QHash<QString, UINT> Registered;  // by case-folded name
  HWND LastHandle = 0;
  TMessagePump* Pump = nullptr;
  TTimeChangeWatcher* TimeChange = nullptr;
  TExceptionHandler OnException;
};

TMessageState& State() {
  static TMessageState state;
  return state;
}

bool IsMainThread() { return GetCurrentThreadId() == MainThreadID(); }

bool Matches(const TMsg& Msg, HWND Wnd, UINT Min, UINT Max) {
  if (Msg.Wnd == 0 && Msg.Message == WM_QUIT) return true;
  if (Wnd != 0 && Msg.Wnd != Wnd) return false;
  return (Min == 0 && Max == 0) || (Msg.Message >= Min && Msg.Message <= Max);
}

bool Enqueue(const TMsg& Msg) {
  TMessageState& state = State();
  std::lock_guard lock(state.Lock);
  if (!state.Pump || (Msg.Wnd != 0 && !state.Windows.contains(Msg.Wnd))) return false;
  state.Queue.push_back({Msg, ++state.LastNumber});
  state.Pump->Wake(state.LastNumber);
  return true;
}

// The first queued message, unless it was posted after the wake-up Number: the message of
// that wake-up was then taken earlier by PeekMessage.
void DispatchNext(uint64_t Number) {
  TMsg msg;
  {
    TMessageState& state = State();
    std::lock_guard lock(state.Lock);
    if (state.Queue.empty() || state.Queue.front().Number > Number) return;
    msg = state.Queue.front().Msg;
    state.Queue.pop_front();
  }
  DispatchMessage(msg);
}

bool TMessagePump::event(QEvent* Event) {
  if (Event->type() != fWakeType) return QObject::event(Event);
  try {
    DispatchNext(static_cast<TWake*>(Event)->Number());
  } catch (...) {
    HandleException(std::current_exception());
  }
  return true;
}

TTimeChangeWatcher::TTimeChangeWatcher() : fHandle(timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC)) {
  if (fHandle < 0) return;
  Arm();
  fNotifier = new QSocketNotifier(fHandle, QSocketNotifier::Read);
  QObject::connect(fNotifier, &QSocketNotifier::activated, [this] { Changed(); });
}

TTimeChangeWatcher::~TTimeChangeWatcher() {
  delete fNotifier;
  if (fHandle >= 0) close(fHandle);
}

void TTimeChangeWatcher::Arm() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  itimerspec far{};
  far.it_value.tv_sec = now.tv_sec + 10LL * 365 * 86400;
  timerfd_settime(fHandle, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far, nullptr);
}

void TTimeChangeWatcher::Changed() {
  uint64_t expirations = 0;
  bool cancelled = read(fHandle, &expirations, sizeof expirations) < 0 && errno == ECANCELED;
  Arm();
  if (!cancelled) return;
  try {
    BroadcastMessage(WM_TIMECHANGE, 0, 0);
  } catch (...) {
    HandleException(std::current_exception());
  }
}

UINT RegisteredNumberOf(const QByteArray& FoldedName) {
  auto crc = crc32(0, reinterpret_cast<const Bytef*>(FoldedName.constData()), uInt(FoldedName.size()));
  return FirstRegisteredMessage + UINT(crc % RegisteredMessageCount);
}

}  // namespace

HWND AllocateHWnd(const TWndMethod& Method) {
  TMessageState& state = State();
  std::lock_guard lock(state.Lock);
  HWND handle = ++state.LastHandle;
  state.Windows.emplace(handle, Method);
  return handle;
}

void DeallocateHWnd(HWND Wnd) {
  TMessageState& state = State();
  std::lock_guard lock(state.Lock);
  state.Windows.erase(Wnd);
  std::erase_if(state.Queue, [Wnd](const TQueuedMsg& Queued) { return Queued.Msg.Wnd == Wnd; });
}

bool IsWindow(HWND Wnd) {
  TMessageState& state = State();
  std::lock_guard lock(state.Lock);
  return state.Windows.contains(Wnd);
}

bool PostMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  return Wnd != 0 && Enqueue({Wnd, Msg, WParam, LParam});
}

LRESULT SendMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (IsMainThread()) return DispatchMessage({Wnd, Msg, WParam, LParam});
  LRESULT result = 0;
  TThread::Synchronize([&] { result = DispatchMessage({Wnd, Msg, WParam, LParam}); });
  return result;
}

void BroadcastMessage(UINT Msg, WPARAM WParam, LPARAM LParam) {
  std::vector<HWND> windows;
  {
    TMessageState& state = State();
    std::lock_guard lock(state.Lock);
    for (const auto& [handle, method] : state.Windows) windows.push_back(handle);
  }
  for (HWND wnd : windows) SendMessage(wnd, Msg, WParam, LParam);
}

void PostQuitMessage(int ExitCode) { Enqueue({0, WM_QUIT, WPARAM(ExitCode), 0}); }

LRESULT DefWindowProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) { return 0; }

bool PeekMessage(TMsg& Msg, HWND Wnd, UINT Min, UINT Max, UINT Remove) {
  TMessageState& state = State();
  std::lock_guard lock(state.Lock);
  auto found = std::find_if(state.Queue.begin(), state.Queue.end(),
                            [&](const TQueuedMsg& Queued) { return Matches(Queued.Msg, Wnd, Min, Max); });
  if (found == state.Queue.end()) return false;
  Msg = found->Msg;
  if (Remove & PM_REMOVE) state.Queue.erase(found);
  return true;
}

LRESULT DispatchMessage(const TMsg& Msg) {
  if (Msg.Wnd == 0) {
    if (Msg.Message == WM_QUIT) QCoreApplication::exit(int(Msg.WParam));
    return 0;
  }
  TWndMethod method;
  {
    TMessageState& state = State();
    std::lock_guard lock(state.Lock);
    auto window = state.Windows.find(Msg.Wnd);
    if (window == state.Windows.end()) return 0;
    method = window->second;
  }
  TMessage message{Msg.Message, Msg.WParam, Msg.LParam, 0};
  method(message);
  return message.Result;
}

UINT RegisterWindowMessage(const QString& Name) {
  QString folded = Name.toCaseFolded();
  TMessageState& state = State();
  std::lock_guard lock(state.Lock);
  if (auto known = state.Registered.constFind(folded); known != state.Registered.cend()) return *known;
  // A number taken by another name in this program moves on to the next free one.
  UINT number = RegisteredNumberOf(folded.toUtf8());
  const QList<UINT> taken = state.Registered.values();
  while (taken.contains(number))
    number = FirstRegisteredMessage + (number - FirstRegisteredMessage + 1) % RegisteredMessageCount;
  state.Registered.insert(folded, number);
  return number;
}

void SetExceptionHandler(TExceptionHandler Handler) {
  TMessageState& state = State();
  std::lock_guard lock(state.Lock);
  state.OnException = std::move(Handler);
}

void HandleException(std::exception_ptr Error) {
  TExceptionHandler handler;
  {
    TMessageState& state = State();
    std::lock_guard lock(state.Lock);
    handler = state.OnException;
  }
  if (handler) {
    handler(Error);
    return;
  }
  try {
    std::rethrow_exception(Error);
  } catch (const std::exception& e) {
    qWarning("Unhandled exception: %s", e.what());
  } catch (...) {
    qWarning("Unhandled exception");
  }
}

void ProcessMessages() {
  CheckSynchronize();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  CheckSynchronize();
}

bool ProcessMessagesUntil(const std::function<bool()>& Condition, int TimeoutMs) {
  QElapsedTimer elapsed;
  elapsed.start();
  for (;;) {
    ProcessMessages();
    if (Condition()) return true;
    if (elapsed.elapsed() >= TimeoutMs) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void ProcessMessagesFor(int Milliseconds) {
  ProcessMessagesUntil([] { return false; }, Milliseconds);
}

void InitializeMessages() {
  TMessageState& state = State();
  auto* pump = new TMessagePump(QEvent::Type(QEvent::registerEventType()));
  auto* watcher = QCoreApplication::instance() ? new TTimeChangeWatcher : nullptr;
  std::lock_guard lock(state.Lock);
  state.Pump = pump;
  state.TimeChange = watcher;
}

void FinalizeMessages() {
  TMessageState& state = State();
  TMessagePump* pump;
  TTimeChangeWatcher* watcher;
  {
    std::lock_guard lock(state.Lock);
    pump = std::exchange(state.Pump, nullptr);
    watcher = std::exchange(state.TimeChange, nullptr);
    state.Queue.clear();
  }
  delete watcher;
  delete pump;
}

}  // namespace Rtl
