// The designer's two built-in language packs, English and Croatian, made at build time from
// the words texts.
#pragma once

#include "Rtl.Forms.h"

namespace Rtl {
class TMemoryStream;
}

namespace lgDataF {

class TlgData : public Rtl::TDataModule {
  RTL_CLASS(TlgData, Rtl::TDataModule)
public:
  using TDataModule::TDataModule;
  void DataModuleCreate(Rtl::TObject* Sender);

  Rtl::TMemoryStream* lgEnStream() const;
  Rtl::TMemoryStream* lgHrStream() const;
};

// The application id and version the packs carry (the build step writes the same).
inline constexpr uint32_t DesignerAppID = 6010;
inline constexpr uint32_t DesignerAppVer = 600;

void InitializelgDataF();
void FinalizelgDataF();

}  // namespace lgDataF
