#include "XObjectFiler.h"

#include "Rtl.ComponentStreaming.h"
#include "Rtl.ObjectText.h"
#include "Rtl.Text.h"
#include "XCore.Classes.h"
#include "XCore.Errors.h"
#include "XCore.Filer.h"
#include "XCore.Strings.h"
#include "XCore.Workers.h"
#include "XCore.ZLib.h"

using namespace Rtl;
using namespace XCore::Errors;
using XCore::Strings::xStr;
using XCore::ZLib::TXZCompressionStream;
using XCore::ZLib::TXZDecompressionStream;

namespace XObjectFiler {

RTL_CLASS_IMPL(TXObjectComponent,
  .Property("ObjClassName", &TXObjectComponent::ObjClassName, &TXObjectComponent::SetObjClassName)
  .Property("Obj", &TXObjectComponent::Obj, &TXObjectComponent::SetObj))

RTL_CLASS_IMPL(TXComponentStream)

namespace {

constexpr int32_t ReadFailed = 44;
constexpr int32_t WriteFailed = 45;

void Report(bool Success, int32_t Code, bool Raise) { ErrorReportFirst(Success, Code, 0, QString(), Raise); }

QByteArray ObjectTextOf(TComponent* Component) {
  TOwned<TBytesStream> binary = MakeOwned<TBytesStream>();
  WriteComponentBinary(binary.get(), Component);
  return ObjectBinaryToText(binary->Bytes());
}

void WriteObjectTextString(TComponent* Component, QString& Text) { Text = FromAnsi(ObjectTextOf(Component)); }

void WriteObjectTextStream(TComponent* Component, TStream* Stream) {
  QByteArray text = ObjectTextOf(Component);
  Stream->WriteBuffer(text.constData(), int32_t(text.size()));
}

bool StartsWithObjectText(QChar First) { return First == u'o'; }

// The class name a stored form names: the "ObjClassName =" line of object text, else the
// ObjClassName property element of the XML form.
QString StoredClassName(const QString& Text) {
  if (StartsWithObjectText(Text[0])) {
    QString value;
    ObjectTextValue(Text, QStringLiteral("ObjClassName"), value);
    return xStr::Dequoted(value, u'\'');
  }
  return xStr::Between(QStringLiteral("<p name=\"ObjClassName\">"), QStringLiteral("</p>"), Text);
}

}  // namespace

// ---- Hooks ---------------------------------------------------------------------------

TXComponentHooks ObjectTextHooks() {
  return {WriteObjectTextString, ReadComponentText, WriteObjectTextStream, ReadComponentTextStream};
}

TXComponentHooks& ComponentHooks() {
  static TXComponentHooks hooks = ObjectTextHooks();
  return hooks;
}

void InitializeObjectFiler() { ComponentHooks() = ObjectTextHooks(); }
void FinalizeObjectFiler() {}

// ---- TXObjectComponent ---------------------------------------------------------------

void TXObjectComponent::SetObjClassName(const QString& Value) {
  if (fReading || Value == fObjClassName) return;
  fObj = nullptr;
  fObjClass = GetClass(Value);
  fObjClassName = Value;
}

void TXObjectComponent::SetObj(TObject* Value) {
  fObj = Value;
  fObjClass = Value ? Value->ClassType() : nullptr;
  fObjClassName = Value ? Value->ClassName() : QString();
}

void TXObjectComponent::SetObjClass(TClass Value) {
  if (fReading || Value == fObjClass) return;
  fObj = nullptr;
  fObjClass = Value;
  fObjClassName = Value ? Value->Name : QString();
}

bool TXObjectComponent::CreateObj(TClass Class) {
  if (!Class) return false;
  if (KeepObj) return true;
  if (!Class->InheritsFrom(TPersistent::StaticClass())) return false;
  fObj = XCore::Classes::CreateObjectOfClass(Class);
  return fObj != nullptr;
}

void TXObjectComponent::WriteText(QString& Text) { WriteObjectTextString(this, Text); }
void TXObjectComponent::WriteTextStream(TStream* Stream) { WriteObjectTextStream(this, Stream); }

void TXObjectComponent::WriteString(bool AsText, QString& Text) {
  if (AsText) WriteText(Text);
  else ComponentHooks().WriteText(this, Text);
}

bool TXObjectComponent::WriteObject(TStream* Stream, bool AsText, bool Raise) {
  bool ok = false;
  try {
    Stream->SetSize(0);
    Stream->SetPosition(0);
    WriteComponent(this, Stream, AsText);
    ok = true;
  } catch (const std::exception&) {
  }
  Report(ok, WriteFailed, Raise);
  return ok;
}

bool TXObjectComponent::WriteItem(TObject* AObj, TStream* Stream, bool Raise, bool AsText) {
  SetObj(AObj);
  return WriteObject(Stream, AsText, Raise);
}

bool TXObjectComponent::WriteObjectString(bool AsText, bool Raise, QString& Text) {
  ErrorReset();
  bool ok = false;
  try {
    WriteString(AsText, Text);
    ok = true;
  } catch (const std::exception&) {
    Text.clear();
  }
  Report(ok, WriteFailed, Raise);
  return ok;
}

bool TXObjectComponent::ReadObjectInto(TStream* Stream, TClass Class, bool Raise) {
  fReading = true;
  bool ok = false;
  try {
    if (!KeepObj) {
      fObjClass = Class;
      fObjClassName = Class ? Class->Name : QString();
    }
    if (!CreateObj(fObjClass)) {
      fObj = nullptr;
    } else {
      ReadComponentAuto(Stream, this);
      ok = true;
    }
  } catch (const std::exception&) {
  }
  fReading = false;
  Report(ok, ReadFailed, Raise);
  return ok;
}

bool TXObjectComponent::ReadObjectString(const QString& Text, bool Raise) {
  bool ok = false;
  try {
    if (!Text.isEmpty()) {
      if (!KeepObj) {
        fObjClassName = StoredClassName(Text);
        fObjClass = GetClass(fObjClassName);
      }
      if (!CreateObj(fObjClass)) {
        fObj = nullptr;
      } else {
        fReading = true;
        ReadComponentString(Text, this);
        ok = true;
      }
    }
  } catch (const std::exception&) {
  }
  fReading = false;
  Report(ok, ReadFailed, Raise);
  return ok;
}

bool TXObjectComponent::ReadObject(TStream* Stream, bool Raise) {
  ErrorReset();
  QString text;
  try {
    Stream->SetPosition(0);
  } catch (const std::exception&) {
  }
  XCore::Filer::ReadStreamText(Stream, -1, text);
  bool ok = ReadObjectString(text, false);
  Report(ok, ReadFailed, Raise);
  return ok;
}

bool TXObjectComponent::ReadItem(TCollection* Collection, TStream* Stream, bool Raise) {
  TCollectionItem* item = Collection->Add();
  SetObj(item);
  KeepObj = true;
  bool ok = ReadObjectInto(Stream, Collection->ItemClass(), false);
  KeepObj = false;
  if (!ok) {
    SetObj(nullptr);
    Collection->Delete(item->Index());
  }
  Report(ok, ReadFailed, Raise);
  return ok;
}

// ---- TXObjectItem, TXObjectCollection ------------------------------------------------

RTL_CLASS_IMPL(TXObjectItem,
  .Property("ObjClassName", &TXObjectItem::ObjClassName, &TXObjectItem::SetObjClassName)
  .Property("Obj", &TXObjectItem::Obj, nullptr))

void TXObjectItem::Destroy() { FreeAndNil(fObj); inherited::Destroy(); }

void TXObjectItem::SetObjClassName(const QString& Value) {
  if (Value == fObjClassName) return;
  FreeAndNil(fObj);
  fObjClassName = Value;
  CreateObj(GetClass(Value));
}

TPersistent* TXObjectItem::ExtractObj() { return std::exchange(fObj, nullptr); }

bool TXObjectItem::CreateObj(TClass Class) {
  FreeAndNil(fObj);
  if (!Class) return false;
  TObject* made = XCore::Classes::CreateObjectOfClass(Class);
  fObj = dynamic_cast<TPersistent*>(made);
  if (!fObj && made) made->Free();
  return fObj != nullptr;
}

RTL_CLASS_IMPL(TXObjectCollection)

TXObjectCollection::TXObjectCollection(TPersistent* AOwner)
    : XClasses::TXCollection(AOwner, TXObjectItem::StaticClass()) {}

TXObjectCollection::TXObjectCollection(TPersistent* AOwner, TClass ItemClass)
    : XClasses::TXCollection(AOwner, ItemClass) {}

void TXObjectCollection::MoveObjectsTo(TObjectList* List) {
  for (int i = 0; i < Count(); ++i)
    if (TPersistent* obj = GetItem(i)->ExtractObj()) List->Add(obj);
  Clear();
}

void TXObjectCollection::GetObjects(TObjectList* List) {
  List->Clear();
  MoveObjectsTo(List);
}

// ---- TXComponentStream ---------------------------------------------------------------

TComponent* TXComponentStream::ReadComponent(TComponent* Root) {
  ReadComponentBinary(this, Root, [](TReader*, const QString&, bool& Handled) { Handled = true; });
  return Root;
}

// ---- Text and stream forms -----------------------------------------------------------

TComponent* ReadComponentTextStream(TStream* Stream, TComponent* Component) {
  QString name = Component->Name();
  TOwned<TXComponentStream> binary = MakeOwned<TXComponentStream>();
  ObjectTextToBinary(Stream, binary.get());
  binary->SetPosition(0);
  binary->ReadComponent(Component);
  Component->SetName(name);
  return Component;
}

TComponent* ReadComponentText(const QString& Text, TComponent* Component) {
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>(ToAnsi(Text));
  return ReadComponentTextStream(stream.get(), Component);
}

void WriteComponent(TComponent* Component, TStream* Stream, bool AsText) {
  if (AsText) WriteObjectTextStream(Component, Stream);
  else ComponentHooks().WriteStream(Component, Stream);
}

TComponent* ReadComponentString(const QString& Text, TComponent* Component) {
  if (!Text.isEmpty() && StartsWithObjectText(Text[0])) return ReadComponentText(Text, Component);
  return ComponentHooks().ReadText(Text, Component);
}

TComponent* ReadComponentAuto(TStream* Stream, TComponent* Component) {
  if (Stream->Size() == 0) return Component;
  char first = 0;
  Stream->SetPosition(0);
  Stream->ReadBuffer(&first, 1);
  Stream->SetPosition(0);
  if (StartsWithObjectText(QChar(first))) return ReadComponentTextStream(Stream, Component);
  return ComponentHooks().ReadStream(Stream, Component);
}

// ---- Stream and text level ----------------------------------------------------------

namespace {

void Finish(TXProgress* Progress) {
  if (Progress) Progress->Finish();
}

// Reads with a temporary object component; the object read is handed to Use, which
// answers whether it took it over. An object it does not take is freed.
template <class Read, class Use>
bool ReadWithComponent(Read&& ReadInto, Use&& TakeOver) {
  TOwned<TXObjectComponent> component = MakeOwned<TXObjectComponent>();
  bool ok = ReadInto(component.get());
  TObject* obj = component->Obj();
  if (ok && TakeOver(obj)) return true;
  if (obj) obj->Free();
  return false;
}

bool AssignTo(TPersistent* Target, TObject* Obj) {
  auto* source = dynamic_cast<TPersistent*>(Obj);
  if (!source) return false;
  try {
    Target->Assign(source);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Bytes inflated as one zlib stream; raises for a damaged or cut-off one.
QByteArray Inflated(const QByteArray& Bytes) {
  TOwned<TBytesStream> packed = MakeOwned<TBytesStream>(Bytes);
  TOwned<TBytesStream> unpacked = MakeOwned<TBytesStream>();
  TOwned<TXZDecompressionStream> unzip = MakeOwned<TXZDecompressionStream>(packed.get());
  unzip->CopyTo(unpacked.get(), nullptr, 0);
  if (!unzip->Ended()) throw XCore::ZLib::EXZLibError(QStringLiteral("The compressed data ends too early"));
  return unpacked->Bytes();
}

QByteArray AllBytes(TStream* Stream) {
  Stream->SetPosition(0);
  QByteArray bytes(Stream->Size(), Qt::Uninitialized);
  if (!bytes.isEmpty()) Stream->ReadBuffer(bytes.data(), int32_t(bytes.size()));
  return bytes;
}

}  // namespace

TObject* ReadObjectFromStream(TStream* Stream, TXProgress* Progress, bool Raise) {
  TObject* result = nullptr;
  bool ok = ReadWithComponent([&](TXObjectComponent* c) { return c->ReadObject(Stream, false); },
                              [&](TObject* obj) { return (result = obj) != nullptr; });
  Finish(Progress);
  Report(ok, ReadFailed, Raise);
  return result;
}

bool AssignFromObjectStream(TPersistent* Target, TStream* Stream, TXProgress* Progress, bool Raise) {
  bool assigned = false;
  ReadWithComponent([&](TXObjectComponent* c) { return c->ReadObject(Stream, false); },
                    [&](TObject* obj) {
                      assigned = AssignTo(Target, obj);
                      return false;  // freed after assigning
                    });
  Finish(Progress);
  Report(assigned, ReadFailed, Raise);
  return assigned;
}

bool AssignFromObjectText(TPersistent* Target, const QString& Text, TXProgress* Progress, bool Raise) {
  ErrorReset();
  bool assigned = false;
  ReadWithComponent([&](TXObjectComponent* c) { return c->ReadObjectString(Text, false); },
                    [&](TObject* obj) {
                      assigned = AssignTo(Target, obj);
                      return false;
                    });
  Finish(Progress);
  Report(assigned, ReadFailed, Raise);
  return assigned;
}

bool WriteObjectToStream(TObject* Obj, TStream* Stream, bool AsText, bool Raise, TXProgress* Progress) {
  ErrorReset();
  TOwned<TXObjectComponent> component = MakeOwned<TXObjectComponent>();
  bool ok = component->WriteItem(Obj, Stream, false, AsText);
  Finish(Progress);
  Report(ok, WriteFailed, Raise);
  return ok;
}

bool ObjectToText(TObject* Obj, QString& Text, bool AsText, bool Raise, TXProgress* Progress) {
  TOwned<TXObjectComponent> component = MakeOwned<TXObjectComponent>();
  component->SetObj(Obj);
  bool ok = component->WriteObjectString(AsText, false, Text);
  Finish(Progress);
  Report(ok, WriteFailed, Raise);
  return ok;
}

void StreamToObjectText(TStream* Stream, QString& Text) {
  Text.clear();
  try {
    QByteArray bytes = AllBytes(Stream);
    QByteArray head = bytes.left(5);
    bool plain = head == "objec" || head == "<?xml" || head.startsWith("\xEF\xBB\xBF<?");
    Stream->SetPosition(0);
    Text = FromAnsi(plain ? bytes : Inflated(bytes));
  } catch (const std::exception&) {
    Text.clear();
  }
}

bool CopyObjectStream(TStream* Source, TStream* Dest, bool Compress) {
  bool ok = false;
  try {
    if (Compress) {
      TOwned<TXZCompressionStream> zip = MakeOwned<TXZCompressionStream>(Dest, XCore::ZLib::zlDefault);
      zip->CopyFrom(Source, nullptr, 0);
      zip->Finish();
    } else {
      Dest->CopyFrom(Source, 0);
    }
    ok = true;
  } catch (const std::exception&) {
  }
  Report(ok, WriteFailed, false);
  return ok;
}

void ObjectTextValue(const QString& Text, const QString& Name, QString& Value) {
  Value.clear();
  QString marker = Name + QStringLiteral(" =");
  for (qsizetype at = Text.indexOf(marker); at >= 0; at = Text.indexOf(marker, at + 1)) {
    if (at > 0 && !Text[at - 1].isSpace()) continue;  // the end of a longer name
    qsizetype start = at + marker.size();
    qsizetype end = start;
    while (end < Text.size() && Text[end] != u'\r' && Text[end] != u'\n') ++end;
    Value = Text.mid(start, end - start).trimmed();
    return;
  }
}

}  // namespace XObjectFiler
