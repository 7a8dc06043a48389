// The termination signals (SIGTERM, SIGINT) as an event of the main thread's message loop.
#pragma once

#include <functional>

namespace Rtl {

// From now on SIGTERM and SIGINT run Handler on the main thread, once per signal, instead
// of ending the process; an empty Handler restores the default action.
void OnTerminateSignals(std::function<void()> Handler);

}  // namespace Rtl
