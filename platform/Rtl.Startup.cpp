#include "Rtl.Startup.h"

#include "Rtl.Classes.h"
#include "Rtl.Messages.h"
#include "Rtl.Timers.h"

namespace Rtl {

TLibrary::TLibrary(std::initializer_list<const TUnitList*> Lists) {
  for (const TUnitList* list : Lists)
    for (const TUnit& unit : *list) {
      if (unit.Initialization) unit.Initialization();
      fStarted.push_back(unit);
    }
}

TLibrary::~TLibrary() {
  for (auto unit = fStarted.rbegin(); unit != fStarted.rend(); ++unit)
    if (unit->Finalization) unit->Finalization();
}

const TUnitList& PlatformUnits() {
  static const TUnitList units = {
      {"Rtl.Classes", [] { RegisterClasses({TPersistent::StaticClass(), TCollection::StaticClass(),
                                            TComponent::StaticClass()}); },
       [] { UnRegisterClasses({TPersistent::StaticClass(), TCollection::StaticClass(), TComponent::StaticClass()}); }},
      {"Rtl.Messages", InitializeMessages, FinalizeMessages},
      {"Rtl.Timers", nullptr, FinalizeTimers},
  };
  return units;
}

}  // namespace Rtl
