// Thread identities: the operating system's thread id and the main thread's.
#pragma once

#include <cstdint>

namespace Rtl {

uint32_t GetCurrentThreadId();
// The process's main thread.
uint32_t MainThreadID();

}  // namespace Rtl
