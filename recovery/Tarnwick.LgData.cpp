#include "Tarnwick.LgData.h"

#include "Rtl.Streams.h"

#include <QFile>

namespace Tarnwick::LgData {

TlgData* lgData = nullptr;

void TlgData::Construct() {
  inherited::Construct();
  fLanguageStream = Rtl::New<Rtl::TMemoryStream>();
  QFile pack(QStringLiteral(":/lg/tarnwick.en.xlg"));
  if (!pack.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = pack.readAll();
  fLanguageStream->WriteBuffer(bytes.constData(), bytes.size());
  fLanguageStream->SetPosition(0);
}

void TlgData::Destroy() {
  Rtl::FreeAndNil(fLanguageStream);
  if (lgData == this) lgData = nullptr;
  inherited::Destroy();
}

RTL_CLASS_IMPL(TlgData)

}  // namespace Tarnwick::LgData
