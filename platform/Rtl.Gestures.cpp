#include "Rtl.Gestures.h"

namespace Rtl {

void TTouchManager::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TTouchManager*>(Source);
  if (!source) return inherited::Assign(Source);
  fInteractiveGestures = source->fInteractiveGestures;
  fParentTabletOptions = source->fParentTabletOptions;
  fTabletOptions = source->fTabletOptions;
}

bool TTouchManager::IsDefault() const {
  const TTouchManager defaults;
  return fInteractiveGestures == defaults.fInteractiveGestures && fParentTabletOptions == defaults.fParentTabletOptions &&
         fTabletOptions == defaults.fTabletOptions;
}

RTL_CLASS_IMPL(TTouchManager,
  .Property("InteractiveGestures", &TTouchManager::InteractiveGestures, &TTouchManager::SetInteractiveGestures)
    .Default(TInteractiveGestures{igPan, igPressAndTap})
  .Property("ParentTabletOptions", &TTouchManager::ParentTabletOptions, &TTouchManager::SetParentTabletOptions)
    .Default(true)
  .Property("TabletOptions", &TTouchManager::TabletOptions, &TTouchManager::SetTabletOptions)
    .Default(TTabletOptions{toPressAndHold}))

}  // namespace Rtl
