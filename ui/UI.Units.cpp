#include "UI.Units.h"

#include "XGraphics.h"
#include "XImageFiler.h"
#include "XMedia.Graphics.Converters.h"
#include "XMedia.Graphics.Filters.h"
#include "XMorel.Dlgs.h"
#include "XMorel.Skin.Data.Win.h"
#include "XMorel.Skin.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Dlgs.ActionFrm.h"
#include "XMorel.VCL.Forms.h"
#include "XMorel.VCL.Frames.h"
#include "XMorel.VCL.Labels.h"
#include "XMorel.VCL.Skins.h"
#include "XMorel.VCL.Tray.h"

namespace UI {

const Rtl::TUnitList& UIUnits() {
  static const Rtl::TUnitList units = {
      {"XGraphics", XGraphics::InitializeGraphics, XGraphics::FinalizeGraphics},
      {"XMedia.Graphics.Filters", XMedia::Graphics::Filters::InitializeFilters,
       XMedia::Graphics::Filters::FinalizeFilters},
      {"XMedia.Graphics.Converters", XMedia::Graphics::Converters::InitializeConverters,
       XMedia::Graphics::Converters::FinalizeConverters},
      {"XImageFiler", XImageFiler::InitializeImageFiler, XImageFiler::FinalizeImageFiler},
      {"XMorel.Skin", XMorel::Skin::InitializeSkin, XMorel::Skin::FinalizeSkin},
      {"XMorel.Skin.Data.Win", XMorel::Skin::Data::Win::InitializeSkinData, XMorel::Skin::Data::Win::FinalizeSkinData},
      {"XMorel.VCL.Buttons", XMorel::VCL::Buttons::InitializeButtons, XMorel::VCL::Buttons::FinalizeButtons},
      {"XMorel.VCL.Skins", XMorel::VCL::Skins::InitializeSkins, XMorel::VCL::Skins::FinalizeSkins},
      {"XMorel.VCL.Labels", XMorel::VCL::Labels::InitializeLabels, XMorel::VCL::Labels::FinalizeLabels},
      {"XMorel.VCL.Forms", XMorel::VCL::Forms::InitializeForms, XMorel::VCL::Forms::FinalizeForms},
      {"XMorel.VCL.Frames", XMorel::VCL::Frames::InitializeFrames, XMorel::VCL::Frames::FinalizeFrames},
      {"XMorel.Dlgs", XMorel::Dlgs::InitializeDlgs, XMorel::Dlgs::FinalizeDlgs},
      {"XMorel.VCL.Dlgs.ActionFrm", XMorel::VCL::Dlgs::ActionFrm::InitializeActionFrm,
       XMorel::VCL::Dlgs::ActionFrm::FinalizeActionFrm},
      {"XMorel.VCL.Tray", XMorel::VCL::Tray::InitializeTray, XMorel::VCL::Tray::FinalizeTray},
  };
  return units;
}

}  // namespace UI
