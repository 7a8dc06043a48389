// The table-of-contents glyphs: the glyph-group skin data "TocGlyphGroup" with its button
// backgrounds and glyphs. While the module lives its glyph group is a skin data of the
// default skin, where the table-of-contents panels find it by name.
#pragma once

#include "Rtl.Forms.h"

namespace XImageCtrls {
class TXLayerGlyphGroupSkinData;
}

namespace xmkTocD {

class TxmkToc : public Rtl::TDataModule {
  RTL_CLASS(TxmkToc, Rtl::TDataModule)
public:
  using TDataModule::TDataModule;
  // Reads the definition, then finds the glyph group (raises when it is missing).
  void Construct() override;

  XImageCtrls::TXLayerGlyphGroupSkinData* TocGlyphGroup() const { return fTocGlyphGroup; }

  // The creation event: the glyph group joins the default skin.
  void DataModuleCreate(Rtl::TObject* Sender);

private:
  XImageCtrls::TXLayerGlyphGroupSkinData* fTocGlyphGroup = nullptr;
};

// The module made at unit start; nil before and after.
TxmkToc* xmkToc();

void InitializeXmkTocD();
void FinalizeXmkTocD();

}  // namespace xmkTocD
