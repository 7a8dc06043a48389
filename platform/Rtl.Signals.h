// The termination signals (SIGTERM, SIGINT, SIGHUP) and the session's save request as events
// of the main thread's message loop.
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

}  // namespace Rtl
