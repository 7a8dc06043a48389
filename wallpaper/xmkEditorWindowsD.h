// The tool glyphs of the text editors (bold, italic, underline, strike-out, bullets and the
// three alignments): when the module is made they are added to the windows' tool images, so
// that the editors' glyph buttons find them through the windows' glyph group.
#pragma once

#include "Rtl.Forms.h"

namespace XControls {
class TXSkinImagesBox;
}

namespace xmkEditorWindowsD {

class TxmkEditorWindows : public Rtl::TDataModule {
  RTL_CLASS(TxmkEditorWindows, Rtl::TDataModule)
public:
  using TDataModule::TDataModule;
  // Reads the definition, then finds the tool images (raises when they are missing).
  void Construct() override;

  XControls::TXSkinImagesBox* ToolImages() const { return fToolImages; }

  // The creation event: a copy of each tool image goes to the end of the windows' tool
  // images (none without the windows' module).
  void DataModuleCreate(Rtl::TObject* Sender);

private:
  XControls::TXSkinImagesBox* fToolImages = nullptr;
};

// The module made at unit start; nil before and after.
TxmkEditorWindows* xmkEditorWindows();

void InitializeXmkEditorWindowsD();
void FinalizeXmkEditorWindowsD();

}  // namespace xmkEditorWindowsD
