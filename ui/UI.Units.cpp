#include "UI.Units.h"

#include "XExtCtrls.h"
#include "XGraphics.h"
#include "XEngine.RichEdit.h"
#include "XIPanels.h"
#include "XIThnPanels.h"
#include "XImageFiler.h"
#include "XMedia.Graphics.Converters.h"
#include "XMedia.Graphics.Filters.h"
#include "XMorel.Dlgs.h"
#include "XMorel.Skin.Data.Win.h"
#include "XMorel.Skin.h"
#include "XMorel.VCL.Bars.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Dlgs.ActionFrm.h"
#include "XMorel.VCL.Forms.h"
#include "XMorel.VCL.Frames.h"
#include "XMorel.VCL.Labels.h"
#include "XMorel.VCL.RichEdit.h"
#include "XMorel.VCL.Colors.h"
#include "XGraphicCtrls.h"
#include "XMorel.VCL.DateTime.h"
#include "XMorel.VCL.Edits.h"
#include "XMorel.VCL.Fonts.h"
#include "XMorel.VCL.Indicators.h"
#include "XMorel.VCL.Lists.h"
#include "XMorel.VCL.Panels.h"
#include "XMorel.VCL.Skins.h"
#include "XShellUtils.h"
#include "XSkin.h"
#include "XSkinData.h"
#include "XSkinPaint.h"
#include "XMorel.VCL.Tray.h"
#include "XMorel.VCL.Images.h"
#include "XImageCtrls.h"
#include "XCommandFr.h"
#include "XMessageDlg.h"
#include "XCaptionFr.h"
#include "XCapDialogAFr.h"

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
      {"XShellUtils", XShellUtils::InitializeShellUtils, XShellUtils::FinalizeShellUtils},
      {"XSkin", XSkin::InitializeSkin, XSkin::FinalizeSkin},
      {"XSkinData", XSkinData::InitializeSkinData, XSkinData::FinalizeSkinData},
      {"XSkinPaint", XSkinPaint::InitializeSkinPaint, XSkinPaint::FinalizeSkinPaint},
      {"XMorel.VCL.RichEdit", XMorel::VCL::RichEdit::InitializeRichEdit, XMorel::VCL::RichEdit::FinalizeRichEdit},
      {"XEngine.RichEdit", XEngine::InitializeRichEditNotifier, XEngine::FinalizeRichEditNotifier},
      {"XMorel.VCL.Bars", XMorel::VCL::Bars::InitializeBars, XMorel::VCL::Bars::FinalizeBars},
      {"XMorel.VCL.Indicators", XMorel::VCL::Indicators::InitializeIndicators,
       XMorel::VCL::Indicators::FinalizeIndicators},
      {"XMorel.VCL.Lists", XMorel::VCL::Lists::InitializeLists, XMorel::VCL::Lists::FinalizeLists},
      {"XMorel.VCL.Panels", XMorel::VCL::Panels::InitializePanels, XMorel::VCL::Panels::FinalizePanels},
      {"XExtCtrls", XExtCtrls::InitializeExtCtrls, XExtCtrls::FinalizeExtCtrls},
      {"XMorel.VCL.Fonts", XMorel::VCL::Fonts::InitializeFonts, XMorel::VCL::Fonts::FinalizeFonts},
      {"XMorel.VCL.Colors", XMorel::VCL::Colors::InitializeColors, XMorel::VCL::Colors::FinalizeColors},
      {"XGraphicCtrls", XGraphicCtrls::InitializeGraphicCtrls, XGraphicCtrls::FinalizeGraphicCtrls},
      {"XMorel.VCL.DateTime", XMorel::VCL::DateTime::InitializeDateTime, XMorel::VCL::DateTime::FinalizeDateTime},
      {"XMorel.VCL.Edits", XMorel::VCL::Edits::InitializeEdits, XMorel::VCL::Edits::FinalizeEdits},
      {"XMorel.VCL.Dlgs.ActionFrm", XMorel::VCL::Dlgs::ActionFrm::InitializeActionFrm,
       XMorel::VCL::Dlgs::ActionFrm::FinalizeActionFrm},
      {"XMorel.VCL.Tray", XMorel::VCL::Tray::InitializeTray, XMorel::VCL::Tray::FinalizeTray},
      {"XIPanels", XIPanels::InitializeIPanels, XIPanels::FinalizeIPanels},
      {"XIThnPanels", XIThnPanels::InitializeIThnPanels, XIThnPanels::FinalizeIThnPanels},
      {"XMorel.VCL.Images", XMorel::VCL::Images::InitializeImages, XMorel::VCL::Images::FinalizeImages},
      {"XImageCtrls", XImageCtrls::InitializeImageCtrls, XImageCtrls::FinalizeImageCtrls},
      {"XCommandFr", XCommandFr::InitializeCommandFr, XCommandFr::FinalizeCommandFr},
      {"XMessageDlg", XMessageDlg::InitializeMessageDlg, XMessageDlg::FinalizeMessageDlg},
      {"XCaptionFr", XCaptionFr::InitializeCaptionFr, XCaptionFr::FinalizeCaptionFr},
      {"XCapDialogAFr", XCapDialogAFr::InitializeCapDialogAFr, XCapDialogAFr::FinalizeCapDialogAFr},
  };
  return units;
}

}  // namespace UI
