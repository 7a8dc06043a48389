// The wallpaper program's language data module: its two built-in language packs.
#pragma once

#include "Rtl.Forms.h"

namespace Rtl {
class TMemoryStream;
}

namespace vorn::lg {

// The application id and version the packs carry.
inline constexpr uint32_t LanguageAppID = 6001;
inline constexpr uint32_t LanguageAppVersion = 600;

class TlgData : public Rtl::TDataModule {
  RTL_CLASS(TlgData, Rtl::TDataModule)
public:
  using TDataModule::TDataModule;
  void Construct() override;
  void Destroy() override;

  // English, and the same texts for the language id 1050.
  Rtl::TMemoryStream* EnStream() const { return fEnStream; }
  Rtl::TMemoryStream* HrStream() const { return fHrStream; }

private:
  Rtl::TMemoryStream* fEnStream = nullptr;
  Rtl::TMemoryStream* fHrStream = nullptr;
};

void InitializeLgData();
void FinalizeLgData();

}  // namespace vorn::lg
