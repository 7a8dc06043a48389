#include "xmkFormObsidianD.h"

#include "XCapDialogAFr.h"
#include "XControls.h"
#include "XSkin.h"

#include "Rtl.ComponentParts.h"

namespace xmkFormObsidianD {

namespace {

TxmkFormObsidian* Module = nullptr;

// The skin data the module's skin holds, by component name.
constexpr const char* SkinDataNames[] = {"Form",         "PopForm",        "CapSysGroup",
                                         "CapToolGroup", "CapButtonGroup", "GlyphGroup"};

}  // namespace

void TxmkFormObsidian::DataModuleCreate(Rtl::TObject*) {
  fSkin = Rtl::New<XSkin::TXSkin>(this);
  fSkin->SetName(QStringLiteral("ObsidianSkin"));
  for (const char* name : SkinDataNames)
    fSkin->AddSkinData(Rtl::RequiredComponent<XSkin::TXSkinData>(this, QString::fromLatin1(name)));
}

TxmkFormObsidian* xmkFormObsidian() { return Module; }

RTL_CLASS_IMPL(TxmkFormObsidian, .Method("DataModuleCreate", &TxmkFormObsidian::DataModuleCreate))

// The caption frames its form skin data name are found by class name (their own unit
// unregisters them at its end); the definition makes its image boxes by class name.
void InitializeXmkFormObsidianD() {
  Rtl::RegisterClasses({XCapDialogAFr::TXCapDialogA::StaticClass(), XCapDialogAFr::TXCapCloseA::StaticClass(),
                        XCapDialogAFr::TXCapDialogAM::StaticClass(), XCapDialogAFr::TXCapCloseAM::StaticClass()});
  Rtl::RegisterClass(XControls::TXSkinImagesBox::StaticClass());
  Module = Rtl::New<TxmkFormObsidian>(nullptr);
}

void FinalizeXmkFormObsidianD() {
  Rtl::FreeAndNil(Module);
  Rtl::UnRegisterClass(XControls::TXSkinImagesBox::StaticClass());
}

}  // namespace xmkFormObsidianD
