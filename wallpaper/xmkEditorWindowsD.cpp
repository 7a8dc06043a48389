#include "xmkEditorWindowsD.h"

#include "XControls.h"
#include "xmkWindowsD.h"

#include "Rtl.ComponentParts.h"

namespace xmkEditorWindowsD {

using XControls::TXSkinImagesBox;
using XMedia::Graphics::Containers::TXImageCollection;

namespace {
TxmkEditorWindows* Module = nullptr;
}  // namespace

void TxmkEditorWindows::Construct() {
  inherited::Construct();
  fToolImages = Rtl::RequiredComponent<TXSkinImagesBox>(this, QStringLiteral("ToolImages"));
}

void TxmkEditorWindows::DataModuleCreate(Rtl::TObject*) {
  xmkWindowsD::TxmkWindows* windows = xmkWindowsD::xmkWindows();
  if (!windows) return;
  TXImageCollection* tools = windows->ToolImages()->Images();
  TXImageCollection* own = fToolImages->Images();
  for (int i = 0; i < own->Count(); ++i) tools->Add()->Assign(own->GetItem(i));
}

TxmkEditorWindows* xmkEditorWindows() { return Module; }

RTL_CLASS_IMPL(TxmkEditorWindows, .Method("DataModuleCreate", &TxmkEditorWindows::DataModuleCreate))

// The definition makes its image boxes by class name.
void InitializeXmkEditorWindowsD() {
  Rtl::RegisterClass(TXSkinImagesBox::StaticClass());
  Module = Rtl::New<TxmkEditorWindows>(nullptr);
}

void FinalizeXmkEditorWindowsD() {
  Rtl::FreeAndNil(Module);
  Rtl::UnRegisterClass(TXSkinImagesBox::StaticClass());
}

}  // namespace xmkEditorWindowsD
