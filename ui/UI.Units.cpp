#include "UI.Units.h"

#include "XGraphics.h"
#include "XMedia.Graphics.Filters.h"

namespace UI {

const Rtl::TUnitList& UIUnits() {
  static const Rtl::TUnitList units = {
      {"XGraphics", XGraphics::InitializeGraphics, XGraphics::FinalizeGraphics},
      {"XMedia.Graphics.Filters", XMedia::Graphics::Filters::InitializeFilters,
       XMedia::Graphics::Filters::FinalizeFilters},
  };
  return units;
}

}  // namespace UI
