#include "lgDataF.h"

#include "myvorn.UniQ.h"

#include "Rtl.Streams.h"

#include <QFile>

namespace lgDataF {

namespace {

Rtl::TMemoryStream* StreamOf(const Rtl::TDataModule* Module, const char* Name) {
  auto* stored = dynamic_cast<myvorn::UniQ::TXStoredStream*>(Module->FindComponent(QString::fromLatin1(Name)));
  return stored ? stored->Stream() : nullptr;
}

void LoadPack(Rtl::TMemoryStream* Stream, const QString& Resource) {
  QFile pack(Resource);
  if (!Stream || !pack.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = pack.readAll();
  Stream->Clear();
  Stream->WriteBuffer(bytes.constData(), int32_t(bytes.size()));
  Stream->SetPosition(0);
}

}  // namespace

void TlgData::DataModuleCreate(Rtl::TObject*) {
  LoadPack(lgEnStream(), QStringLiteral(":/lg/myvorn.en.xlg"));
  LoadPack(lgHrStream(), QStringLiteral(":/lg/myvorn.hr.xlg"));
}

Rtl::TMemoryStream* TlgData::lgEnStream() const { return StreamOf(this, "lgEnStream"); }
Rtl::TMemoryStream* TlgData::lgHrStream() const { return StreamOf(this, "lgHrStream"); }

void InitializelgDataF() { Rtl::RegisterClass(TlgData::StaticClass()); }
void FinalizelgDataF() { Rtl::UnRegisterClass(TlgData::StaticClass()); }

RTL_CLASS_IMPL(TlgData,
  .Method("DataModuleCreate", &TlgData::DataModuleCreate))

}  // namespace lgDataF
