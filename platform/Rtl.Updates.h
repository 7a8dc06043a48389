// Batched changes: a body of work run between a target's BeginUpdate and EndUpdate.
#pragma once

#include <utility>

namespace Rtl {

// Runs Body between Target's BeginUpdate and EndUpdate; the update ends also when Body raises.
template <class TTarget, class TBody>
void InUpdate(TTarget* Target, TBody&& Body) {
  Target->BeginUpdate();
  try {
    std::forward<TBody>(Body)();
  } catch (...) {
    Target->EndUpdate();
    throw;
  }
  Target->EndUpdate();
}

}  // namespace Rtl
