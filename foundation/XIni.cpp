#include "XIni.h"

#include "Rtl.ObjectText.h"
#include "Rtl.Streams.h"
#include "XCore.Engine.Aspects.h"
#include "XCore.Engine.Notifications.h"
#include "XCore.Registry.h"
#include "XMLFiler.h"
#include "XObjectFiler.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace XIni {

using XCore::Engine::Aspects::TXChangedAspect;

RTL_CLASS_IMPL(TXCustomIni,
  .Implements<XMorel::Ini::IXIni>())

void TXCustomIni::BeginUpdate() { fUpdate.BeginUpdate(); }

void TXCustomIni::EndUpdate() {
  fUpdate.EndUpdate();
  if (fUpdate.IsIdle()) NotifyChanged();
}

void TXCustomIni::NotifyChanged() {
  GetObservable()->SendNotification(Rtl::New<XCore::Engine::Notifications::TXNotification<TXChangedAspect>>(
      XCore::Classes::cmPlain, this, Rtl::New<TXChangedAspect>()));
}

void TXCustomIni::RunAfterLoad() {
  try {
    AfterLoad();
  } catch (const std::exception&) {
  }
}

namespace {

// The first line "object <any name>: <any class>" names this component, so the text is read
// into it whatever it was saved as.
QString NamedForThis(const QString& Text, Rtl::TComponent* Component) {
  if (!Text.startsWith(QLatin1String("object"))) return Text;
  const qsizetype lineEnd = Text.indexOf(u'\n');
  QString firstLine = Component->Name().isEmpty() ? QStringLiteral("object ") + Component->ClassName()
                                                  : QStringLiteral("object %1: %2").arg(Component->Name(), Component->ClassName());
  if (lineEnd >= 0) firstLine += Text.mid(Text.lastIndexOf(u'\r', lineEnd) == lineEnd - 1 ? lineEnd - 1 : lineEnd);
  return firstLine;
}

}  // namespace

bool TXCustomIni::LoadFromStream(Rtl::TStream* Stream) {
  bool ok = false;
  try {
    QString text;
    XObjectFiler::StreamToObjectText(Stream, text);
    text = NamedForThis(text, this);
    if (text.startsWith(u'o')) ok = XObjectFiler::ReadComponentText(text, this) != nullptr;
    else if (!text.isEmpty()) {
      XMLFiler::ReadXMLFromString(this, text);
      ok = true;
    }
  } catch (const std::exception&) {
    ok = false;
  }
  RunAfterLoad();
  return ok;
}

bool TXCustomIni::SaveToStream(Rtl::TStream* Stream, bool Compress) {
  try {
    BeforeSave();
    Rtl::TOwned<Rtl::TMemoryStream> xml = Rtl::MakeOwned<Rtl::TMemoryStream>();
    XMLFiler::WriteXMLToStream(this, xml.get(), true);
    xml->SetPosition(0);
    return XObjectFiler::CopyObjectStream(xml.get(), Stream, Compress);
  } catch (const std::exception&) {
    return false;
  }
}

bool TXCustomIni::LoadFromFile(const QString& FileName) {
  if (!QFileInfo::exists(FileName)) {
    RunAfterLoad();
    return false;
  }
  try {
    bool ok = false;
    Rtl::WithFileStream(FileName, Rtl::fmOpenRead | Rtl::fmShareDenyWrite, [&](Rtl::TStream* File) { ok = LoadFromStream(File); });
    return ok;
  } catch (const std::exception&) {
    return false;
  }
}

namespace {

// The temporary file of a save: the name with the extension ".tmp", numbered when taken.
QString TemporaryName(const QString& FileName) {
  const QFileInfo target(FileName);
  return XCore::Registry::UniqueFileName(target.dir().filePath(target.completeBaseName() + QStringLiteral(".tmp")));
}

bool RenameOver(const QString& From, const QString& To) {
  return std::rename(QFile::encodeName(From).constData(), QFile::encodeName(To).constData()) == 0;
}

}  // namespace

bool TXCustomIni::SaveToFile(const QString& FileName, bool Compress) {
  const QString temporary = TemporaryName(FileName);
  if (temporary.isEmpty()) return false;
  bool ok = false;
  try {
    Rtl::WithFileStream(temporary, Rtl::fmCreate | Rtl::fmShareExclusive, [&](Rtl::TStream* File) { ok = SaveToStream(File, Compress); });
  } catch (const std::exception&) {
    ok = false;
  }
  if (XCore::Registry::FileNamesEqual(temporary, FileName)) return ok;
  // One rename replaces the old file (also a read-only one): it stays whole until then.
  ok = ok && RenameOver(temporary, FileName);
  if (!ok) QFile::remove(temporary);
  return ok;
}

bool TXCustomIni::LoadFromRegistry(const QString& Key) {
  const bool ok = XMorel::Ini::LoadPropsFromRegistry(this, Key);
  RunAfterLoad();
  return ok;
}

bool TXCustomIni::ReloadFromRegistry(const QString& Key) {
  try {
    Clear();
    return LoadFromRegistry(Key);
  } catch (const std::exception&) {
    return false;
  }
}

bool TXCustomIni::SaveToRegistry(const QString& Key) {
  try {
    BeforeSave();
  } catch (const std::exception&) {
    return false;
  }
  return XMorel::Ini::SavePropsToRegistry(this, Key);
}

RTL_CLASS_IMPL(TXIni,
  .Property("DocType", &TXIni::DocType)
  .Property("DocVer", &TXIni::DocVer)
  .Property("lgID", &TXIni::lgID))

void TXIni::Clear() {
  inherited::Clear();
  lgID = 9;
}

}  // namespace XIni
