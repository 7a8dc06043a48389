#include "xmkWindowsD.h"

#include "XControls.h"
#include "XImageCtrls.h"
#include "XSkin.h"

#include "Rtl.ComponentParts.h"

namespace xmkWindowsD {

using XControls::TXSkinImagesBox;

namespace {
TxmkWindows* Module = nullptr;
}  // namespace

void TxmkWindows::Construct() {
  inherited::Construct();
  fGlyphGroup = Rtl::RequiredComponent<XImageCtrls::TXLayerGlyphGroupSkinData>(this, QStringLiteral("GlyphGroup"));
  fToolImages = Rtl::RequiredComponent<TXSkinImagesBox>(this, QStringLiteral("ToolImages"));
}

void TxmkWindows::DataModuleCreate(Rtl::TObject*) {
  XSkin::AppSkin->AddSkinData(fGlyphGroup);
  XSkin::AppSkin->ImagesBoxes()->AddUnique(fToolImages);
}

TxmkWindows* xmkWindows() { return Module; }

RTL_CLASS_IMPL(TxmkWindows, .Method("DataModuleCreate", &TxmkWindows::DataModuleCreate))

// The definition makes its image boxes by class name.
void InitializeXmkWindowsD() {
  Rtl::RegisterClass(TXSkinImagesBox::StaticClass());
  Module = Rtl::New<TxmkWindows>(nullptr);
}

void FinalizeXmkWindowsD() {
  Rtl::FreeAndNil(Module);
  Rtl::UnRegisterClass(TXSkinImagesBox::StaticClass());
}

}  // namespace xmkWindowsD
