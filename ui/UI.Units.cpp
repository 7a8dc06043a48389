#include "UI.Units.h"

#include "XGraphics.h"
#include "XMedia.Graphics.Filters.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Labels.h"
#include "XMorel.VCL.Skins.h"

namespace UI {

const Rtl::TUnitList& UIUnits() {
  static const Rtl::TUnitList units = {
      {"XGraphics", XGraphics::InitializeGraphics, XGraphics::FinalizeGraphics},
      {"XMedia.Graphics.Filters", XMedia::Graphics::Filters::InitializeFilters,
       XMedia::Graphics::Filters::FinalizeFilters},
      {"XMorel.VCL.Buttons", XMorel::VCL::Buttons::InitializeButtons, XMorel::VCL::Buttons::FinalizeButtons},
      {"XMorel.VCL.Skins", XMorel::VCL::Skins::InitializeSkins, XMorel::VCL::Skins::FinalizeSkins},
      {"XMorel.VCL.Labels", XMorel::VCL::Labels::InitializeLabels, XMorel::VCL::Labels::FinalizeLabels},
  };
  return units;
}

}  // namespace UI
