// The tool glyphs of the windows: the glyph-group skin data "GlyphGroup" over the tool
// images (cut, copy, paste, print, colour, icon). While the module lives its glyph group is a
// skin data of the default skin and its tool images are a named box there ("ToolImages"),
// to which other modules add their tools.
#pragma once

#include "Rtl.Forms.h"

namespace XControls {
class TXSkinImagesBox;
}
namespace XImageCtrls {
class TXLayerGlyphGroupSkinData;
}

namespace xmkWindowsD {

class TxmkWindows : public Rtl::TDataModule {
  RTL_CLASS(TxmkWindows, Rtl::TDataModule)
public:
  using TDataModule::TDataModule;
  // Reads the definition, then finds the glyph group and the tool images (raises when one is
  // missing).
  void Construct() override;

  XImageCtrls::TXLayerGlyphGroupSkinData* GlyphGroup() const { return fGlyphGroup; }
  XControls::TXSkinImagesBox* ToolImages() const { return fToolImages; }

  // The creation event: the glyph group and the tool images join the default skin.
  void DataModuleCreate(Rtl::TObject* Sender);

private:
  XImageCtrls::TXLayerGlyphGroupSkinData* fGlyphGroup = nullptr;
  XControls::TXSkinImagesBox* fToolImages = nullptr;
};

// The module made at unit start; nil before and after.
TxmkWindows* xmkWindows();

void InitializeXmkWindowsD();
void FinalizeXmkWindowsD();

}  // namespace xmkWindowsD
