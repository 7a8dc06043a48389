#include "Rtl.Threads.h"

#include <unistd.h>

namespace Rtl {

uint32_t GetCurrentThreadId() { return uint32_t(gettid()); }

uint32_t MainThreadID() {
  // The main thread is the process's first one: its id is the process id.
  return uint32_t(getpid());
}

}  // namespace Rtl
