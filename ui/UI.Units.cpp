#include "UI.Units.h"

#include "XGraphics.h"
#include "XMedia.Graphics.Converters.h"
#include "XMedia.Graphics.Filters.h"

namespace UI {

const Rtl::TUnitList& UIUnits() {
  static const Rtl::TUnitList units = {
      {"XGraphics", XGraphics::InitializeGraphics, XGraphics::FinalizeGraphics},
      {"XMedia.Graphics.Filters", XMedia::Graphics::Filters::InitializeFilters,
       XMedia::Graphics::Filters::FinalizeFilters},
      {"XMedia.Graphics.Converters", XMedia::Graphics::Converters::InitializeConverters,
       XMedia::Graphics::Converters::FinalizeConverters},
  };
  return units;
}

}  // namespace UI
