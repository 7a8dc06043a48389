#include "Rtl.Threads.h"

#include <chrono>
#include <thread>
#include <unistd.h>

namespace Rtl {

uint32_t GetCurrentThreadId() { return uint32_t(gettid()); }

uint32_t MainThreadID() {
  // The main thread is the process's first one: its id is the process id.
  return uint32_t(getpid());
}

void Sleep(uint32_t Milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds)); }

}  // namespace Rtl
