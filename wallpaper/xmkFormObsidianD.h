// The dark form skin: form and pop-up form skin data, the caption buttons' glyph groups (system,
// tool and button rows), a glyph group for the tool buttons of its forms, and their images.
// The module gathers its six skin data in a skin of its own, which the program registers
// under a name; forms that name that skin are framed and captioned by it.
#pragma once

#include "Rtl.Forms.h"

namespace XSkin {
class TXSkin;
}

namespace xmkFormObsidianD {

class TxmkFormObsidian : public Rtl::TDataModule {
  RTL_CLASS(TxmkFormObsidian, Rtl::TDataModule)
public:
  using TDataModule::TDataModule;

  // The skin of the six skin data, owned by the module; made by the creation event.
  XSkin::TXSkin* Skin() const { return fSkin; }

  // The creation event: the skin gets the six skin data (raises when one is missing).
  void DataModuleCreate(Rtl::TObject* Sender);

private:
  XSkin::TXSkin* fSkin = nullptr;
};

// The module made at unit start; nil before and after.
TxmkFormObsidian* xmkFormObsidian();

// Unit start: the caption frame classes its form skin data name are registered first, then
// the module is made.
void InitializeXmkFormObsidianD();
void FinalizeXmkFormObsidianD();

}  // namespace xmkFormObsidianD
