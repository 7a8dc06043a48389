// The recovery program's language data module: the built-in English language pack.
#pragma once

#include "Rtl.Forms.h"

namespace Rtl {
class TMemoryStream;
}

namespace Tarnwick::LgData {

class TlgData : public Rtl::TDataModule {
  RTL_CLASS(TlgData, Rtl::TDataModule)
public:
  using TDataModule::TDataModule;
  void Construct() override;
  void Destroy() override;

  // The pack's bytes as the program embeds them.
  Rtl::TMemoryStream* LanguageStream() const { return fLanguageStream; }

private:
  Rtl::TMemoryStream* fLanguageStream = nullptr;
};

// The program's instance while it lives.
extern TlgData* lgData;

}  // namespace Tarnwick::LgData
