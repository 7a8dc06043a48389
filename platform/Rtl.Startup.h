// The library's start-up and shut-down: each unit's initialization runs once, in the order
// of the unit lists given, and its finalization in the reverse order.
#pragma once

#include <initializer_list>
#include <vector>

namespace Rtl {

struct TUnit {
  const char* Name;
  void (*Initialization)();
  void (*Finalization)();
};

using TUnitList = std::vector<TUnit>;

// Runs the units' start-up on construction and their shut-down on destruction. When a
// unit's start-up raises, the units started before it are shut down and the error passed on.
class TLibrary {
public:
  explicit TLibrary(std::initializer_list<const TUnitList*> Lists);
  ~TLibrary();
  TLibrary(const TLibrary&) = delete;
  TLibrary& operator=(const TLibrary&) = delete;

private:
  void FinalizeStarted();  // in reverse order of start-up
  std::vector<TUnit> fStarted;
};

// The platform's own units.
const TUnitList& PlatformUnits();

}  // namespace Rtl
