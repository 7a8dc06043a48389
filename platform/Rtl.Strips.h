// Work over rows split into strips that run on threads at once.
#pragma once

#include <cstdint>
#include <functional>

namespace Rtl {

// Runs Work(From, To) over [0, Count) in consecutive strips of at least MinPerStrip items,
// one thread per strip (the calling thread takes the first), and returns when every strip
// is done. An exception thrown by a strip is raised again here.
void ForEachStrip(int32_t Count, int32_t MinPerStrip, const std::function<void(int32_t From, int32_t To)>& Work);

// The most strips run at once: the machine's cores unless set (1 keeps the work on the
// calling thread; 0 returns to the default).
int StripThreads();
void SetStripThreads(int Value);

}  // namespace Rtl
