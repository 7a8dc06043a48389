// The termination signals (SIGTERM, SIGINT, SIGHUP) and the session's save request as events
// of the main thread's message loop; the last word before the display's loss ends the
// program.
#pragma once

#include <functional>

namespace Rtl {

// From now on SIGTERM, SIGINT and SIGHUP (the hang-up that ends a login session) run Handler
// on the main thread, once per signal, instead of ending the process; an empty Handler
// restores the default action.
void OnTerminateSignals(std::function<void()> Handler);

// From now on the session manager's request to save the program's data (before a logout)
// runs Handler on the main thread.
void OnSessionSave(std::function<void()> Handler);

// While it lives, Handler runs on the main thread when the toolkit reports that the connection
// to the display broke, before it ends the program, and otherwise when the main thread ends
// the program with exit(), by when the statics made after the watch are destroyed. A program
// that ends by returning from main runs nothing.
class TDisplayLossWatch {
public:
  explicit TDisplayLossWatch(std::function<void()> Handler);
  ~TDisplayLossWatch();
  TDisplayLossWatch(const TDisplayLossWatch&) = delete;
  TDisplayLossWatch& operator=(const TDisplayLossWatch&) = delete;
};

}  // namespace Rtl
