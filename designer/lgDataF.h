// The designer's two built-in language packs, English and Croatian, made from the words
// texts the program carries.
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

// A language pack of the designer: name, language id, two-letter code and the words text
// ("id=text" lines, ids in hexadecimal).
void WriteLanguagePack(Rtl::TMemoryStream* Stream, const QString& Name, uint32_t LgID, const QString& Code,
                       const QByteArray& Words);

inline constexpr uint32_t DesignerAppID = 6010;
inline constexpr uint32_t DesignerAppVer = 600;

void InitializelgDataF();
void FinalizelgDataF();

}  // namespace lgDataF
