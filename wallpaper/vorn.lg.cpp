#include "vorn.lg.h"

#include "Rtl.Streams.h"

#include <QFile>

namespace vorn::lg {

namespace {

// The pack the build made, as the program embeds it.
Rtl::TMemoryStream* EmbeddedPack(const QString& Name) {
  auto* stream = Rtl::New<Rtl::TMemoryStream>();
  QFile pack(QStringLiteral(":/lg/") + Name);
  if (pack.open(QIODevice::ReadOnly)) {
    const QByteArray bytes = pack.readAll();
    stream->WriteBuffer(bytes.constData(), int32_t(bytes.size()));
    stream->SetPosition(0);
  }
  return stream;
}

}  // namespace

void TlgData::Construct() {
  inherited::Construct();
  fEnStream = EmbeddedPack(QStringLiteral("vorn.en.xlg"));
  fHrStream = EmbeddedPack(QStringLiteral("vorn.hr.xlg"));
}

void TlgData::Destroy() {
  Rtl::FreeAndNil(fEnStream);
  Rtl::FreeAndNil(fHrStream);
  inherited::Destroy();
}

void InitializeLgData() { Rtl::RegisterClass(TlgData::StaticClass()); }
void FinalizeLgData() { Rtl::UnRegisterClass(TlgData::StaticClass()); }

RTL_CLASS_IMPL(TlgData)

}  // namespace vorn::lg
