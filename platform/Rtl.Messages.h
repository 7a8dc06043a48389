// Window messages on the main thread's event loop: hidden utility windows that receive
// posted and sent messages, the thread's message queue with filtered removal, the quit
// message, registered message numbers, and the broadcast of the time-change message when
// the system clock is set.
#pragma once

#include <QString>
#include <cstdint>
#include <exception>
#include <functional>

namespace Rtl {

using HWND = uintptr_t;  // 0: no window
using UINT = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_TIMECHANGE = 0x001E;
inline constexpr UINT WM_COPYDATA = 0x004A;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;

inline constexpr UINT PM_NOREMOVE = 0;
inline constexpr UINT PM_REMOVE = 1;

// A message as a window procedure receives it; the procedure sets Result.
struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

// A message as it waits in the queue; Wnd 0 for messages of the thread (WM_QUIT).
struct TMsg {
  HWND Wnd = 0;
  UINT Message = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
};

// A window procedure: a method (Code) run on an object (Data). Two are equal when both are.
struct TWndMethod {
  using TCode = void (*)(void* Data, TMessage& Message);

  TCode Code = nullptr;
  void* Data = nullptr;

  template <auto Method, class C>
  static TWndMethod Create(C* Object) {
    return {[](void* Data, TMessage& Message) { (static_cast<C*>(Data)->*Method)(Message); }, Object};
  }

  explicit operator bool() const { return Code != nullptr; }
  void operator()(TMessage& Message) const { Code(Data, Message); }
  bool operator==(const TWndMethod&) const = default;
};

// A hidden top-level window of the main thread whose messages go to Method.
HWND AllocateHWnd(const TWndMethod& Method);
// Destroys the window; messages still queued for it are dropped.
void DeallocateHWnd(HWND Wnd);
bool IsWindow(HWND Wnd);

// Queues a message for the window; callable from any thread. False when there is no such window.
bool PostMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
// Calls the window procedure and answers its result; from another thread the call runs on
// the main thread while the caller waits. 0 when there is no such window.
LRESULT SendMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
// Sends the message to every utility window, in the order they were made.
void BroadcastMessage(UINT Msg, WPARAM WParam, LPARAM LParam);
// Asks the main loop to end with ExitCode: queues WM_QUIT for the thread.
void PostQuitMessage(int ExitCode);
LRESULT DefWindowProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);

// The first queued message of window Wnd (0: any) whose number lies in Min..Max (both 0:
// any number); a queued WM_QUIT always matches. With PM_REMOVE it leaves the queue.
bool PeekMessage(TMsg& Msg, HWND Wnd, UINT Min, UINT Max, UINT Remove);
// Hands a message to its window's procedure; WM_QUIT ends the application's event loop.
LRESULT DispatchMessage(const TMsg& Msg);

// The number of a message known by name, in 0xC000..0xFFFF; the same name (in any case)
// gives the same number in every program.
UINT RegisterWindowMessage(const QString& Name);

// What happens to an exception that leaves a handler run by the event loop.
using TExceptionHandler = std::function<void(std::exception_ptr Error)>;
void SetExceptionHandler(TExceptionHandler Handler);
void HandleException(std::exception_ptr Error);
// Runs a handler of a widget signal or event, reporting what it raises as the message loop does.
template <class F>
void RunHandler(F&& Handler) {
  try {
    Handler();
  } catch (...) {
    HandleException(std::current_exception());
  }
}

// Runs the pending events and synchronised calls of the main thread.
void ProcessMessages();
// Runs the main thread's events until Condition holds or TimeoutMs passed; answers Condition.
bool ProcessMessagesUntil(const std::function<bool()>& Condition, int TimeoutMs);
void ProcessMessagesFor(int Milliseconds);

// Unit start-up and shut-down.
void InitializeMessages();
void FinalizeMessages();

}  // namespace Rtl
