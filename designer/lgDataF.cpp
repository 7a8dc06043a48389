#include "lgDataF.h"

#include "XAppW.h"
#include "XCore.Strings.h"
#include "XFiler.h"
#include "XMorel.Lg.h"
#include "myvorn.UniQ.h"

#include "Rtl.Streams.h"

#include <QFile>

namespace lgDataF {

namespace {

QByteArray WordLine(uint32_t ID, const QByteArray& Text) {
  return QByteArray::number(ID, 16).toUpper() + '=' + XCore::Strings::xStr::BytesToDigits(Text, 36).toLatin1() + "\r\n";
}

QByteArray Resource(const QString& Name) {
  QFile file(Name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Rtl::TMemoryStream* StreamOf(const Rtl::TDataModule* Module, const char* Name) {
  auto* stored = dynamic_cast<myvorn::UniQ::TXStoredStream*>(Module->FindComponent(QString::fromLatin1(Name)));
  return stored ? stored->Stream() : nullptr;
}

}  // namespace

void WriteLanguagePack(Rtl::TMemoryStream* Stream, const QString& Name, uint32_t LgID, const QString& Code,
                       const QByteArray& Words) {
  Rtl::TOwned<XMorel::Lg::TXLgProject> project = Rtl::MakeOwned<XMorel::Lg::TXLgProject>();
  project->SetName(Name);
  project->LgID = LgID;
  project->AppID = DesignerAppID;
  project->AppVer = DesignerAppVer;
  QByteArray text = WordLine(1, QByteArray::number(LgID)) + WordLine(2, Code.toUtf8());
  for (const QByteArray& line : Words.split('\n')) {
    const qsizetype equals = line.indexOf('=');
    if (equals <= 0) continue;
    bool ok = false;
    const uint32_t id = line.left(equals).toUInt(&ok, 16);
    if (ok) text += WordLine(id, line.mid(equals + 1).trimmed());
  }
  project->WordStream()->WriteBuffer(text.constData(), int32_t(text.size()));
  Stream->Clear();
  XFiler::SaveObjectToStream(Stream, XAppW::TXLgFiler::StaticClass(), project.get(), 0, {}, nullptr, true);
}

void TlgData::DataModuleCreate(Rtl::TObject*) {
  if (Rtl::TMemoryStream* english = lgEnStream())
    WriteLanguagePack(english, QStringLiteral("English"), 9, QStringLiteral("en"),
                      Resource(QStringLiteral(":/words/Words.en.txt")));
  if (Rtl::TMemoryStream* croatian = lgHrStream())
    WriteLanguagePack(croatian, QStringLiteral("Hrvatski"), 26, QStringLiteral("hr"),
                      Resource(QStringLiteral(":/words/Words.hr.txt")));
}

Rtl::TMemoryStream* TlgData::lgEnStream() const { return StreamOf(this, "lgEnStream"); }
Rtl::TMemoryStream* TlgData::lgHrStream() const { return StreamOf(this, "lgHrStream"); }

void InitializelgDataF() { Rtl::RegisterClass(TlgData::StaticClass()); }
void FinalizelgDataF() { Rtl::UnRegisterClass(TlgData::StaticClass()); }

RTL_CLASS_IMPL(TlgData,
  .Method("DataModuleCreate", &TlgData::DataModuleCreate))

}  // namespace lgDataF
