#include "Rtl.Gestures.h"

namespace Rtl {

namespace {

const TInteractiveGestures DefaultInteractiveGestures{igPan, igPressAndTap};
const TTabletOptions DefaultTabletOptions{toPressAndHold};

}  // namespace

void TTouchManager::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TTouchManager*>(Source);
  if (!source) return inherited::Assign(Source);
  fInteractiveGestures = source->fInteractiveGestures;
  fParentTabletOptions = source->fParentTabletOptions;
  fTabletOptions = source->fTabletOptions;
}

bool TTouchManager::IsDefault() const {
  return fInteractiveGestures == DefaultInteractiveGestures && fParentTabletOptions &&
         fTabletOptions == DefaultTabletOptions;
}

RTL_CLASS_IMPL(TTouchManager,
  .Property("InteractiveGestures", &TTouchManager::InteractiveGestures, &TTouchManager::SetInteractiveGestures)
    .Default(DefaultInteractiveGestures)
  .Property("ParentTabletOptions", &TTouchManager::ParentTabletOptions, &TTouchManager::SetParentTabletOptions)
    .Default(true)
  .Property("TabletOptions", &TTouchManager::TabletOptions, &TTouchManager::SetTabletOptions)
    .Default(DefaultTabletOptions))

}  // namespace Rtl
