#include "xmkTocD.h"

#include "XControls.h"
#include "XImageCtrls.h"
#include "XSkin.h"

#include "Rtl.ComponentParts.h"

namespace xmkTocD {

namespace {
TxmkToc* Module = nullptr;
}  // namespace

void TxmkToc::Construct() {
  inherited::Construct();
  fTocGlyphGroup = Rtl::RequiredComponent<XImageCtrls::TXLayerGlyphGroupSkinData>(this, QStringLiteral("TocGlyphGroup"));
}

void TxmkToc::DataModuleCreate(Rtl::TObject*) { XSkin::AppSkin->AddSkinData(fTocGlyphGroup); }

TxmkToc* xmkToc() { return Module; }

RTL_CLASS_IMPL(TxmkToc, .Method("DataModuleCreate", &TxmkToc::DataModuleCreate))

// The definition makes its image boxes by class name.
void InitializeXmkTocD() {
  Rtl::RegisterClass(XControls::TXSkinImagesBox::StaticClass());
  Module = Rtl::New<TxmkToc>(nullptr);
}

void FinalizeXmkTocD() {
  Rtl::FreeAndNil(Module);
  Rtl::UnRegisterClass(XControls::TXSkinImagesBox::StaticClass());
}

}  // namespace xmkTocD
