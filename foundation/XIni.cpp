#include "XIni.h"

#include "Rtl.ObjectText.h"
#include "Rtl.SafeSave.h"
#include "Rtl.Streams.h"
#include "XCore.Engine.Aspects.h"
#include "XCore.Engine.Notifications.h"
#include "XMLFiler.h"
#include "XObjectFiler.h"

#include <QFileInfo>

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
    XMLFiler::WriteXMLToStream(this, xml.get(), false);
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

bool TXCustomIni::SaveToFile(const QString& FileName, bool Compress) {
  // The settings hold the proxy's user and password: a new file is private.
  return Rtl::SaveFileSafely(FileName, Rtl::TSaveKind::Private, [&](const QString& Temporary) {
    bool ok = false;
    Rtl::WithFileStream(Temporary, Rtl::fmCreate | Rtl::fmShareExclusive,
                        [&](Rtl::TStream* File) { ok = SaveToStream(File, Compress); });
    return ok;
  });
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
